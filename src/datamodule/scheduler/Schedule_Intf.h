#pragma once

#include "framework/settings/zrGlobals.h"
#include "platform/data/TDateTime.h"

#include <QString>

class TdmZRMB;

// The settings of the resource scheduler: the channel and the context of its tables, read from
// zrSchedule.ini in the program's folder, and the default working day, grid colours and resource
// import read from its rows of SystemSettings once the program is connected.
class TzrScheduler {
public:
    // The folder is the program's own unless one is given (tests).
    explicit TzrScheduler(const QString& programFolder = QString());
    ~TzrScheduler();
    TzrScheduler(const TzrScheduler&) = delete;
    TzrScheduler& operator=(const TzrScheduler&) = delete;

    // Reads the context's rows of SystemSettings on the scheduler's channel. A time text that is
    // not one raises EConvertError, an integer that is not one too.
    void LoadSystemSettings(TdmZRMB& Module);

    QString ConnectionName;
    QString ImportConnectionName;
    QString Context;
    QString SQL_Import_Resources;
    TDateTime DefaultStartTime;
    TDateTime DefaultEndTime;
    int DefaultTimePerSlot = 0;
    int TotalMinutes = 0;
    int NumberOfSlots = 0;
    TColor DefaultEmptyGridColor = 14155519;
    TColor DefaultGridColor = 0xFF0000;
    TColor DefaultGridFontColor = 0xFFFF;

private:
    void ApplySetting(const QString& Name, const QString& Value);
};

// The one instance, set while a TzrScheduler exists.
extern TzrScheduler* Scheduler;
