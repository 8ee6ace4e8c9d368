#pragma once

#include "datamodule/TPluginConnection.h"
#include "datamodule/TPluginLibrary.h"

#include <QString>

// The diagnostics library's module 0: its report of the installation, shown through the dialogs
// seam (the library has no way to the program's dialogs, so its run entry hands the text back).
class TDiagnosticsPlugin {
public:
    static constexpr char LibraryName[] = "zrLogPlug";

    // An empty folder stands for the program's folder.
    explicit TDiagnosticsPlugin(const QString& folder = QString());

    // Initialises the module, runs it and shows its report when it is ready, and finalises it in
    // every case. A module that is not ready is reported as the coded message
    // "10365|Plugin initialization failed." to the global exception handler. Returns the report
    // shown, empty when there was none. Throws EPluginError when the library cannot be used.
    QString RunSystemDiagnostic(const TPluginConnection& connection);

private:
    TPluginLibrary m_library;
};
