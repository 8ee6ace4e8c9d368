/*
 * Fills a non-editable combo box from a client dataset's rows and moves the dataset to the row
 * whose item the user activates. setList rebuilds the items, storing each row's key value and
 * dataset position on its first item; choose and key read them back from there.
 */
#include "platform/ui/ListLookupCombo.h"

#include "platform/data/TClientDataSet.h"
#include "platform/ui/LookupList.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <algorithm>
#include <numeric>

namespace {
// The key field's value, and the row's zero-based dataset position taken before any sorting.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kRowRole = Qt::UserRole + 1;
} // namespace

ListLookupCombo::ListLookupCombo(QWidget* parent)
    : QComboBox(parent), m_items(new QStandardItemModel(this)) {
    setEditable(false);
    setModel(m_items);
    connect(this, &QComboBox::activated, this, &ListLookupCombo::choose);
}

void ListLookupCombo::setList(TClientDataSet* list, const QString& keyField,
                              const QString& listField) {
    setList(list, keyField, QList<ListLookupColumn>{{listField, QString()}});
}

void ListLookupCombo::setList(TClientDataSet* list, const QString& keyField,
                              const QList<ListLookupColumn>& columns) {
    // Keeps the index changes made while clearing and refilling from reaching any listener.
    const QSignalBlocker quiet(this);
    m_list = list;
    m_items->clear();
    m_items->setColumnCount(int(columns.size()));
    QStringList captions;
    for (const ListLookupColumn& c : columns)
        captions.append(c.caption);
    m_items->setHorizontalHeaderLabels(captions);
    // A closed list or a missing key field leaves every field null, so the headers are set but no
    // rows are added.
    const TField* key = list && list->Active() ? list->FindField(keyField) : nullptr;
    QList<const TField*> fields;
    for (const ListLookupColumn& c : columns)
        fields.append(key ? list->FindField(c.field) : nullptr);
    if (key && !fields.contains(nullptr)) {
        QList<int> rows(list->rowCount());
        std::iota(rows.begin(), rows.end(), 0);
        auto text = [&](int row, int column) {
            return list->valueAt(row, *fields[column]).toString();
        };
        // With several columns, rows compare column by column in the locale's order, the first
        // unequal column deciding; stable_sort keeps ties in dataset order.
        if (columns.size() > 1)
            std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
                for (int c = 0; c < fields.size(); ++c)
                    if (const int order = QString::localeAwareCompare(text(a, c), text(b, c)))
                        return order < 0;
                return false;
            });
        for (const int row : std::as_const(rows)) {
            QList<QStandardItem*> items;
            for (int c = 0; c < fields.size(); ++c)
                items.append(new QStandardItem(text(row, c)));
            items[0]->setData(QVariant::fromValue(list->valueAt(row, *key)), kKeyRole);
            items[0]->setData(row, kRowRole);
            m_items->appendRow(items);
        }
    }
    // A single column stays a plain list drop-down.
    if (columns.size() > 1) {
        QList<int> shown(columns.size());
        std::iota(shown.begin(), shown.end(), 0);
        showListColumns(*this, shown);
    }
    setCurrentIndex(-1);
}

Variant ListLookupCombo::key() const {
    return currentIndex() < 0 ? Variant::null() : currentData(kKeyRole).value<Variant>();
}

void ListLookupCombo::clearChoice() {
    setCurrentIndex(-1);
}

void ListLookupCombo::choose(int index) {
    if (index < 0 || !m_list || !m_list->Active())
        return;
    const int row = itemData(index, kRowRole).toInt();
    // Skips a position the list no longer has; the position goes in plus one, so item row 0
    // becomes record number 1.
    if (row < m_list->rowCount())
        m_list->setRecNo(row + 1);
}

void ListLookupCombo::keyPressEvent(QKeyEvent* event) {
    // Escape only clears the box's shown choice; the list's current row stays where it is.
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
