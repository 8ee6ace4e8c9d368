#pragma once

#include "DataModuleFixture.h"
#include "RecordingShell.h"
#include "datamodule/JOV_AllImages_Unit.h"
#include "platform/ui/DBLabel.h"
#include "screens/JOV_frmEmpBriefDetail_Unit.h"
#include "screens/TEmpBriefPanel.h"

#include <QAbstractItemView>
#include <QTest>
#include <memory>

// The time-sheet screens over the demo database, the brief form and the images as the program
// has them. Kelly Sean (2) and O'Brien Aoife (3) are in Finance (group 2), which Walsh Siobhan (5)
// approves; Lynch Conor (13) is in the Cork office. Week 50 of 2026 (7 to 13 December) holds the
// submitted sheets 3 (Kelly), 6 (O'Brien) and 9 (Lynch); in week 49 sheet 2 (Kelly) is approved
// and sheet 5 (O'Brien) rejected.
class TimeSheetScreens : public DataModuleTest {
protected:
    static constexpr int kKelly = 2;
    static constexpr int kOBrien = 3;
    static constexpr int kWalsh = 5;

    void SetUp() override {
        DataModuleTest::SetUp();
        if (IsSkipped())
            return;
        globals->TimerInterval = 0;
        images = std::make_unique<TdmAllImages>(nullptr);
        brief = std::make_unique<TJOV_frmEmpBriefDetail>(*dm);
        RecordingShell::instance().reset();
        dm->Year_Active_Start = TDateTime::encodeDate(2026, 1, 1);
        dm->Year_Active_End = TDateTime::encodeDate(2026, 12, 31);
        actAs(kWalsh, "Walsh Siobhan", "( 2 )");
        selectWeek(50);
    }
    // The screens go first: they give back what they borrowed.
    void TearDown() override {
        closeScreens();
        brief.reset();
        images.reset();
        DataModuleTest::TearDown();
    }
    virtual void closeScreens() {}

    void actAs(int employee, const char* fullName, const char* scope) {
        dm->Current_EMP_HID = employee;
        dm->Current_FullName = QString::fromLatin1(fullName);
        dm->Security_Groups = QString::fromLatin1(scope);
    }
    static TDateTime monday(int week) {
        return TDateTime::encodeDate(2025, 12, 29) + 7 * (week - 1);
    }
    void selectWeek(int week) {
        dm->Week_Start = monday(week);
        dm->Week_End = monday(week) + 6;
    }
    // As the user double-clicks a row: the first click makes it the pressed one.
    static void doubleClick(QAbstractItemView& view, const QModelIndex& cell) {
        const QPoint at = view.visualRect(cell).center();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
    }
    QString sheet(int id, const char* column) const {
        const QVariant value = db->value(
            QStringLiteral("select %1 from JOV_TIMESHEETS where TIMESHEETID = ?").arg(column),
            {id});
        return value.isNull() ? QStringLiteral("~") : value.toString();
    }

    std::unique_ptr<TdmAllImages> images;
    std::unique_ptr<TJOV_frmEmpBriefDetail> brief;
};
