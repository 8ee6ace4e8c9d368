#pragma once

#include "DataModuleFixture.h"
#include "admin/TEmployeeRun.h"
#include "framework/settings/zrGlobals.h"
#include "platform/ui/WizardFrame.h"

#include <QPushButton>
#include <QTest>

#include <memory>

// A year wizard over the demo database as the administrator finds it opened by itself, with the
// closed-year cache on.
template <typename TWizard> class YearWizardTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        if (IsSkipped())
            return;
        dm->Right_Modify_Parameters = true;
        globals->Allow_cached_ABS = true;
    }
    void TearDown() override {
        wizard.reset();
        DataModuleTest::TearDown();
    }
    // Steps in place of the data module's, when given.
    void open(std::unique_ptr<TEmployeeRunSteps> steps = {}) {
        wizard = std::make_unique<TWizard>(nullptr, *dm, true, std::move(steps));
        wizard->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
    }
    void next() { QTest::mouseClick(wizard->cxpanBase->btnNext, Qt::LeftButton); }
    void back() { QTest::mouseClick(wizard->cxpanBase->btnBack, Qt::LeftButton); }
    void finish() { QTest::mouseClick(wizard->cxpanBase->btnFinish, Qt::LeftButton); }

    std::unique_ptr<TWizard> wizard;
};
