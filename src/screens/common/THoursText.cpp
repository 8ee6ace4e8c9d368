/*
 * Turns typed hours text into minutes and refuses durations under one minute.
 */
#include "screens/common/THoursText.h"

#include "framework/settings/JOV_weekNum.h"
#include "platform/data/Exception.h"

const QString THoursText::TooShort =
    QStringLiteral("100170|Duration of your request must be grater than zero.");

QString THoursText::Normalise(const QString& text) {
    // Worked values: "8" becomes "8:00" and then "08:00", " 8 : 30" becomes "08:30", and "12"
    // becomes "12:00", which is left as it is.
    QString hours = text;
    hours.remove(QLatin1Char(' '));
    if (!hours.contains(QLatin1Char(':')))
        hours += QLatin1String(":00");
    if (hours.size() == 4)
        hours.prepend(QLatin1Char('0'));
    return hours;
}

std::optional<int> THoursText::Minutes(const QString& text) {
    try {
        // Text that HRSToMinutes rejects with an Exception yields nullopt, never the exception
        // itself.
        return HRSToMinutes(Normalise(text));
    } catch (const Exception&) {
        return std::nullopt;
    }
}

std::optional<QString> THoursText::Refusal(const QString& text) {
    const std::optional<int> minutes = Minutes(text);
    // Both unreadable text and zero minutes give the same refusal.
    if (!minutes || *minutes < 1)
        return TooShort;
    return std::nullopt;
}

QRegularExpression THoursText::EditPattern() {
    // Allows one to four digits, then optionally a colon and minutes 00 to 59, with blanks allowed
    // around each part.
    return QRegularExpression(QStringLiteral(R"(\s*\d{1,4}\s*(:\s*[0-5]\d\s*)?)"));
}
