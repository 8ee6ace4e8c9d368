/*
 * Reads typed text as a date, a time or both, and formats values back through DelphiFormat. The
 * constructor takes the kind and the places of day, month and year from the format's letters that
 * lie outside quotes. read trims the text and then goes by the kind; for both, it splits the text
 * at the first white space. readDate and readTime report every failure through refuse, so a caller
 * sees one exception type, EConvertError, whose message names the text and the kind.
 */
#include "platform/ui/DateTimeText.h"

#include "platform/data/DelphiFormat.h"
#include "platform/data/Exception.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// The letters of a display format outside its quoted texts.
QString letters(const QString& format) {
    QString out;
    // Either quote sign flips the same flag. The letters are lowered so that "DD" and "dd" count
    // alike; for example "dd 'de' mmmm" gives "ddmmmm".
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'' || c == u'"')
            quoted = !quoted;
        else if (!quoted && c.isLetter())
            out += c.toLower();
    }
    return out;
}

int yearOf(const QString& digits) {
    const int year = digits.toInt();
    // One or two digits fall in 2000-2049 below 50, else in the 1900s: "26" gives 2026, "75" gives
    // 1975, "5" gives 2005. Three or more digits are taken as written.
    if (digits.size() <= 2)
        return year + (year < 50 ? 2000 : 1900);
    return year;
}

} // namespace

DateTimeText::Kind DateTimeText::kindOf(const QString& format) {
    const QString shown = letters(format);
    // An "m" counts as a month only when there is no "h", since beside hours it would be minutes.
    // So "hh:mm" is a Time and "mm/yyyy" is a Date; a format with none of these letters falls to
    // Date.
    const bool date = shown.contains(u'd') || shown.contains(u'y') ||
                      (shown.contains(u'm') && !shown.contains(u'h'));
    const bool time = shown.contains(u'h') || shown.contains(u'n');
    return date && time ? Kind::DateTime : time ? Kind::Time : Kind::Date;
}

QString DateTimeText::defaultFormat(Kind kind) {
    switch (kind) {
    case Kind::Date:
        return QStringLiteral("dd/mm/yyyy");
    case Kind::Time:
        return QStringLiteral("hh:nn");
    // DateTime leaves the switch and reaches the final return, as does any value other than Date
    // or Time.
    case Kind::DateTime:
        break;
    }
    return QStringLiteral("dd/mm/yyyy hh:nn");
}

DateTimeText::DateTimeText(const QString& format)
    : m_format(format.isEmpty() ? defaultFormat(Kind::Date) : format), m_kind(kindOf(m_format)) {
    // The date's letters in their order, "m" of the time ("nn" minutes) left aside.
    QString order;
    for (const QChar c : letters(m_format))
        if ((c == u'd' || c == u'm' || c == u'y') && !order.contains(c))
            order += c;
    // The places change only when all three of d, m and y appear; otherwise day 0, month 1, year 2
    // stay. "mm/dd/yyyy" gives the order "mdy": month 0, day 1, year 2.
    if (order.size() == 3) {
        m_dayAt = int(order.indexOf(u'd'));
        m_monthAt = int(order.indexOf(u'm'));
        m_yearAt = int(order.indexOf(u'y'));
    }
}

void DateTimeText::refuse(const QString& text) const {
    // Indexed by the Kind value, so this list must keep Kind's declared order: Date, Time,
    // DateTime.
    static const char* const what[] = {"date", "time", "date and time"};
    throw EConvertError(
        QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what[int(m_kind)])));
}

QDate DateTimeText::readDate(const QString& text, QDate today) const {
    static const QRegularExpression separators(QStringLiteral("[^0-9]+"));
    // Any run of non-digits separates parts; SkipEmptyParts drops separators at either end, so "
    // 17.12. " gives two parts.
    QStringList parts = text.split(separators, Qt::SkipEmptyParts);
    // Digits alone beyond a day: day and month of two digits each, then a year of two or four,
    // in the format's order.
    if (parts.size() == 1 && parts[0].size() > 2) {
        const QString digits = parts[0];
        // Four digits are day and month with no year (the year's place takes 0 digits), six have a
        // two-digit year, eight a four-digit one. With "dd/mm/yyyy", "17122026" splits into "17",
        // "12", "2026"; with the year first, "20261217" splits into "2026", "12", "17". Any other
        // length is refused.
        const int yearDigits = digits.size() == 8 ? 4 : digits.size() == 6 ? 2 : 0;
        if (digits.size() != 4 && digits.size() != 6 && digits.size() != 8)
            refuse(text);
        parts.clear();
        int at = 0;
        for (int place = 0; place < 3; ++place) {
            const int length = place == m_yearAt ? yearDigits : 2;
            if (length > 0)
                parts << digits.mid(at, length);
            at += length;
        }
    }
    int day = 0;
    // Month and year default to today's. Zero parts, or more than three, are refused below, so day
    // never stays 0 for a valid date.
    int month = today.month();
    int year = today.year();
    if (parts.size() == 1) {
        day = parts[0].toInt();
    } else if (parts.size() == 2) {
        // Day and month in the format's order; the year is today's.
        const bool dayFirst = m_dayAt < m_monthAt;
        day = parts[dayFirst ? 0 : 1].toInt();
        month = parts[dayFirst ? 1 : 0].toInt();
    } else if (parts.size() == 3) {
        // Years of 1, 2 or 4 digits pass; 3 digits or more than 4 are refused.
        if (parts[m_yearAt].size() == 3 || parts[m_yearAt].size() > 4)
            refuse(text);
        day = parts[m_dayAt].toInt();
        month = parts[m_monthAt].toInt();
        year = yearOf(parts[m_yearAt]);
    } else {
        refuse(text);
    }
    // QDate refuses out-of-range values, so "31/02" or month 0 ends in refuse.
    const QDate date(year, month, day);
    if (!date.isValid())
        refuse(text);
    return date;
}

QTime DateTimeText::readTime(const QString& text) const {
    // Either hours of 1-2 digits, optionally followed by minutes and seconds after ':' or '.', or
    // 3-4 digits alone. Captures 1-3 serve the first form and capture 4 the second.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(\d{1,2})(?:\s*[:.]\s*(\d{1,2})(?:\s*[:.]\s*(\d{1,2}))?)?\s*$|^\s*(\d{3,4})\s*$)"));
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        refuse(text);
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (!m.captured(4).isEmpty()) {
        const QString digits = m.captured(4);
        // "930" gives hour 9 and minute 30, and "0930" gives the same. In the first form a capture
        // that is absent reads as 0, so "9" is 09:00:00.
        hour = digits.left(digits.size() - 2).toInt();
        minute = digits.right(2).toInt();
    } else {
        hour = m.captured(1).toInt();
        minute = m.captured(2).toInt();
        second = m.captured(3).toInt();
    }
    const QTime time(hour, minute, second);
    // QTime refuses an hour above 23 or a minute above 59, so "25:00" and "960" are refused.
    if (!time.isValid())
        refuse(text);
    return time;
}

std::optional<TDateTime> DateTimeText::read(const QString& typed, QDate today) const {
    const QString text = typed.trimmed();
    // A text of spaces alone is no value rather than a refusal.
    if (text.isEmpty())
        return std::nullopt;
    switch (m_kind) {
    case Kind::Date:
        return TDateTime::fromDate(readDate(text, today));
    case Kind::Time:
        return TDateTime::fromTime(readTime(text));
    case Kind::DateTime:
        break;
    }
    // The time after the date, past the first space; a date alone is at midnight.
    const qsizetype space = text.indexOf(QRegularExpression(QStringLiteral("\\s")));
    const QDate date = readDate(space < 0 ? text : text.left(space), today);
    QTime time(0, 0);
    if (space >= 0) {
        try {
            time = readTime(text.mid(space + 1));
        } catch (const EConvertError&) {
            refuse(text);
        }
    }
    // The value is the date's day number together with the time's milliseconds since midnight.
    return TDateTime::fromDayAndMSecs(TDateTime::fromDate(date).dayNumber(),
                                      time.msecsSinceStartOfDay());
}

QString DateTimeText::text(std::optional<TDateTime> value) const {
    // No value shows as an empty text, which read turns back into no value.
    return value ? DelphiFormat::FormatDateTime(m_format, *value) : QString();
}
