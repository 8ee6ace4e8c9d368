#include "platform/ui/MaskEdit.h"

#include "platform/ui/EditorCommit.h"

#include <QRegularExpressionValidator>

MaskEdit::MaskEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::editingFinished, this, [this] {
        // Focus leaving after Enter would check the same text twice.
        if (text() != m_checked)
            validate();
    });
    connect(this, &QLineEdit::textEdited, this, [this] {
        m_checked.clear();
        m_typed = true;
    });
    // An action run from the box checks what was typed as leaving it would; a refused text
    // stops it until it is mended.
    EditorCommit::install(this, [this] { return (!m_typed && !m_refused) || validate(); });
}

void MaskEdit::setPattern(const QRegularExpression& pattern) {
    setValidator(new QRegularExpressionValidator(pattern, this));
}

bool MaskEdit::validate() {
    QString typed = text();
    if (m_validation) {
        if (const std::optional<QString> refusal = m_validation(typed)) {
            m_checked = text();
            m_typed = false;
            m_refused = true;
            emit refused(*refusal);
            return false;
        }
    }
    if (typed != text())
        setText(typed);
    m_checked = typed;
    m_typed = false;
    m_refused = false;
    emit accepted(typed);
    return true;
}
