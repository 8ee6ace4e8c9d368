/*
 * Keeps a table from device type to factory, filled with the file devices the first time any
 * function here touches it, plus a single preview callback that printing to the screen relies on.
 * Register adds or replaces a factory, Create builds a device for a report, and ShowPreview hands
 * the report to whichever preview was installed last.
 */
#include "platform/report/TppDevices.h"

#include "platform/data/Exception.h"
#include "platform/report/TppArchiveDevice.h"
#include "platform/report/TppHtmlDevice.h"
#include "platform/report/TppJpegDevice.h"
#include "platform/report/TppPdfDevice.h"
#include "platform/report/TppReport.h"
#include "platform/report/TppRtfDevice.h"
#include "platform/report/TppTextFileDevice.h"
#include "platform/report/TppWorksheetDevice.h"
#include "platform/report/TppXlsxDevice.h"

#include <QHash>

namespace {

// A function-local static, so the table is built on first use and already exists before any
// Register call.
QHash<QString, TppDevices::Factory>& registry() {
    static QHash<QString, TppDevices::Factory> devices = [] {
        QHash<QString, TppDevices::Factory> d;
        // Keys are stored lower-cased here and looked up lower-cased, which is what makes types
        // compare without regard to case; e.g. "PDFFile" is stored as "pdffile".
        auto file = [&d](const char* type, auto make) {
            d.insert(QString::fromLatin1(type).toLower(), make);
        };
        file("PDFFile",
             [](TppReport& r) { return std::make_unique<TppPdfDevice>(r.TextFileName); });
        // Only the archive device writes to ArchiveFileName; every other file device takes
        // TextFileName.
        file("ArchiveFile",
             [](TppReport& r) { return std::make_unique<TppArchiveDevice>(r.ArchiveFileName); });
        file("CSS2FILE",
             [](TppReport& r) { return std::make_unique<TppCssDevice>(r.TextFileName); });
        file("ExcelFile",
             [](TppReport& r) { return std::make_unique<TppXlsxDevice>(r.TextFileName); });
        file("HTMLFile",
             [](TppReport& r) { return std::make_unique<TppHtmlDevice>(r.TextFileName); });
        file("GraphicFile",
             [](TppReport& r) { return std::make_unique<TppJpegDevice>(r.TextFileName); });
        file("LotusFile", [](TppReport& r) {
            return std::make_unique<TppWorksheetDevice>(r.TextFileName, TppWorksheetDevice::Lotus);
        });
        file("QuattroFile", [](TppReport& r) {
            return std::make_unique<TppWorksheetDevice>(r.TextFileName,
                                                        TppWorksheetDevice::Quattro);
        });
        file("RTFFile",
             [](TppReport& r) { return std::make_unique<TppRtfDevice>(r.TextFileName); });
        file("ReportTextFile",
             [](TppReport& r) { return std::make_unique<TppTextFileDevice>(r.TextFileName); });
        return d;
    }();
    return devices;
}

} // namespace

namespace TppDevices {

// A type that is already present, including a built-in one, is replaced.
void Register(const QString& deviceType, Factory factory) {
    registry().insert(deviceType.toLower(), std::move(factory));
}

std::unique_ptr<TppDevice> Create(const QString& deviceType, TppReport& report) {
    const auto it = registry().constFind(deviceType.toLower());
    return it == registry().constEnd() ? nullptr : (*it)(report);
}

// Returns the lower-cased keys, in no set order.
QStringList DeviceTypes() {
    return registry().keys();
}

namespace {
Preview& preview() {
    static Preview installed;
    return installed;
}
} // namespace

void setPreview(Preview p) {
    preview() = std::move(p);
}

// With no preview installed, or after setPreview with an empty function, this throws instead of
// returning false.
bool ShowPreview(TppReport& report) {
    if (!preview())
        throw Exception(QStringLiteral("100560|Reports cannot be previewed here."));
    return preview()(report);
}

} // namespace TppDevices
