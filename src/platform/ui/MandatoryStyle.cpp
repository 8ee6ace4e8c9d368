/*
 * Gives each registered editor the mandatory grid style while it shows no text and the plain style
 * otherwise. Editors are watched through their own change signals and through key-release and
 * focus-out events; refreshes the user triggers also emit userRefreshed with the milliseconds the
 * restyle took. firstEmpty and lastEmpty let a caller find the editors still blank.
 */
#include "platform/ui/MandatoryStyle.h"

#include "platform/ui/StyleRepository.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>

#include <algorithm>

MandatoryStyle::MandatoryStyle(GridElementStyle plain, GridElementStyle mandatory, QObject* parent)
    : QObject(parent), m_plain(std::move(plain)), m_mandatory(std::move(mandatory)) {}

void MandatoryStyle::add(QWidget* editor) {
    // Adding an editor twice changes nothing, so it gets one filter and one set of connections.
    if (!editor || m_editors.contains(editor))
        return;
    m_editors.append(editor);
    editor->installEventFilter(this);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // Index changes from code restyle quietly; only the user's activation reports a time.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] { refresh(*combo); });
        connect(combo, &QComboBox::activated, this, [this, combo] { refreshForUser(*combo); });
    }
    // Spin boxes restyle when editing ends, and also on each key release through the filter.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor))
        connect(spin, &QAbstractSpinBox::editingFinished, this, [this, spin] { refresh(*spin); });
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        connect(line, &QLineEdit::textChanged, this, [this, line] { refresh(*line); });
    refresh(*editor);
}

void MandatoryStyle::remove(QWidget* editor) {
    if (!editor || !m_editors.removeOne(editor))
        return;
    editor->removeEventFilter(this);
    // Drops every connection from this editor's signals to this object.
    disconnect(editor, nullptr, this, nullptr);
    StyleRepository::apply(m_plain, *editor);
}

void MandatoryStyle::clear() {
    // Iterates over a copy, since remove takes each editor out of the list.
    const QList<QPointer<QWidget>> editors = m_editors;
    for (const QPointer<QWidget>& editor : editors)
        remove(editor);
    // Also drops entries left null by deleted editors, which remove skips.
    m_editors.clear();
}

void MandatoryStyle::refresh() {
    for (const QPointer<QWidget>& editor : m_editors)
        if (editor)
            refresh(*editor);
}

void MandatoryStyle::refresh(QWidget& editor) {
    StyleRepository::apply(isEmpty(editor) ? m_mandatory : m_plain, editor);
}

void MandatoryStyle::refreshForUser(QWidget& editor) {
    QElapsedTimer watch;
    watch.start();
    refresh(editor);
    emit userRefreshed(&editor, watch.elapsed());
}

bool MandatoryStyle::isEmpty(const QWidget& editor) {
    // A combo box counts as empty with no current item or only blanks in its text.
    if (const auto* combo = qobject_cast<const QComboBox*>(&editor))
        return combo->currentIndex() < 0 || combo->currentText().trimmed().isEmpty();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&editor))
        return spin->text().trimmed().isEmpty();
    if (const auto* line = qobject_cast<const QLineEdit*>(&editor))
        return line->text().trimmed().isEmpty();
    // An editor made of parts shows its text in its line.
    if (const auto* line = editor.findChild<const QLineEdit*>())
        return line->text().trimmed().isEmpty();
    // Any other editor never counts as empty, so it keeps the plain style.
    return false;
}

QWidget* MandatoryStyle::firstEmpty() const {
    const auto found = std::find_if(m_editors.begin(), m_editors.end(),
                                    [](const QPointer<QWidget>& e) { return e && isEmpty(*e); });
    return found == m_editors.end() ? nullptr : found->data();
}

QWidget* MandatoryStyle::lastEmpty() const {
    const auto found = std::find_if(m_editors.rbegin(), m_editors.rend(),
                                    [](const QPointer<QWidget>& e) { return e && isEmpty(*e); });
    return found == m_editors.rend() ? nullptr : found->data();
}

bool MandatoryStyle::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease || event->type() == QEvent::FocusOut)
        if (auto* editor = qobject_cast<QWidget*>(watched))
            refreshForUser(*editor);
    // The event is only observed, then passed on.
    return QObject::eventFilter(watched, event);
}
