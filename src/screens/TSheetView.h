#pragma once

#include "platform/data/TDateTime.h"
#include "platform/ui/Dialogs.h"

#include <QDialog>

class QAction;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TDM;

// The frame of the modal sheet views: the sheet employee's brief panel (the brief form's second
// one), the period and its week number, the sheet's own content, and "&OK"; F5 refreshes it.
// Closing it gives the brief panel back.
class TSheetView : public QDialog {
    Q_OBJECT
public:
    // A view of its kind on the employee's sheet, shown modally: what an approval list opens.
    template <class View>
    static void ShowModal(QWidget* Owner, TDM& DataModule, int EMP_HID, TDateTime FirstDay,
                          TDateTime LastDay) {
        View view(Owner, DataModule, EMP_HID, FirstDay, LastDay);
        Dialogs::modal(view);
    }

    int EMP_HID() const { return m_EMP_HID; }

    void FormShow();
    virtual void Refresh_AllExecute() = 0;
    void BtnSubmitWeekClick();

    QWidget* panEmpBriefDetails;
    QLabel* lbSTART_DATE;
    QLabel* lbEND_DATE;
    QLabel* lbWeek_num;
    QPushButton* BtnSubmitWeek;
    QAction* Refresh_All;

public slots:
    void done(int result) override;

protected:
    TSheetView(QWidget* Owner, TDM& DataModule, int EMP_HID, TDateTime FirstDay, TDateTime LastDay);
    // The layout under the brief panel and the period; the view adds its content, then calls
    // AddOkButton.
    QVBoxLayout* BuildFrame();
    void AddOkButton(QVBoxLayout* body);
    // Gives back what the view borrowed; a view with more to give back does so, then calls this.
    virtual void FormClose();
    bool Closed() const { return m_closed; }
    void showEvent(QShowEvent* event) override;

    TDM& m_dm;
    int m_EMP_HID;
    TDateTime m_firstDay;
    TDateTime m_lastDay;

private:
    bool m_closed = false;
};
