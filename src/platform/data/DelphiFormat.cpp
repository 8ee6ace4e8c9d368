/*
 * Translates the product's date/time format notation into QDateTime::toString notation and formats
 * dates and numbers with it, using one process-wide set of separators. toQtDateTimeFormat walks
 * the format once, gathering literal text and separators into a pending run that is quoted only
 * when a field token or the end follows. FormatDateTime caches each conversion per thread and
 * drops the cache when setFormatSettings bumps the generation counter. FormatFloat picks a section
 * by the sign of the value, reads the digit placeholders of its core and builds the number with
 * the configured decimal and thousand separators.
 */
#include "platform/data/DelphiFormat.h"

#include <QHash>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cmath>

namespace DelphiFormat {

namespace {
FormatSettings g_settings;
// Bumped when the settings change, so converted formats cached before are dropped.
std::atomic<quint64> g_settingsGeneration{0};

// Counts the run of the same letter from i, case ignored: "yyYY" at 0 gives 4, while "ddMM" at 0
// gives 2.
int runLength(const QString& f, int i) {
    const QChar c = f[i].toLower();
    int n = 1;
    while (i + n < f.size() && f[i + n].toLower() == c)
        ++n;
    return n;
}

// mid clips at the end of the string, so a tail shorter than the token never matches.
bool startsWithAt(const QString& f, int i, QLatin1StringView token) {
    return f.mid(i, token.size()).compare(token, Qt::CaseInsensitive) == 0;
}

// Doubles any embedded quote for Qt ("it's" becomes 'it''s'). An empty run adds nothing, so tokens
// that follow each other stay unquoted.
void appendLiteral(QString& out, const QString& text) {
    if (text.isEmpty())
        return;
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    out += u'\'' + quoted + u'\'';
}

// True when the next date/time token after position i is a seconds token, which makes an "m"
// run before it minutes ("mm:ss").
bool secondsFollow(const QString& f, int i) {
    for (; i < f.size(); ++i) {
        const QChar c = f[i].toLower();
        if (c == u's')
            return true;
        // Any other date/time letter ends the search: in "mm/dd hh:ss" the "d" comes first, so the
        // "m" stays a month.
        if (c == u'd' || c == u'm' || c == u'y' || c == u'h' || c == u'n' || c == u'z')
            return false;
    }
    return false;
}
} // namespace

const FormatSettings& formatSettings() {
    return g_settings;
}
void setFormatSettings(const FormatSettings& settings) {
    g_settings = settings;
    ++g_settingsGeneration;
}

QString toQtDateTimeFormat(const QString& f) {
    QString out;
    QString literal;
    bool lastWasHour = false;
    const auto flush = [&] {
        appendLiteral(out, literal);
        literal.clear();
    };
    int i = 0;
    while (i < f.size()) {
        const QChar c = f[i];
        const QChar lc = c.toLower();
        // A quoted section runs to the next quote of the same kind; with no closing quote, the
        // rest of the format is literal. The text is quoted again for Qt by appendLiteral.
        if (c == u'"' || c == u'\'') {
            const int end = f.indexOf(c, i + 1);
            const int stop = end < 0 ? f.size() : end;
            literal += f.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // "/" and ":" become the configured separators as literal text, so Qt never reads them as
        // its own tokens.
        if (c == u'/') {
            literal += g_settings.dateSeparator;
            ++i;
            continue;
        }
        if (c == u':') {
            literal += g_settings.timeSeparator;
            ++i;
            continue;
        }
        // The AM/PM markers are tested before the letter runs: "am/pm" and "ampm" give Qt's "AP",
        // and "a/p" gives "A".
        if (startsWithAt(f, i, QLatin1StringView("am/pm")) ||
            startsWithAt(f, i, QLatin1StringView("ampm"))) {
            flush();
            out += QStringLiteral("AP");
            i += startsWithAt(f, i, QLatin1StringView("am/pm")) ? 5 : 4;
            continue;
        }
        if (startsWithAt(f, i, QLatin1StringView("a/p"))) {
            flush();
            out += QStringLiteral("A");
            i += 3;
            continue;
        }
        // Runs longer than four letters are clipped, so "ddddd" gives "dddd" and "mmmmm" gives
        // "MMMM".
        const int n = runLength(f, i);
        QString token;
        bool isHour = false;
        if (lc == u'd') {
            static const char* const days[] = {"d", "dd", "ddd", "dddd"};
            token = QLatin1String(days[std::min(n, 4) - 1]);
        } else if (lc == u'm') {
            // An "m" run means minutes when the last token was an hour or a seconds token comes
            // next. So "hh:mm" and "mm:ss" give Qt "mm", while "dd/mm/yyyy" gives "MM".
            if (lastWasHour || secondsFollow(f, i + n))
                token = n >= 2 ? QStringLiteral("mm") : QStringLiteral("m");
            else {
                static const char* const months[] = {"M", "MM", "MMM", "MMMM"};
                token = QLatin1String(months[std::min(n, 4) - 1]);
            }
        } else if (lc == u'y') {
            // One or two letters give a two-digit year; three or more give four, so "yyy" is read
            // as "yyyy".
            token = n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        } else if (lc == u'h') {
            token = n >= 2 ? QStringLiteral("hh") : QStringLiteral("h");
            isHour = true;
        } else if (lc == u'n') {
            // "n" is the product's minute letter.
            token = n >= 2 ? QStringLiteral("mm") : QStringLiteral("m");
        } else if (lc == u's') {
            token = n >= 2 ? QStringLiteral("ss") : QStringLiteral("s");
        } else if (lc == u'z') {
            // One or two z's give Qt "z", three or more give "zzz".
            token = n >= 3 ? QStringLiteral("zzz") : QStringLiteral("z");
        }
        // Any other character, such as a space, "-" or a letter like "t", joins the pending
        // literal. Quoting keeps Qt from reading it as a token of its own.
        if (token.isEmpty()) {
            literal += c;
            ++i;
            continue;
        }
        flush();
        out += token;
        // An "m" right after an hour (separators aside) means minutes.
        lastWasHour = isHour;
        i += n;
    }
    // Writes literal text that comes after the last token.
    flush();
    return out;
}

QString FormatDateTime(const QString& format, TDateTime value) {
    // Every date cell shown comes here with one of a few formats: convert each once.
    thread_local QHash<QString, QString> converted;
    thread_local quint64 generation = 0;
    // The cache is cleared when the settings changed or when it holds more than 64 formats, which
    // bounds it for callers that pass many different formats.
    if (generation != g_settingsGeneration || converted.size() > 64) {
        converted.clear();
        generation = g_settingsGeneration;
    }
    auto it = converted.constFind(format);
    if (it == converted.constEnd())
        it = converted.insert(format, toQtDateTimeFormat(format));
    // A stored time is a wall-clock time: no time zone shifts it, and none is looked up.
    return QLocale::c().toString(QDateTime(value.toDate(), value.toTime(), Qt::UTC), *it);
}

namespace {
bool isNumberPlaceholder(QChar c) {
    return c == u'0' || c == u'#' || c == u'.' || c == u',';
}
} // namespace

QString FormatFloat(const QString& format, double value) {
    // An empty format gives up to 15 significant digits with the configured decimal point and no
    // grouping.
    if (format.isEmpty())
        return QString::number(value, 'g', 15).replace(u'.', g_settings.decimalSeparator);
    // Sections work like this: with "0.00;(0.00);-" a negative value uses the second section with
    // no minus sign added. Zero takes the third section only when there are three.
    const QStringList sections = format.split(u';');
    QString section = sections.value(0);
    bool minus = value < 0;
    if (value == 0 && sections.size() > 2) {
        section = sections[2];
    } else if (minus && sections.size() > 1) {
        section = sections[1];
        minus = false; // the section writes its own sign
    }
    // first and last bound the placeholder core, and the text around it is kept as it is:
    // "$#,##0.00 USD" has the prefix "$" and the suffix " USD".
    qsizetype first = 0;
    while (first < section.size() && !isNumberPlaceholder(section[first]))
        ++first;
    qsizetype last = section.size() - 1;
    while (last >= first && !isNumberPlaceholder(section[last]))
        --last;
    const QString core = section.mid(first, last - first + 1);
    const qsizetype point = core.indexOf(u'.');
    const QString integerPart = point < 0 ? core : core.left(point);
    const QString fractionPart = point < 0 ? QString() : core.mid(point + 1);
    // For "#,##0.00", the integer part "#,##0" gives minInteger 1, and the fraction "00" gives
    // minFraction 2 and maxFraction 2.
    const int minInteger = int(integerPart.count(u'0'));
    const int minFraction = int(fractionPart.count(u'0'));
    const int maxFraction = minFraction + int(fractionPart.count(u'#'));

    // QString::number rounds to maxFraction digits; trailing zeros beyond minFraction are then
    // dropped. For example, 1.5 with "0.0#" gives "1.50" and then "1.5".
    const QString digits = QString::number(std::abs(value), 'f', maxFraction);
    const qsizetype dot = digits.indexOf(u'.');
    QString whole = dot < 0 ? digits : digits.left(dot);
    QString fraction = dot < 0 ? QString() : digits.mid(dot + 1);
    while (fraction.size() > minFraction && fraction.endsWith(u'0'))
        fraction.chop(1);
    // With no "0" in the integer part, a zero whole part is dropped: 0.5 in "#.##" gives ".5".
    if (whole == QLatin1String("0") && minInteger == 0)
        whole.clear();
    while (whole.size() < minInteger)
        whole.prepend(u'0');
    // Any "," in the integer part turns on grouping by threes from the right: "1234567" becomes
    // "1,234,567".
    if (integerPart.contains(u','))
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, g_settings.thousandSeparator);
    QString number = whole;
    if (!fraction.isEmpty())
        number += g_settings.decimalSeparator + fraction;
    // A value that rounds to all zeros gets no minus sign: -0.001 in "0.00" gives "0.00".
    const bool zero = !std::any_of(number.cbegin(), number.cend(),
                                   [](QChar c) { return c.isDigit() && c != u'0'; });
    return (minus && !zero ? QStringLiteral("-") : QString()) + section.left(first) + number +
           section.mid(last + 1);
}

} // namespace DelphiFormat
