/*
 * Writes a TDateTime as the fixed 23-character text 'YYYY-MM-DD HH:MM:SS.zzz' and reads that text
 * and its shorter forms back. toText fills a char buffer with put(), which writes a number
 * right-aligned with leading zeros. fromText walks Latin-1 bytes with Reader, which takes
 * fixed-width digit groups and single separators and fails on anything unexpected, then checks the
 * date and clock ranges before it builds the value.
 */
#include "platform/appserver/SqlDateTime.h"

#include "platform/data/Exception.h"

#include <QDate>

namespace {

// Writes exactly `digits` digits from the right, so 7 in two digits is "07"; a wider value loses
// its leading digits, which is why toText checks the year first.
void put(char* at, int value, int digits) {
    for (int i = digits - 1; i >= 0; --i) {
        at[i] = char('0' + value % 10);
        value /= 10;
    }
}

class Reader {
public:
    explicit Reader(QByteArrayView text) : m_text(text) {}

    // Exactly `digits` digits and no sign, so a one-digit month fails.
    bool number(int digits, int& value) {
        value = 0;
        for (int i = 0; i < digits; ++i) {
            if (m_pos >= m_text.size() || !isDigit(m_text[m_pos]))
                return false;
            value = value * 10 + (m_text[m_pos++] - '0');
        }
        return true;
    }
    bool take(char c) {
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    bool atEnd() const { return m_pos >= m_text.size(); }
    // Up to six decimals as milliseconds, rounded.
    bool fraction(int& msecs) {
        int micros = 0;
        int digits = 0;
        while (m_pos < m_text.size() && isDigit(m_text[m_pos])) {
            if (digits == 6)
                return false;
            micros = micros * 10 + (m_text[m_pos++] - '0');
            ++digits;
        }
        if (digits == 0)
            return false;
        for (; digits < 6; ++digits)
            micros *= 10;
        msecs = (micros + 500) / 1000;
        return true;
    }

private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    QByteArrayView m_text;
    qsizetype m_pos = 0;
};

} // namespace

QString SqlDateTime::toText(TDateTime value) {
    const QDate date = value.toDate();
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        throw EConvertError(QStringLiteral("%1 is not a date the database can store")
                                .arg(value.days(), 0, 'g', 17));
    // The time of day in ms splits into fields: 45296789 gives 12, 34, 56 and 789.
    const qint64 ms = value.msecsOfDay();
    // Exactly the stored length with no terminator, since fromLatin1 is given the length.
    char text[23];
    put(text, date.year(), 4);
    text[4] = '-';
    put(text + 5, date.month(), 2);
    text[7] = '-';
    put(text + 8, date.day(), 2);
    text[10] = ' ';
    put(text + 11, int(ms / 3'600'000), 2);
    text[13] = ':';
    put(text + 14, int(ms / 60'000 % 60), 2);
    text[16] = ':';
    put(text + 17, int(ms / 1000 % 60), 2);
    text[19] = '.';
    put(text + 20, int(ms % 1000), 3);
    return QString::fromLatin1(text, 23);
}

std::optional<TDateTime> SqlDateTime::fromText(QByteArrayView latin1) {
    // Surrounding blanks are ignored.
    Reader r(latin1.trimmed());
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    if (!r.number(4, year) || !r.take('-') || !r.number(2, month) || !r.take('-') ||
        !r.number(2, day))
        return std::nullopt;
    // A bare date stands for midnight; seconds are optional after the minutes, and a fraction is
    // allowed only after seconds.
    if (!r.atEnd()) {
        if (!r.take(' ') && !r.take('T'))
            return std::nullopt;
        if (!r.number(2, hour) || !r.take(':') || !r.number(2, minute))
            return std::nullopt;
        if (r.take(':')) {
            if (!r.number(2, second))
                return std::nullopt;
            if (r.take('.') && !r.fraction(msec))
                return std::nullopt;
        }
        // Anything after the time, such as a zone offset, rejects the text.
        if (!r.atEnd())
            return std::nullopt;
    }
    const QDate date(year, month, day);
    // QDate rejects month 13 or a day the month lacks; Reader takes any two digits, so the clock
    // limits are checked here, and a 60th second is rejected.
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const qint64 msecs = ((qint64(hour) * 60 + minute) * 60 + second) * 1000 + msec;
    return TDateTime::fromDayAndMSecs(TDateTime::fromDate(date).dayNumber(), msecs);
}

std::optional<TDateTime> SqlDateTime::fromText(const QString& text) {
    // Characters outside Latin-1 become "?" in the bytes, which is no digit or separator and so
    // fails the parse.
    const QByteArray latin1 = text.toLatin1();
    return fromText(QByteArrayView(latin1));
}
