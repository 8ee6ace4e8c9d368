#include "MaskEdit.h"

#include <QRegularExpressionValidator>

MaskEdit::MaskEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::editingFinished, this, [this] {
        // Focus leaving after Enter would check the same text twice.
        if (text() != m_checked)
            validate();
    });
    connect(this, &QLineEdit::textEdited, this, [this] { m_checked.clear(); });
}

void MaskEdit::setPattern(const QRegularExpression& pattern) {
    setValidator(new QRegularExpressionValidator(pattern, this));
}

bool MaskEdit::validate() {
    QString typed = text();
    if (m_validation) {
        if (const std::optional<QString> refusal = m_validation(typed)) {
            m_checked = text();
            emit refused(*refusal);
            return false;
        }
    }
    if (typed != text())
        setText(typed);
    m_checked = typed;
    emit accepted(typed);
    return true;
}
