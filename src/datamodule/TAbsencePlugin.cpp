/*
 * Wraps one plugin library and keeps at most one of its modules active. Modules lists the records
 * the library reports. Initialise finalises any previous module before starting the chosen one
 * with the connection's settings. Calculate turns the module's raw record into a summary the
 * caller owns. m_ready gates Calculate, so it returns nothing until an Initialise call has
 * succeeded.
 */
#include "datamodule/TAbsencePlugin.h"

#include "platform/ui/Dialogs.h"

#include <cstdlib>

TAbsencePlugin::TAbsencePlugin(const QString& folder)
    : m_library(QString::fromLatin1(LibraryName), folder) {}

TAbsencePlugin::~TAbsencePlugin() {
    // Destruction finalises the active module, so it is not left initialised.
    Finalise();
}

QList<TPluginModuleInfo> TAbsencePlugin::Modules() {
    QList<TPluginModuleInfo> modules;
    const int count = m_library.ModuleCount();
    for (int index = 0; index < count; ++index) {
        // Indexes without a record are skipped, so the list can have gaps. Each entry keeps its
        // library index for Initialise.
        if (const TPluginModuleRecord* record = m_library.Module(index))
            modules.append({index, QString::fromUtf8(record->Name), record->Version,
                            QString::fromUtf8(record->Description)});
    }
    return modules;
}

bool TAbsencePlugin::Initialise(int index, const TPluginConnection& connection) {
    // Finalising first means an index without a record leaves no module active rather than the
    // previous one.
    Finalise();
    m_active = m_library.Module(index);
    if (!m_active)
        return false;
    m_activeIndex = index;
    // The toUtf8 temporaries live only until the end of this full expression, so the char pointers
    // are valid only during the call.
    m_ready = m_active->Initialise(
        connection.IsDcom, nullptr, connection.ServerAddress.toUtf8().constData(),
        connection.Alias.toUtf8().constData(), connection.ConnectionName.toUtf8().constData());
    if (!m_ready)
        Dialogs::showMessage(QStringLiteral("Plugin inic. failed."));
    return m_ready;
}

void TAbsencePlugin::Finalise() {
    if (m_active)
        m_active->Finalise();
    m_active = nullptr;
    m_activeIndex = -1;
    m_ready = false;
}

std::unique_ptr<TAbsenceSummary>
TAbsencePlugin::Calculate(int empHid, int gradeCode, TDateTime empStart, TDateTime empEnd,
                          TDateTime periodStart, TDateTime periodEnd, TDateTime asOf,
                          bool anniversary, bool cacheAllowed, bool closeYears) {
    // When m_ready is true, m_active is never null: Finalise clears both, and Initialise sets
    // m_ready only after checking m_active.
    if (!m_ready || !m_active->Work.Calculate)
        return nullptr;
    TAbsenceSummaryRecord* record = m_active->Work.Calculate(
        empHid, gradeCode, empStart.days(), empEnd.days(), periodStart.days(), periodEnd.days(),
        asOf.days(), anniversary, cacheAllowed, closeYears);
    if (!record)
        return nullptr;
    auto summary = TAbsenceSummary::FromRecord(*record);
    // The record is released with std::free after FromRecord has built the summary, so the module
    // must allocate it with a malloc-compatible allocator.
    std::free(record);
    return summary;
}
