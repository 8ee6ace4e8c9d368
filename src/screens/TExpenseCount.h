#pragma once

#include <QString>
#include <optional>

// The count typed for an expense line, checked against its type's range. The minimum is the
// type's (1 when it has none), the maximum the type's (0, no maximum, when it has none); a range
// whose minimum equals its maximum, or without a maximum, takes any count. A text that is no
// number counts as the minimum.
class TExpenseCount {
public:
    static const QString OutOfRange;

    struct Limits {
        double Minimum = 1;
        double Maximum = 0;
        static Limits Of(std::optional<double> TypeMin, std::optional<double> TypeMax);
    };
    // Refused: no value.
    struct Result {
        std::optional<double> Count;
        double Total = 0;
    };
    static Result Validate(const QString& Typed, const Limits& Range, double Rate);
};
