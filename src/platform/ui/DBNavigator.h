#pragma once

#include "platform/ui/DataSourceLink.h"

#include <QList>
#include <QWidget>

class QAction;
class QLabel;
class QToolButton;

// A record navigator over a data source: buttons that move its dataset's cursor and edit its
// rows, each enabled only while it can act, and the current row's place ("Record 2 of 9").
class DBNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button {
        nbFirst,
        nbPrior,
        nbNext,
        nbLast,
        nbInsert,
        nbDelete,
        nbEdit,
        nbPost,
        nbCancel,
    };
    static constexpr int ButtonCount = nbCancel + 1;

    explicit DBNavigator(QWidget* parent = nullptr);
    ~DBNavigator() override;

    TDataSource* dataSource() const { return m_link.source(); }
    void setDataSource(TDataSource* source);
    // Only the buttons given show; all do at first.
    void setVisibleButtons(const QList<Button>& buttons);
    // Deleting asks "Delete record?" first; on at first.
    void setConfirmDelete(bool confirm) { m_confirmDelete = confirm; }

    QAction* action(Button button) const { return m_actions[button]; }
    QToolButton* button(Button button) const { return m_buttons[button]; }
    QString recordInfo() const;
    // What pressing the button does; a refusal of the dataset is shown as a warning.
    void BtnClick(Button button);

private:
    void bind();
    void refresh();
    TClientDataSet* dataSet() const;

    DataSourceLink m_link;
    QPointer<TClientDataSet> m_dataSet;
    QAction* m_actions[ButtonCount];
    QToolButton* m_buttons[ButtonCount];
    QLabel* m_info;
    bool m_confirmDelete = true;
};
