/*
 * Checks IconSets: the exact list of set names, that every index of every set yields an icon that
 * renders at 16 by 16 without logging, that a picture can be fetched by name, and that each kind
 * of missing picture gives a null icon and exactly one line in the jov.ui.icons log category.
 */
#include "platform/ui/IconSets.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>

namespace {
// Points at the lines of the live CapturedLog; while it is null every message is dropped.
QStringList* captured = nullptr;
void capture(QtMsgType, const QMessageLogContext& context, const QString& message) {
    // Messages of other categories are neither kept nor passed on to the previous handler.
    if (captured && QByteArrayView(context.category) == "jov.ui.icons")
        captured->append(message);
}

// Installs the capturing handler for its lifetime and restores the previous one on destruction;
// the target is a single global pointer, so only one may be live at a time.
struct CapturedLog {
    QStringList lines;
    QtMessageHandler previous;
    CapturedLog() : previous(qInstallMessageHandler(capture)) { captured = &lines; }
    ~CapturedLog() {
        captured = nullptr;
        qInstallMessageHandler(previous);
    }
};
} // namespace

TEST(IconSets, EveryPictureOfEverySetComesFromTheIconTheme) {
    const IconSets icons;
    ASSERT_EQ(
        icons.setNames(),
        QStringList({"ImageList_STATUS", "JOV_32", "JOV_16", "ImageList_Menu", "ImageList",
                     "Audit_Image_List", "SideLeftMenu", "IM_MainShellMenu", "IL_Request_status",
                     "Browse_Image", "ImageList_old", "ImageList_Grid_Menu"}));
    CapturedLog log;
    for (const QString& set : icons.setNames()) {
        ASSERT_GT(icons.count(set), 0) << set.toStdString();
        for (int i = 0; i < icons.count(set); ++i) {
            const QIcon icon = icons.icon(set, i);
            EXPECT_FALSE(icon.isNull()) << set.toStdString() << " " << i;
            EXPECT_FALSE(icon.pixmap(16, 16).isNull()) << set.toStdString() << " " << i;
        }
    }
    EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join('\n').toStdString();
    // The name Approved resolves to the same cached picture as index 2 of that set.
    EXPECT_EQ(icons.icon("IL_Request_status", "Approved").cacheKey(),
              icons.icon("IL_Request_status", 2).cacheKey());
}

TEST(IconSets, AMissingPictureIsAnEmptyIconAndOneDebugLine) {
    const IconSets icons;
    struct Case {
        const char* set;
        int index;
        const char* name;
    };
    for (const Case& c : {Case{"JOV_16", 999, nullptr}, Case{"JOV_16", -1, nullptr},
                          Case{"No_Such_List", 0, nullptr}, Case{"JOV_16", 0, "NoSuchPicture"}}) {
        // A fresh log for each case makes each count start from zero.
        CapturedLog log;
        const QIcon icon = c.name ? icons.icon(c.set, c.name) : icons.icon(c.set, c.index);
        EXPECT_TRUE(icon.isNull());
        EXPECT_EQ(log.lines.size(), 1) << c.set << " " << c.index;
    }
}
