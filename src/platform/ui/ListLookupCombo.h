#pragma once

#include <QComboBox>
#include <QPointer>

class TClientDataSet;

// A drop-down over a list dataset that moves the list's current row to the row chosen, shown by
// its list field. Escape clears the choice; an empty text means no choice.
class ListLookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit ListLookupCombo(QWidget* parent = nullptr);

    // Fills the items from the list's rows (its current row not moved) and shows no choice.
    void setList(TClientDataSet* list, const QString& keyField, const QString& listField);
    TClientDataSet* list() const { return m_list; }
    bool textEmpty() const { return currentText().isEmpty(); }
    void clearChoice();

signals:
    // The user closed the drop-down (the list's row may have moved).
    void closedUp();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hidePopup() override;

private:
    void choose(int index);

    QPointer<TClientDataSet> m_list;
    QString m_keyField;
};
