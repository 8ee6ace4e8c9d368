#include "platform/data/Convert.h"

#include "platform/data/Exception.h"

#include <cmath>
#include <limits>

namespace Convert {

std::optional<qint64> tryStrToInt64(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    int pos = 0;
    bool negative = false;
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        ++pos;
    }
    int base = 10;
    // Besides "$", a "0x" or "0X" prefix also selects hexadecimal; a sign alone or a prefix alone
    // with no digits is refused.
    if (pos < t.size() && t[pos] == u'$') {
        base = 16;
        ++pos;
    } else if (pos + 1 < t.size() && t[pos] == u'0' && (t[pos + 1] == u'x' || t[pos + 1] == u'X')) {
        base = 16;
        pos += 2;
    }
    if (pos >= t.size())
        return std::nullopt;
    quint64 value = 0;
    // The magnitude may reach one more than the maximum when negative, since -9223372036854775808
    // fits in qint64.
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    for (; pos < t.size(); ++pos) {
        const int digit = QChar(t[pos]).digitValue();
        int d = digit;
        if (base == 16 && d < 0) {
            const char16_t c = QChar(t[pos]).toLower().unicode();
            if (c >= u'a' && c <= u'f')
                d = 10 + (c - u'a');
        }
        // digitValue also accepts digits of other scripts, so anything above ASCII is refused.
        if (d < 0 || d >= base || t[pos].unicode() > 127)
            return std::nullopt;
        // Checked before multiplying so the value cannot wrap: with 922337203685477580 and digit 8
        // in base 10, (limit-8)/10 is 922337203685477579, so the text is refused; digit 7 passes
        // and yields the maximum.
        if (value > (limit - quint64(d)) / quint64(base))
            return std::nullopt;
        value = value * quint64(base) + quint64(d);
    }
    if (negative)
        return value == quint64(std::numeric_limits<qint64>::max()) + 1
                   ? std::numeric_limits<qint64>::min()
                   : -qint64(value);
    return qint64(value);
}

std::optional<int> tryStrToInt(const QString& text) {
    const auto v = tryStrToInt64(text);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*v);
}

std::optional<double> tryStrToFloat(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // QString::toDouble is locale-independent ("." only) and refuses trailing garbage.
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

static QString notValid(const QString& text, const char* what) {
    return QStringLiteral("'%1' is not a valid %2 value").arg(text, QLatin1String(what));
}

int StrToInt(const QString& text) {
    if (const auto v = tryStrToInt(text))
        return *v;
    throw EConvertError(notValid(text, "integer"));
}

qint64 StrToInt64(const QString& text) {
    if (const auto v = tryStrToInt64(text))
        return *v;
    throw EConvertError(notValid(text, "integer"));
}

double StrToFloat(const QString& text) {
    if (const auto v = tryStrToFloat(text))
        return *v;
    throw EConvertError(notValid(text, "floating point"));
}

int StrToIntDef(const QString& text, int defaultValue) {
    return tryStrToInt(text).value_or(defaultValue);
}

} // namespace Convert
