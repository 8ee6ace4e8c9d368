/*
 * Saves a widget's grabbed picture as a PNG under the folder fixed at build time by
 * JOV_SCREENSHOT_DIR. Each public function only builds a file name and an optional subfolder and
 * hands them to the one shared save step. Names taken from the running test read "Suite.Test.png"
 * or "Suite.Test.step.png".
 */
#include "Screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
// The folder is made before writing; when that fails, ASSERT returns from this helper only, with
// the failure recorded. Slashes become underscores, so a step "a/b" gives the single file "a_b"
// rather than a nested path.
void save(QWidget& widget, QString name, const QString& subFolder = QStringLiteral(".")) {
    const QDir folder(QDir(QStringLiteral(JOV_SCREENSHOT_DIR)).filePath(subFolder));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    name.replace(u'/', u'_');
    EXPECT_TRUE(widget.grab().save(folder.filePath(name))) << name.toStdString();
}

// Reads gtest's current test, so it is meant to be called while a test runs.
QString testName() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return QStringLiteral("%1.%2").arg(test->test_suite_name(), test->name());
}
} // namespace

void saveScreenshot(QWidget& widget) {
    save(widget, testName() + QStringLiteral(".png"));
}

void saveScreenshot(QWidget& widget, const char* step) {
    save(widget, QStringLiteral("%1.%2.png").arg(testName(), QString::fromUtf8(step)));
}

void saveScreenshotAs(QWidget& widget, const char* name) {
    save(widget, QString::fromUtf8(name) + QStringLiteral(".png"));
}

void saveScreenshotUnder(QWidget& widget, const QString& folder, const QString& name) {
    save(widget, name + QStringLiteral(".png"), folder);
}
