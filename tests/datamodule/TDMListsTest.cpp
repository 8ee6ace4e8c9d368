/*
 * Tests the data module's list loaders and dataset helpers against a demo database, using the
 * objects the DataModuleTest fixture supplies: db, dm, module and globals. Most tests load a list
 * through dm and change rows directly with db->exec to act as another user. They then check the
 * datasets, the database, the relation registry in module->RelationInfo() or the day's debug log.
 * The helpers in the anonymous namespace read a whole column and build expected integer lists, and
 * createWithRow builds a one-row in-memory target dataset. Table-driven tests name each case with
 * SCOPED_TRACE, so a failure reports which case broke.
 */
#include "DataModuleFixture.h"

#include "framework/settings/zrLogFile.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The values of one column, from the first row to the last.
QList<Variant> column(TClientDataSet& dataSet, const char* field) {
    // Walks from First until Eof, so the dataset is left past its last row; callers that read a
    // current row afterwards move back with First or Last themselves.
    QList<Variant> values;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        values << dataSet.FieldByName(QLatin1String(field))->Value();
    return values;
}

// Wraps each int as a Variant so the result compares equal to what column() returns; for example
// ints({1, 2}) holds two Integer variants.
QList<Variant> ints(std::initializer_list<int> values) {
    QList<Variant> list;
    for (int v : values)
        list << Variant(v);
    return list;
}

// An in-memory dataset with the given fields, holding one row of `values`.
void createWithRow(TClientDataSet& dataSet, const QList<QPair<QString, Variant>>& values) {
    // The field type comes from the value's type: an Integer variant becomes ftInteger with size
    // 0, and any other value becomes a 50-character ftString.
    for (const auto& [name, value] : values)
        dataSet.FieldDefs().append({name,
                                    value.type() == Variant::Type::Integer ? ftInteger : ftString,
                                    value.type() == Variant::Type::Integer ? 0 : 50});
    // All field defs must be appended before CreateDataSet, and the dataset must exist before
    // Append can add the row that is filled by name below.
    dataSet.CreateDataSet();
    dataSet.Append();
    for (const auto& [name, value] : values)
        dataSet.FieldByName(name)->setValue(value);
    // Posting leaves the dataset active, in browse state, holding exactly one row.
    dataSet.Post();
}

} // namespace

class TDMListsTest : public DataModuleTest {
protected:
    // Opens the debug log file chosen for now() under the home folder; if it cannot be opened the
    // result is empty, so the contains() checks fail instead of throwing.
    QString debugLog() const {
        QFile file(TzrLogFile(TzrLogFile::Kind::Debug, globals->HomeFolder, globals->DebugFile)
                       .PathFor(now()));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Finds the registry entry whose handle equals the dataset's Tag, the same link
    // Destroy_Dataset is checked against below.
    TRelationInfoItem* entryOf(const TClientDataSet& dataSet) const {
        return module->RelationInfo().FindByHandle(dataSet.Tag());
    }
};

// The work groups of the demo data are 1, 2 and 3; the second row is current before each refresh.
TEST_F(TDMListsTest, RefreshListKeepsTheKeyedRowOrGoesToTheFirstOrTheLast) {
    // keyField empty means no key is given; deleteSql runs after row 2 is made current, so the
    // refresh sees the table changed underneath it; rows is the expected return; current is the
    // WORK_GROUP expected afterwards.
    struct Case {
        const char* what;
        const char* keyField;
        bool goLast;
        const char* deleteSql;
        bool rows;
        int current;
    };
    // Traced: with no key the list goes to the first row (1) even with GoLast set; with key 2
    // present it stays on 2; with row 2 deleted the key is missing and it falls back to 1; with
    // GoLast after a found key it ends on 3; with no rows it returns false.
    const Case cases[] = {
        {"no key field", "", false, nullptr, true, 1},
        {"no key field, GoLast ignored", "", true, nullptr, true, 1},
        {"key present", "WORK_GROUP", false, nullptr, true, 2},
        {"key of a deleted row", "WORK_GROUP", false,
         "delete from JOV_WORKGRP where WORK_GROUP = 2", true, 1},
        {"GoLast after the key was found", "WORK_GROUP", true, nullptr, true, 3},
        {"every row gone", "WORK_GROUP", false, "delete from JOV_WORKGRP", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table is rebuilt for every case because two of the cases delete rows.
        db->exec(QStringLiteral("delete from JOV_WORKGRP"));
        db->exec(QStringLiteral("insert into JOV_WORKGRP (WORK_GROUP, DESCRIPT) values (1, "
                                "'Day Shift'), (2, 'Evening Shift'), (3, 'First Aid Team')"));
        ASSERT_TRUE(dm->Get_WorkGroup_List());
        // The list is read in group order 1, 2, 3, so record 2 is WORK_GROUP 2, the key the
        // refresh tries to find again.
        dm->cDS_WORKGRP_List.setRecNo(2);
        if (c.deleteSql)
            db->exec(QString::fromLatin1(c.deleteSql));
        // The provider name is captured before the refresh; an unchanged name after it is taken as
        // proof that the existing request was reused.
        const QString provider = dm->cDS_WORKGRP_List.ProviderName();
        EXPECT_EQ(dm->Refresh_List(&dm->cDS_WORKGRP_List, QLatin1String(c.keyField), c.goLast),
                  c.rows);
        EXPECT_EQ(dm->cDS_WORKGRP_List.ProviderName(), provider) << "no new request";
        // With no rows there is no current record to read, so the check is skipped.
        if (c.rows) {
            EXPECT_EQ(dm->cDS_WORKGRP_List.FieldByName(QStringLiteral("WORK_GROUP"))->AsInteger(),
                      c.current);
        }
    }
    // Checked once after all cases: any keyed refresh of this list writes the line.
    EXPECT_TRUE(
        debugLog().contains(QStringLiteral(" Refresh_List -> cDS_WORKGRP_List(WORK_GROUP)")));
}

TEST_F(TDMListsTest, NewRecordKeysTheRowBeingInsertedInsteadOfAppendingAnother) {
    // Kind 1 holds one band, so before is the band count the single insert must raise by one.
    ASSERT_TRUE(dm->Get_OverTime_List(1));
    TClientDataSet& bands = dm->cDS_OverTime;
    const int before = bands.RecordCount();
    // The dataset is already in insert state, so NewRecord must key this pending row instead of
    // appending a second one.
    bands.Append();
    const int key = dm->NewRecord(&bands, QStringLiteral("OVERTIME_IDCODE"),
                                  QStringLiteral("JOV_OVERTIME_RATE_G_NEW_REC"));
    // The generator yields one more than the highest demo band code.
    EXPECT_EQ(key, 6) << "the demo data's bands end at 5";
    EXPECT_EQ(bands.State(), dsInsert);
    EXPECT_EQ(bands.FieldByName(QStringLiteral("OVERTIME_IDCODE"))->AsInteger(), key);
    bands.Post();
    EXPECT_EQ(bands.RecordCount(), before + 1);

    // A closed dataset is opened and given a new row.
    bands.Close();
    const int next = dm->NewRecord(&bands, QStringLiteral("OVERTIME_IDCODE"),
                                   QStringLiteral("JOV_OVERTIME_RATE_G_NEW_REC"));
    EXPECT_EQ(next, 7);
    EXPECT_EQ(bands.State(), dsInsert);
}

// The server refuses a generator it does not have; the row being inserted keeps what it holds.
TEST_F(TDMListsTest, NewRecordWithoutAGeneratorValueGivesMinusOneAndLeavesTheKey) {
    // Kind 0 holds bands 1 and 2, so after the pending row is posted the count must be 3.
    ASSERT_TRUE(dm->Get_OverTime_List(0));
    TClientDataSet& bands = dm->cDS_OverTime;
    bands.Append();
    bands.FieldByName(QStringLiteral("OVERTIME_IDCODE"))->setAsInteger(77);
    // An unknown generator makes NewRecord return -1; the 77 already typed into the key field must
    // survive.
    EXPECT_EQ(dm->NewRecord(&bands, QStringLiteral("OVERTIME_IDCODE"),
                            QStringLiteral("NO_SUCH_G_NEW_REC")),
              -1);
    EXPECT_EQ(bands.State(), dsInsert);
    EXPECT_EQ(bands.FieldByName(QStringLiteral("OVERTIME_IDCODE"))->AsInteger(), 77);
    bands.Post();
    EXPECT_EQ(bands.RecordCount(), 3) << "no second row was appended";
}

TEST_F(TDMListsTest, AddRecordToDatasetCopiesSameNamedFieldsFromTheCurrentOrTheFirstRow) {
    struct Case {
        bool fromFirst;
        QList<Variant> added;
    };
    // The target starts with a single row, WORK_GROUP 0; copying from the current row (2) appends
    // 2 and 3, and copying from the first appends 1, 2 and 3, always through to the last source
    // row.
    for (const Case& c : {Case{false, ints({2, 3})}, Case{true, ints({1, 2, 3})}}) {
        SCOPED_TRACE(c.fromFirst ? "from the first row" : "from the current row");
        ASSERT_TRUE(dm->Get_WorkGroup_List());
        dm->cDS_WORKGRP_List.setRecNo(2);
        TClientDataSet target;
        // ONLY_HERE has no namesake in the source, so the appended rows leave it null while
        // DESCRIPT is overwritten.
        createWithRow(target, {{QStringLiteral("WORK_GROUP"), 0},
                               {QStringLiteral("DESCRIPT"), QStringLiteral("kept")},
                               {QStringLiteral("ONLY_HERE"), QStringLiteral("x")}});
        // The target must end in browse state, with every appended row posted.
        dm->AddRecordToDataset(&dm->cDS_WORKGRP_List, &target, c.fromFirst);
        EXPECT_EQ(target.State(), dsBrowse);
        EXPECT_EQ(column(target, "WORK_GROUP"), ints({0}) + c.added);
        // column() left the target past its end, so Last is needed to read the final copied row,
        // source group 3.
        target.Last();
        EXPECT_EQ(target.FieldByName(QStringLiteral("DESCRIPT"))->AsString(),
                  QStringLiteral("First Aid Team"));
        EXPECT_TRUE(target.FieldByName(QStringLiteral("ONLY_HERE"))->IsNull());
    }
}

// CopyDataSet fills the target's existing row from the source's current row and does not add a
// row.
TEST_F(TDMListsTest, CopyDataSetCopiesSameNamedFieldsAndLeavesTheTargetInEditState) {
    ASSERT_TRUE(dm->Get_WorkGroup_List());
    dm->cDS_WORKGRP_List.setRecNo(2);
    struct Case {
        const char* what;
        QString field;
        Variant expected;
    };
    // DESCRIPT exists in both datasets, so it takes "Evening Shift" from source row 2; OTHER
    // exists only in the target and keeps its value.
    const Case cases[] = {
        {"a common field", QStringLiteral("DESCRIPT"), QStringLiteral("Evening Shift")},
        {"no common field", QStringLiteral("OTHER"), QStringLiteral("unchanged")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TClientDataSet target;
        createWithRow(target, {{c.field, QStringLiteral("unchanged")}});
        dm->CopyDataSet(&dm->cDS_WORKGRP_List, &target);
        EXPECT_EQ(target.State(), dsEdit);
        EXPECT_EQ(target.FieldByName(c.field)->Value(), c.expected);
        EXPECT_EQ(target.RecordCount(), 1);
    }
}

// The target starts active, holding an unrelated field OLD; its defs must be replaced by exactly
// the source's two, in order.
TEST_F(TDMListsTest, CopyDatasetStructureGivesTheSourceFieldsAndCreatesWhenAsked) {
    ASSERT_TRUE(dm->Get_WorkGroup_List());
    const TFieldDefs expected = {{QStringLiteral("WORK_GROUP"), ftInteger, 0},
                                 {QStringLiteral("DESCRIPT"), ftString, 50}};
    for (bool create : {false, true}) {
        SCOPED_TRACE(create ? "created" : "not created");
        TClientDataSet target;
        createWithRow(target, {{QStringLiteral("OLD"), 1}});
        dm->CopyDatasetStructure(&dm->cDS_WORKGRP_List, &target, create);
        ASSERT_EQ(target.FieldDefs().size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            // Names are upper-cased before comparing, so the copy may change their case.
            EXPECT_EQ(target.FieldDefs()[i].Name.toUpper(), expected[i].Name);
            EXPECT_EQ(target.FieldDefs()[i].DataType, expected[i].DataType);
            EXPECT_EQ(target.FieldDefs()[i].Size, expected[i].Size);
        }
        // Without create, the target ends inactive even though it was open before; with create it
        // is opened empty with the new fields only.
        EXPECT_EQ(target.Active(), create);
        if (create) {
            EXPECT_TRUE(target.IsEmpty());
            EXPECT_TRUE(target.FindField(QStringLiteral("DESCRIPT")));
            EXPECT_FALSE(target.FindField(QStringLiteral("OLD")));
        }
    }
}

// The employee record looks up its department, whose list looks up locations, which look the
// departments up again; an in-memory list is looked up as well.
TEST_F(TDMListsTest, RefreshFullDatasetReopensTheListsBehindItsLookupsOnceEach) {
    // Three lists plus the employee record are loaded first, so each lookup below has an open list
    // to point at.
    TClientDataSet& departments = dm->cDS_Department_List;
    TClientDataSet& locations = dm->cDS_Location_List;
    TClientDataSet& employee = dm->cDS_Emp_Details;
    ASSERT_TRUE(dm->Get_Department_List());
    ASSERT_TRUE(dm->Get_Location_List());
    ASSERT_TRUE(dm->Get_Employee_Detail(1));
    TClientDataSet kinds;
    createWithRow(kinds,
                  {{QStringLiteral("CODE"), 2}, {QStringLiteral("NAME"), QStringLiteral("F")}});
    // Only the dataset, the three field names, the result field and the list vary; every lookup
    // here passes the same empty strings and -1 for the remaining arguments.
    const auto lookup = [this](TClientDataSet& on, const char* field, const char* key,
                               TClientDataSet& list, const char* listKey, const char* result) {
        module->AddLookupField(&on, QLatin1String(field), QLatin1String(key),
                               QLatin1String(listKey), QLatin1String(result), QString(), QString(),
                               QString(), -1, &list, QString());
    };
    // Departments look up locations and locations look up departments, so the refresh has to
    // follow the lookups around this loop and still end.
    lookup(departments, "LOCATION", "DEPT_CODE", locations, "LOC_CODE", "LOC_DESC");
    lookup(locations, "DEPARTMENT", "LOC_CODE", departments, "DEPT_CODE", "DEPT_DESC");
    lookup(employee, "DEPARTMENT", "DEPT_CODE", departments, "DEPT_CODE", "DEPT_DESC");
    lookup(employee, "SEX", "SEX_CODE", kinds, "CODE", "NAME");
    const auto text = [](TClientDataSet& dataSet, const char* field) {
        return dataSet.FieldByName(QLatin1String(field))->AsString();
    };
    // This is the baseline before the tables are changed behind the datasets.
    ASSERT_EQ(text(employee, "DEPARTMENT"), QStringLiteral("Administration"));

    db->exec(QStringLiteral("update JOV_DEPTHEAD set DEPT_DESC = 'Office' where DEPT_CODE = 1"));
    db->exec(QStringLiteral("update JOV_LOCATION set LOC_DESC = 'Galway' where LOC_CODE = 1"));
    db->exec(QStringLiteral("update JOV_EMPLOYEE set SURNAME = 'Moran' where EMP_HID = 1"));
    // With false only the lookup lists are reopened: the employee keeps its old surname, while the
    // department and location lists show the new texts.
    dm->Refresh_Full_Dataset(&employee, false);
    EXPECT_EQ(text(employee, "SURNAME"), QStringLiteral("Murphy")) << "not reopened";
    ASSERT_TRUE(departments.Locate(QStringLiteral("DEPT_CODE"), 1));
    EXPECT_EQ(text(departments, "DEPT_DESC"), QStringLiteral("Office"));
    EXPECT_EQ(text(departments, "LOCATION"), QStringLiteral("Galway"));
    ASSERT_TRUE(locations.Locate(QStringLiteral("LOC_CODE"), 1));
    EXPECT_EQ(text(locations, "LOC_DESC"), QStringLiteral("Galway"));

    // With true the employee record itself is reopened as well, so the surname and the department
    // lookup both change.
    dm->Refresh_Full_Dataset(&employee, true);
    EXPECT_EQ(text(employee, "SURNAME"), QStringLiteral("Moran"));
    EXPECT_EQ(text(employee, "DEPARTMENT"), QStringLiteral("Office"));
    // kinds has no provider behind it, yet it must still answer code 2 with "F" after the refresh.
    EXPECT_EQ(text(employee, "SEX"), QStringLiteral("F")) << "the in-memory list keeps its rows";
    EXPECT_TRUE(debugLog().contains(QStringLiteral(" Refresh_Full_Dataset cDS_Emp_Details")));
}

TEST_F(TDMListsTest, DestroyDatasetDropsTheProviderEntryAndNeverRaises) {
    // GetUsers_List returns a dataset registered under its Tag, so its registry entry can be
    // watched disappearing.
    TClientDataSet* users = dm->GetUsers_List(1);
    ASSERT_TRUE(users);
    const qintptr handle = users->Tag();
    ASSERT_TRUE(module->RelationInfo().FindByHandle(handle));
    const int entries = module->RelationInfo().Count();
    // Destroy_Dataset takes the pointer by reference: it nulls it, drops exactly one registry
    // entry, and returns true.
    EXPECT_TRUE(dm->Destroy_Dataset(users));
    EXPECT_EQ(users, nullptr);
    EXPECT_FALSE(module->RelationInfo().FindByHandle(handle));
    EXPECT_EQ(module->RelationInfo().Count(), entries - 1);

    // A null pointer and a dataset made by NewDataSet are both accepted, and each returns true.
    TClientDataSet* none = nullptr;
    EXPECT_TRUE(dm->Destroy_Dataset(none));
    TClientDataSet* local = dm->NewDataSet(QStringLiteral("local"));
    EXPECT_TRUE(dm->Destroy_Dataset(local));
    EXPECT_EQ(local, nullptr);
}

TEST_F(TDMListsTest, GetDatabaseDateTimeIsTheServersDateAndTime) {
    // The exact comparison uses the fixture's now(), the same value debugLog uses to pick its
    // file.
    EXPECT_EQ(dm->Get_DatabaseDateTime(), now());
}

// Employees of the demo data by group: 2 {2, 3, 5, 18}, 3 {4, 6, 9}, 5 {8, 11}; no group 7.
TEST_F(TDMListsTest, SecurityFilteredListsHoldTheEmployeesOfTheScopeOnly) {
    struct Case {
        const char* scope;
        QList<Variant> employees;
    };
    // Group 7 has no employees, so "( 3 ,7 )" lists the same employees as "( 3 )"; "( -1 )"
    // matches nothing and the loaders return false.
    const Case cases[] = {
        {"( 3 ,7 )", ints({4, 6, 9})},
        {"( 2 ,5 )", ints({2, 3, 5, 8, 11, 18})},
        {"( 3 )", ints({4, 6, 9})},
        {"( -1 )", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scope);
        EXPECT_EQ(dm->Get_Employee_List(QLatin1String(c.scope)), !c.employees.isEmpty());
        // The lists are indexed by EMP_HID before reading, so the comparison does not depend on
        // server order.
        dm->cDS_Emp_list.setIndexFieldNames(QStringLiteral("EMP_HID"));
        EXPECT_EQ(column(dm->cDS_Emp_list, "EMP_HID"), c.employees);
        EXPECT_EQ(dm->Get_Employee_List_GR_DEP(QLatin1String(c.scope)), !c.employees.isEmpty());
        dm->cDS_Emp_List_GR_DEP.setIndexFieldNames(QStringLiteral("EMP_HID"));
        EXPECT_EQ(column(dm->cDS_Emp_List_GR_DEP, "EMP_HID"), c.employees);
    }
    // Employee 9 is in grade 3 and department 3 in the demo data, so the joined texts are compared
    // with those rows read straight from the tables.
    ASSERT_TRUE(dm->Get_Employee_List_GR_DEP(QStringLiteral("( 3 )")));
    ASSERT_TRUE(dm->cDS_Emp_List_GR_DEP.Locate(QStringLiteral("EMP_HID"), 9));
    EXPECT_EQ(dm->cDS_Emp_List_GR_DEP.FieldByName(QStringLiteral("DESCRIPT"))->AsString(),
              db->value(QStringLiteral("select DESCRIPT from JOV_GRADES where GRADE_CODE = 3"))
                  .toString());
    EXPECT_EQ(dm->cDS_Emp_List_GR_DEP.FieldByName(QStringLiteral("DEPT_DESC"))->AsString(),
              db->value(QStringLiteral("select DEPT_DESC from JOV_DEPTHEAD where DEPT_CODE = 3"))
                  .toString());

    // Without a scope both loaders list all 20 employees.
    ASSERT_TRUE(dm->Get_Employee_List());
    EXPECT_EQ(dm->cDS_Emp_list.RecordCount(), 20);
    ASSERT_TRUE(dm->Get_Employee_List_GR_DEP());
    EXPECT_EQ(dm->cDS_Emp_List_GR_DEP.RecordCount(), 20);
    EXPECT_TRUE(debugLog().contains(QStringLiteral(" Get_Employee_List - filtered ")));
}

// A scope that is not a list of numbers is refused before the list is even closed.
TEST_F(TDMListsTest, AMalformedScopeIsRefusedBeforeAnySql) {
    // Group 3 is loaded first, giving 3 rows, so each refusal below can be seen to leave the open
    // lists untouched.
    ASSERT_TRUE(dm->Get_Employee_List(QStringLiteral("( 3 )")));
    ASSERT_TRUE(dm->Get_Employee_List_GR_DEP(QStringLiteral("( 3 )")));
    // Each scope breaks the "( n ,n )" form: a trailing condition, a non-number, missing
    // parentheses, nothing at all, or a second statement.
    for (const char* scope :
         {"( 3 ) or 1=1", "( 3 ,x )", "3", "", "( 3 ); delete from JOV_EMPLOYEE"}) {
        SCOPED_TRACE(scope);
        const QString provider = dm->cDS_Emp_list.ProviderName();
        // Both loaders raise EConvertError while the list stays active, on the same provider and
        // with its 3 rows.
        EXPECT_THROW(dm->Get_Employee_List(QLatin1String(scope)), EConvertError);
        EXPECT_THROW(dm->Get_Employee_List_GR_DEP(QLatin1String(scope)), EConvertError);
        EXPECT_TRUE(dm->cDS_Emp_list.Active());
        EXPECT_EQ(dm->cDS_Emp_list.ProviderName(), provider);
        EXPECT_EQ(dm->cDS_Emp_list.RecordCount(), 3);
        EXPECT_EQ(dm->cDS_Emp_List_GR_DEP.RecordCount(), 3);
    }
    // The table still holds all 20 employees after the attempt to delete them.
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOV_EMPLOYEE")), 20);
}

// Years 2025 (code 3) and 2027 (code 2) beside 2026 (code 1): codes out of their start order.
TEST_F(TDMListsTest, OverlappingYearsAreListedInTheirStartOrderEachFollowedByABlank) {
    // Year code 1 (2026) comes from the demo data; codes 2 and 3 are added on either side of it,
    // so code order and start order differ.
    db->exec(
        QStringLiteral("insert into JOV_YEARS (YEAR_CODE, DESCRIPT, YEAR_START, YEAR_END) values "
                       "(2, '2027', '2027-01-01 00:00:00.000', '2027-12-31 00:00:00.000'), "
                       "(3, '2025', '2025-01-01 00:00:00.000', '2025-12-31 00:00:00.000')"));
    const auto day = [](int y, int m, int d) { return TDateTime::encodeDate(y, m, d); };
    struct Case {
        const char* what;
        int yearCode;
        TDateTime from, to;
        const char* text;
    };
    // yearCode is the year left out of the check, and -1 leaves none out; the text lists each
    // overlapping year's description followed by a space, in start order; a range touching a year
    // only on its first or last day still counts as an overlap.
    const Case cases[] = {
        {"both others", 1, day(2025, 6, 1), day(2027, 2, 1), "2025 2027 "},
        {"no year excluded", -1, day(2025, 6, 1), day(2027, 2, 1), "2025 2026 2027 "},
        {"touching the ends", 1, day(2025, 12, 31), day(2027, 1, 1), "2025 2027 "},
        {"inside one year", 2, day(2026, 3, 1), day(2026, 4, 1), "2026 "},
        {"none", -1, day(2030, 1, 1), day(2030, 12, 31), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The text starts stale, so an empty expectation proves the method clears it when no year
        // overlaps.
        QString text = QStringLiteral("stale");
        // The return value is expected to be true exactly when the expected text is non-empty.
        EXPECT_EQ(dm->Get_OverLappingYears(c.yearCode, text, c.from, c.to), *c.text != 0);
        EXPECT_EQ(text, QLatin1String(c.text));
    }
}

TEST_F(TDMListsTest, AddressHasNameOnlyForAKnownTypeMarkedT) {
    // The registry count is taken first, so any temporary datasets the lookups open can be seen to
    // be released.
    const int entries = module->RelationInfo().Count();
    EXPECT_TRUE(dm->Get_AddressHasName(2));  // Next of Kin
    EXPECT_FALSE(dm->Get_AddressHasName(1)); // Home
    EXPECT_FALSE(dm->Get_AddressHasName(99));
    EXPECT_EQ(module->RelationInfo().Count(), entries) << "the temporary datasets are released";
}

TEST_F(TDMListsTest, PlainTableLoadersReadEveryRowInTheirOrder) {
    // Department names must come back in ascending order, compared as strings, and with as many
    // rows as the table holds.
    ASSERT_TRUE(dm->Get_Department_List());
    const QList<Variant> names = column(dm->cDS_Department_List, "DEPT_DESC");
    EXPECT_EQ(names.size(), count(QStringLiteral("select count(*) from JOV_DEPTHEAD")));
    for (int i = 1; i < names.size(); ++i)
        EXPECT_LE(names[i - 1].toString(), names[i].toString());
    ASSERT_TRUE(dm->Get_Jobcode_List());
    EXPECT_EQ(dm->cDS_JOBCODE_List.RecordCount(),
              count(QStringLiteral("select count(*) from JOV_JOBCODE")));
    // PacketRecords of -1 means the job code list is fetched in a single packet.
    EXPECT_EQ(dm->cDS_JOBCODE_List.PacketRecords(), -1);
    EXPECT_TRUE(debugLog().contains(QStringLiteral(" Get_Jobcode_List ")));
}

TEST_F(TDMListsTest, ParameterisedLoadersPassTheirValuesTyped) {
    const auto day = [](int y, int m, int d) { return TDateTime::encodeDate(y, m, d); };
    // Mary Murphy's absences of 2026 run 13-24 July and 28-31 December.
    EXPECT_TRUE(dm->Get_TRANSACTION_LIST(1, day(2026, 7, 13), day(2026, 7, 24)));
    EXPECT_EQ(column(dm->cDS_TRANSACT_List, "TRANS_HID"), ints({1}));
    EXPECT_FALSE(dm->Get_TRANSACTION_LIST(1, day(2026, 7, 14), day(2026, 12, 30)));
    EXPECT_TRUE(dm->Get_TRANSACTION_LIST(1, day(2026, 1, 1), day(2026, 12, 31)));
    EXPECT_EQ(dm->cDS_TRANSACT_List.RecordCount(), 2);

    EXPECT_TRUE(dm->Get_Transaction(2));
    // A single transaction is read one record per packet.
    EXPECT_EQ(dm->cDS_TRANSACT.PacketRecords(), 1);
    // An unknown key returns false but leaves an open, empty dataset that a new transaction can be
    // appended to.
    EXPECT_FALSE(dm->Get_Transaction(-1)) << "an empty set to append to";
    EXPECT_TRUE(dm->cDS_TRANSACT.Active());

    EXPECT_TRUE(dm->Get_Brief_Emp_Details(9));
    EXPECT_EQ(dm->cDS_Brief_Emp_Details.FieldByName(QStringLiteral("SURNAME"))->AsString(),
              QStringLiteral("McCarthy"));
    // The brief record carries the grade description and department name joined in, and neither is
    // null for employee 9.
    EXPECT_FALSE(dm->cDS_Brief_Emp_Details.FieldByName(QStringLiteral("DESCRIPT"))->IsNull());
    EXPECT_FALSE(dm->cDS_Brief_Emp_Details.FieldByName(QStringLiteral("DEPT_DESC"))->IsNull());

    EXPECT_TRUE(dm->Get_Employee_Detail(4));
    EXPECT_EQ(dm->cDS_Emp_Details.FieldByName(QStringLiteral("SURNAME"))->AsString(),
              QStringLiteral("Byrne"));

    // The result is a row count: it matches the table count for grade 2 and is 0 for a grade with
    // no employees.
    EXPECT_EQ(dm->Get_Grade_In_Use(2),
              count(QStringLiteral("select count(*) from JOV_EMPLOYEE where GRADE_CODE = 2")));
    EXPECT_EQ(dm->Get_Grade_In_Use(99), 0);
}

TEST_F(TDMListsTest, OvertimeRelationsHoldTheBandsOfEachKindOfDay) {
    // The expected bands for each kind of day, 0 to 3; kind 4 is outside that range and raises
    // Exception.
    const QList<Variant> bands[] = {ints({1, 2}), ints({3}), ints({4}), ints({5})};
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_TRUE(dm->Get_OverTime_List(kind));
        EXPECT_EQ(column(dm->cDS_OverTime, "OVERTIME_IDCODE"), bands[kind]);
    }
    EXPECT_THROW(dm->Get_OverTime_List(4), Exception);
    EXPECT_TRUE(debugLog().contains(QStringLiteral(" cDS_OverTime")));
}

// A Saturday band added as the overtime screen adds one is stored as a Saturday band; a week band
// without a bank-holiday flag is stored as an ordinary one and found again among the week bands.
TEST_F(TDMListsTest, NewOvertimeBandsAreSavedThroughTheirRelation) {
    struct Case {
        int kind;
        Variant dayOfWeek;
    };
    // Kind 1 with DAY_OF_WEEK 7 is the Saturday band; kind 0 with a null day is the ordinary week
    // band.
    for (const Case& c : {Case{1, 7}, Case{0, Variant::null()}}) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(dm->Get_OverTime_List(c.kind));
        TClientDataSet& bands = dm->cDS_OverTime;
        const int key = dm->NewRecord(&bands, QStringLiteral("OVERTIME_IDCODE"),
                                      QStringLiteral("JOV_OVERTIME_RATE_G_NEW_REC"));
        bands.FieldByName(QStringLiteral("RATE"))->setAsFloat(1.75);
        // TDateTime counts days, so 0 to 0.25 is a band from midnight to 06:00.
        bands.FieldByName(QStringLiteral("FROMH_TS"))->setAsDateTime(TDateTime(0));
        bands.FieldByName(QStringLiteral("TOH_TS"))->setAsDateTime(TDateTime(0.25));
        bands.FieldByName(QStringLiteral("DAY_OF_WEEK"))->setValue(c.dayOfWeek);
        bands.Post();
        // No errors from ApplyUpdates; reloading the same kind must find the new key, and
        // BANK_HOLIDAY is stored as 'F'.
        ASSERT_EQ(bands.ApplyUpdates(0), 0);
        ASSERT_TRUE(dm->Get_OverTime_List(c.kind));
        EXPECT_TRUE(bands.Locate(QStringLiteral("OVERTIME_IDCODE"), key));
        EXPECT_EQ(db->value(QStringLiteral("select BANK_HOLIDAY from JOV_OVERTIME_RATE where "
                                           "OVERTIME_IDCODE = ?"),
                            {key})
                      .toString(),
                  QStringLiteral("F"));
    }
}

TEST_F(TDMListsTest, AddressRelationsReadAndSaveTheEmployeesAddressOfAType) {
    // The return value is the number of address rows, fetched one record per packet.
    EXPECT_EQ(dm->GetEMPADDR_Detail(1, 2), 1);
    EXPECT_EQ(dm->cDS_Address_detail.FieldByName(QStringLiteral("KIN_NAME"))->AsString(),
              QStringLiteral("John Murphy"));
    EXPECT_EQ(dm->cDS_Address_detail.PacketRecords(), 1);

    // Sean Kelly has no next-of-kin address yet: the employees screen makes one.
    ASSERT_EQ(dm->GetEMPADDR_Detail(2, 2), 0);
    TClientDataSet& address = dm->cDS_Address_detail;
    const int key = dm->NewRecord(&address, QStringLiteral("ADDR_CODE"),
                                  QStringLiteral("JOV_EMPADDR_G_NEW_REC"));
    ASSERT_GT(key, 0);
    address.FieldByName(QStringLiteral("EMP_HID"))->setAsInteger(2);
    address.FieldByName(QStringLiteral("ADDR_TYPE"))->setAsInteger(2);
    address.FieldByName(QStringLiteral("KIN_NAME"))->setAsString(QStringLiteral("Mary Kelly"));
    address.Post();
    ASSERT_EQ(address.ApplyUpdates(0), 0);
    // After the update is applied, reading the same employee and type again finds one row that
    // carries the generated key.
    EXPECT_EQ(dm->GetEMPADDR_Detail(2, 2), 1);
    EXPECT_EQ(address.FieldByName(QStringLiteral("ADDR_CODE"))->AsInteger(), key);

    // The address types: keyed by ADDR_CODE, which screens also read as ADDR_TYPE.
    ASSERT_TRUE(dm->Get_ADDRESS_TYPE_List());
    // ADDR_CODE and ADDR_TYPE carry the same values, so a row located by ADDR_TYPE 3 is saved to
    // the JOV_ADDRESS row whose ADDR_CODE is 3.
    EXPECT_EQ(column(dm->cDS_ADDR_TYPE_List, "ADDR_CODE"), ints({1, 2, 3}));
    EXPECT_EQ(column(dm->cDS_ADDR_TYPE_List, "ADDR_TYPE"), ints({1, 2, 3}));
    ASSERT_TRUE(dm->cDS_ADDR_TYPE_List.Locate(QStringLiteral("ADDR_TYPE"), 3));
    dm->cDS_ADDR_TYPE_List.Edit();
    dm->cDS_ADDR_TYPE_List.FieldByName(QStringLiteral("ADDR_DESC"))
        ->setAsString(QStringLiteral("Office"));
    dm->cDS_ADDR_TYPE_List.Post();
    ASSERT_EQ(dm->cDS_ADDR_TYPE_List.ApplyUpdates(0), 0);
    EXPECT_EQ(db->value(QStringLiteral("select ADDR_DESC from JOV_ADDRESS where ADDR_CODE = 3"))
                  .toString(),
              QStringLiteral("Office"));
}

TEST_F(TDMListsTest, ApproverRelationsListTheApproversWithTheirNames) {
    ASSERT_TRUE(dm->Consultant_List());
    // Indexed by EMP_HID so that approvers 1, 5, 9 and 14 line up with their groups and the first
    // row is employee 1.
    dm->cDS_Consultant_Users_List.setIndexFieldNames(QStringLiteral("EMP_HID"));
    EXPECT_EQ(column(dm->cDS_Consultant_Users_List, "EMP_HID"), ints({1, 5, 9, 14}));
    EXPECT_EQ(column(dm->cDS_Consultant_Users_List, "GROUP_ID"), ints({1, 2, 3, 6}));
    dm->cDS_Consultant_Users_List.First();
    EXPECT_EQ(dm->cDS_Consultant_Users_List.FieldByName(QStringLiteral("SURNAME"))->AsString(),
              QStringLiteral("Murphy"));

    // The approvers screen switches an approver's e-mail off through the group's list.
    TClientDataSet* users = dm->GetUsers_List(3);
    ASSERT_TRUE(users);
    EXPECT_TRUE(users->Active());
    EXPECT_EQ(column(*users, "EMP_HID"), ints({9}));
    users->First();
    EXPECT_EQ(users->FieldByName(QStringLiteral("FIRSTNAME"))->AsString(), QStringLiteral("Brian"));
    users->Edit();
    users->FieldByName(QStringLiteral("EMAIL"))->setAsString(QStringLiteral("T"));
    users->Post();
    EXPECT_EQ(users->ApplyUpdates(0), 0);
    EXPECT_EQ(
        db->value(QStringLiteral("select EMAIL from JOV_SECEMP where EMP_HID = 9")).toString(),
        QStringLiteral("T"));
    EXPECT_TRUE(dm->Destroy_Dataset(users));
    EXPECT_TRUE(debugLog().contains(QStringLiteral("DM.GetUsers_List ")));

    // Groups whose parent is Head Office (1): Finance, Operations and Sales.
    ASSERT_TRUE(dm->GetSubGroup_Emp_List(1));
    dm->cDS_employees_by_Con.setIndexFieldNames(QStringLiteral("EMP_HID"));
    EXPECT_EQ(column(dm->cDS_employees_by_Con, "EMP_HID"), ints({2, 3, 4, 5, 6, 7, 9, 12, 18, 20}));
}

TEST_F(TDMListsTest, DeleteServiceYearsRunsItsCommandAndReportsAFailureAsFalse) {
    // The smallest grade that has service-year rows is used, and the guard confirms that it has
    // some.
    const int grade = db->value(QStringLiteral("select min(GRADE_CODE) from JOV_GRDSERV")).toInt();
    ASSERT_GT(
        count(QStringLiteral("select count(*) from JOV_GRDSERV where GRADE_CODE = ?"), {grade}), 0);
    EXPECT_TRUE(dm->Delete_ServiceYears(grade));
    EXPECT_EQ(
        count(QStringLiteral("select count(*) from JOV_GRDSERV where GRADE_CODE = ?"), {grade}), 0);
    // With the rows deleted there are no service years left to load, so the loader returns false.
    EXPECT_FALSE(dm->Get_ServiceYears(grade));

    // With the table dropped the delete command fails, and the method reports false instead of
    // throwing.
    db->exec(QStringLiteral("drop table JOV_GRDSERV"));
    EXPECT_FALSE(dm->Delete_ServiceYears(grade));
}

// The grade editor saves by key alone: a change another user made meanwhile does not refuse it.
TEST_F(TDMListsTest, GradeDetailIsSavedByItsKeyAlone) {
    ASSERT_TRUE(dm->Get_Grades_Detail(1));
    // Another change to the same grade row is made after it is loaded; saving must still succeed
    // because the update locates the row by GRADE_CODE only.
    db->exec(QStringLiteral("update JOV_GRADES set ANNUAL = ANNUAL + 1 where GRADE_CODE = 1"));
    dm->cDS_Grades_Detail.Edit();
    dm->cDS_Grades_Detail.FieldByName(QStringLiteral("ABBREVIATE"))
        ->setAsString(QStringLiteral("STD"));
    dm->cDS_Grades_Detail.Post();
    EXPECT_EQ(dm->cDS_Grades_Detail.ApplyUpdates(0), 0);
    EXPECT_EQ(db->value(QStringLiteral("select ABBREVIATE from JOV_GRADES where GRADE_CODE = 1"))
                  .toString(),
              QStringLiteral("STD"));

    // With true, a separate dataset pointer is returned for grade 3, which the caller must release
    // with Destroy_Dataset.
    TClientDataSet* grade = dm->Get_Grades_Detail(3, true);
    ASSERT_TRUE(grade);
    EXPECT_EQ(grade->FieldByName(QStringLiteral("GRADE_CODE"))->AsInteger(), 3);
    EXPECT_TRUE(dm->Destroy_Dataset(grade));

    // With true the list carries PARENT_GRADE_CODE and every grade; by default it holds only
    // grades with no parent, so fewer rows.
    ASSERT_TRUE(dm->Get_Grades_Lsit(true));
    EXPECT_TRUE(dm->cDS_Grades_List.FindField(QStringLiteral("PARENT_GRADE_CODE")));
    const int all = dm->cDS_Grades_List.RecordCount();
    ASSERT_TRUE(dm->Get_Grades_Lsit());
    EXPECT_FALSE(dm->cDS_Grades_List.FindField(QStringLiteral("PARENT_GRADE_CODE")));
    EXPECT_EQ(dm->cDS_Grades_List.RecordCount(),
              count(QStringLiteral("select count(*) from JOV_GRADES where PARENT_GRADE_CODE is "
                                   "null")));
    EXPECT_LT(dm->cDS_Grades_List.RecordCount(), all);
}

// Who may use an expense type (security) and who receives it by frequency, in the demo data.
TEST_F(TDMListsTest, ExpenseItemListsNameTheEmployeesAndGroupsOfAType) {
    // groups picks Get_GROUPS_Exp with cDS_Group over Get_Users_EXP with cDS_User; key is
    // SECITEM_CODE by security or FREQITEM_CODE by frequency; an empty keys list means the loader
    // returns false, and a null name skips the row check.
    struct Case {
        bool groups;
        int type;
        bool security;
        const char* key;
        QList<Variant> keys;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {false, 4, true, "SECITEM_CODE", ints({1}), "SURNAME", "Kelly"},
        {true, 4, true, "SECITEM_CODE", ints({2}), "DESCRIPT", "Cork Office"},
        {false, 5, false, "FREQITEM_CODE", ints({2}), "FIRSTNAME", "Aoife"},
        {true, 3, false, "FREQITEM_CODE", ints({1}), "DESCRIPT", "Head Office"},
        {false, 3, false, "FREQITEM_CODE", {}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.groups ? "groups" : "users") << " of type " << c.type
                                        << (c.security ? " by security" : " by frequency"));
        TClientDataSet& list = c.groups ? dm->cDS_Group : dm->cDS_User;
        EXPECT_EQ(c.groups ? dm->Get_GROUPS_Exp(c.type, c.security)
                           : dm->Get_Users_EXP(c.type, c.security),
                  !c.keys.isEmpty());
        EXPECT_EQ(column(list, c.key), c.keys);
        if (c.name) {
            list.First();
            EXPECT_EQ(list.FieldByName(QLatin1String(c.name))->AsString(), QLatin1String(c.value));
        }
    }
}

TEST_F(TDMListsTest, RequestNamesNeverRepeatInARun) {
    QSet<QString> names;
    // 2000 calls must each give 7 characters, and the set must end with 2000 entries, so no suffix
    // repeats.
    for (int i = 0; i < 2000; ++i) {
        const QString suffix = dm->Get_Unique_Suffix();
        EXPECT_EQ(suffix.size(), 7);
        names.insert(suffix);
    }
    EXPECT_EQ(names.size(), 2000);
}
