#pragma once

#include "WaitUntil.h"
#include "admin/JOV_frmParams_Grades_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "platform/ui/Grid.h"

#include <QTimer>

#include <gtest/gtest.h>

// The grades screen, shown beside the screen a test acts in: the user chooses a grade here, and
// what the other screen does is to leave that choice.
class GradesBeside {
public:
    explicit GradesBeside(TDM& dm) : screen(nullptr, QString(), dm) {
        screen.resize(1000, 700);
        screen.show();
        EXPECT_TRUE(
            waitUntil("the grades screen's first grade shown", [this] { return settled(); }));
    }

    // A grade's details are shown and no other is on its way.
    bool settled() const { return !screen.Timer->isActive() && screen.ShownGrade() != 0; }
    // The list's row the user is on.
    int row() const { return screen.cxGrid_Grades->view()->currentIndex().row(); }

    // The user moves to the list's row; its grade once shown.
    int chooseGrade(int row) {
        const int before = screen.ShownGrade();
        Grid& grades = *screen.cxGrid_Grades;
        grades.view()->setCurrentIndex(grades.cell(row, QStringLiteral("DESCRIPT")));
        EXPECT_TRUE(waitUntil("the grade chosen shown",
                              [&] { return settled() && screen.ShownGrade() != before; }));
        return screen.ShownGrade();
    }

    TJOV_frmParams_Grades screen;
};
