#include "Screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

void saveScreenshot(QWidget& widget) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QDir folder(QStringLiteral(JOV_SCREENSHOT_DIR));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    QString name = QStringLiteral("%1.%2.png").arg(test->test_suite_name(), test->name());
    name.replace(u'/', u'_');
    EXPECT_TRUE(widget.grab().save(folder.filePath(name))) << name.toStdString();
}
