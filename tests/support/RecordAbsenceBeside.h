#pragma once

#include "WaitUntil.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/settings/zrGlobals.h"
#include "platform/ui/Grid.h"
#include "screens/JOV_frmRecord_Absence_Unit.h"

#include <QComboBox>
#include <QTimer>

#include <gtest/gtest.h>

// Record Absence, shown as an administrator opens it, beside the screen a test acts in: the user
// chooses an employee or a year here, and what the other screen does is to leave that choice.
class RecordAbsenceBeside {
public:
    explicit RecordAbsenceBeside(TDM& dm) : screen(nullptr, QString(), PreparedFor(dm)) {
        screen.resize(1100, 720);
        screen.show();
        EXPECT_TRUE(waitUntil("Record Absence's detail shown", [this] { return settled(); }));
    }

    // The employee's detail is loaded and no other is on its way.
    bool settled() const { return screen.ShownEmployee() != 0 && !screen.Timer->isActive(); }
    // The list's row the user is on.
    int row() const { return screen.cxEmp_List->view()->currentIndex().row(); }

    // The user moves to the list's row; its employee once shown.
    int chooseEmployee(int row) {
        const int before = screen.ShownEmployee();
        Grid& people = *screen.cxEmp_List;
        people.view()->setCurrentIndex(people.cell(row, QStringLiteral("EMP_NUM")));
        EXPECT_TRUE(waitUntil("the employee chosen shown",
                              [&] { return settled() && screen.ShownEmployee() != before; }));
        return screen.ShownEmployee();
    }
    // The user chooses the year of that description in the drop-down.
    void chooseYear(const QString& description) {
        QComboBox& years = *screen.cxActive_Year;
        const int index = years.findText(description);
        ASSERT_GE(index, 0) << description.toStdString();
        years.setCurrentIndex(index);
        emit years.activated(index);
        ASSERT_TRUE(waitUntil("the year chosen shown", [this] { return settled(); }));
    }

    TJOV_frmRecord_Absence screen;

private:
    static TDM& PreparedFor(TDM& dm) {
        dm.Right_Modify_Parameters = true;
        Globals->TimerInterval = 0;
        return dm;
    }
};
