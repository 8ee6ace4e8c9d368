#include "ListLookupCombo.h"

#include "TClientDataSet.h"

#include <QKeyEvent>
#include <QSignalBlocker>

ListLookupCombo::ListLookupCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    connect(this, &QComboBox::activated, this, &ListLookupCombo::choose);
}

void ListLookupCombo::setList(TClientDataSet* list, const QString& keyField,
                              const QString& listField) {
    const QSignalBlocker quiet(this);
    m_list = list;
    m_keyField = keyField;
    clear();
    if (list && list->Active()) {
        const TField* key = list->FindField(keyField);
        const TField* text = list->FindField(listField);
        for (int row = 0; text && key && row < list->rowCount(); ++row)
            addItem(list->valueAt(row, *text).toString(), list->valueAt(row, *key).toString());
    }
    setCurrentIndex(-1);
}

void ListLookupCombo::clearChoice() {
    setCurrentIndex(-1);
}

void ListLookupCombo::choose(int index) {
    if (m_list && m_list->Active() && index >= 0 && index < m_list->rowCount())
        m_list->setRecNo(index + 1);
}

void ListLookupCombo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        clearChoice();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void ListLookupCombo::hidePopup() {
    QComboBox::hidePopup();
    emit closedUp();
}
