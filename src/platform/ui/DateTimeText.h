#pragma once

#include "platform/data/TDateTime.h"

#include <QString>
#include <optional>

// What a person types as a date, a time or both, read as people type them, and the text a value
// shows in. The order of day, month and year follows the display format (in the product's
// notation: "dd/mm/yyyy", "mm/dd/yyyy", "hh:nn", "dd/mm/yyyy hh:nn"). A date may be typed with
// any separators or none ("17/12/2026", "17-12-26", "17122026"); a year of two digits is
// 2000-2049 or 1950-1999; a date typed without its year is in the current year, a day alone in
// the current month. A time is hours and minutes, with or without a separator ("9", "930",
// "09:30").
class DateTimeText {
public:
    enum class Kind { Date, Time, DateTime };

    // The kind a display format shows.
    static Kind kindOf(const QString& format);
    // The product's short formats of each kind.
    static QString defaultFormat(Kind kind);

    explicit DateTimeText(const QString& format);

    Kind kind() const { return m_kind; }
    const QString& format() const { return m_format; }
    // The value a text stands for: none for an empty text (a time is on day 0, a date at
    // midnight). Throws EConvertError saying why for a text that is no such value; `today` gives
    // the year and month left out.
    std::optional<TDateTime> read(const QString& text, QDate today) const;
    QString text(std::optional<TDateTime> value) const;

private:
    QDate readDate(const QString& text, QDate today) const;
    QTime readTime(const QString& text) const;
    [[noreturn]] void refuse(const QString& text) const;

    QString m_format;
    Kind m_kind;
    // Where the day, the month and the year stand in a date typed (0, 1, 2).
    int m_dayAt = 0;
    int m_monthAt = 1;
    int m_yearAt = 2;
};
