/*
 * Builds the texts of the absence request screen: the confirmation question, the refusal of a
 * request of no length and the comments a new request starts with, with every date as dd/mm/yyyy.
 */
#include "screens/TAbsenceRequestRules.h"

#include "platform/data/DelphiFormat.h"

namespace {

QString dateText(TDateTime value) {
    return DelphiFormat::FormatDateTime(QStringLiteral("dd/mm/yyyy"), value);
}

} // namespace

const QString TAbsenceRequestRules::DurationNotPositive =
    QStringLiteral("Duration of your request must be grater than zero.");

QString TAbsenceRequestRules::ConfirmationText(const QString& Type, TDateTime Start,
                                               TDateTime End) {
    // Only the date parts are compared, so a request from 09:00 to 17:00 on one day reads "on"
    // that date.
    if (End.datePart() != Start.datePart())
        return QStringLiteral("Request absence %1 from %2 to %3")
            .arg(Type, dateText(Start), dateText(End));
    return QStringLiteral("Request absence %1 on %2").arg(Type, dateText(Start));
}

std::optional<QString> TAbsenceRequestRules::DurationRefusal(bool DaysMode, double Duration,
                                                             int Minutes) {
    // In days mode only Duration is tested and Minutes is ignored; otherwise only Minutes is
    // tested, so zero or a negative value in the tested one is refused.
    if (DaysMode ? Duration > 0 : Minutes > 0)
        return std::nullopt;
    return DurationNotPositive;
}

QString TAbsenceRequestRules::Comments(const QString& Type, TDateTime Start, TDateTime End,
                                       bool DaysMode, const QString& Duration) {
    // Unlike ConfirmationText, the comments always show the from-to range, even for a single day,
    // with the duration on a second line after CRLF.
    return QStringLiteral("%1 from %2 to %3.\r\n%4 = %5.")
        .arg(Type, dateText(Start), dateText(End),
             DaysMode ? QStringLiteral("Duration[days]") : QStringLiteral("Duration[minutes]"),
             Duration);
}
