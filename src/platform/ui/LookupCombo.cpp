/*
 * Edits a key field through a combo box whose items are a list dataset's rows, matching the
 * field's value to a list row by comparing key values. Without a field name it instead follows and
 * moves the list's current row. refresh pulls the shown row and the enabled state from the field
 * or the list; choose and the clear keys push the user's choice back, and m_showing keeps choose
 * from acting while refresh or bindList runs.
 */
#include "platform/ui/LookupCombo.h"

#include "platform/data/TField.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/LookupList.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>

LookupCombo::LookupCombo(const QString& fieldName, QWidget* parent)
    : TypedPickCombo(parent), m_link(this, fieldName, [this] { refresh(); }),
      m_list(this, [this] { bindList(); }), m_listModel(new DataSetModel(nullptr, this)) {
    setModel(m_listModel);
    // Stays disabled until a refresh finds something to choose.
    setEnabled(false);
    // After the combo box's own handlers, which connected first: the list's changes may leave the
    // choice on another row.
    connect(m_listModel, &QAbstractItemModel::modelReset, this, &LookupCombo::refresh);
    connect(m_listModel, &QAbstractItemModel::rowsInserted, this, &LookupCombo::refresh);
    connect(m_listModel, &QAbstractItemModel::rowsRemoved, this, &LookupCombo::refresh);
    connect(m_listModel, &QAbstractItemModel::dataChanged, this, &LookupCombo::refresh);
    // The list's current row matters only when the combo follows it.
    connect(m_listModel, &DataSetModel::currentRowChanged, this, [this] {
        if (movesList())
            refresh();
    });
    connect(this, &QComboBox::activated, this, &LookupCombo::choose);
}

bool LookupCombo::movesList() const {
    return m_link.fieldName().isEmpty();
}

void LookupCombo::setDataSource(TDataSource* source) {
    m_link.setSource(source);
}

void LookupCombo::setListSource(TDataSource* list, const QString& keyField,
                                const QString& listField) {
    m_keyField = keyField;
    m_listField = listField;
    m_list.setSource(list);
    bindList();
}

void LookupCombo::bindList() {
    TDataSource* list = m_list.source();
    const QScopedValueRollback showing(m_showing, true);
    // A disabled or absent list source leaves the model without a dataset, so the box has no rows.
    m_listModel->setDataSet(list && list->Enabled() ? list->DataSet() : nullptr);
    refresh();
}

void LookupCombo::setListColumns(const QList<ListLookupColumn>& columns) {
    m_listColumns.clear();
    for (const auto& [field, caption] : columns) {
        m_listColumns << field;
        if (!caption.isEmpty())
            m_listModel->setCaption(field, caption);
    }
    layOutListColumns();
}

void LookupCombo::layOutListColumns() {
    if (m_listColumns.isEmpty())
        return;
    QList<int> columns;
    // Fields the list model lacks are dropped from the layout.
    for (const QString& field : m_listColumns)
        if (const int column = m_listModel->columnOf(field); column >= 0)
            columns << column;
    showListColumns(*this, columns);
}

int LookupCombo::rowOf(const Variant& key) const {
    const int column = m_listModel->columnOf(m_keyField);
    // A null key or a list without the key field matches no row; otherwise a linear scan returns
    // the first row with an equal key.
    if (!key.hasValue() || column < 0)
        return -1;
    for (int row = 0; row < m_listModel->rowCount(); ++row)
        if (m_listModel->index(row, column).data(DataSetModel::ValueRole).value<Variant>() == key)
            return row;
    return -1;
}

Variant LookupCombo::key() const {
    const int column = m_listModel->columnOf(m_keyField);
    if (currentIndex() < 0 || column < 0)
        return Variant::null();
    return m_listModel->index(currentIndex(), column)
        .data(DataSetModel::ValueRole)
        .value<Variant>();
}

void LookupCombo::refresh() {
    const QScopedValueRollback showing(m_showing, true);
    // A missing list field falls back to showing column 0.
    setModelColumn(std::max(0, m_listModel->columnOf(m_listField)));
    if (movesList()) {
        setCurrentIndex(m_listModel->currentRow());
        setEnabled(m_listModel->dataSet() != nullptr);
        return;
    }
    setCurrentIndex(rowOf(m_link.value()));
    setEnabled(canChoose());
}

void LookupCombo::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    refresh();
}

void LookupCombo::choose() {
    if (m_showing)
        return;
    if (movesList()) {
        if (m_listModel->setCurrentRow(currentIndex()))
            emit changed();
        return;
    }
    // A refused write refreshes, putting the box back on the field's current value.
    if (m_link.write(key()))
        emit changed();
    else
        refresh();
}

void LookupCombo::showPopup() {
    // The list's rows and fields may have changed since the last time.
    layOutListColumns();
    QComboBox::showPopup();
}

void LookupCombo::keyPressEvent(QKeyEvent* event) {
    const bool clears =
        (m_clearsOnDelete && event->key() == Qt::Key_Delete) ||
        (!m_clearKey.isEmpty() && QKeySequence(event->keyCombination()) == m_clearKey);
    // If the field refuses the empty value, the key goes on to the normal handling instead.
    if (clears && m_link.write(Variant::null())) {
        setCurrentIndex(-1);
        emit changed();
        return;
    }
    TypedPickCombo::keyPressEvent(event);
}
