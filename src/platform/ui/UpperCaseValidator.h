#pragma once

#include <QValidator>

// Turns the letters of a line editor into upper case as they are typed, before the editor
// reports the change, so what reaches a field is already upper case.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};
