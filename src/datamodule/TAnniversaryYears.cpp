/*
 * Builds anniversary leave years by chaining Next, whose each call reads the last year in the list
 * and begins the day after it ends. Build and StartingBefore differ only in their stopping rule.
 * Description formats one year for display.
 */
#include "datamodule/TAnniversaryYears.h"

#include "platform/data/DelphiFormat.h"

QList<TAnniversaryYears::Year> TAnniversaryYears::Build(TDateTime StartDate, TDateTime Until) {
    QList<Year> years;
    // The first test uses StartDate because there is no last year yet. The loop stops once a year
    // ends on or after Until, so the final year may extend past it.
    while (years.isEmpty() ? StartDate.datePart() < Until : years.last().End < Until)
        years.append(Next(years, StartDate));
    return years;
}

QList<TAnniversaryYears::Year> TAnniversaryYears::StartingBefore(TDateTime StartDate,
                                                                 TDateTime Until) {
    QList<Year> years;
    const TDateTime until = Until.datePart();
    // Next is called once more past the last appended year. The loop ends at the first year whose
    // Start is not before Until's day, with Until's time dropped.
    for (Year year = Next(years, StartDate); year.Start < until; year = Next(years, StartDate))
        years.append(year);
    return years;
}

TAnniversaryYears::Year TAnniversaryYears::Next(const QList<Year>& years, TDateTime StartDate) {
    const TDateTime from = years.isEmpty() ? StartDate.datePart() : years.last().End + 1;
    // Code is the 1-based position. End is one calendar year after the start, less a day; for
    // example, 1 Mar 2004 gives 28 Feb 2005.
    return {int(years.size()) + 1, from, TDateTime::fromDate(from.toDate().addYears(1)) - 1};
}

QString TAnniversaryYears::Description(const Year& year, const QString& dateFormat) {
    return QString::number(year.Start.year()) + QStringLiteral(" - ") +
           DelphiFormat::FormatDateTime(dateFormat, year.Start) + QLatin1Char('-') +
           DelphiFormat::FormatDateTime(dateFormat, year.End);
}
