#include "TAnniversaryYears.h"

#include "DelphiFormat.h"

QList<TAnniversaryYears::Year> TAnniversaryYears::Build(TDateTime StartDate, TDateTime Until) {
    const TDateTime until = Until.datePart();
    QList<Year> years;
    TDateTime from = StartDate.datePart();
    // The first year is built whenever it has begun, so one that begins on Until holds it.
    while (years.isEmpty() ? from <= until : years.last().End < until) {
        const TDateTime end = TDateTime::fromDate(from.toDate().addYears(1)) - 1;
        years.append({int(years.size()) + 1, from, end});
        from = end + 1;
    }
    return years;
}

QString TAnniversaryYears::Description(const Year& year, const QString& dateFormat) {
    return QString::number(year.Start.year()) + QStringLiteral(" - ") +
           DelphiFormat::FormatDateTime(dateFormat, year.Start) + QLatin1Char('-') +
           DelphiFormat::FormatDateTime(dateFormat, year.End);
}
