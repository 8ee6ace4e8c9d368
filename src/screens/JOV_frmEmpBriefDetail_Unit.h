#pragma once

#include "platform/data/TDateTime.h"
#include "screens/TWeekNavigatorModel.h"

#include <QHash>
#include <QWidget>

#include <array>

class DateTimeEdit;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class TDM;
class TEmpBriefPanel;
class TSecGroupTree;

// The employee brief form: the holder, never shown itself, of the pieces that screens borrow by
// placing them into panels of their own: two employee brief panels, the week navigator and the
// security-group tree. A piece has one parent at a time, so a screen that borrows it takes it
// from the screen that had it. Start-up creates the one instance after the log-in, on the
// program's data module, whose brief details and week it shows.
class TJOV_frmEmpBriefDetail : public QWidget {
    Q_OBJECT
public:
    explicit TJOV_frmEmpBriefDetail(TDM& DataModule, QWidget* parent = nullptr);
    ~TJOV_frmEmpBriefDetail() override;

    // The brief panels: at the top of the host panel.
    void ShowPanel(QWidget* aDestPanel);
    void ShowPanel2(QWidget* aDestPanel);
    // Takes back whichever brief panel sits in aPanel, the first one before the second.
    void HidePanel(QWidget* aPanel);
    // The week navigator fills the host panel and shows the data module's week.
    void ShowWeekPanel(QWidget* aDestPanel);

    // Shows the week of Date, cut to the data module's active year; a week wholly outside that
    // year leaves the navigator as it is.
    void SetWeekNum(TDateTime Date);
    void FillWeekMenu();

    const TWeekNavigatorModel& WeekModel() const { return m_week; }

    TEmpBriefPanel* panEmpBriefDetails;  // on the data module's dsBrief_Emp_Details
    TEmpBriefPanel* panEmpBriefDetails2; // on its dsBrief_Emp_Details_View
    QFrame* panWeekChange;
    QToolButton* spPrev;
    QLabel* WeekNumber;
    QToolButton* spNext;
    DateTimeEdit* FromD;
    DateTimeEdit* toD;
    QPushButton* btnChangeWeek;
    QMenu* WeekMenu;
    TSecGroupTree* cxDBTreeList_Group_ID;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QWidget*, 4> pieces() const;
    QFrame* createWeekPanel();
    // A piece placed into a host goes to the top of the host's layout, which it gets when it has
    // none.
    void placeInto(QWidget* piece, QWidget* host, Qt::Alignment alignment);
    void takeBack(QWidget* piece);
    void spPrevClick();
    void spNextClick();
    void WeekMenuClick(int Tag);
    void btnChangeWeekClick();

    TDM& m_dm;
    QVBoxLayout* m_home;
    // The end of the host that each borrowed piece sits in.
    QHash<QWidget*, QMetaObject::Connection> m_hostWatch;
    TWeekNavigatorModel m_week;
};

// The form while it exists.
extern TJOV_frmEmpBriefDetail* JOV_frmEmpBriefDetail;
