/*
 * Loads the diagnostics library's first module and initialises it with the connection's settings.
 * It then runs the module, shows any text the module returns, and finalises it. An initialisation
 * failure goes to the global exception handler instead of a dialog.
 */
#include "datamodule/TDiagnosticsPlugin.h"

#include "framework/settings/zrGlobals.h"
#include "platform/data/Exception.h"
#include "platform/ui/Dialogs.h"

TDiagnosticsPlugin::TDiagnosticsPlugin(const QString& folder)
    : m_library(QString::fromLatin1(LibraryName), folder) {}

QString TDiagnosticsPlugin::RunSystemDiagnostic(const TPluginConnection& connection) {
    const TPluginModuleRecord* module = m_library.Module(0);
    if (!module)
        return QString();
    // The UTF-8 byte arrays are temporaries that live only until Initialise returns, so the
    // pointers passed are valid just for this call.
    const bool ready = module->Initialise(
        connection.IsDcom, nullptr, connection.ServerAddress.toUtf8().constData(),
        connection.Alias.toUtf8().constData(), connection.ConnectionName.toUtf8().constData());
    QString report;
    if (ready && module->Work.Run) {
        report = QString::fromUtf8(module->Work.Run());
        if (!report.isEmpty())
            Dialogs::showMessage(report);
    } else if (!ready && Globals) {
        Globals->HandleException(LogSender(this),
                                 Exception(QStringLiteral("10365|Plugin initialization failed.")));
    }
    // Reached on every path once a module exists, including a failed initialisation or a module
    // without a Run entry.
    module->Finalise();
    return report;
}
