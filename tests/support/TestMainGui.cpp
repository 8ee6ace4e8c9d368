/*
 * Runs every gtest test inside a QApplication on Qt's offscreen platform, which is set before the
 * application is built.
 */
#include "platform/os/Clock.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    SystemClock::readTimeZoneOnce();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
