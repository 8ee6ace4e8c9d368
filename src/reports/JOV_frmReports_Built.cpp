// The reports whose layout follows their data: the planning grid, the time taken per absence type
// and the monthly calendar, built at every run.
#include "datamodule/JOV_DataModule_Unit.h"
#include "datamodule/TPlanningWeeks.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/DelphiFormat.h"
#include "platform/data/FieldText.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TField.h"
#include "platform/report/TppBand.h"
#include "platform/report/TppGraphic.h"
#include "platform/report/TppGroup.h"
#include "platform/report/TppReport.h"
#include "platform/report/TppText.h"
#include "reports/JOV_frmReports_Rules.h"
#include "reports/JOV_frmReports_Unit.h"

#include <QLocale>
#include <QSet>
#include <algorithm>

using namespace JOV_frmReportsRules;

namespace {

// Creates a control of type T on the band, passing the remaining arguments to its constructor, and
// sets its position and size in the report's current units. Each builder calls a4Inches before
// placing anything, so all these values are in inches.
template <class T, class... Args>
T* place(TppBand* band, double left, double top, double width, double height, Args&&... args) {
    T* c = band->Make<T>(std::forward<Args>(args)...);
    c->Left = left;
    c->Top = top;
    c->Width = width;
    c->Height = height;
    return c;
}

TppFont ppFont(double size, bool bold = false) {
    TppFont f;
    f.Size = size;
    f.Bold = bold;
    return f;
}

TppLabel* label(TppBand* band, const QString& caption, double left, double top, double size,
                bool bold = false, double width = 0) {
    // Height is derived from the point size: size / 72 gives inches, and 1.3 adds leading. For
    // example, 14 pt gives 14 / 72 * 1.3 ≈ 0.253. A width of 0 means the label sizes itself to its
    // caption; any other width is kept fixed.
    auto* l = place<TppLabel>(band, left, top, width, size / 72.0 * 1.3, caption);
    l->Font = ppFont(size, bold);
    l->AutoSize = width == 0;
    return l;
}

// A line along the left edge of a thin box: vertical at `left`.
TppLine* vline(TppBand* band, double left, double top, double height,
               Qt::PenStyle style = Qt::SolidLine) {
    // The line's box is only 0.01 wide, and the line is drawn on its left edge, so the stroke
    // falls at `left`.
    auto* l = place<TppLine>(band, left, top, 0.01, height);
    l->Position = TppLinePosition::lpLeft;
    l->Weight = 0.72;
    l->Style = style;
    return l;
}

TppLine* hline(TppBand* band, double left, double top, double width) {
    // This is the horizontal counterpart of vline: a box 0.01 high with the line on its top edge,
    // so the stroke falls at `top`.
    auto* l = place<TppLine>(band, left, top, width, 0.01);
    l->Position = TppLinePosition::lpTop;
    l->Weight = 0.72;
    return l;
}

TppShape* box(TppBand* band, double left, double top, double width, double height, QColor colour,
              Qt::BrushStyle brush = Qt::SolidPattern) {
    // Shading has no outline (NoPen), so it never adds a border of its own next to the drawn
    // lines.
    auto* s = place<TppShape>(band, left, top, width, height);
    s->BrushColor = colour;
    s->BrushStyle = brush;
    s->PenStyle = Qt::NoPen;
    return s;
}

// The units are switched to inches before the margins are set, so the four margin arguments are
// read as inches.
void a4Inches(TppReport& r, double top, double bottom, double left, double right) {
    r.setUnits(TppUnits::utInches);
    r.PrinterSetup.PaperName = QStringLiteral("A4-ISO (210 x 297 mm)");
    r.PrinterSetup.MarginTop = top;
    r.PrinterSetup.MarginBottom = bottom;
    r.PrinterSetup.MarginLeft = left;
    r.PrinterSetup.MarginRight = right;
    r.ModalPreview = true;
    r.AllowPrintToFile = true;
}

// The print date and time and the page description, right-aligned two inches wide.
void pageTexts(TppReport& r, double paperWidth) {
    // The two system variables are 2 wide, and their right edge stops 0.5 short of the printable
    // width, which is the paper width less both margins.
    const double left =
        paperWidth - (r.PrinterSetup.MarginRight + r.PrinterSetup.MarginLeft + 2 + 0.5);
    auto* date =
        place<TppSystemVariable>(r.HeaderBand(), left, 0.02, 2, 0.18, TppVarType::vtPrintDateTime);
    date->UserName = QStringLiteral("varPrintDate");
    date->Font = ppFont(10);
    date->Alignment = TppTextAlignment::taRightJustified;
    auto* page =
        place<TppSystemVariable>(r.HeaderBand(), left, 0.22, 2, 0.18, TppVarType::vtPageSetDesc);
    page->UserName = QStringLiteral("varPageDesc");
    page->Font = ppFont(10);
    page->Alignment = TppTextAlignment::taRightJustified;
}

QString fullName(const TppDBPipeline& p) {
    // trimmed() drops the joining space when either part is empty: an empty first name and "Smith"
    // gives "Smith", and two empty parts give "".
    return (p.FieldText(QStringLiteral("FirstName")) + QLatin1Char(' ') +
            p.FieldText(QStringLiteral("Surname")))
        .trimmed();
}

} // namespace

// ---- Planning report ----------------------------------------------------------------------------

TppReport* TJOV_frmReports::BuildPlanningReport(TppDBPipeline* Pipeline, int Weeks,
                                                TDateTime YearStart, TDateTime YearEnd,
                                                const QString& OrderBy) {
    // Assigning a new report destroys the one built by any earlier call. A pointer this method
    // returned before then dangles, as do controls stored from the old report.
    PlanningReport = std::make_unique<TppReport>();
    TppReport& r = *PlanningReport;
    r.UserName = QStringLiteral("PlanningReport");
    r.PrinterSetup.PaperWidth = 210;
    r.PrinterSetup.PaperHeight = 297;
    a4Inches(r, 0.3, 0.3, 0.28, 0.2);
    r.PrinterSetup.Orientation = TppOrientation::poLandscape;
    r.PassSetting = TppPassSetting::psTwoPass;
    r.DataPipeline = Pipeline;
    // Landscape: the paper's width across the page is its long side.
    const double across = std::max(r.PrinterSetup.PaperWidth, r.PrinterSetup.PaperHeight);

    TppGroup* group = r.AddGroup();
    group->NewPage = true;
    // The test is case-insensitive: an OrderBy starting with "JOV_GRADE" breaks on DESCRIPT, and
    // anything else breaks on DEPT_DESC. Because NewPage is set, each group starts a page.
    group->BreakName = OrderBy.left(9).toUpper() == QLatin1String("JOV_GRADE")
                           ? QStringLiteral("DESCRIPT")
                           : QStringLiteral("DEPT_DESC");
    TppBand* header = r.HeaderBand();
    TppBand* detail = r.DetailBand();
    header->Height = 1.5;
    r.FooterBand()->Height = 0.4;
    detail->Height = 0.167;
    // These handlers fill PlanningGroupVariable and PlanningNameVariable each time their band
    // prints. The variables are created further down and stored on the form.
    header->BeforePrint = [this](TppBand& band) { PlanningHeaderBeforePrint(band); };
    detail->BeforePrint = [this](TppBand& band) { PlanningDetailBeforePrint(band); };

    // The column width is (across − 2) / Weeks, capped at 0.2. max(1, Weeks) avoids a division by
    // zero when Weeks is 0 or less. For example, across 11.7 with 53 weeks gives 9.7 / 53 ≈ 0.183.
    const double w = std::min(0.2, (across - 2) / std::max(1, Weeks));
    auto* number =
        place<TppDBText>(detail, 0.05, 0.02, 0.3, 0.12, Pipeline, QStringLiteral("EMP_NUM"));
    number->Font = ppFont(6);
    number->UserName = QStringLiteral("ppDB_PL_REP_EMP_NUM");
    PlanningNameVariable = place<TppVariable>(detail, 0.36, 0.02, 1.37, 0.12);
    PlanningNameVariable->UserName = QStringLiteral("VARSORTVARIABLE_PL_REP");
    PlanningNameVariable->Font = ppFont(6);

    const TPlanningWeeks weeks(YearStart, YearEnd);
    double x = 1.4;
    for (int i = 0; i < Weeks; ++i) {
        // Each column is the Monday of week i. The max keeps any column's date from falling before
        // YearStart's date, so the first column can show the start day itself.
        const TDateTime d = std::max(weeks.FirstMonday() + 7.0 * i, YearStart.datePart());
        const int day = d.toDate().day();
        const double sinceStart = d - YearStart.datePart();
        auto* dayLabel = label(header, DelphiFormat::FormatDateTime(QStringLiteral("dd"), d), x,
                               1.37, 6, false, w);
        dayLabel->UserName = QStringLiteral("lblDay%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        // A month caption goes on a column dated in the first seven days of a month, or on the
        // first column. Columns within nine days after the start get none, so they cannot collide
        // with the first column's caption. For example, a start on the 29th of a 31-day month puts
        // the next Monday on the 5th, 7 days later, so that column gets no caption.
        const bool monthStarts = day < 8 && (sinceStart > 9 || sinceStart == 0);
        if (monthStarts) {
            auto* month = label(header, DelphiFormat::FormatDateTime(QStringLiteral("mmm yyyy"), d),
                                x, 1.17, 6);
            month->UserName = QStringLiteral("lblMonth%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            // A solid divider runs from just above the month caption to the bottom of the header.
            vline(header, x - 0.04, 1.12, header->Height - 1.12);
        }
        const QString column = TPlanningWeeks::ColumnName(i + 1);
        // The detail text is named after the column, with a fixed prefix.
        // PlanningDetailBeforePrint finds it again by that name.
        auto* text = place<TppDBText>(detail, x - 0.05, 0.02, w - 0.02, 0.12, Pipeline, column);
        text->UserName = QStringLiteral("ppDB_PL_REP_") + column;
        text->Font = ppFont(6);
        text->Alignment = TppTextAlignment::taRightJustified;
        text->BlankWhenZero = true;
        // The last week's shading reaches the closing line.
        const double shadeWidth = i + 1 == Weeks ? w + 0.036 : w + 0.008;
        // The grey shading sits behind the week's cell and is also found by name, as "ppSHAPE_"
        // plus the column. Whether it shows is decided row by row.
        auto* shade = box(detail, x - 0.036, 0, shadeWidth, detail->Height, QColor(192, 192, 192));
        shade->UserName = QStringLiteral("ppSHAPE_") + column;
        // This test is exactly the opposite of monthStarts, given sinceStart ≥ 0 from the max
        // above. Month boundaries therefore get solid lines and the weeks inside a month get
        // dotted ones.
        const bool dotted = day > 7 || (sinceStart > 0 && sinceStart <= 9);
        vline(detail, x - 0.04, 0, detail->Height, dotted ? Qt::DotLine : Qt::SolidLine);
        x += w;
    }
    // After the loop, x is the right edge of the last column, and this closing line stands there.
    vline(detail, x, 0, detail->Height);

    auto* title = label(header, QStringLiteral("Planning Report"), 0, 0.02, 14, true, 3);
    title->UserName = QStringLiteral("lblTitle");
    pageTexts(r, across);
    PlanningGroupVariable = place<TppVariable>(header, 0, 0.35, 3, 0.18);
    PlanningGroupVariable->UserName = QStringLiteral("DEPT_VARIABLE");
    PlanningGroupVariable->Font = ppFont(10);
    auto* period = label(header,
                         QStringLiteral("Period from %1 to %2")
                             .arg(FieldText::DateTimeToStr(YearStart, ftDate),
                                  FieldText::DateTimeToStr(YearEnd, ftDate)),
                         0, 0.6, 10);
    period->UserName = QStringLiteral("lblPeriod");
    // Both bands get a left line, a right line and a bottom line across the full grid width. In
    // the header the frame starts at 1.115, so it only encloses the strip of day captions.
    for (TppBand* band : {detail, header}) {
        const double top = band == header ? 1.115 : 0;
        vline(band, 0, top, band->Height - top);
        vline(band, x, top, band->Height - top);
        hline(band, 0, band->Height - 0.01, x);
    }
    // Hatching fills the name area of the caption strip, 1.37 wide, just before the first week
    // column at 1.4.
    box(header, 0, 1.115, 1.37, header->Height - 1.115, Qt::black, Qt::BDiagPattern);
    hline(header, 0, 1.112, x);
    return PlanningReport.get();
}

void TJOV_frmReports::PlanningHeaderBeforePrint(TppBand&) {
    if (!PlanningGroupVariable)
        return;
    // The caption is chosen from PlanningSequenceText, case-insensitively, not from the OrderBy
    // used for the group break.
    const bool byGrade = PlanningSequenceText.left(5).toUpper() == QLatin1String("GRADE");
    PlanningGroupVariable->Value =
        byGrade
            ? QStringLiteral("Grade : ") + ppPipeLine.FieldText(QStringLiteral("DESCRIPT"))
            : QStringLiteral("Department : ") + ppPipeLine.FieldText(QStringLiteral("Dept_Desc"));
}

void TJOV_frmReports::PlanningDetailBeforePrint(TppBand& Sender) {
    if (PlanningNameVariable)
        PlanningNameVariable->Value = fullName(ppPipeLine);
    // Any DAYS_SYSTEM value other than "F" shows the week numbers. "F" hides the numbers and shows
    // shading instead.
    const bool days = ppPipeLine.FieldText(QStringLiteral("DAYS_SYSTEM")) != QLatin1String("F");
    TppReport& r = *Sender.Report();
    // Every built week, the 53rd too, so no week keeps the last employee's shading.
    for (int week = 1;; ++week) {
        const QString column = TPlanningWeeks::ColumnName(week);
        TppDBText* text = TGlobals::FindReportDBText(r, QStringLiteral("ppDB_PL_REP_") + column);
        TppShape* shape = TGlobals::FindReportShape(r, QStringLiteral("ppSHAPE_") + column);
        // The loop stops at the first week whose text or shape cannot be found. It therefore
        // visits exactly the columns that BuildPlanningReport created.
        if (!text || !shape)
            break;
        text->Visible = days;
        const Variant value = ppPipeLine.FieldValue(column);
        // Shading shows only for a present, positive value. Null or zero leaves the cell clear,
        // matching BlankWhenZero on the text.
        shape->Visible = !days && value.hasValue() && value.toDouble() > 0;
    }
}

// ---- Time taken ---------------------------------------------------------------------------------

TppReport* TJOV_frmReports::BuildTimeTakenReport(TppDBPipeline* Pipeline, TClientDataSet& DataSet,
                                                 bool Hours) {
    // As with the planning report, rebuilding destroys the previous time-taken report.
    TimeTakenReport = std::make_unique<TppReport>();
    TppReport& r = *TimeTakenReport;
    r.UserName = QStringLiteral("TimeTakenReport");
    r.PrinterSetup.PaperWidth = 8.2708 * 25.4;
    r.PrinterSetup.PaperHeight = 11.6979 * 25.4;
    // With Hours, the side margins are narrower, which leaves room for the wider hour columns set
    // below.
    a4Inches(r, 0.3, 0.3, Hours ? 0.28 : 0.5, Hours ? 0.2 : 0.4);
    r.PassSetting = TppPassSetting::psTwoPass;
    r.DataPipeline = Pipeline;
    // Each pass starts with no previous name, so TimeTakenNameCalc prints the first employee's
    // name in both passes. The clear on the next line does the same for the first pass.
    r.OnStartSecondPass = [this](TppReport&) { TimeTakenSecondPass(); };
    LastTimeTakenName.clear();

    TppGroup* group = r.AddGroup();
    group->BreakName = QStringLiteral("EMP_HID");
    // One group per EMP_HID, kept on one page. The footer of this group carries the per-employee
    // totals.
    group->KeepTogether = true;
    TppBand* header = r.HeaderBand();
    TppBand* detail = r.DetailBand();
    TppBand* footer = group->FooterBand();
    header->Height = 1;
    r.FooterBand()->Height = 0.4;
    detail->Height = 0.18;
    footer->Height = 0.18;

    auto* title = label(header, QStringLiteral("Time Taken"), 0, 0.02, 14, true, 3);
    title->UserName = QStringLiteral("lblTitle");
    pageTexts(r, r.PrinterSetup.PaperWidth);
    label(header, QStringLiteral("Name"), 0.1, 0.82, 8);
    label(header, QStringLiteral("Start"), 2.14, 0.82, 8);
    label(header, QStringLiteral("End"), 2.84, 0.82, 8);

    auto* name = place<TppVariable>(detail, 0.58, 0.025, 1.8, 0.14);
    name->UserName = QStringLiteral("varTimeTakenName");
    name->Font = ppFont(8);
    name->OnCalc = [this](TppVariable& sender, Variant& value) {
        TimeTakenNameCalc(sender, value);
    };
    const std::pair<const char*, double> texts[] = {
        {"EMP_NUM", 0.1}, {"START_DATE", 2}, {"END_DATE", 2.7}};
    for (const auto& [field, left] : texts) {
        auto* t = place<TppDBText>(detail, left, 0.025, 0.6, 0.14, Pipeline, QLatin1String(field));
        t->UserName = QStringLiteral("txt") + QLatin1String(field);
        t->Font = ppFont(8);
        // Repeated values are suppressed, so an employee's number and dates print once over a run
        // of equal rows.
        t->SuppressRepeatedValues = true;
    }
    auto* total = place<TppLabel>(footer, 0.1, 0.02, 1.8, 0.14, QStringLiteral("Total"));
    total->Font = ppFont(8, true);

    const double w = Hours ? 0.38 : 0.3;
    double x = 3.28;
    // Only fields whose names parse as integers become columns. For example, a field "12" is kept
    // and "EMP_NUM" is skipped. Columns follow the order of the dataset's fields.
    for (const auto& owned : DataSet.Fields()) {
        const TField* field = owned.get();
        bool number = false;
        field->FieldName().toInt(&number);
        if (!number)
            continue;
        vline(detail, x + 0.03, 0, detail->Height);
        vline(header, x + 0.03, 0.77, header->Height - 0.77);
        vline(footer, x + 0.03, 0, footer->Height);
        // The heading uses the field's display label, right-aligned in a fixed 0.298 width,
        // slightly left of the column start.
        auto* heading = label(header, field->DisplayLabel(), x - 0.02, 0.82, 8, false, 0.298);
        heading->Alignment = TppTextAlignment::taRightJustified;
        heading->UserName = QStringLiteral("lblType_") + field->FieldName();
        // Hour columns are 0.38 wide with text inset by 0.06. Day columns are 0.3 wide with text
        // starting 0.02 to the left.
        const double left = Hours ? x + 0.06 : x - 0.02;
        const double width = Hours ? w - 0.05 : w + 0.02;
        auto* text =
            place<TppDBText>(detail, left, 0.025, width, 0.14, Pipeline, field->FieldName());
        text->UserName = QStringLiteral("txtType_") + field->FieldName();
        auto* sum =
            place<TppDBCalc>(footer, left, 0.025, width, 0.14, Pipeline, field->FieldName());
        sum->UserName = QStringLiteral("sumType_") + field->FieldName();
        // The sum restarts at each employee group, so each footer totals one employee.
        sum->ResetGroup = group;
        for (TppCustomText* t :
             {static_cast<TppCustomText*>(text), static_cast<TppCustomText*>(sum)}) {
            t->Font = ppFont(8);
            t->Alignment = TppTextAlignment::taRightJustified;
            // For hours, both the row text and its total pass their text through
            // OnHoursGetText_BLANK_NULL before printing.
            if (Hours)
                t->OnGetText = [this](TppComponent& c, QString& s) {
                    OnHoursGetText_BLANK_NULL(c, s);
                };
        }
        x += w;
    }
    for (TppBand* band : {detail, footer})
        vline(band, 0, 0, band->Height);
    vline(header, 0, 0.77, header->Height - 0.77);
    // These dividers separate the name area from the start date at 2, and the start date from the
    // end date at 2.7.
    vline(detail, 1.9, 0, detail->Height);
    vline(detail, 2.6, 0, detail->Height);
    for (TppBand* band : {detail, footer})
        vline(band, x + 0.03, 0, band->Height);
    hline(header, 0, 0.77, x + 0.03);
    hline(header, 0, header->Height - 0.01, x + 0.03);
    hline(footer, 0, 0, x + 0.03);
    hline(footer, 0, footer->Height - 0.01, x + 0.03);
    return TimeTakenReport.get();
}

void TJOV_frmReports::TimeTakenNameCalc(TppVariable&, Variant& Value) {
    const QString name = fullName(ppPipeLine);
    // A name prints only when it differs from the previous row's. For example, rows for Smith,
    // Smith and Jones print "Smith", "" and "Jones". This relies on LastTimeTakenName being
    // cleared before each pass.
    Value = name == LastTimeTakenName ? QString() : name;
    LastTimeTakenName = name;
}

void TJOV_frmReports::TimeTakenSecondPass() {
    LastTimeTakenName.clear();
}

// ---- Monthly calendar ---------------------------------------------------------------------------

TppReport* TJOV_frmReports::BuildMonthlyAbsenceReport(TClientDataSet& DataSet, int Month, int Year,
                                                      bool IncludeWeekends, bool PrintDate,
                                                      bool ShowAbbreviations,
                                                      const QString& FilterText) {
    const QDate firstDay(Year, Month, 1);
    const TDateTime first = TDateTime::fromDate(firstDay);
    // `last` is the last day of the month: one month after the 1st, minus one day.
    const TDateTime last = TDateTime::fromDate(firstDay.addMonths(1).addDays(-1));
    QList<TMonthlyAbsence> absences;
    QSet<int> locations;
    // With an inactive dataset there are no absences and no locations, so the location used below
    // is -1.
    if (DataSet.Active()) {
        // An absent field reads as null, so a missing column behaves like an empty value.
        auto text = [&DataSet](int row, const char* name) {
            const TField* f = DataSet.FindField(QLatin1String(name));
            return f ? DataSet.valueAt(row, *f) : Variant::null();
        };
        for (int row = 0; row < DataSet.rowCount(); ++row) {
            TMonthlyAbsence a;
            const Variant start = text(row, "START_DATE");
            const Variant end = text(row, "END_DATE");
            // A row lacking either date is skipped entirely, and its location is not counted
            // either.
            if (!start.hasValue() || !end.hasValue())
                continue;
            a.start = start.toDateTime();
            a.end = end.toDateTime();
            a.firstName = text(row, "FIRSTNAME").toString();
            a.surname = text(row, "SURNAME").toString();
            a.typeAbbreviation = text(row, "TR_ABBREVIATE").toString();
            a.periodAbbreviation = text(row, "ABBREVIATE").toString();
            const Variant period = text(row, "PRD_CODE");
            a.periodCode = period.hasValue() ? period.toInt() : 0;
            absences << a;
            const Variant location = text(row, "LOC_CODE");
            // A null location counts as -1. That is one distinct entry, so one employee without a
            // location among others still forces -1.
            locations.insert(location.hasValue() ? location.toInt() : -1);
        }
    }
    std::map<QString, QStringList> lines =
        MonthlyDayLines(absences, first, last, IncludeWeekends, ShowAbbreviations);
    // A holiday of one location counts only when every listed employee works there.
    const int location = locations.size() == 1 ? *locations.begin() : -1;

    MonthlyReport = std::make_unique<TppReport>();
    TppReport& r = *MonthlyReport;
    r.UserName = QStringLiteral("MonthlyReport");
    r.PrinterSetup.PaperWidth = 8.2708 * 25.4;
    r.PrinterSetup.PaperHeight = 11.6979 * 25.4;
    a4Inches(r, 0.3, 0.3, 0.3, 0.4);
    const QString month = QLocale::c().toString(firstDay, QStringLiteral("MMMM yyyy"));
    r.PrinterSetup.DocumentName = QStringLiteral("Monthly Absence Sheet for ") + month;
    r.DataPipeline = nullptr;
    // CalendarRow gives a day's zero-based week row counted from the first; the last day's row
    // plus one is the month's row count.
    const int rows = CalendarRow(first, last) + 1;
    TppBand* header = r.HeaderBand();
    TppBand* detail = r.DetailBand();
    header->Height = 0.5;
    r.FooterBand()->Height = 0.4;
    // Tall enough for the month's rows: a six-row month prints whole.
    detail->Height = std::max(7.0, rows * 1.5 + 0.5);

    // This yellow strip, from 0.1 to 0.4, holds the weekday names placed near the end.
    box(detail, 0.4, 0.1, 7, 0.3, QColor(255, 255, 192));
    for (QDate d = firstDay; d <= last.toDate(); d = d.addDays(1)) {
        const TDateTime day = TDateTime::fromDate(d);
        const int row = CalendarRow(first, day);
        const int c = MondayDayOfWeek(day);
        // Cells are one unit wide and 1.5 high, starting at 0.4. Column c, Monday-based from 1,
        // has its left edge at c − 0.6. For example, a Wednesday (c = 3) in row 1 starts at x 2.4,
        // y 1.9.
        const double top = row * 1.5 + 0.4;
        const bool weekend = c > 5;
        if (weekend)
            box(detail, c - 0.6, top, 1, 1.5, QColor(255, 224, 224));
        QString holiday;
        if (m_dm.Get_Holiday_Name(location, holiday, day) && !holiday.isEmpty()) {
            // Without weekends, the holiday takes over the cell: the day's absence lines are
            // dropped and a larger memo sits lower down. With weekends, the lines stay and a small
            // italic memo sits beside the day number.
            if (!IncludeWeekends)
                lines.erase(DateKey(day));
            // This recolours the cell for the holiday: a weekend keeps its pink, and a weekday
            // turns pale cyan.
            box(detail, c - 0.6, top, 1, 1.5,
                weekend ? QColor(255, 224, 224) : QColor(224, 255, 255));
            auto* memo = IncludeWeekends ? place<TppMemo>(detail, c - 0.22, top + 0.03, 0.6, 1)
                                         : place<TppMemo>(detail, c - 0.5, top + 0.4, 0.9, 1);
            memo->UserName = QStringLiteral("memHoliday%1").arg(d.day());
            memo->Lines = {holiday};
            memo->Font = ppFont(IncludeWeekends ? 6 : 8, !IncludeWeekends);
            memo->Font.Italic = IncludeWeekends;
        }
        auto* number = label(detail, QString::number(d.day()), c - 0.5, top + 0.03, 14, true);
        number->UserName = QStringLiteral("lblDayNo%1").arg(d.day());
        number->Font.Color = QColor(0, 0, 128);
    }
    const int firstColumn = MondayDayOfWeek(first);
    const int lastColumn = MondayDayOfWeek(last);
    // Pale green fills the cells before the 1st in the first row. For example, a month starting on
    // Thursday (column 4) gets a fill 3 wide from 0.4.
    if (firstColumn != 1)
        box(detail, 0.4, 0.4, firstColumn - 1, 1.5, QColor(224, 255, 224))->UserName =
            QStringLiteral("shpBefore");
    // The matching fill covers the cells after the last day in the final row, from lastColumn +
    // 0.4 to the grid's right edge.
    if (lastColumn != 7)
        box(detail, lastColumn + 0.4, (rows - 1) * 1.5 + 0.4, 7 - lastColumn, 1.5,
            QColor(224, 255, 224))
            ->UserName = QStringLiteral("shpAfter");
    hline(detail, 0.4, 0.1, 7);
    // There are rows + 1 row lines from 0.4 down. The line at 0.1, drawn just before, closes the
    // top of the weekday strip.
    for (int i = 0; i <= rows; ++i)
        hline(detail, 0.4, 0.4 + 1.5 * i, 7)->UserName = QStringLiteral("lnRow%1").arg(i);
    // Eight column lines run from the strip's top at 0.1 to the bottom of the last row, rows × 1.5
    // + 0.4.
    for (int i = 0; i <= 7; ++i)
        vline(detail, 0.4 + i, 0.1, rows * 1.5 + 0.3);
    for (const auto& [key, dayLines] : lines) {
        const TDateTime day = DateFromKey(key);
        // This top omits the grid's 0.4 offset, so with the 0.65 below, the first line sits 0.25
        // under the cell's top line. Further lines follow every 0.1.
        const double top = CalendarRow(first, day) * 1.5;
        const int c = MondayDayOfWeek(day);
        for (int j = 0; j < dayLines.size(); ++j) {
            // The "#MORE#" entry from MonthlyDayLines prints as a red triangle instead of as text.
            const bool more = dayLines[j] == QLatin1String("#MORE#");
            auto* l = label(detail, more ? QStringLiteral("\u25BA") : dayLines[j], c - 0.5,
                            top + j * 0.1 + 0.65, 6, false, 0.95);
            l->UserName = QStringLiteral("lblName%1_%2").arg(day.toDate().day()).arg(j);
            if (more)
                l->Font.Color = Qt::red;
        }
    }
    for (int i = 1; i <= 7; ++i) {
        // Qt numbers days from 1 = Monday, which matches the columns. The names follow the default
        // locale, while the month name in the title uses the C locale.
        const QString name = QLocale().dayName(i, QLocale::ShortFormat).left(3);
        label(detail, name, i - 0.5, 0.15, 14, true)->UserName =
            QStringLiteral("lblWeekday%1").arg(i);
    }
    auto* title =
        label(header, QStringLiteral("Monthly Absences Report: ") + month, 0.4, 0.1, 16, true, 7);
    title->UserName = QStringLiteral("lblTitle");
    // The filter memo stretches to fit its lines, and the dynamic print height lets the header
    // grow with it.
    if (!FilterText.isEmpty()) {
        auto* filter = place<TppMemo>(header, 0.4, 0.4, 7, 0.2);
        filter->UserName = QStringLiteral("memFilter");
        filter->Stretch = true;
        filter->Font = ppFont(10);
        filter->Lines = MonthlyFilterLines(FilterText);
        header->PrintHeight = TppPrintHeight::phDynamic;
    }
    if (PrintDate) {
        // The 5-wide date box ends at the right edge of the printable width, which is the paper
        // width less both margins.
        const double left = r.PrinterSetup.PaperWidth -
                            (r.PrinterSetup.MarginLeft + r.PrinterSetup.MarginRight + 5);
        auto* printed = place<TppSystemVariable>(r.FooterBand(), left, 0.1, 5, 0.15,
                                                 TppVarType::vtPrintDateTime);
        // DisplayFormat uses Delphi-style tokens, where "nn" is minutes and "mmmm" is the full
        // month name.
        printed->DisplayFormat = QStringLiteral("dd mmmm yyyy hh:nn");
        printed->Font = ppFont(7);
        printed->UserName = QStringLiteral("lblPrinted");
        printed->Alignment = TppTextAlignment::taRightJustified;
        printed->Font.Name = QStringLiteral("Times New Roman");
        printed->Font.Italic = true;
    }
    return MonthlyReport.get();
}
