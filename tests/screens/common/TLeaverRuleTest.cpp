/*
 * These tests cover TLeaverRule over a three-row employee list shown in a Grid. Without leavers,
 * Apply filters the dataset to the rows with no END_DATE. With leavers, Apply keeps every row and
 * installs a row-style hook that gives leavers the given font and colour. After Remove, all rows
 * are listed with no leaver styling. HasLeft decides leaving from one END_DATE value and the
 * current moment.
 */
#include "screens/common/TLeaverRule.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TField.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"

#include <gtest/gtest.h>

namespace {

// Noon, so today's date without a time part comes before now.
const TDateTime kToday = TDateTime::encodeDate(2026, 12, 16) + 0.5;

// Three employees: one still employed, one leaving next month, one who left in June.
class LeaverRule : public ::testing::Test {
protected:
    void SetUp() override {
        list.FieldDefs() = {{"EMP_NUM", ftString, 10}, {"END_DATE", ftDateTime}};
        list.CreateDataSet();
        const std::pair<const char*, Variant> rows[] = {
            {"E1", Variant::null()},
            {"E2", Variant(TDateTime::encodeDate(2027, 1, 31))},
            {"E3", Variant(TDateTime::encodeDate(2026, 6, 30))}};
        for (const auto& [number, end] : rows) {
            list.Append();
            list.FieldByName("EMP_NUM")->setAsString(number);
            list.FieldByName("END_DATE")->setValue(end);
            list.Post();
        }
        // The grid reads the dataset through the model and needs a view before its delegate styles
        // rows.
        model.setDataSet(&list);
        grid.setModel(&model);
        grid.addView(GridView{QStringLiteral("view")});
        font.Name = QStringLiteral("DejaVu Sans");
        font.Italic = true;
        font.Color = 0x0000FF; // red, in BGR
    }

    // The employee numbers listed, each with "*" when drawn as a leaver.
    QStringList shown() const {
        QStringList rows;
        // With no hook installed, no row is marked. A row counts as a leaver only when the hook's
        // style sets a font.
        const auto& hook = grid.delegate()->rowStyleHook();
        const TField& number = *list.FieldByName("EMP_NUM");
        // rowCount reflects any filter Apply set, so filtered-out rows are not listed.
        for (int row = 0; row < list.rowCount(); ++row) {
            const bool leaver = hook && hook(row).font.has_value();
            rows << list.valueAt(row, number).toString() + (leaver ? "*" : "");
        }
        return rows;
    }

    TClientDataSet list{nullptr, "list"};
    DataSetModel model{nullptr};
    Grid grid;
    TFontDescription font;
};

} // namespace

TEST_F(LeaverRule, ListsOnlyTheEmployeesWithoutAnEndDateUnlessLeaversAreIncluded) {
    struct Case {
        bool includeLeavers;
        QStringList expected;
    };
    // Without leavers, only E1 remains. E2, whose end date is still ahead, is dropped too, so the
    // filter goes by having an end date while the star goes by HasLeft.
    for (const Case& c : {Case{false, {"E1"}}, Case{true, {"E1", "E2", "E3*"}}}) {
        TLeaverRule::Apply(list, grid, kToday, c.includeLeavers, font);
        EXPECT_EQ(shown(), c.expected) << "leavers included: " << c.includeLeavers;
    }
    // The hook from the last Apply, with leavers, styles row 2 (E3) with font's family, italic
    // flag and colour.
    const GridElementStyle style = grid.delegate()->rowStyleHook()(2);
    EXPECT_TRUE(style.font->italic());
    EXPECT_EQ(style.font->family(), "DejaVu Sans");
    EXPECT_EQ(style.textColor, QColor(Qt::red));

    TLeaverRule::Remove(list, grid);
    EXPECT_EQ(shown(), QStringList({"E1", "E2", "E3"}));
}

// A null end date never counts as left, and an end date equal to now does not either. Today's date
// at midnight is before noon, so it counts as left, and tomorrow does not.
TEST(LeaverRuleDates, AnEndDateBeforeTodayHasLeftAndAnEmptyOneNever) {
    EXPECT_FALSE(TLeaverRule::HasLeft(Variant::null(), kToday));
    EXPECT_FALSE(TLeaverRule::HasLeft(Variant(kToday), kToday));
    EXPECT_TRUE(TLeaverRule::HasLeft(Variant(kToday.datePart()), kToday))
        << "today's date before the time it is now";
    EXPECT_FALSE(TLeaverRule::HasLeft(Variant(kToday + 1), kToday));
}
