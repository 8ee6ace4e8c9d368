/*
 * Checks how TzrSQL assembles a SELECT statement from its separate clause lists, how AddFilter and
 * AddInList append checked WHERE lines, and how a linked drop-down picks the ORDER BY. Each test
 * fills the clause lists through the reference accessors or the set* methods, calls BuildSQL, and
 * then compares SQLText or the lists themselves. A drop-down is bound with setSequenceComboBox
 * after Sequence and SequenceDescription are set. Its current index chooses a Sequence entry only
 * while OrderBy is empty, and the first build writes that choice into OrderBy, where it stays
 * until Clear empties it.
 */
#include "framework/server/zrSQL.h"

#include "platform/data/Exception.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Records what the builder does to a drop-down.
class FakeComboBox : public IzrComboBox {
public:
    void clear() override {
        items.clear();
        index = -1;
    }
    void addItems(const QStringList& added) override { items += added; }
    int currentIndex() const override { return index; }
    void setCurrentIndex(int i) override { index = i; }

    QStringList items{"stale"};
    int index = 0;
};

// Gives each test one default TzrSQL. The table-driven tests build their own per case instead, so
// no list carries over between cases.
class zrSQLTest : public ::testing::Test {
protected:
    TzrSQL sql;
};

} // namespace

// The expected texts show the assembly rules: an empty Columns list becomes *, lines inside a
// clause are joined with single spaces, Where and Having lines are joined with AND, and every text
// ends with a space.
TEST_F(zrSQLTest, BuildsClausesInOrder) {
    struct Case {
        const char* name;
        std::function<void(TzrSQL&)> fill;
        const char* text;
    } cases[] = {
        {"nothing", [](TzrSQL&) {}, "SELECT * "},
        {"from only", [](TzrSQL& s) { s.From() << "JOV_YEARS"; }, "SELECT * FROM JOV_YEARS "},
        {"where lines are joined with AND",
         [](TzrSQL& s) {
             s.From() << "T";
             s.Where() << "a"
                       << "b"
                       << "c";
         },
         "SELECT * FROM T WHERE a AND b AND c "},
        {"further column, from, group and order lines stay as they are",
         [](TzrSQL& s) {
             // The trailing commas belong to the lines themselves. The builder only inserts a
             // space, which gives "SURNAME, FIRSTNAME".
             s.Columns() << "JOV_EMPLOYEE.SURNAME,"
                         << "JOV_EMPLOYEE.FIRSTNAME";
             s.From() << "JOV_EMPLOYEE"
                      << "INNER JOIN JOV_GRADES ON 1=1";
             s.GroupBy() << "SURNAME,"
                         << "FIRSTNAME";
             s.OrderBy() << "SURNAME,"
                         << "FIRSTNAME";
         },
         "SELECT JOV_EMPLOYEE.SURNAME, JOV_EMPLOYEE.FIRSTNAME FROM JOV_EMPLOYEE INNER JOIN "
         "JOV_GRADES ON 1=1 GROUP BY SURNAME, FIRSTNAME ORDER BY SURNAME, FIRSTNAME "},
        {"every clause, filled in reverse",
         [](TzrSQL& s) {
             // Filling the clauses in reverse shows that the output order comes from the builder,
             // not from the order of the calls.
             s.OrderBy() << "DEPT_CODE";
             s.Having() << "COUNT(*) > 1"
                        << "DEPT_CODE > 0";
             s.GroupBy() << "DEPT_CODE";
             s.Where() << "END_DATE IS NULL";
             s.From() << "JOV_EMPLOYEE";
             s.Columns() << "DEPT_CODE, COUNT(*)";
         },
         "SELECT DEPT_CODE, COUNT(*) FROM JOV_EMPLOYEE WHERE END_DATE IS NULL GROUP BY DEPT_CODE "
         "HAVING COUNT(*) > 1 AND DEPT_CODE > 0 ORDER BY DEPT_CODE "},
        {"override replaces every clause and starts with a blank",
         [](TzrSQL& s) {
             s.Columns() << "X";
             s.From() << "JOV_YEARS";
             s.Where() << "a";
             // Once OverrideSQL has lines, Columns, From and Where are ignored. The text is then
             // the override lines, each preceded by a space, which gives " select * from JOV_YEARS
             // order by YEAR_END DESC ".
             s.OverrideSQL() << "select * from JOV_YEARS"
                             << "order by YEAR_END DESC";
         },
         " select * from JOV_YEARS order by YEAR_END DESC "},
    };
    for (const auto& c : cases) {
        // A fresh builder per case keeps lines from an earlier case out of the text.
        TzrSQL s;
        c.fill(s);
        s.BuildSQL();
        EXPECT_EQ(s.SQLText(), c.text) << c.name;
    }
}

TEST_F(zrSQLTest, BuildingAgainStartsFromTheLists) {
    // Before any build the text is empty, not a default SELECT.
    EXPECT_TRUE(sql.SQLText().isEmpty());
    sql.From() << "JOV_YEARS";
    sql.BuildSQL();
    // A second build gives the same text, so BuildSQL rebuilds from the lists rather than
    // appending to its previous result.
    sql.BuildSQL();
    EXPECT_EQ(sql.SQLText(), "SELECT * FROM JOV_YEARS ");

    // Replacing From and rebuilding shows that the text follows the current lists.
    sql.setFrom({"JOV_GRADES"});
    sql.BuildSQL();
    EXPECT_EQ(sql.SQLText(), "SELECT * FROM JOV_GRADES ");
}

TEST_F(zrSQLTest, ClearEmptiesTheClausesAndKeepsTheSortChoices) {
    FakeComboBox combo;
    sql.setSequence({"SURNAME", "EMP_NUM"});
    sql.setSequenceDescription({"Surname", "Number"});
    sql.setSequenceComboBox(&combo);
    sql.Columns() << "X";
    sql.From() << "JOV_EMPLOYEE";
    sql.Where() << "a";
    sql.Having() << "b";
    sql.GroupBy() << "c";
    sql.OrderBy() << "d";
    sql.OverrideSQL() << "select 1";
    // AddFilter also adds a filter description, which Clear must empty along with the clauses.
    sql.AddFilter("5", "Department", "DEPT_CODE", "Sales");

    sql.Clear();
    for (const QStringList* list : {&sql.Columns(), &sql.From(), &sql.Where(), &sql.Having(),
                                    &sql.GroupBy(), &sql.OrderBy(), &sql.OverrideSQL()})
        EXPECT_TRUE(list->isEmpty());
    EXPECT_TRUE(sql.FilterDescription().isEmpty());
    // The sort choices and the bound drop-down survive Clear.
    EXPECT_EQ(sql.Sequence(), QStringList({"SURNAME", "EMP_NUM"}));
    EXPECT_EQ(sql.SequenceDescription(), QStringList({"Surname", "Number"}));
    EXPECT_EQ(sql.SequenceComboBox(), &combo);

    // Clear has emptied OrderBy, so the drop-down's index 1 picks EMP_NUM again on the next build.
    combo.setCurrentIndex(1);
    sql.From() << "JOV_EMPLOYEE";
    sql.BuildSQL();
    EXPECT_EQ(sql.SQLText(), "SELECT * FROM JOV_EMPLOYEE ORDER BY EMP_NUM ");
}

// An empty value adds nothing. Zero or a negative number adds only the description "Department is
// All", built from the caption, "is" and the fourth argument. A positive integer also adds
// "DEPT_CODE = n", with leading blanks dropped. Anything that is not a whole number raises
// EConvertError and leaves both lists empty.
TEST_F(zrSQLTest, AddFilter) {
    struct Case {
        const char* value;
        QStringList where;
        QStringList description;
        bool raises;
    } cases[] = {
        {"", {}, {}, false},
        {"0", {}, {"Department is All"}, false},
        {"-3", {}, {"Department is All"}, false},
        {"5", {"DEPT_CODE = 5"}, {"Department is All"}, false},
        {" 7", {"DEPT_CODE = 7"}, {"Department is All"}, false},
        {"5 OR 1=1", {}, {}, true},
        {"abc", {}, {}, true},
        {"1.5", {}, {}, true},
    };
    for (const auto& c : cases) {
        TzrSQL s;
        if (c.raises)
            EXPECT_THROW(s.AddFilter(c.value, "Department", "DEPT_CODE", "All"), EConvertError)
                << c.value;
        else
            s.AddFilter(c.value, "Department", "DEPT_CODE", "All");
        // Checked for the raising cases too: a refused value must leave no partial WHERE line or
        // description.
        EXPECT_EQ(s.Where(), c.where) << c.value;
        EXPECT_EQ(s.FilterDescription(), c.description) << c.value;
    }
}

TEST_F(zrSQLTest, AddInList) {
    sql.Where() << "a";
    // An empty list adds no line at all, rather than an empty IN ().
    sql.AddInList({}, "Employees", "EMP_HID");
    EXPECT_EQ(sql.Where(), QStringList({"a"}));

    sql.AddInList({"3", "7"}, "Employees", "EMP_HID");
    sql.AddInList({"12"}, "Types", "JOV_TRANSCOD.TRANS_CODE");
    // Values are read as integers and written back normalised: " 4" gives 4, "+5" gives 5, and
    // "$10" is read as hexadecimal, giving 16.
    sql.AddInList({" 4", "+5", "$10"}, "Employees", "EMP_HID");
    EXPECT_EQ(sql.Where(), QStringList({"a", "EMP_HID IN (3,7)", "JOV_TRANSCOD.TRANS_CODE IN (12)",
                                        "EMP_HID IN (4,5,16)"}));

    sql.From() << "JOV_EMPLOYEE";
    // setWhere({}) drops the lines added above, so the built text holds only the filter and the IN
    // list, joined with AND.
    sql.setWhere({});
    sql.AddFilter("5", "Department", "JOV_EMPLOYEE.DEPT_CODE", "Sales");
    sql.AddInList({"3", "7"}, "Employees", "JOV_EMPLOYEE.EMP_HID");
    sql.BuildSQL();
    EXPECT_EQ(sql.SQLText(), "SELECT * FROM JOV_EMPLOYEE WHERE JOV_EMPLOYEE.DEPT_CODE = 5 AND "
                             "JOV_EMPLOYEE.EMP_HID IN (3,7) ");
}

TEST_F(zrSQLTest, AddInListRefusesAnythingButIntegers) {
    // Each list mixes a valid value with one that is not an integer. The whole call must fail
    // before any line is added, as the check of Where after each throw shows.
    const QStringList bad[] = {{"3", "7) OR (1=1"}, {"3", ""}, {"'x'"}, {"3", "1.5"}};
    for (const auto& values : bad) {
        sql.setWhere({"a"});
        EXPECT_THROW(sql.AddInList(values, "Employees", "EMP_HID"), Exception)
            << values.join(',').toStdString();
        EXPECT_EQ(sql.Where(), QStringList({"a"}));
    }
    // The message names the field and the first offending value, in the form "AddInList - value is
    // not an integer : field = value".
    try {
        sql.AddInList({"3", "7) OR (1=1"}, "Employees", "EMP_HID");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "AddInList - value is not an integer : EMP_HID = 7) OR (1=1");
    }
}

// For zrttAdvantage, BuildSQL rewrites the double quotes in the Where lines to single quotes in
// place, so Where() itself changes. The other table types keep the lines as written.
TEST_F(zrSQLTest, DoubleQuotesInWhereFollowTheTableType) {
    struct Case {
        TZrSQLTableType type;
        const char* where;
    } cases[] = {
        {zrttBDE, R"(SURNAME = "O'Neil" AND TAKEN = "Y")"},
        {zrttAdvantage, R"(SURNAME = 'O'Neil' AND TAKEN = 'Y')"},
        {zrttADOExpress, R"(SURNAME = "O'Neil" AND TAKEN = "Y")"},
        {zrttInterBaseExpress, R"(SURNAME = "O'Neil" AND TAKEN = "Y")"},
    };
    for (const auto& c : cases) {
        TzrSQL s;
        s.setTableType(c.type);
        s.From() << "JOV_EMPLOYEE";
        s.Where() << R"(SURNAME = "O'Neil" AND TAKEN = "Y")";
        s.BuildSQL();
        EXPECT_EQ(s.Where(), QStringList({c.where})) << c.type;
        EXPECT_EQ(s.SQLText(), QStringLiteral("SELECT * FROM JOV_EMPLOYEE WHERE %1 ").arg(c.where))
            << c.type;
    }
}

TEST_F(zrSQLTest, LinkingADropDownFillsItAndEmptiesThePreviousOne) {
    FakeComboBox first, second, empty;
    sql.setSequenceDescription({"Surname", "Number"});
    // Binding a drop-down fills it with SequenceDescription and selects index 0.
    sql.setSequenceComboBox(&first);
    EXPECT_EQ(first.items, QStringList({"Surname", "Number"}));
    EXPECT_EQ(first.index, 0);

    first.setCurrentIndex(1);
    // Binding a second drop-down first clears the previous one, leaving it with no items and index
    // -1, and then fills the new one.
    sql.setSequenceComboBox(&second);
    EXPECT_TRUE(first.items.isEmpty());
    EXPECT_EQ(first.index, -1);
    EXPECT_EQ(second.items, QStringList({"Surname", "Number"}));
    EXPECT_EQ(second.index, 0);

    sql.setSequenceDescription({});
    // With no descriptions, the new drop-down is cleared but nothing is selected, so its index
    // stays -1.
    sql.setSequenceComboBox(&empty);
    EXPECT_TRUE(empty.items.isEmpty());
    EXPECT_EQ(empty.index, -1);

    // A null drop-down is accepted and unbinds the old one. The build then adds no ORDER BY.
    sql.setSequenceComboBox(nullptr);
    EXPECT_EQ(sql.SequenceComboBox(), nullptr);
    sql.From() << "JOV_EMPLOYEE";
    sql.BuildSQL();
    EXPECT_EQ(sql.SQLText(), "SELECT * FROM JOV_EMPLOYEE ");
}

// The third caption has no matching Sequence entry, so index 2 tests an index beyond Sequence,
// which adds no ORDER BY. Index -1 adds none either, and a non-empty OrderBy wins over the
// selection.
TEST_F(zrSQLTest, DropDownChoosesTheOrderOnlyWhenOrderByIsEmpty) {
    struct Case {
        const char* name;
        int index;
        QStringList orderBy;
        const char* text;
    } cases[] = {
        {"selection", 1, {}, "SELECT * FROM JOV_EMPLOYEE ORDER BY EMP_NUM "},
        {"OrderBy already set", 1, {"DEPT_CODE"}, "SELECT * FROM JOV_EMPLOYEE ORDER BY DEPT_CODE "},
        {"index beyond Sequence", 2, {}, "SELECT * FROM JOV_EMPLOYEE "},
        {"no selection", -1, {}, "SELECT * FROM JOV_EMPLOYEE "},
    };
    for (const auto& c : cases) {
        FakeComboBox combo;
        TzrSQL s;
        s.setSequence({"SURNAME", "EMP_NUM"});
        s.setSequenceDescription({"Surname", "Number", "Caption without an order"});
        s.setSequenceComboBox(&combo);
        combo.setCurrentIndex(c.index);
        s.From() << "JOV_EMPLOYEE";
        s.setOrderBy(c.orderBy);
        s.BuildSQL();
        EXPECT_EQ(s.SQLText(), c.text) << c.name;
    }
}

TEST_F(zrSQLTest, FirstBuildFixesTheDropDownOrderUntilClear) {
    FakeComboBox combo;
    sql.setSequence({"SURNAME", "EMP_NUM"});
    sql.setSequenceDescription({"Surname", "Number"});
    sql.setSequenceComboBox(&combo);
    sql.From() << "JOV_EMPLOYEE";
    sql.BuildSQL();
    // The first build stores the selected Sequence entry, SURNAME at index 0, in OrderBy.
    EXPECT_EQ(sql.OrderBy(), QStringList({"SURNAME"}));

    combo.setCurrentIndex(1);
    // Changing the index to 1 now has no effect, because OrderBy is no longer empty.
    sql.BuildSQL();
    EXPECT_EQ(sql.SQLText(), "SELECT * FROM JOV_EMPLOYEE ORDER BY SURNAME ");

    // Clear empties OrderBy, so the next build takes the current index 1 and gives EMP_NUM.
    sql.Clear();
    sql.From() << "JOV_EMPLOYEE";
    sql.BuildSQL();
    EXPECT_EQ(sql.SQLText(), "SELECT * FROM JOV_EMPLOYEE ORDER BY EMP_NUM ");
}
