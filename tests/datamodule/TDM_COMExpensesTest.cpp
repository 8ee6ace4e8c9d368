/*
 * Tests how the common module builds one employee's week of expense lines: recurring lines due in
 * the week are added once, and hand-typed lines and locked sheets hold them back. New lines take
 * fresh keys from the generator, and only the types the employee may use are offered, beside a
 * read-only detail view. The helpers in the anonymous namespace build dates, turn them into the
 * text bound into SQL inserts, and flatten a dataset into strings that compare as lists. Each test
 * runs once per engine through the parameterised fixture. Opening a week writes to JOV_EXPENSE,
 * which stored() then counts.
 */
#include "DataModuleFixture.h"

#include "datamodule/JOV_DM_COM_Unit.h"
#include "platform/data/TField.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// Builds a date from year, month and day, so the tests never spell out a TDateTime encoding.
TDateTime day(int y, int m, int d) {
    return TDateTime::encodeDate(y, m, d);
}

// Gives a date as timestamp text with milliseconds, the form these tests bind as a parameter into
// raw inserts on either engine.
QString sqlDate(TDateTime date) {
    return date.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

// A missing field and a null one both give "~", so the expected lists hold one visible marker
// rather than an empty string.
QString text(const TClientDataSet& ds, const char* name) {
    const TField* field = ds.FindField(QLatin1String(name));
    return !field || field->IsNull() ? QStringLiteral("~") : field->AsString();
}

// "<TYPE_CODE> <date> <BY_FREQ>" per line, in the dataset's order.
QStringList lines(TClientDataSet& ds) {
    QStringList result;
    // Runs from First to Eof and so leaves the cursor past the last record; a caller that reads a
    // field afterwards must call First again, as the first test does.
    for (ds.First(); !ds.Eof(); ds.Next())
        result << text(ds, "TYPE_CODE") + QLatin1Char(' ') +
                      ds.FieldByName(QStringLiteral("EXP_DATE"))
                          ->AsDateTime()
                          .toDate()
                          .toString(Qt::ISODate) +
                      QLatin1Char(' ') + text(ds, "EXP_BY_FREQ");
    return result;
}

} // namespace

// The demo's catalogue: Mary Murphy (1) of Head Office (group 1) gets the monthly phone allowance
// (type 3) on the 1st; Aoife O'Brien (3, Finance) the weekly travel pass (type 5) on Mondays of
// 2026; parking (type 4) is for Sean Kelly (2) and the Cork office alone.
class ExpenseLines : public DataModuleTest,
                     public ::testing::WithParamInterface<ServerTestDatabase::Engine> {
protected:
    // Each run takes its engine from the test parameter, so every test here runs once for each
    // value listed in INSTANTIATE_TEST_SUITE_P.
    ServerTestDatabase::Engine engine() const override { return GetParam(); }

    // Employee and group ids are separate keys even where their numbers match, as 1 and 2 do.
    static constexpr int kMurphy = 1;
    static constexpr int kKelly = 2;
    static constexpr int kOBrien = 3;
    static constexpr int kFinance = 2;
    static constexpr int kHeadOffice = 1;
    // Both are Mondays; open() adds six days, so each covers one whole week through Sunday.
    const TDateTime dec1Week = day(2026, 11, 30);
    const TDateTime dec14Week = day(2026, 12, 14);

    TClientDataSet& open(int employee, int group, TDateTime monday) {
        return com->Get_Expense_Entry_Data(employee, group, monday, monday + 6);
    }
    // The condition is pasted into the SQL as text, and values bind any ? placeholders inside it.
    int stored(const char* where, const QVariantList& values = {}) const {
        return count(
            QStringLiteral("select count(*) from JOV_EXPENSE where %1").arg(QLatin1String(where)),
            values);
    }
    // Adds a recurring type ('T' in TYP_HAS_FREQ) with its frequency code and a next trigger early
    // in the year, then links it to the Finance group as a group item (ISGROUP 'T'), so every
    // member of Finance may get it. The item code is the type code plus 100, so type 20 gets item
    // 120.
    void addType(int code, const char* description, double rate, int freq) {
        db->exec(
            "insert into JOV_EXP_TYPE (TYPE_CODE, TYPE_DESC, TYPE_RATE, TYPE_COUNT, TYP_HAS_SEC, "
            "TYP_HAS_FREQ, FREQ_CODE, TYPE_NEXT_TRG) values (?, ?, ?, 2, 'F', 'T', ?, ?)",
            {code, QString::fromLatin1(description), rate, freq, sqlDate(day(2026, 1, 5))});
        db->exec("insert into JOV_FREQ_ITEMS (FREQITEM_CODE, FREQ_CODE, TYPE_CODE, ISGROUP, "
                 "ITEM_ID) values (?, ?, ?, 'T', ?)",
                 {code + 100, freq, code, kFinance});
    }
};

// The week opened holds the first of the month, so the monthly line dated then falls in it. A
// ChangeCount of zero shows the line reached the server and is not left pending in the dataset,
// and stored() finds exactly one such row.
TEST_P(ExpenseLines, TheMonthlyAllowanceOfTheFirstComesInTheWeekThatHoldsIt) {
    TClientDataSet& week = open(kMurphy, kHeadOffice, dec1Week);
    EXPECT_EQ(lines(week), QStringList{QStringLiteral("3 2026-12-01 T")});
    week.First();
    EXPECT_EQ(text(week, "TYPE_CODE_lookup"), QStringLiteral("Phone Allowance"));
    EXPECT_EQ(week.FieldByName(QStringLiteral("EXP_TOTAL"))->AsFloat(), 30.0);
    EXPECT_EQ(week.FieldByName(QStringLiteral("EXP_CREATED"))->AsDateTime(), day(2026, 12, 16));
    EXPECT_EQ(week.ChangeCount(), 0);
    EXPECT_EQ(stored("EMP_HID = 1 and TYPE_CODE = 3 and EXP_BY_FREQ = 'T'"), 1);
    // The type's anchor is the server's, untouched.
    EXPECT_EQ(
        db->value("select TYPE_NEXT_TRG from JOV_EXP_TYPE where TYPE_CODE = 3").toString().left(10),
        QStringLiteral("2026-01-01"));
}

// The first open is discarded, and only what the second one shows is checked.
TEST_P(ExpenseLines, AWeekOpenedAgainGetsNoSecondLine) {
    open(kOBrien, kFinance, dec14Week);
    TClientDataSet& again = open(kOBrien, kFinance, dec14Week);
    EXPECT_EQ(lines(again), QStringList{QStringLiteral("5 2026-12-14 T")});
    EXPECT_EQ(stored("EMP_HID = 3 and TYPE_CODE = 5"), 2); // and the demo's line of week 49
}

// A hand-entered line of the same type (EXP_BY_FREQ 'F') inside the week is enough to hold back
// the recurring line, though it falls midweek and not on the due Monday.
TEST_P(ExpenseLines, ALineTypedByHandKeepsTheRecurringOneOut) {
    db->exec("insert into JOV_EXPENSE (EXPENSE_CODE, EMP_HID, TYPE_CODE, EXP_DATE, EXP_CREATED, "
             "EXP_RATE, EXP_COUNT, EXP_TOTAL, EXP_BY_FREQ) values (900, 3, 5, ?, ?, 40, 1, 40, "
             "'F')",
             {sqlDate(day(2026, 12, 17)), sqlDate(day(2026, 12, 15))});
    EXPECT_EQ(lines(open(kOBrien, kFinance, dec14Week)),
              QStringList{QStringLiteral("5 2026-12-17 F")});
}

// A sheet with status 'S' covering the week leaves the dataset empty, and nothing is stored for
// the employee from that Monday on.
TEST_P(ExpenseLines, ALockedWeekGetsNoLines) {
    db->exec("insert into JOV_EXPENSE_SHEETS (EXPENSE_SHEETS_CODE, EMP_HID, WEEK_NUM, START_DATE, "
             "END_DATE, STATUS, SUBMIT_UPDATE) values (50, 3, 51, ?, ?, 'S', 'disabled')",
             {sqlDate(dec14Week), sqlDate(dec14Week + 6)});
    EXPECT_TRUE(open(kOBrien, kFinance, dec14Week).IsEmpty());
    EXPECT_EQ(stored("EMP_HID = 3 and EXP_DATE >= ?", {sqlDate(dec14Week)}), 0);
}

TEST_P(ExpenseLines, TwoTypesDueInOneWeekGetKeysOfTheirOwn) {
    addType(20, "Canteen", 5, 2);
    // The generator is read before the week opens, so the two new lines must take the next two
    // values: a value of 40 gives codes 41 and 42. The last check shows that no line was written
    // with a code below 1.
    const int before = db->value("select GeneratorValue from SysGenerators where GeneratorName = "
                                 "'JOV_EXPENSE_G_NEW_REC'")
                           .toInt();
    TClientDataSet& week = open(kOBrien, kFinance, dec14Week);
    EXPECT_EQ(lines(week),
              (QStringList{QStringLiteral("5 2026-12-14 T"), QStringLiteral("20 2026-12-14 T")}));
    EXPECT_EQ(stored("EMP_HID = 3 and EXPENSE_CODE in (?, ?)", {before + 1, before + 2}), 2);
    EXPECT_EQ(stored("EXPENSE_CODE < 1"), 0);
}

TEST_P(ExpenseLines, OnlyTheTypesTheEmployeeMayUseInTheWeekAreOffered) {
    // Opening a week refills cds_Exp_lookup, which the lambda reads back; the expected lists are
    // in order of description.
    const auto offered = [this](int employee, int group, TDateTime monday) {
        open(employee, group, monday);
        QStringList types;
        TClientDataSet& lookup = com->cds_Exp_lookup;
        for (lookup.First(); !lookup.Eof(); lookup.Next())
            types << text(lookup, "TYPE_DESC");
        return types;
    };
    EXPECT_EQ(
        offered(kKelly, kFinance, dec14Week),
        (QStringList{"Mileage (km)", "Parking", "Phone Allowance", "Subsistence", "Travel Pass"}));
    EXPECT_EQ(offered(kOBrien, kFinance, dec14Week),
              (QStringList{"Mileage (km)", "Phone Allowance", "Subsistence", "Travel Pass"}));
    // The travel pass is valid for 2026 alone; Cork's parking reaches Conor Lynch by his group.
    EXPECT_EQ(offered(13, 6, day(2027, 1, 4)),
              (QStringList{"Mileage (km)", "Parking", "Phone Allowance", "Subsistence"}));
}

// With group 0 the view lists the week's stored lines by ascending EXPENSE_CODE, each joined to
// its type's description.
TEST_P(ExpenseLines, TheViewShowsTheLinesWithTheirTypesInTheOrderMade) {
    TClientDataSet& view = com->Get_Expense_Detail_View(kOBrien, 0, dec1Week, dec1Week + 6);
    QStringList shown;
    for (view.First(); !view.Eof(); view.Next())
        shown << text(view, "EXPENSE_CODE") + QLatin1Char(' ') + text(view, "TYPE_DESC");
    EXPECT_EQ(shown,
              (QStringList{"3 Travel Pass", "4 Mileage (km)", "5 Parking", "6 Subsistence"}));
    EXPECT_EQ(stored("EMP_HID = 3"), 4); // the view adds nothing
}

// The third argument names each instance after its engine, so the results tell the SQLite and
// PostgreSQL runs apart.
INSTANTIATE_TEST_SUITE_P(Engines, ExpenseLines,
                         ::testing::Values(ServerTestDatabase::Engine::SQLite,
                                           ServerTestDatabase::Engine::PostgreSQL),
                         [](const auto& info) { return std::string(engineName(info.param)); });
