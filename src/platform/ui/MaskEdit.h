#pragma once

#include <QLineEdit>
#include <QRegularExpression>

#include <functional>
#include <optional>

// A text typed to a pattern and checked when the editing ends (Enter, leaving the box, or an
// action run while the user is in it). The check may put the text in its normal form, or refuse
// it with a message; a refused text stays in the box for the user to mend.
class MaskEdit : public QLineEdit {
    Q_OBJECT
public:
    // The reason the text is refused; nullopt accepts it (in the form the check left it).
    using Validation = std::function<std::optional<QString>(QString& text)>;

    explicit MaskEdit(QWidget* parent = nullptr);

    // The whole text must match.
    void setPattern(const QRegularExpression& pattern);
    void setValidation(Validation validation) { m_validation = std::move(validation); }
    // Runs the check on the text as it stands; true when it was accepted.
    bool validate();

signals:
    void accepted(const QString& text);
    void refused(const QString& message);

private:
    Validation m_validation;
    QString m_checked;
    bool m_typed = false;   // since the last check
    bool m_refused = false; // by the last check
};
