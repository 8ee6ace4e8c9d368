/*
 * Keeps the scheduler's settings in one instance reached through the global Scheduler. The
 * constructor reads the channel and context from zrSchedule.ini and registers the instance;
 * LoadSystemSettings then needs a connected module to read the context's SystemSettings rows,
 * hands each name and value to ApplySetting and derives the default day's minutes and slot count
 * from them. Data modules call LoadSystemSettings as they are created, so the values follow the
 * latest read.
 */
#include "datamodule/scheduler/Schedule_Intf.h"

#include "datamodule/scheduler/ScheduleTime.h"
#include "framework/server/TemporaryDataSet.h"
#include "framework/server/zrmb_Interface.h"
#include "platform/data/Convert.h"
#include "platform/os/IniFile.h"
#include "schema/SystemSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>

// Set by the constructor and cleared by the destructor of that same instance; null while none
// exists.
TzrScheduler* Scheduler = nullptr;

namespace {

const QString kIniSection = QStringLiteral("zrSchedule_Data");

} // namespace

TzrScheduler::TzrScheduler(const QString& programFolder)
    : SQL_Import_Resources(QStringLiteral(
          "select resources.*, resources.resourcename as Description, resources.resourceID as ID "
          "from Resources order by resources.resourcename")) {
    // An empty folder means the executable's own folder, as QCoreApplication reports it.
    const QDir folder(programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                              : programFolder);
    const IniFile ini(folder.filePath(QStringLiteral("zrSchedule.ini")));
    // Missing keys fall back to the dbSchedule channel and the Schedule context.
    ConnectionName =
        ini.ReadString(kIniSection, QStringLiteral("ConnectionName"), QStringLiteral("dbSchedule"));
    Context = ini.ReadString(kIniSection, QStringLiteral("Context"), QStringLiteral("Schedule"));
    // The import channel is the scheduler's own unless a SystemSettings row named
    // ImportConnectionName replaces it.
    ImportConnectionName = ConnectionName;
    Scheduler = this;
}

TzrScheduler::~TzrScheduler() {
    // Only the registered instance clears the global, so destroying any other leaves it in place.
    if (Scheduler == this)
        Scheduler = nullptr;
}

void TzrScheduler::LoadSystemSettings(TdmZRMB& Module) {
    // The default day and its totals start from zero on every read, so a context with no rows
    // leaves TotalMinutes and NumberOfSlots at 0; colours and the import settings are not reset
    // and keep their last values.
    DefaultStartTime = TDateTime();
    DefaultEndTime = TDateTime();
    DefaultTimePerSlot = 0;
    NumberOfSlots = 0;
    TotalMinutes = 0;

    TemporaryDataSet settings(Module, QStringLiteral("cdsSystemSettings"));
    // Rows apply in key order, so that the last of a name wins alike on every engine.
    settings.request(
        QStringLiteral("ID"), QStringLiteral("SYS_SH_SystemSettings"),
        QStringLiteral("select * from SystemSettings where SystemName = :SystemName order by ID"),
        ConnectionName);
    settings.setParam(QStringLiteral("SystemName"), Context);
    settings->Open();
    if (settings->IsEmpty())
        return;
    // A value that fails to convert throws out of the loop, keeping the settings applied so far
    // and skipping the totals below.
    for (settings->First(); !settings->Eof(); settings->Next())
        ApplySetting(settings->FieldByName(SystemSettings::Settingname)->AsString(),
                     settings->FieldByName(SystemSettings::SettingValue)->AsString());
    // 08:00 to 17:00 with 15-minute slots gives 540 minutes and 36 slots; a slot length of 0
    // divides by 1.
    TotalMinutes = ScheduleTime::MinutesBetween(DefaultStartTime, DefaultEndTime);
    NumberOfSlots = TotalMinutes / std::max(DefaultTimePerSlot, 1);
}

// Any other name is ignored.
void TzrScheduler::ApplySetting(const QString& Name, const QString& Value) {
    // Names compare with case: a row spelled otherwise is not a setting of the scheduler.
    if (Name == QLatin1String("DefaultStartTime"))
        DefaultStartTime = ScheduleTime::StrToTime(Value);
    else if (Name == QLatin1String("DefaultEndTime"))
        DefaultEndTime = ScheduleTime::StrToTime(Value);
    else if (Name == QLatin1String("DefaultTimePerSlot"))
        DefaultTimePerSlot = Convert::StrToInt(Value);
    else if (Name == QLatin1String("DefaultEmptyGridColor"))
        DefaultEmptyGridColor = Convert::StrToInt(Value);
    else if (Name == QLatin1String("DefaultGridColor"))
        DefaultGridColor = Convert::StrToInt(Value);
    else if (Name == QLatin1String("DefaultGridFontColor"))
        DefaultGridFontColor = Convert::StrToInt(Value);
    else if (Name == QLatin1String("SQL_Import_Resources"))
        SQL_Import_Resources = Value;
    else if (Name == QLatin1String("ImportConnectionName"))
        ImportConnectionName = Value;
}
