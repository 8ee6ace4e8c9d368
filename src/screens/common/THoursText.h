#pragma once

#include <QRegularExpression>
#include <QString>
#include <optional>

// The "hh:mm" text typed into an absence's hours: "8" means "08:00", blanks around the colon
// (left by the edit mask) do not count, and less than a minute is refused.
class THoursText {
public:
    static const QString TooShort; // "100170|..."

    static QString Normalise(const QString& text);
    // The minutes of the normalised text; nullopt when it is no hours text.
    static std::optional<int> Minutes(const QString& text);
    // Why the text cannot be an absence's hours; nullopt when it can.
    static std::optional<QString> Refusal(const QString& text);
    // What an hours editor takes: hours alone, or "hh:mm" with or without the mask's blanks.
    static QRegularExpression EditPattern();
};
