/*
 * Edits a coded field with one radio button per item; each button's id is its index into m_items.
 * refresh checks the button whose value equals the field's text, and a click goes to choose, which
 * writes that item's value through the link. m_showing stops choose from writing while refresh is
 * setting the buttons.
 */
#include "platform/ui/DBRadioGroup.h"

#include "platform/data/TField.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

DBRadioGroup::DBRadioGroup(const QString& title, const QString& fieldName, const QList<Item>& items,
                           QWidget* parent)
    : QGroupBox(title, parent), m_link(this, fieldName, [this] { refresh(); }), m_items(items),
      m_buttons(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < m_items.size(); ++i) {
        auto* button = new QRadioButton(m_items[i].caption, this);
        // The id is the index that choose and value use to look up m_items.
        m_buttons->addButton(button, i);
        layout->addWidget(button);
    }
    layout->addStretch();
    setEnabled(false);
    connect(m_buttons, &QButtonGroup::idClicked, this, &DBRadioGroup::choose);
}

void DBRadioGroup::setDataSource(TDataSource* source) {
    m_link.setSource(source);
}

QString DBRadioGroup::value() const {
    const int index = m_buttons->checkedId();
    return index < 0 ? QString() : m_items[index].value;
}

void DBRadioGroup::refresh() {
    const QScopedValueRollback showing(m_showing, true);
    const Variant v = m_link.value();
    const QString shown = v.hasValue() ? m_link.field()->AsString() : QString();
    // An exclusive group cannot uncheck its last button.
    m_buttons->setExclusive(false);
    for (int i = 0; i < m_items.size(); ++i)
        m_buttons->button(i)->setChecked(v.hasValue() && m_items[i].value == shown);
    m_buttons->setExclusive(true);
    setEnabled(m_link.canModify());
}

void DBRadioGroup::choose(int index) {
    if (m_showing)
        return;
    // When the write is refused, refresh puts the check mark back on the field's actual value.
    if (m_link.write(Variant(m_items[index].value)))
        emit changed();
    else
        refresh();
}
