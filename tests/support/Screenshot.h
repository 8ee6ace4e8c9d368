#pragma once

class QString;
class QWidget;

// Saves the widget's picture under build/screenshots/, named after the running test, so the
// screens can be looked at without running them.
void saveScreenshot(QWidget& widget);
// The same for one of several pictures of a test, named after the test and the step.
void saveScreenshot(QWidget& widget, const char* step);
// The picture under a name of its own ("TzrReportPreview" gives TzrReportPreview.png).
void saveScreenshotAs(QWidget& widget, const char* name);
// The picture in a folder of its own under build/screenshots/ ("tcp/SQLite"), named `name`.
void saveScreenshotUnder(QWidget& widget, const QString& folder, const QString& name);
