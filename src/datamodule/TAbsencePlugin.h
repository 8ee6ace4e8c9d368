#pragma once

#include "datamodule/JOV_AbsenceSummary_Unit.h"
#include "datamodule/TPluginConnection.h"
#include "datamodule/TPluginLibrary.h"
#include "datamodule/TPluginModuleInfo.h"

#include <QList>
#include <memory>

// The absence library's modules, of which at most one is active. A module whose initialisation
// failed stays the active one (it is finalised like any other) but is never asked for a balance.
// The active module is finalised when this object goes.
class TAbsencePlugin {
public:
    static constexpr char LibraryName[] = "ZudezezAviz";

    // An empty folder stands for the program's folder. Nothing is loaded before it is needed.
    explicit TAbsencePlugin(const QString& folder = QString());
    ~TAbsencePlugin();
    TAbsencePlugin(const TAbsencePlugin&) = delete;
    TAbsencePlugin& operator=(const TAbsencePlugin&) = delete;

    QList<TPluginModuleInfo> Modules();

    // Finalises the active module, then initialises the one at the index and makes it the active
    // one; shows "Plugin inic. failed." when it is not ready. An index the library does not have
    // leaves no module active. True when the module is ready.
    bool Initialise(int index, const TPluginConnection& connection);
    // Finalises the active module, if any; none is active afterwards.
    void Finalise();

    int ActiveModule() const { return m_activeIndex; }
    bool IsReady() const { return m_ready; }

    // The active module's balance, owned by the caller; null when no module is ready or the
    // module returns none.
    std::unique_ptr<TAbsenceSummary> Calculate(int empHid, int gradeCode, TDateTime empStart,
                                               TDateTime empEnd, TDateTime periodStart,
                                               TDateTime periodEnd, TDateTime asOf,
                                               bool anniversary, bool cacheAllowed,
                                               bool closeYears);

private:
    TPluginLibrary m_library;
    const TPluginModuleRecord* m_active = nullptr;
    int m_activeIndex = -1;
    bool m_ready = false;
};
