/*
 * Picks an entry by the text typed so far: keyPressEvent gives each key to pickByTyping first, and
 * the combo box's own key handling runs only for keys that pickByTyping declines.
 */
#include "platform/ui/TypedPickCombo.h"

#include <QApplication>
#include <QKeyEvent>

void TypedPickCombo::keyPressEvent(QKeyEvent* event) {
    if (!pickByTyping(*event))
        QComboBox::keyPressEvent(event);
}

bool TypedPickCombo::pickByTyping(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty() || !text.front().isPrint() ||
        (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // A key that comes later than the platform's keyboard interval starts a new search, so "M"
    // then a pause then "a" searches for "a" alone.
    if (!m_typedSince.isValid() || m_typedSince.elapsed() > QApplication::keyboardInputInterval())
        m_typed.clear();
    m_typed += text;
    m_typedSince.start();
    const int row = findText(m_typed, Qt::MatchStartsWith);
    if (row >= 0 && row != currentIndex()) {
        setCurrentIndex(row);
        emit activated(row);
    }
    return true;
}
