#include "JOV_frmReports_Rules.h"

#include "JOV_weekNum.h"
#include "TClientDataSet.h"
#include "TDataSource.h"
#include "TppReport.h"
#include "TppText.h"
#include "zrGlobals.h"

namespace JOV_frmReportsRules {

namespace {
struct Order {
    const char* entry;
    const char* orderBy;
};
constexpr Order kOrders[] = {
    {"Department / Employee Number", "JOV_DEPTHEAD.DEPT_DESC,JOV_EMPLOYEE.EMP_NUM"},
    {"Department / Employee Name",
     "JOV_DEPTHEAD.DEPT_DESC,JOV_EMPLOYEE.SURNAME,JOV_EMPLOYEE.FIRSTNAME"},
    {"Department / Employee Start Date",
     "JOV_DEPTHEAD.DEPT_DESC,JOV_EMPLOYEE.START_DATE,JOV_EMPLOYEE.EMP_NUM"},
    {"Grade / Employee Number", "JOV_GRADES.DESCRIPT,JOV_EMPLOYEE.EMP_NUM"},
    {"Grade / Employee Name", "JOV_GRADES.DESCRIPT,JOV_EMPLOYEE.SURNAME,JOV_EMPLOYEE.FIRSTNAME"},
    {"Grade / Employee Start Date",
     "JOV_GRADES.DESCRIPT,JOV_EMPLOYEE.START_DATE,JOV_EMPLOYEE.EMP_NUM"},
};
} // namespace

QStringList OrderByEntries() {
    QStringList entries;
    for (const Order& o : kOrders)
        entries.append(QLatin1String(o.entry));
    return entries;
}

QString OrderByText(int index) {
    const int n = int(std::size(kOrders));
    return QLatin1String(kOrders[index >= 0 && index < n ? index : 0].orderBy);
}

QString SortCriteria(const QString& sequenceText) {
    return sequenceText.left(5).toUpper() == QLatin1String("GRADE") ? QStringLiteral("1")
                                                                    : QStringLiteral("2");
}

QString BreakField(const QString& orderText) {
    const qsizetype dot = orderText.indexOf(u'.');
    qsizetype comma = orderText.indexOf(u',');
    if (comma < 0)
        comma = orderText.size();
    return dot < 0 || dot > comma ? QString() : orderText.mid(dot + 1, comma - dot - 1);
}

int CodeOrAll(bool lookupTextEmpty, bool allChecked, const Variant& code) {
    return lookupTextEmpty || allChecked || !code.hasValue() ? -1 : code.toInt();
}

bool ApplyGrouping(TppReport& report, const QString& orderText, const QString& sequenceText) {
    const QString name = QStringLiteral("VARSORTCRITERIA");
    if (TppDBText* text = TGlobals::FindReportDBText(report, name)) {
        text->DataField = BreakField(orderText);
        text->Caption = SortCriteria(sequenceText);
        return true;
    }
    if (TppVariable* variable = TGlobals::FindReportVariable(report, name)) {
        variable->Caption = SortCriteria(sequenceText);
        return true;
    }
    return false;
}

bool HasRows(const TDataSource* source) {
    // As the report's pipeline sees it: a disabled source shows no rows.
    const TClientDataSet* ds = source && source->Enabled() ? source->DataSet() : nullptr;
    return ds && ds->Active() && !ds->IsEmpty();
}

bool IsLeaver(const Variant& endDate, TDateTime today) {
    return endDate.hasValue() && endDate.toDateTime() < today;
}

bool IsListed(const Variant& endDate, bool includeExEmployees) {
    return includeExEmployees || !endDate.hasValue();
}

QString HoursTextBlankZero(const QString& text, bool daysMode) {
    if (daysMode)
        return text;
    return text.isEmpty() ? QStringLiteral("00:00") : MinutesToHRS(text);
}

QString HoursTextBlankNull(const QString& text, bool daysMode) {
    if (daysMode || text.isEmpty())
        return text;
    return MinutesToHRS(text);
}

} // namespace JOV_frmReportsRules
