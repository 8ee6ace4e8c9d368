#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TppDevice;
class TppReport;

// The devices a report can print to, by the device type it names ("PDFFile", "Screen", ...).
// The file devices are always there; a GUI adds the screen and the printer.
namespace TppDevices {

using Factory = std::function<std::unique_ptr<TppDevice>(TppReport& report)>;
void Register(const QString& deviceType, Factory factory);
// Null for a type nobody registered; types compare without regard to case.
std::unique_ptr<TppDevice> Create(const QString& deviceType, TppReport& report);
QStringList DeviceTypes();

// What printing to the "Screen" device does: the preview the GUI installs. False when it showed
// nothing.
using Preview = std::function<bool(TppReport& report)>;
void setPreview(Preview preview);
bool ShowPreview(TppReport& report);

} // namespace TppDevices
