#pragma once

// The master report of every employee of a benchmark's database for its last leave year, as the
// catalogue screen runs it, given to any report device.

#include "BalanceDatabase.h"
#include "platform/report/TppReport.h"
#include "reports/JOV_frmReports_Unit.h"

#include <QScopeGuard>
#include <QStringList>

// The pages printed; -1 when the report found no employee or calculated a balance twice.
inline int printMasterReport(const BalanceBenchData::BalanceDatabase& d, TppDevice& device) {
    using namespace BalanceBenchData;
    TJOV_frmReports screen(nullptr, QString(), d.dm());
    screen.TodayDate = day(2026, 12, 16);
    const int lastYear = kFirstYear + kYears - 1;
    screen.MasterFrom = day(lastYear, 1, 1);
    screen.MasterTo = day(lastYear, 12, 31);
    QStringList ids;
    for (int i = 1; i <= d.employees(); ++i)
        ids.append(QString::number(kFirstEmployee + i));
    if (!d.dm().Report_Master_Report(ids, true))
        return -1;
    screen.BindMasterChildren();
    const auto release = qScopeGuard([&] { screen.ReleaseMasterChildren(); });
    TppReport& report = *screen.Design(QStringLiteral("ppReport_Master_Report_Days"));
    report.PrintToDevice(device);
    if (screen.MasterSummaries.size() != size_t(d.employees()))
        return -1; // a balance was not calculated exactly once
    return report.PageCount();
}
