/*
 * Edits the frequency settings of one data-set row through its fields. Four "T"/"F" flags pick the
 * kind, FREQ_DATE and FREQ_DAYS hold the monthly date or weekday, and m_byWeekday remembers which
 * of the two a monthly row uses. edit and post wrap the row's state so that changes start from
 * browse and end posted, but ChooseKind and NewRowDefaults leave the row unposted. ShowKind should
 * run after the row changes, since m_byWeekday is only derived there and both PrepareSave and
 * Summary read it.
 */
#include "screens/TFrequencyRules.h"

#include "platform/data/TClientDataSet.h"
#include "platform/data/TField.h"

#include <QStringList>
#include <algorithm>

namespace {

// The named field must exist, as the lookup is dereferenced.
TField& field(const TClientDataSet& row, const char* name) {
    return *row.FieldByName(QLatin1String(name));
}

// Only "T" counts as set; empty or any other text reads as unset.
bool flag(const TClientDataSet& row, const char* name) {
    return field(row, name).AsString() == QLatin1String("T");
}

// In Kind order: position k holds the flag of Kind value k + 1.
constexpr const char* kFlags[] = {"FREQ_PERIOD", "FREQ_WEEK", "FREQ_BIWEEK", "FREQ_MONTH"};

} // namespace

const QStringList TFrequencyRules::WeekWords = {QStringLiteral("first"), QStringLiteral("second"),
                                                QStringLiteral("third"), QStringLiteral("fourth"),
                                                QStringLiteral("last")};

TFrequencyRules::Kind TFrequencyRules::kind() const {
    // A row being inserted counts before it is posted.
    if (!m_row.Active() || (m_row.IsEmpty() && m_row.State() != dsInsert))
        return Kind::None;
    // When several flags are "T", the first in this order wins: period, weekly, biweekly, monthly.
    if (flag(m_row, "FREQ_PERIOD"))
        return Kind::Period;
    if (flag(m_row, "FREQ_WEEK"))
        return Kind::Weekly;
    if (flag(m_row, "FREQ_BIWEEK"))
        return Kind::Biweekly;
    if (flag(m_row, "FREQ_MONTH"))
        return Kind::Monthly;
    return Kind::None;
}

void TFrequencyRules::edit() {
    // Only a browsing row is put into edit, so a row already being edited or inserted keeps its
    // state.
    if (m_row.State() == dsBrowse)
        m_row.Edit();
}

void TFrequencyRules::post() {
    if (m_row.State() == dsEdit || m_row.State() == dsInsert)
        m_row.Post();
}

void TFrequencyRules::ChooseKind(Kind kind) {
    edit();
    // Kind::None matches no position and sets all four flags to "F".
    for (int k = 0; k < 4; ++k)
        field(m_row, kFlags[k])
            .setAsString(int(kind) == k + 1 ? QStringLiteral("T") : QStringLiteral("F"));
    ShowKind();
}

void TFrequencyRules::ShowKind() {
    if (kind() != Kind::Monthly)
        return;
    m_byWeekday = !field(m_row, "FREQ_DAYS").IsNull();
    ClampMonthDate();
}

void TFrequencyRules::ClampMonthDate() {
    TField& date = field(m_row, "FREQ_DATE");
    // A null date becomes 1, 0 becomes 1 and 40 becomes 31.
    const int clamped = date.IsNull() ? 1 : std::clamp(date.AsInteger(), 1, 31);
    // Writes only when the value changes, so an in-range date leaves the row unedited.
    if (date.IsNull() || date.AsInteger() != clamped) {
        edit();
        date.setAsInteger(clamped);
    }
}

void TFrequencyRules::SelectByDate() {
    edit();
    field(m_row, "FREQ_DAYS").Clear();
    if (field(m_row, "FREQ_DATE").IsNull())
        field(m_row, "FREQ_DATE").setAsInteger(1);
    post();
    m_byWeekday = false;
}

void TFrequencyRules::SelectByWeekday() {
    edit();
    field(m_row, "FREQ_DATE").Clear();
    if (field(m_row, "FREQ_DAYS").IsNull())
        field(m_row, "FREQ_DAYS").setAsInteger(1);
    post();
    m_byWeekday = true;
}

void TFrequencyRules::SetMonthWeek(int index) {
    edit();
    // Out-of-range indexes are pinned, so 7 becomes 4, the "last" week.
    field(m_row, "FREQ_MONTH_WEEK").setAsInteger(std::clamp(index, 0, 4));
    post();
}

void TFrequencyRules::NewRowDefaults() {
    edit();
    field(m_row, "FREQ_WEEK").setAsString(QStringLiteral("T"));
    for (const char* name : {"FREQ_BIWEEK", "FREQ_MONTH", "FREQ_PERIOD"})
        field(m_row, name).setAsString(QStringLiteral("F"));
    // Not null: if the row is later made monthly, ShowKind reads it as by weekday and
    // ClampMonthDate raises the date 0 to 1.
    field(m_row, "FREQ_DATE").setAsInteger(0);
    field(m_row, "FREQ_DAYS").setAsInteger(0);
    m_byWeekday = false;
}

void TFrequencyRules::PrepareSave() {
    if (kind() != Kind::Monthly)
        return;
    edit();
    // By weekday clears FREQ_DATE, by date clears FREQ_DAYS.
    field(m_row, m_byWeekday ? "FREQ_DATE" : "FREQ_DAYS").Clear();
    post();
}

QString TFrequencyRules::Summary(const std::function<QString(int dayId)>& DayName) const {
    const auto number = [this](const char* name) {
        const TField& f = field(m_row, name);
        // A null field gives an empty number, so a null date reads "at -th in a month.".
        return f.IsNull() ? QString() : QString::number(f.AsInteger());
    };
    const auto day = [&] {
        const TField& f = field(m_row, "FREQ_DAYS");
        return f.IsNull() ? QString() : DayName(f.AsInteger());
    };
    switch (kind()) {
    case Kind::Weekly:
        return QStringLiteral("every ") + day() + QStringLiteral(" once in a week.");
    case Kind::Biweekly:
        return QStringLiteral("every ") + day() + QStringLiteral(" once in 14 days.");
    case Kind::Monthly: {
        if (!m_byWeekday)
            return QStringLiteral("at ") + number("FREQ_DATE") + QStringLiteral("-th in a month.");
        const TField& which = field(m_row, "FREQ_MONTH_WEEK");
        // A null week index reads as 0, "first".
        const int index = which.IsNull() ? 0 : std::clamp(which.AsInteger(), 0, 4);
        return WeekWords[index] + QLatin1Char(' ') + day() + QStringLiteral(" in a month.");
    }
    case Kind::Period:
        return QStringLiteral(" in every ") + number("FREQ_DATE") + QStringLiteral(" days ");
    case Kind::None:
        break;
    }
    return QString();
}
