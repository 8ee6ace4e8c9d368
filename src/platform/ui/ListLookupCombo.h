#pragma once

#include "platform/data/Variant.h"
#include "platform/ui/LookupList.h"

#include <QComboBox>
#include <QPointer>

class QStandardItemModel;
class TClientDataSet;

// A drop-down over a list dataset that moves the list's current row to the row chosen, shown by
// its list field. Escape clears the choice; an empty text means no choice.
class ListLookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit ListLookupCombo(QWidget* parent = nullptr);

    // Fills the items from the list's rows (its current row not moved) and shows no choice.
    void setList(TClientDataSet* list, const QString& keyField, const QString& listField);
    // The same with several columns side by side under their headings, the rows sorted by the
    // columns in order; the box shows the first column.
    void setList(TClientDataSet* list, const QString& keyField,
                 const QList<ListLookupColumn>& columns);
    TClientDataSet* list() const { return m_list; }
    bool textEmpty() const { return currentText().isEmpty(); }
    // The key field's value of the row shown; null when none is.
    Variant key() const;
    void clearChoice();

signals:
    // The user closed the drop-down (the list's row may have moved).
    void closedUp();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hidePopup() override;

private:
    void choose(int index);

    QStandardItemModel* m_items;
    QPointer<TClientDataSet> m_list;
};
