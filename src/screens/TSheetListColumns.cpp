/*
 * Builds the columns that the sheet lists share and turns duration cells into date-time values,
 * both for display and for footer totals. Sheet returns the status picture column first and then
 * seven text columns in a fixed order. Duration formats a cell as hours and minutes through
 * DurationOf. TotalOf sums a field's durations row by row as fractions of a day.
 */
#include "screens/TSheetListColumns.h"

#include "framework/settings/TDurationText.h"
#include "platform/data/TClientDataSet.h"
#include "platform/ui/DataSetModel.h"
#include "screens/TSheetStatus.h"

QList<GridColumn> TSheetListColumns::Sheet() {
    // Callers rely on this order: the review grid puts its row count on position 1, the week
    // number.
    return {TSheetStatus::Column(QStringLiteral("STATUS"), QStringLiteral("Status")),
            GridColumn(QStringLiteral("WEEK_NUM"), QStringLiteral("Week No.")),
            GridColumn(QStringLiteral("START_DATE"), QStringLiteral("Day(From)")),
            GridColumn(QStringLiteral("END_DATE"), QStringLiteral("Day(to)")),
            GridColumn(QStringLiteral("SUBMITTED_DATE"), QStringLiteral("Submitted(Day)")),
            GridColumn(QStringLiteral("SUBMITTED_BY"), QStringLiteral("Submitted By")),
            GridColumn(QStringLiteral("APPROVED_DATE"), QStringLiteral("App./Reject (Day)")),
            GridColumn(QStringLiteral("APPROVED_BY"), QStringLiteral("App./Rejected By"))};
}

TDateTime TSheetListColumns::DurationOf(const QVariant& value) {
    if (value.isNull())
        return TDateTime();
    // Any failure to convert the value gives day 0; the exception does not propagate.
    try {
        return DataSetModel::fromQVariant(value).toDateTime();
    } catch (const std::exception&) {
        return TDateTime();
    }
}

GridColumn TSheetListColumns::Duration(const QString& FieldName, const QString& Caption) {
    GridColumn column(FieldName, Caption);
    column.alignment = Qt::AlignRight;
    column.cellText = [](const QVariant& value) {
        return value.isNull() ? QString() : TDurationText::HoursMinutes(DurationOf(value));
    };
    return column;
}

TDateTime TSheetListColumns::TotalOf(const TClientDataSet& dataSet, const char* FieldName) {
    const TField* field =
        dataSet.Active() ? dataSet.FindField(QString::fromLatin1(FieldName)) : nullptr;
    // Durations add up as days and are wrapped back into a date-time. For example, 6.5 h and 2 h
    // are 0.2708 and 0.0833 days, which sum to 0.3542 days, or 8.5 h. An inactive dataset or a
    // missing field sums to 0.
    double total = 0;
    for (int row = 0; field && row < dataSet.rowCount(); ++row) {
        const Variant value = dataSet.valueAt(row, *field);
        if (value.hasValue())
            total += value.toDateTime().days();
    }
    return TDateTime(total);
}
