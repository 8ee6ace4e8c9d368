/*
 * Tests the form that adds a range of days off to several ticked resources at once, loaded with
 * the resources owned by "JOV". Helpers tick rows in the form's resource list, set the date range,
 * and pick the kind by its displayed description. kinds reads back the stored kind for each of 14
 * to 16 December 2026. Answers are queued in the order the form asks its questions.
 */
#include "admin/Schedule_Resources_DaysOff.h"

#include "SchedulerScreensFixture.h"
#include "Screenshot.h"
#include "platform/data/TField.h"
#include "platform/ui/DateTimeEdit.h"
#include "platform/ui/Grid.h"
#include "platform/ui/LookupCombo.h"

#include <QPushButton>

namespace {

TField& field(const TClientDataSet& dataSet, const char* name) {
    return *dataSet.FieldByName(QLatin1String(name));
}

} // namespace

// The form for the employees' resources (owner "JOV").
class ResourcesDaysOff : public SchedulerScreens {
protected:
    void SetUp() override {
        SchedulerScreens::SetUp();
        if (IsSkipped())
            return;
        // The form is built on the fixture's config and fills its list with LoadResources before
        // it is shown.
        form = std::make_unique<TfrmSchedule_Resources_DaysOff>(nullptr, *config);
        form->LoadResources("JOV");
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override {
        form.reset();
        SchedulerScreens::TearDown();
    }
    // Ticks a row by changing the list's data set directly, not through the grid. The name must be
    // found, or another row would be edited.
    void tick(const char* name) {
        TClientDataSet& list = form->cdsResourceList;
        ASSERT_TRUE(list.Locate("ResourceName", QString::fromUtf8(name)));
        list.Edit();
        field(list, "IsChecked").setAsBoolean(true);
        list.Post();
    }
    void range(TDateTime since, TDateTime till) {
        form->dtSince->setDate(since.toDate());
        form->dtTill->setDate(till.toDate());
    }
    void choose(const char* description) {
        form->dxLookupDayOffType->setCurrentIndex(
            form->dxLookupDayOffType->findText(QString::fromLatin1(description)));
    }
    // max() gives one value per day even if several rows exist for it, and coalesce makes a day
    // with none read as '-'.
    QStringList kinds(int resource) const {
        QStringList result;
        for (int day = 14; day <= 16; ++day)
            result << db->value("select coalesce(max(TimeMaskTypeID), '-') from "
                                "ResourceLevel_DaysOff where ResourceID = ? and DayOff = ?",
                                {resource, QStringLiteral("2026-12-%1 00:00:00.000").arg(day)})
                          .toString();
        return result;
    }

    std::unique_ptr<TfrmSchedule_Resources_DaysOff> form;
};

TEST_F(ResourcesDaysOff, ListsTheContextsResourcesUntickedAndTicksAllOrNone) {
    // Only resources owned by JOV that are not void are listed, and all start unticked.
    EXPECT_EQ(form->cdsResourceList.RecordCount(),
              count("select count(*) from Resources where ResourceOwner = 'JOV' and Void <> 'T'"));
    form->cdsResourceList.Last();
    // SelectAll ticks every row and returns to the first row.
    form->SelectAll();
    EXPECT_EQ(form->cdsResourceList.RecNo(), 1) << "back to the first";
    for (form->cdsResourceList.First(); !form->cdsResourceList.Eof(); form->cdsResourceList.Next())
        EXPECT_TRUE(field(form->cdsResourceList, "IsChecked").AsBoolean());
    form->ClearAll();
    form->cdsResourceList.Last();
    EXPECT_FALSE(field(form->cdsResourceList, "IsChecked").AsBoolean());
    saveScreenshot(*form);
}

TEST_F(ResourcesDaysOff, ARangeNeedsTwoDaysAndAResourceTicked) {
    // A range whose start and end are the same day is refused before the ticks are looked at.
    range(date(2026, 12, 14), date(2026, 12, 14));
    tick("Murphy");
    form->btnAdd->click();
    EXPECT_EQ(askedTexts(), QStringList({"Period of Time is Incorrect. Can Not Add Days Off."}));
    dialogs().clear();
    form->ClearAll();
    range(date(2026, 12, 14), date(2026, 12, 16));
    // Once ClearAll has unticked everything, a valid range is refused because no resource is
    // ticked.
    form->btnAdd->click();
    EXPECT_EQ(askedTexts(),
              QStringList({"There Are No Selected Resources. Can Not Add Days Off."}));
    EXPECT_EQ(kinds(1), QStringList({"-", "-", "-"}));
}

TEST_F(ResourcesDaysOff, ADaySetAlreadyIsRewrittenOnYesAndKeptOnNo) {
    // Resources 1 and 2, Murphy and Kelly, both already have 15 December as a day off.
    ASSERT_TRUE(config->AddDayOff(1, "DO", date(2026, 12, 15)));
    ASSERT_TRUE(config->AddDayOff(2, "DO", date(2026, 12, 15)));
    tick("Murphy");
    tick("Kelly");
    range(date(2026, 12, 14), date(2026, 12, 16));
    choose("Annual Leave");
    dialogs().answerNext(DialogButton::No);  // Kelly keeps hers
    dialogs().answerNext(DialogButton::Yes); // Murphy's is rewritten
    form->btnAdd->click();
    // Free days are written without asking. Each resource whose 15th is already set gets its own
    // question, and Kelly's comes first.
    ASSERT_EQ(dialogs().asked().size(), 2) << "once per day set already";
    EXPECT_EQ(dialogs().asked()[0].text,
              "15/12/2026 has already been set up for Kelly As Day Off.\r\nWould You Like To "
              "Rewrite It?");
    EXPECT_EQ(dialogs().asked()[0].buttons, DialogButton::Yes | DialogButton::No);
    // Kelly's No keeps DO on the 15th, while the days around it get AL.
    EXPECT_EQ(kinds(2), QStringList({"AL", "DO", "AL"}));
    EXPECT_EQ(kinds(1), QStringList({"AL", "AL", "AL"}));
    EXPECT_EQ(kinds(3), QStringList({"-", "-", "-"})) << "not ticked";
}
