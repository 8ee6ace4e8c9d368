/*
 * Builds and fills the leave summary page from two static tables. Each table line gives the day
 * and hour captions, the field names and pointers to the matching summary members. The constructor
 * lays each table out in its own grid box and registers every amount label under its field name in
 * m_amounts. Fill walks the same tables and reads the summary through the member pointers, so a
 * line added to a table is both shown and filled with no further code. Whether a page shows days
 * or hours is fixed at construction.
 */
#include "screens/TAbsenceSummaryPage.h"

#include "datamodule/JOV_AbsenceSummary_Unit.h"
#include "framework/settings/JOV_weekNum.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/DelphiFormat.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using Amount = double TAbsenceSummaryRecord::*;

// A summary line whose field names key the amount labels and whose member pointers are what Fill
// reads, so each name must match its pointer.
struct Line {
    const char* daysCaption;
    const char* hoursCaption; // null: the days caption
    const char* daysField;
    Amount days;
    const char* hoursField;
    Amount hours;
    // A hidden line still gets its labels, and Fill still sets its text; here only Max. C/F is
    // hidden.
    bool visible = true;
    bool ruleAbove = false; // a total: under a line, unlabelled
};

// The table order is the order on the page; the unlabelled totals come right after the lines above
// them, each under a rule.
const Line kHoliday[] = {
    {"Days C/F", "Hours C/F", "CARRYFWD", &TAbsenceSummaryRecord::CARRYFWD, "CFHRS",
     &TAbsenceSummaryRecord::CFHRS},
    {"Max. C/F", nullptr, "MCARRYFWD", &TAbsenceSummaryRecord::MCARRYFWD, "MCARRYFWD_HRS",
     &TAbsenceSummaryRecord::MCARRYFWD_HRS, false},
    {"Days Due", "Hours Due", "ANNUAL", &TAbsenceSummaryRecord::ANNUAL, "ANNUALHRS",
     &TAbsenceSummaryRecord::ANNUALHRS},
    {"Service Days", "Service Hours", "SERV_DAYS", &TAbsenceSummaryRecord::SERV_DAYS, "SERV_HOURS",
     &TAbsenceSummaryRecord::SERV_HOURS},
    {"Other Additions", nullptr, "OTHERPOS", &TAbsenceSummaryRecord::OTHERPOS, "OTHERPOS_HRS",
     &TAbsenceSummaryRecord::OTHERPOS_HRS},
    {"", nullptr, "TOTPOS", &TAbsenceSummaryRecord::TOTPOS, "TOTPOS_HRS",
     &TAbsenceSummaryRecord::TOTPOS_HRS, true, true},
    {"Taken", nullptr, "OTHERNEG", &TAbsenceSummaryRecord::OTHERNEG, "OTHERNEG_HRS",
     &TAbsenceSummaryRecord::OTHERNEG_HRS},
    {"Planned", nullptr, "PLANNED", &TAbsenceSummaryRecord::PLANNED, "PLANNED_HRS",
     &TAbsenceSummaryRecord::PLANNED_HRS},
    {"", nullptr, "TOTNEG", &TAbsenceSummaryRecord::TOTNEG, "TOTNEG_HRS",
     &TAbsenceSummaryRecord::TOTNEG_HRS, true, true},
    {"Days Remaining", "Hours Remaining", "REMAINING", &TAbsenceSummaryRecord::REMAINING,
     "REMAINING_HRS", &TAbsenceSummaryRecord::REMAINING_HRS},
};

const Line kSick[] = {
    {"Uncertified Sick Leave Due", nullptr, "UNSICK", &TAbsenceSummaryRecord::UNSICK, "UNSICKHRS",
     &TAbsenceSummaryRecord::UNSICKHRS},
    {"Uncertified Sick Leave Taken", nullptr, "UNSICK_TAKEN", &TAbsenceSummaryRecord::UNSICK_TAKEN,
     "UNSICKHRS_TAKEN", &TAbsenceSummaryRecord::UNSICKHRS_TAKEN},
    {"Uncertified Sick Remaining", nullptr, "UNSICK_REMAINING",
     &TAbsenceSummaryRecord::UNSICK_REMAINING, "UNSICKHRS_REMAINING",
     &TAbsenceSummaryRecord::UNSICKHRS_REMAINING},
    {"Certified Sick (Planned or Taken)", nullptr, "CERTSICK", &TAbsenceSummaryRecord::CERTSICK,
     "CERTSICKHRS", &TAbsenceSummaryRecord::CERTSICKHRS},
};

// A zero day value gives an empty text instead of a formatted date, so the Start-End text then
// begins or ends with a bare dash.
QString dateText(double day) {
    return day == 0 ? QString()
                    : DelphiFormat::FormatDateTime(Globals->FormatDateString, TDateTime(day));
}

} // namespace

TAbsenceSummaryPage::TAbsenceSummaryPage(bool Hours, QWidget* parent)
    : QWidget(parent), m_hours(Hours) {
    auto* page = new QVBoxLayout(this);
    // A titled group whose first grid column, the captions, takes the spare width; it returns the
    // grid so the lines can be added to it.
    const auto box = [this, page](const QString& title) {
        auto* group = new QGroupBox(title, this);
        auto* grid = new QGridLayout(group);
        grid->setColumnStretch(0, 1);
        page->addWidget(group);
        return grid;
    };
    // The field name is the key that Fill and Amount look the label up by; a second label under
    // the same key would replace the first in the hash.
    const auto amount = [this](const QString& field, QWidget* parent) {
        auto* label = new QLabel(parent);
        label->setObjectName(field);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_amounts.insert(field, label);
        return label;
    };
    const auto addLines = [&](QGridLayout* grid, const auto& lines) {
        for (const Line& line : lines) {
            // Each line takes two grid rows at the current end: the first holds the rule when
            // ruleAbove is set and is empty otherwise, and the second holds the caption and the
            // amount.
            const int row = grid->rowCount();
            if (line.ruleAbove) {
                auto* rule = new QFrame(grid->parentWidget());
                rule->setFrameShape(QFrame::HLine);
                grid->addWidget(rule, row, 1);
            }
            // A null hours caption falls back to the days caption, so "Taken" reads the same in
            // both modes while "Days C/F" becomes "Hours C/F".
            const char* caption = Hours && line.hoursCaption ? line.hoursCaption : line.daysCaption;
            auto* label = new QLabel(QString::fromLatin1(caption), grid->parentWidget());
            // Only the field of the page's own mode is registered, so a days page has no
            // REMAINING_HRS entry and Amount returns null for it.
            QLabel* value = amount(QString::fromLatin1(Hours ? line.hoursField : line.daysField),
                                   grid->parentWidget());
            grid->addWidget(label, row + 1, 0);
            grid->addWidget(value, row + 1, 1);
            label->setVisible(line.visible);
            value->setVisible(line.visible);
        }
    };
    addLines(box(QStringLiteral(" Holiday Summary ")), kHoliday);
    addLines(box(QStringLiteral(" Sick Summary ")), kSick);
    // The year box uses fixed rows 0 and 1, and its two amount labels are keyed "Start-End" and
    // "Option" instead of summary fields.
    QGridLayout* year = box(QStringLiteral(" Year "));
    year->addWidget(new QLabel(QStringLiteral("Start-End"), year->parentWidget()), 0, 0);
    year->addWidget(amount(QStringLiteral("Start-End"), year->parentWidget()), 0, 1);
    year->addWidget(new QLabel(QStringLiteral("Option"), year->parentWidget()), 1, 0);
    year->addWidget(amount(QStringLiteral("Option"), year->parentWidget()), 1, 1);
    page->addStretch(1);
}

// Cached gives "[cached]", Closed appends " [closed CF]" with its leading space, and neither gives
// "none"; with only Closed set, the text starts with that space.
QString TAbsenceSummaryPage::OptionText(bool Cached, bool Closed) {
    QString text = Cached ? QStringLiteral("[cached]") : QString();
    if (Closed)
        text += QLatin1String(" [closed CF]");
    return text.isEmpty() ? QStringLiteral("none") : text;
}

QString TAbsenceSummaryPage::Text(double value) const {
    return m_hours ? MinutesToHRSFloat(value)
                   : DelphiFormat::FormatFloat(Globals->AbsenceNumberFormat, value);
}

void TAbsenceSummaryPage::Fill(const TAbsenceSummary& Summary) {
    // For each line, the member of the page's mode is read through its pointer and written to the
    // label registered in the constructor; hidden lines are filled as well.
    const auto show = [&](const auto& lines) {
        for (const Line& line : lines)
            m_amounts.value(QString::fromLatin1(m_hours ? line.hoursField : line.daysField))
                ->setText(Text(Summary.*(m_hours ? line.hours : line.days)));
    };
    show(kHoliday);
    show(kSick);
    // The remaining balance shows in the page's normal text colour only above zero, so 0.5 stays
    // normal while 0 or -1 turns red.
    QLabel* remaining =
        m_amounts.value(QString::fromLatin1(m_hours ? "REMAINING_HRS" : "REMAINING"));
    QPalette palette = remaining->palette();
    palette.setColor(QPalette::WindowText, (m_hours ? Summary.REMAINING_HRS : Summary.REMAINING) > 0
                                               ? this->palette().color(QPalette::WindowText)
                                               : QColor(Qt::red));
    remaining->setPalette(palette);
    // Both ends go through dateText, so a missing end date leaves the text ending in the dash.
    m_amounts.value(QStringLiteral("Start-End"))
        ->setText(dateText(Summary.START_DATE) + QLatin1Char('-') + dateText(Summary.END_DATE));
    m_amounts.value(QStringLiteral("Option"))->setText(OptionText(Summary.CACHED, Summary.CLOSED));
}
