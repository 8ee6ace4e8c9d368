/*
 * Pure helpers behind the reports screen. They turn the values of a page's parameter widgets into
 * query arguments, supply the text and captions that report designs print, and shape the monthly
 * calendar's data. No function here keeps state. The few that take a TppReport only find
 * components by name and set their fields or captions. ApplyGrouping must run on a design before
 * GroupedByGrade is asked about it, because GroupedByGrade reads back the caption that
 * ApplyGrouping writes.
 */
#include "reports/JOV_frmReports_Rules.h"

#include "datamodule/JOV_AbsenceSummary_Unit.h"
#include "framework/settings/JOV_weekNum.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/DelphiFormat.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TDataSource.h"
#include "platform/report/TppReport.h"
#include "platform/report/TppSubReport.h"
#include "platform/report/TppText.h"

#include <functional>

namespace JOV_frmReportsRules {

namespace {
// One sequence choice: the drop-down text and the ORDER BY fragment passed to the data module.
struct Order {
    const char* entry;
    const char* orderBy;
};
// Row order is the drop-down's index order, so OrderByText(index) stays in step with the combo
// box. Every orderBy starts with a "TABLE.FIELD" pair, and BreakField extracts that field.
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
    // Any index outside 0..n-1, including -1 from a combo with no current item, falls back to row
    // 0: department, then employee number.
    const int n = int(std::size(kOrders));
    return QLatin1String(kOrders[index >= 0 && index < n ? index : 0].orderBy);
}

QString SortCriteria(const QString& sequenceText) {
    // Only the first five characters are compared, upper-cased. So every "Grade / ..." entry gives
    // "1" and every department entry gives "2".
    return sequenceText.left(5).toUpper() == QLatin1String("GRADE") ? QStringLiteral("1")
                                                                    : QStringLiteral("2");
}

// Example: "JOV_DEPTHEAD.DEPT_DESC,JOV_EMPLOYEE.EMP_NUM" has its dot at 12 and its comma at 22,
// giving mid(13, 9) = "DEPT_DESC". A text without a comma runs to its end. A text with no dot, or
// whose first dot lies after its first comma, gives an empty field.
QString BreakField(const QString& orderText) {
    const qsizetype dot = orderText.indexOf(u'.');
    qsizetype comma = orderText.indexOf(u',');
    if (comma < 0)
        comma = orderText.size();
    return dot < 0 || dot > comma ? QString() : orderText.mid(dot + 1, comma - dot - 1);
}

int CodeOrAll(bool lookupTextEmpty, bool allChecked, const Variant& code) {
    // -1 is the "every code" value the data module receives. An unset Variant also counts as
    // "all", so a lookup whose list has no current row never sends a code.
    return lookupTextEmpty || allChecked || !code.hasValue() ? -1 : code.toInt();
}

int IdOrAll(bool allChecked, const Variant& id) {
    // Unlike CodeOrAll, "all" is 0 here, the value the overtime and unsigned-sheet queries take
    // when nobody is chosen.
    return allChecked || !id.hasValue() ? 0 : id.toInt();
}

bool ApplyGrouping(TppReport& report, const QString& orderText, const QString& sequenceText) {
    const QString name = QStringLiteral("VARSORTCRITERIA");
    // A DB text is preferred because it can carry both the break field the design's group breaks
    // on and the criterion caption. A plain variable carries only the caption.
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
    // The comparison is strict: an end date equal to today's full value is not yet a leaver. A
    // null end date means the employee is still employed.
    return endDate.hasValue() && endDate.toDateTime() < today;
}

bool IsListed(const Variant& endDate, bool includeExEmployees) {
    return includeExEmployees || !endDate.hasValue();
}

QString HoursTextBlankZero(const QString& text, bool daysMode) {
    if (daysMode)
        return text;
    // An empty text never reaches MinutesToHRS; hours mode prints it as zero hours.
    return text.isEmpty() ? QStringLiteral("00:00") : MinutesToHRS(text);
}

QString HoursTextBlankNull(const QString& text, bool daysMode) {
    if (daysMode || text.isEmpty())
        return text;
    return MinutesToHRS(text);
}

QString DateRangeText(TDateTime from, TDateTime to) {
    // TDateTime day 0 is the empty date. Blank editors, which dateOf returns as TDateTime(), are
    // not after it, so they drop their half of the heading.
    const TDateTime zero = TDateTime::encodeDate(1899, 12, 30);
    auto text = [](TDateTime d) {
        return DelphiFormat::FormatDateTime(QStringLiteral("dd mmm yyyy"), d);
    };
    const bool hasFrom = from > zero;
    const bool hasTo = to > zero;
    if (hasFrom && hasTo)
        return text(from) + QStringLiteral(" to ") + text(to);
    if (hasTo)
        return QStringLiteral("On or before ") + text(to);
    if (hasFrom)
        return QStringLiteral("On or after ") + text(from);
    return {};
}

bool GroupedByGrade(TppReport& report) {
    const QString name = QStringLiteral("VARSORTCRITERIA");
    if (const TppDBText* text = TGlobals::FindReportDBText(report, name))
        return text->Caption == QLatin1String("1");
    if (const TppVariable* variable = TGlobals::FindReportVariable(report, name))
        return variable->Caption == QLatin1String("1");
    return false;
}

void SwitchDaysHours(TppReport& report, bool days) {
    struct Pair {
        const char* days;
        const char* hours;
    };
    static const Pair kSwitched[] = {{"DURATION", "HOURS"},
                                     {"DAYSLEFT", "HOURSLEFT"},
                                     {"TAKEN", "TAKEN"},
                                     {"REMAINING", "REMAINING"},
                                     {"TOT", "TOT"}};
    // An empty format leaves the printed text to the hours GetText handlers, which turn minutes
    // into hours and minutes.
    const QString format = days ? QStringLiteral("#0.00;-#0.00") : QString();
    // Each listed field matches either spelling, ignoring case, and is rewritten to the spelling
    // of the chosen mode. TAKEN, REMAINING and TOT have one name, so only their display format
    // changes. Fields not in the table are untouched.
    auto apply = [&](QString& field, QString& displayFormat) {
        for (const Pair& p : kSwitched)
            if (field.compare(QLatin1String(p.days), Qt::CaseInsensitive) == 0 ||
                field.compare(QLatin1String(p.hours), Qt::CaseInsensitive) == 0) {
                field = QLatin1String(days ? p.days : p.hours);
                displayFormat = format;
            }
    };
    // Subreports are walked recursively through their child reports, so fields nested at any depth
    // switch as well.
    std::function<void(TppReport&)> walk = [&](TppReport& r) {
        for (TppComponent* c : r.AllComponents()) {
            if (auto* text = dynamic_cast<TppDBText*>(c))
                apply(text->DataField, text->DisplayFormat);
            else if (auto* calc = dynamic_cast<TppDBCalc*>(c))
                apply(calc->DataField, calc->DisplayFormat);
            else if (auto* sub = dynamic_cast<TppSubReport*>(c))
                walk(*sub->ChildReport());
        }
    };
    // Runs on every call, so a design keeps no days or hours state from an earlier run.
    walk(report);
}

QString DateKey(TDateTime day) {
    // The key sorts as text in date order, which keeps the std::map that MonthlyDayLines returns
    // in calendar order.
    return day.toDate().toString(QStringLiteral("yyyyMMdd"));
}

TDateTime DateFromKey(const QString& key) {
    return TDateTime::fromDate(QDate::fromString(key, QStringLiteral("yyyyMMdd")));
}

int MondayDayOfWeek(TDateTime day) {
    return day.toDate().dayOfWeek(); // Qt counts from Monday already
}

QString MonthlyFilterText(const QString& department, const QString& grade) {
    // Each part keeps its own quotes so that MonthlyFilterLines can split the joined text without
    // breaking on commas inside a department or grade name.
    QStringList parts;
    if (!department.isEmpty())
        parts << QStringLiteral("\"Department is : %1\"").arg(department);
    if (!grade.isEmpty())
        parts << QStringLiteral("\"Grade is : %1\"").arg(grade);
    return parts.join(QLatin1Char(','));
}

QStringList MonthlyFilterLines(const QString& filterText) {
    // Comma-separated text: a quoted part keeps its commas.
    QStringList lines;
    QString part;
    bool quoted = false;
    // Quote characters only toggle the state and are dropped. Example: "\"Department is : A,
    // B\",\"Grade is : C\"" yields "Department is : A, B" and "Grade is : C".
    for (const QChar c : filterText) {
        if (c == u'"')
            quoted = !quoted;
        else if (c == u',' && !quoted) {
            lines << part;
            part.clear();
        } else
            part += c;
    }
    // An empty text gives an empty list. A trailing comma after a part adds one final empty line.
    if (!part.isEmpty() || !lines.isEmpty())
        lines << part;
    return lines;
}

int CalendarRow(TDateTime first, TDateTime day) {
    // Example: in a month that starts on a Wednesday (3), day 5 is in row (3 + 5 - 2) / 7 = 0 and
    // Monday the 6th is in row 7 / 7 = 1. Only the day number of `day` is used, so it must be in
    // the same month as `first`.
    return (MondayDayOfWeek(first) + day.toDate().day() - 2) / 7;
}

std::map<QString, QStringList> MonthlyDayLines(const QList<TMonthlyAbsence>& absences,
                                               TDateTime first, TDateTime last,
                                               bool includeWeekends, bool showAbbreviations) {
    std::map<QString, QStringList> days;
    const QDate from = first.toDate();
    const QDate to = last.toDate();
    for (const TMonthlyAbsence& a : absences) {
        // The name is cut to 20 characters before the abbreviations are added, so the brackets are
        // never cut off.
        QString line = (a.firstName + QLatin1Char(' ') + a.surname).left(20);
        if (showAbbreviations)
            line += QLatin1Char('(') + a.typeAbbreviation +
                    (a.periodCode > 0 ? QLatin1Char(',') + a.periodAbbreviation : QString()) +
                    QLatin1Char(')');
        // Every day from start to end inclusive is visited. Days outside first..last are skipped,
        // and so are Saturdays and Sundays (dayOfWeek 6 and 7) when weekends are excluded. An
        // invalid start date adds nothing.
        for (QDate d = a.start.toDate(); d.isValid() && d <= a.end.toDate(); d = d.addDays(1)) {
            if (d < from || d > to || (!includeWeekends && d.dayOfWeek() > 5))
                continue;
            QStringList& lines = days[DateKey(TDateTime::fromDate(d))];
            // Once a day holds 12 lines, each further absence overwrites the twelfth with "#MORE#"
            // instead of growing the list. The list never exceeds 12 entries.
            if (lines.size() > 11)
                lines[11] = QStringLiteral("#MORE#");
            else
                lines << line;
        }
    }
    return days;
}

QString DayFractionText(double days) {
    // Rounding to whole minutes first keeps a third of a day at exactly 480 minutes, "8:00". A
    // quarter day negative gives -360 minutes, printed as "-6:00", with the sign placed before the
    // absolute value.
    const qint64 minutes = qRound64(days * 24 * 60);
    const qint64 whole = minutes < 0 ? -minutes : minutes;
    // %.2lld pads the minutes to two digits: 125 minutes prints as "2:05".
    return QString::asprintf("%s%lld:%.2lld", minutes < 0 ? "-" : "", whole / 60, whole % 60);
}

QString EmployerNumberCharacter(const QString& number, int box) {
    // Box N is character N-1. mid past the end of the number returns an empty string, so short
    // numbers leave blank boxes.
    return box >= 1 && box <= 8 ? number.mid(box - 1, 1) : QString();
}

QString MasterSummaryText(const TAbsenceSummaryRecord& s, int tag, bool hours) {
    using R = TAbsenceSummaryRecord;
    // Pairs each label tag with the record's days and hours members, so one table serves both
    // modes.
    struct Balance {
        int tag;
        double R::*days;
        double R::*hours;
    };
    static const Balance kBalances[] = {
        {1, &R::CARRYFWD, &R::CFHRS},        {2, &R::ANNUAL, &R::ANNUALHRS},
        {3, &R::OTHERPOS, &R::OTHERPOS_HRS}, {4, &R::PLANNED, &R::PLANNED_HRS},
        {5, &R::OTHERNEG, &R::OTHERNEG_HRS}, {9, &R::UNSICK_TAKEN, &R::UNSICKHRS_TAKEN},
        {10, &R::SERV_DAYS, &R::SERV_HOURS}, {11, &R::REMAINING, &R::REMAINING_HRS},
    };
    // A tag that is not in the table counts as 0, which matters only inside the sums of tags 7 and
    // 8.
    auto value = [&](int t) {
        for (const Balance& b : kBalances)
            if (b.tag == t)
                return s.*(hours ? b.hours : b.days);
        return 0.0;
    };
    double amount = 0;
    switch (tag) {
    case 7: // total available
        // Tag 7 adds carry forward, annual, other positive and service (tags 1, 2, 3, 10). Tag 8
        // adds planned and other negative (tags 4, 5). Tag 6 and every other unlisted tag return a
        // null string, which FillMasterSummaryLabels takes as "leave the label as it is".
        amount = value(1) + value(2) + value(3) + value(10);
        break;
    case 8: // total deducted
        amount = value(4) + value(5);
        break;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 9:
    case 10:
    case 11:
        amount = value(tag);
        break;
    default:
        return {};
    }
    if (hours)
        return MinutesToHRSFloat(amount);
    // The remaining-days label (tag 11) allows more integer places than the others.
    return DelphiFormat::FormatFloat(
        tag == 11 ? QStringLiteral("#####0.00") : QStringLiteral("##0.00"), amount);
}

TDateTime MasterAsOfDate(TDateTime yearEnd, TDateTime today) {
    // An empty year end (no years row) and a year end still in the future both fall back to today.
    // A year end already past is used as it is.
    return yearEnd.isEmpty() || yearEnd > today ? today : yearEnd;
}

} // namespace JOV_frmReportsRules
