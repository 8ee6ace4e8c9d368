#include "screens/TGradientBox.h"

#include <gtest/gtest.h>

namespace {

TEST(GradientBox, BandsShrinkTowardTheTopLeftAndLighten) {
    const QRect rect(0, 0, 200, 100);
    const auto bands = TGradientBox::Bands(rect, QColor(55, 100, 150));
    ASSERT_EQ(bands.size(), TGradientBox::BandCount);
    EXPECT_EQ(bands.first().Rect, rect);
    EXPECT_EQ(bands.first().Colour, QColor(55, 100, 150));
    // Step (255 - 55) / 20 = 10; the rectangle loses 200 / 20 and 100 / 20 each band.
    EXPECT_EQ(bands[1].Rect, QRect(0, 0, 190, 95));
    EXPECT_EQ(bands[1].Colour, QColor(65, 110, 160));
    EXPECT_EQ(bands.last().Rect, QRect(0, 0, 10, 5));
    // 19 steps: red 245, green 290 and blue 340 stop at 255.
    EXPECT_EQ(bands.last().Colour, QColor(245, 255, 255));
}

TEST(GradientBox, ChannelsStopAt255) {
    struct Case {
        QColor start;
        QColor last;
    };
    const Case cases[] = {
        // Green and blue would pass 255 with red's step.
        {QColor(55, 250, 100), QColor(245, 255, 255)},
        // Button face: a step of 0 keeps one colour.
        {QColor(240, 240, 240), QColor(240, 240, 240)},
        {QColor(255, 0, 0), QColor(255, 0, 0)},
        {QColor(0, 0, 0), QColor(228, 228, 228)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.name().toStdString());
        const auto bands = TGradientBox::Bands(QRect(0, 0, 40, 40), c.start);
        EXPECT_EQ(bands.last().Colour, c.last);
        for (const auto& band : bands)
            EXPECT_TRUE(band.Colour.isValid());
    }
}

} // namespace
