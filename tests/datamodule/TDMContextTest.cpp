/*
 * Checks the data module's session context and its set-up helpers against the demo database. A
 * log-on by user name or by card fills the Current_* fields, the rights flags and Security_Groups,
 * and writes one audit row, which lastAuditRow reads back. logOnAs first authenticates a
 * security-store account, and the expected rights follow that account's profile. Other fixtures
 * create the module only after injecting a fault or extra years, to see which creation steps ran
 * and which year becomes active. Anniversary years, the set-up setters with their audit rows, and
 * the employee-number and name lookups are covered too.
 */
#include "DataModuleFixture.h"

#include "FixedClock.h"
#include "datamodule/TAbsencePlugin.h"
#include "platform/data/TField.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The one password given to every account logOnAs creates and later authenticates.
const QString kPassword = QStringLiteral("Us3r-Secret");

TDateTime date(int year, int month, int day) {
    return TDateTime::encodeDate(year, month, day);
}

// The user, description, source, action and type columns of one JOV_AUDIT row; the defaulted
// operator== lets EXPECT_EQ compare whole rows.
struct AuditRow {
    QString user, desc, source, action, type;
    friend bool operator==(const AuditRow&, const AuditRow&) = default;
};

// Lets gtest print a mismatching row field by field instead of as raw bytes.
void PrintTo(const AuditRow& row, std::ostream* os) {
    *os << '{' << row.user.toStdString() << " | " << row.desc.toStdString() << " | "
        << row.source.toStdString() << " | " << row.action.toStdString() << " | "
        << row.type.toStdString() << '}';
}

// The five rights flags of the module, in the order rights() reads them.
struct Rights {
    bool modifyParameters, enterTimesheets, enterExpenses, approveTimesheets, approveExpenses;
    friend bool operator==(const Rights&, const Rights&) = default;
};

// Prints the flags as a digit string, so the employee profile shows as "01100".
void PrintTo(const Rights& r, std::ostream* os) {
    *os << r.modifyParameters << r.enterTimesheets << r.enterExpenses << r.approveTimesheets
        << r.approveExpenses;
}

} // namespace

class TDMContextTest : public DataModuleTest {
protected:
    AuditRow lastAuditRow() const {
        // Each column is read by its own query on the highest AUDITID, so all five come from the
        // newest audit row.
        const QString last = QStringLiteral("(select max(AUDITID) from JOV_AUDIT)");
        const auto column = [&](const char* name) {
            return db
                ->value(QStringLiteral("select %1 from JOV_AUDIT where AUDITID = %2")
                            .arg(QLatin1String(name), last))
                .toString();
        };
        return {column("AUSER"), column("ADESC"), column("ASOURCE"), column("AACTION"),
                column("ATYPE")};
    }
    Rights rights() const {
        return {dm->Right_Modify_Parameters, dm->Right_Enter_Timesheets, dm->Right_Enter_Expenses,
                dm->Right_Approve_Timesheets, dm->Right_Approve_Expenses};
    }
    // A security-store account in a rights profile of the demo (1 Administrator, 2 Manager,
    // 3 Employee), logged on.
    void logOnAs(const QString& user, int profile) {
        // The account is created only once per name, so logging on again with the same name reuses
        // it.
        if (!module->UserRegistered(user)) {
            module->CreateNewUser(user, user, user, kPassword);
            module->AddUserApplication(user, QStringLiteral("JOV"));
            module->AddUserGroup(user, profile);
        }
        // A fatal failure here returns only from logOnAs; the calling test goes on.
        ASSERT_TRUE(module->AuthenticateUser(QStringLiteral("JOV"), user, kPassword, false));
    }
};

// Each case on a module of its own, as each log-in attempt has.
TEST_F(TDMContextTest, LogInFillsTheContextOfTheUserOrCardFound) {
    // Stores user code 4 in mixed case, so a case-insensitive lookup is needed to find it by
    // "BMCCARTHY".
    db->exec(QStringLiteral("update JOV_USERS set USER_NAME = 'BMcCarthy' where USER_CODE = 4"));
    // A user with no PERSON_ID, so no employee context can be found for it.
    db->exec(QStringLiteral("insert into JOV_USERS (USER_CODE, USER_NAME, PROFILE_ID, PERSON_ID) "
                            "values (5, 'NOEMP', 2, NULL)"));
    struct Case {
        const char* name;
        bool byCard;
        QString value;
        int profile;
        int empHid, group, grade, location;
        QString fullName, userName, scope;
        Rights rights;
        AuditRow audit;
    };
    // The expected rights of the three profiles, matching profile numbers 1, 2 and 3 used in the
    // cases.
    const Rights all{true, true, true, true, true};
    const Rights manager{false, true, true, true, true};
    const Rights employee{false, true, true, false, false};
    // An unknown user name is audited as typed, with the setter's name as the source, while
    // Current_USER_NAME holds it upper-cased. Card numbers are matched with their case: "C01005"
    // is found and "c01005" is not.
    const QList<Case> cases = {
        {"a name typed in lower case",
         false,
         "mmurphy",
         1,
         1,
         1,
         3,
         1,
         "Murphy Mary",
         "MMURPHY",
         "( 1 ,2 ,3 ,4 ,5 )",
         all,
         {"Murphy Mary", "Login Successful", "Login(User)", "Login", "S"}},
        {"a user without employee",
         false,
         "noemp",
         2,
         0,
         0,
         0,
         0,
         "",
         "NOEMP",
         "( -1 )",
         manager,
         {"NOEMP", "Login Successful", "Login(User)", "Login", "S"}},
        {"a log-in the product has no account of",
         false,
         "nobody",
         2,
         0,
         0,
         0,
         0,
         "",
         "NOBODY",
         "( -1 )",
         manager,
         {"nobody", "Login Unsuccessful - Not found user in JOV!", "SetGlobalUserSettingByUser",
          "Login", "S"}},
        {"a name stored in mixed case",
         false,
         "BMCCARTHY",
         2,
         9,
         3,
         3,
         1,
         "McCarthy Brian",
         "BMcCarthy",
         "( 3 ,5 )",
         manager,
         {"McCarthy Brian", "Login Successful", "Login(User)", "Login", "S"}},
        {"a card number",
         true,
         "C01002",
         3,
         2,
         2,
         1,
         1,
         "Kelly Sean",
         "",
         "( -1 )",
         employee,
         {"Kelly Sean", "Login Successful", "Login(Card)", "Login", "S"}},
        {"a card number in another case",
         true,
         "c01005",
         3,
         0,
         0,
         0,
         0,
         "",
         "",
         "( -1 )",
         employee,
         {"c01005", "Login Unsuccessful - Not found user in JOV!", "SetGlobalUserSettingByCard",
          "Login", "S"}},
        {"an approver by card",
         true,
         "C01005",
         2,
         5,
         2,
         3,
         1,
         "Walsh Siobhan",
         "",
         "( 2 )",
         manager,
         {"Walsh Siobhan", "Login Successful", "Login(Card)", "Login", "S"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new module for each case, so no context carries over from the case before.
        createModule();
        // Logs on the account "user<profile>", whose profile sets the rights expected in the case.
        logOnAs(QStringLiteral("user%1").arg(c.profile), c.profile);
        // Counted after the log-on, so the check below sees only the row written by the setter.
        const int auditRows = count(QStringLiteral("select count(*) from JOV_AUDIT"));
        // Gives the employee list a field and opens it, so the test can see that setting the
        // context closes it.
        dm->cDS_Emp_list.FieldDefs() = {{QStringLiteral("EMP_HID"), ftInteger}};
        dm->cDS_Emp_list.CreateDataSet();
        if (c.byCard)
            dm->SetGlobalUserSettingByCard(c.value);
        else
            dm->SetGlobalUserSettingByUser(c.value);
        EXPECT_FALSE(dm->cDS_Emp_list.Active());
        EXPECT_EQ(dm->Current_EMP_HID, c.empHid);
        EXPECT_EQ(dm->Current_GROUP_ID, c.group);
        EXPECT_EQ(dm->Current_GRADE_CODE, c.grade);
        EXPECT_EQ(dm->Current_LOC_CODE, c.location);
        EXPECT_EQ(dm->Current_FullName, c.fullName);
        EXPECT_EQ(dm->Current_USER_NAME, c.userName);
        EXPECT_EQ(dm->Security_Groups, c.scope);
        EXPECT_EQ(rights(), c.rights);
        EXPECT_EQ(count(QStringLiteral("select count(*) from JOV_AUDIT")), auditRows + 1);
        EXPECT_EQ(lastAuditRow(), c.audit);
    }
}

// The card's context follows the user's on the same module: a card without an employee changes
// nothing of it, and no card changes the account that logged on.
TEST_F(TDMContextTest, ACardReplacesTheEmployeeOnlyWhenItHasOne) {
    struct Step {
        const char* name;
        bool byCard;
        QString value;
        int empHid, group, grade;
        QString fullName;
    };
    // The steps run in order on one module; an unknown or empty card leaves the employee from the
    // step before.
    const QList<Step> steps = {
        {"the user", false, "mmurphy", 1, 1, 3, "Murphy Mary"},
        {"an unknown card", true, "C-0042", 1, 1, 3, "Murphy Mary"},
        {"no card number", true, "", 1, 1, 3, "Murphy Mary"},
        {"the card of another employee", true, "C01002", 2, 2, 1, "Kelly Sean"},
        {"an unknown card again", true, "C-0042", 2, 2, 1, "Kelly Sean"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.byCard)
            dm->SetGlobalUserSettingByCard(s.value);
        else
            dm->SetGlobalUserSettingByUser(s.value);
        EXPECT_EQ(dm->Current_EMP_HID, s.empHid);
        EXPECT_EQ(dm->Current_GROUP_ID, s.group);
        EXPECT_EQ(dm->Current_GRADE_CODE, s.grade);
        // Location 1 and the user name MMURPHY stay as the first step left them in every step.
        EXPECT_EQ(dm->Current_LOC_CODE, 1);
        EXPECT_EQ(dm->Current_FullName, s.fullName);
        EXPECT_EQ(dm->Current_USER_NAME, QStringLiteral("MMURPHY"));
    }
}

// Logging on as another user on the same module leaves nothing of the one before: without an
// employee of his own he has none, and his rows are audited in his name.
TEST_F(TDMContextTest, ALogOnByUserReplacesTheWholeContext) {
    db->exec(QStringLiteral("insert into JOV_USERS (USER_CODE, USER_NAME, PROFILE_ID, PERSON_ID) "
                            "values (5, 'NOEMP', 2, NULL)"));
    // Each pass first logs on as the user of employee 2, so the next log-on has a full context to
    // clear.
    for (const char* next : {"noemp", "nobody"}) {
        SCOPED_TRACE(next);
        dm->SetGlobalUserSettingByUser(QStringLiteral("skelly"));
        ASSERT_EQ(dm->Current_EMP_HID, 2);
        dm->SetGlobalUserSettingByUser(QString::fromLatin1(next));
        EXPECT_EQ(dm->Current_EMP_HID, 0);
        EXPECT_EQ(dm->Current_GROUP_ID, 0);
        EXPECT_EQ(dm->Current_GRADE_CODE, 0);
        EXPECT_EQ(dm->Current_LOC_CODE, 0);
        EXPECT_EQ(dm->Current_FullName, QString());
        EXPECT_EQ(dm->Current_USER_NAME, QString::fromLatin1(next).toUpper());
        EXPECT_EQ(dm->Security_Groups, QStringLiteral("( -1 )"));
        // Changing the set-up writes an audit row, and that row must carry the new user's
        // upper-cased name.
        EXPECT_TRUE(dm->Set_Round_TC(dm->Get_Round_TC() + 1));
        EXPECT_EQ(db->value(QStringLiteral("select AUSER from JOV_AUDIT where AUDITID = (select "
                                           "max(AUDITID) from JOV_AUDIT)"))
                      .toString(),
                  QString::fromLatin1(next).toUpper());
    }
}

// A user whose employee has no name is still named in the audit row.
TEST_F(TDMContextTest, LogInAuditNamesTheUserWhenTheEmployeeHasNoName) {
    // Employee 2 loses both name parts, so no full name can be built for the audit row.
    db->exec(QStringLiteral("update JOV_EMPLOYEE set SURNAME = NULL, FIRSTNAME = NULL where "
                            "EMP_HID = 2"));
    dm->SetGlobalUserSettingByUser(QStringLiteral("skelly"));
    EXPECT_EQ(dm->Current_EMP_HID, 2);
    // The audit row falls back to the upper-cased user name.
    EXPECT_EQ(lastAuditRow().user, QStringLiteral("SKELLY"));
}

// Creation with a fault at one step: the user is told, and the steps after it did not run.
enum class CreationFault { None, NoScheduler, PluginModule, NoSetup, NoYears };

// One fault to inject, with the number of the creation step expected to be the first not run.
struct CreationFaultCase {
    const char* name;
    CreationFault fault;
    int firstStepNotRun; // of those from 2 on whose result can be seen; 10: all ran
};

// Parameterised by fault; the instantiation below names each case after its name field.
class TDMCreationFaultTest : public DataModuleTest,
                             public ::testing::WithParamInterface<CreationFaultCase> {
protected:
    // The module is created only after inject() has set up the fault.
    bool createInSetUp() const override { return false; }

    void inject(CreationFault fault) {
        switch (fault) {
        case CreationFault::None:
            break;
        case CreationFault::NoScheduler:
            scheduler.reset();
            break;
        case CreationFault::PluginModule:
            // The program folder holds no plug-in library.
            globals->PluginActiveModule = 0;
            break;
        case CreationFault::NoSetup:
            db->exec(QStringLiteral("drop table JOV_SETUP"));
            break;
        case CreationFault::NoYears:
            db->exec(QStringLiteral("drop table JOV_YEARS"));
            break;
        }
    }

    // Steps are checked in order and the first whose effect is missing is returned. With JOV_SETUP
    // dropped, Default_Year stays 0, so 4 is returned even though the scheduler was set.
    int firstStepNotRun() const {
        const QList<QPair<int, bool>> ran = {
            {2, bool(dm->Schedule_ConfData)},
            {4, dm->Default_Year != 0},
            {5, !globals->AbsenceNumberFormat.isEmpty()},
            {6, !dm->Year_Active_End.isEmpty()},
            {7, !dm->Week_Start.isEmpty()},
            {8, bool(dm->SQL_Builder)},
            {9, !dm->cDS_Emp_Details.ProviderName().isEmpty()},
        };
        for (const auto& [step, done] : ran)
            if (!done)
                return step;
        // Every listed effect is present.
        return 10;
    }
};

TEST_P(TDMCreationFaultTest, AFailingStepEndsTheCreationAndIsShown) {
    const CreationFaultCase& c = GetParam();
    inject(c.fault);
    createModule();
    EXPECT_EQ(firstStepNotRun(), c.firstStepNotRun);
    // No case leaves the absence plug-in with an active module.
    EXPECT_EQ(dm->AbsencePlugin().ActiveModule(), -1);
    if (c.fault == CreationFault::None) {
        // A fault-free creation leaves the application tag at 0 and asks nothing.
        EXPECT_EQ(Application::Tag(), 0);
        EXPECT_TRUE(dialogs().asked().isEmpty());
        return;
    }
    // Any fault sets the tag to 1 and shows exactly one confirmation with only an OK button.
    EXPECT_EQ(Application::Tag(), 1);
    ASSERT_EQ(dialogs().asked().size(), 1);
    const MessageRequest& box = dialogs().asked().first();
    EXPECT_EQ(box.kind, DialogKind::Confirmation);
    EXPECT_EQ(box.buttons, DialogButtons(DialogButton::Ok));
    // The message opens with this line and closes by naming the exception file.
    const QString head = QStringLiteral("JOV detected a problem.\r\n");
    const QString tail = QStringLiteral("\r\n\r\n(for additional information see ") +
                         globals->ExceptionFile + QLatin1Char(')');
    ASSERT_TRUE(box.text.startsWith(head) && box.text.endsWith(tail)) << box.text.toStdString();
    // The error's own message stands between them.
    EXPECT_FALSE(
        box.text.mid(head.size(), box.text.size() - head.size() - tail.size()).trimmed().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TDMCreationFaultTest,
    ::testing::Values(CreationFaultCase{"NoFault", CreationFault::None, 10},
                      CreationFaultCase{"Step2NoScheduler", CreationFault::NoScheduler, 2},
                      // The scheduler's configuration is read after the log-on, behind it.
                      CreationFaultCase{"Step3PluginLibraryMissing", CreationFault::PluginModule,
                                        2},
                      CreationFaultCase{"Step4NoSetupTable", CreationFault::NoSetup, 4},
                      CreationFaultCase{"Step6NoYearsTable", CreationFault::NoYears, 6}),
    [](const auto& info) { return std::string(info.param.name); });

class TDMOnASundayTest : public DataModuleTest {
protected:
    // 18:00 on Sunday 20 December 2026, 0.75 of a day after midnight.
    TDateTime now() const override { return date(2026, 12, 20) + 0.75; }
};

// The week runs Monday to Sunday, so a Sunday is its last day.
TEST_F(TDMOnASundayTest, TheWeekIsTheOneThatBeganOnTheMondayBefore) {
    EXPECT_EQ(dm->Week_Start, date(2026, 12, 14));
    EXPECT_EQ(dm->Week_End, date(2026, 12, 20));
}

class TDMYearsTest : public DataModuleTest {
protected:
    // Each test creates the module itself, after changing the years or the set-up.
    bool createInSetUp() const override { return false; }
    // Adds 2025 and 2027 as codes 2 and 3 beside the demo's code 1, which covers 2026.
    void addYears() const {
        db->exec(QStringLiteral(
            "insert into JOV_YEARS (YEAR_CODE, DESCRIPT, YEAR_START, YEAR_END) values "
            "(2, '2025', '2025-01-01 00:00:00.000', '2025-12-31 00:00:00.000'), "
            "(3, '2027', '2027-01-01 00:00:00.000', '2027-12-31 00:00:00.000')"));
    }
    // Code, start and end (ISO dates) and description of each row.
    QList<QStringList> yearRows() const {
        QList<QStringList> rows;
        TClientDataSet& years = dm->cDS_Years;
        // Reads one date column of the current year row as an ISO date.
        const auto day = [&years](const char* column) {
            return years.FieldByName(QLatin1String(column))
                ->AsDateTime()
                .toDate()
                .toString(Qt::ISODate);
        };
        for (years.First(); !years.Eof(); years.Next())
            rows << QStringList{years.FieldByName(QStringLiteral("YEAR_CODE"))->AsString(),
                                day("YEAR_START"), day("YEAR_END"),
                                years.FieldByName(QStringLiteral("DESCRIPT"))->AsString()};
        return rows;
    }
};

TEST_F(TDMYearsTest, CreationMakesTheDefaultYearActiveOrElseTheLatestEnding) {
    struct Case {
        int defaultYear;
        QString description;
        TDateTime start;
    };
    // Default year 2 names an existing row and becomes active. Code 99 names none, so the year
    // ending latest, 2027, is made active, while Default_Year still reads 99.
    const QList<Case> cases = {
        {2, "2025", date(2025, 1, 1)},
        {99, "2027", date(2027, 1, 1)},
    };
    // Added once, before the loop; each case then changes only DEFAULT_YEAR and creates a new
    // module.
    addYears();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defaultYear);
        db->exec(QStringLiteral("update JOV_SETUP set DEFAULT_YEAR = ?"), {c.defaultYear});
        createModule();
        EXPECT_EQ(dm->Default_Year, c.defaultYear);
        EXPECT_EQ(dm->Year_Active_Start, c.start);
        EXPECT_EQ(dm->cDS_Years.FieldByName(QStringLiteral("DESCRIPT"))->AsString(), c.description);
    }
}

TEST_F(TDMYearsTest, AnniversaryYearsReplaceTheListOfYears) {
    createModule();
    QString description;
    // From 1 March 2004 to 31 December 2006, each year runs to the day before the next
    // anniversary. The last one contains the end date and runs past it to 28 February 2007.
    dm->Get_Year_Active(7, true, description, date(2004, 3, 1), date(2006, 12, 31));
    EXPECT_EQ(yearRows(), (QList<QStringList>{
                              {"1", "2004-03-01", "2005-02-28", "2004 - 01/03/04-28/02/05"},
                              {"2", "2005-03-01", "2006-02-28", "2005 - 01/03/05-28/02/06"},
                              {"3", "2006-03-01", "2007-02-28", "2006 - 01/03/06-28/02/07"},
                          }));
    // The description is "start year - dd/MM/yy-dd/MM/yy", and the last year is the one made
    // active.
    EXPECT_EQ(description, QStringLiteral("2006 - 01/03/06-28/02/07"));
    EXPECT_EQ(dm->Year_Active_Start, date(2006, 3, 1));
    EXPECT_EQ(dm->Year_Active_End, date(2007, 2, 28));

    // Without Refresh the list stays as it is.
    dm->Get_Year_Active(7, false, description, date(2010, 1, 1), TDateTime());
    // The description passed in is left as it was, and the three rows remain.
    EXPECT_EQ(description, QStringLiteral("2006 - 01/03/06-28/02/07"));
    EXPECT_EQ(dm->cDS_Years.RecordCount(), 3);
}

// 16 December 2026 is the last day of the sixth year.
TEST_F(TDMYearsTest, AnniversaryYearsRunToTheServerDateToTheNearestDayWithoutAnEndDate) {
    struct Case {
        const char* name;
        TDateTime now;
        int years;
        QString description;
        TDateTime end;
    };
    // From 17 December 2020 the sixth year ends on 16 December 2026. At 11:59 the server date
    // still counts as that day, giving six years; at 12:01 it rounds to 17 December and a seventh
    // year starts.
    const QList<Case> cases = {
        {"in the morning", date(2026, 12, 16) + TDateTime::encodeTime(11, 59).days(), 6,
         "2025 - 17/12/25-16/12/26", date(2026, 12, 16)},
        {"in the afternoon", date(2026, 12, 16) + TDateTime::encodeTime(12, 1).days(), 7,
         "2026 - 17/12/26-16/12/27", date(2027, 12, 16)},
    };
    createModule();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets the time seen by the module before the years are built.
        Clock::install(std::make_unique<FixedClock>(c.now));
        QString description;
        dm->Get_Year_Active(7, true, description, date(2020, 12, 17), TDateTime());
        EXPECT_EQ(dm->cDS_Years.RecordCount(), c.years);
        EXPECT_EQ(description, c.description);
        EXPECT_EQ(dm->Year_Active_End, c.end);
    }
}

TEST_F(TDMYearsTest, AnniversaryYearsEndingBeforeTheyStartLeaveNoActiveYear) {
    createModule();
    ASSERT_FALSE(dm->Year_Active_Start.isEmpty());
    QString description = QStringLiteral("before");
    // The end date falls before the start date, so not even one year can be built.
    dm->Get_Year_Active(7, true, description, date(2004, 3, 1), date(2003, 12, 31));
    // The list stays open but empty, the description is cleared, and there is no active year.
    EXPECT_TRUE(dm->cDS_Years.Active());
    EXPECT_EQ(dm->cDS_Years.RecordCount(), 0);
    EXPECT_EQ(description, QString());
    EXPECT_TRUE(dm->Year_Active_Start.isEmpty());
    EXPECT_TRUE(dm->Year_Active_End.isEmpty());
}

TEST_F(TDMYearsTest, TheYearHoldingADayIsFoundAndMadeCurrent) {
    addYears();
    createModule();
    struct Case {
        TDateTime day;
        int code;
        TDateTime start, end;
    };
    // A day in none of the years gives code 0 and empty dates.
    const QList<Case> cases = {
        {date(2025, 6, 15), 2, date(2025, 1, 1), date(2025, 12, 31)},
        {date(2026, 1, 1), 1, date(2026, 1, 1), date(2026, 12, 31)},
        {date(2027, 12, 31), 3, date(2027, 1, 1), date(2027, 12, 31)},
        {date(2030, 1, 1), 0, TDateTime(), TDateTime()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.toDate().toString(Qt::ISODate).toStdString());
        // Start at 1, end at 1 and code -1 are non-default values, so the test can see that the
        // call overwrites all three.
        TDateTime start(1), end(1);
        int code = -1;
        dm->Get_Year_includes_Date(c.day, start, end, code);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
        // Kept so the test can check that a failed Set_Year_Active leaves the cursor where it was.
        const int before = dm->cDS_Years.RecNo();
        // Returns true only when a year holds the day, and then moves to that year's row.
        EXPECT_EQ(dm->Set_Year_Active(c.day), c.code != 0);
        if (c.code != 0)
            EXPECT_EQ(dm->cDS_Years.FieldByName(QStringLiteral("YEAR_CODE"))->AsInteger(), c.code);
        else
            EXPECT_EQ(dm->cDS_Years.RecNo(), before);
    }
    // With the list closed, no year can be made active.
    dm->cDS_Years.Close();
    EXPECT_FALSE(dm->Set_Year_Active(date(2026, 6, 1)));
}

TEST(TDMDates, IsDateBetweenIncludesBothEnds) {
    const TDateTime from = date(2026, 1, 1);
    const TDateTime to = date(2026, 12, 31);
    EXPECT_TRUE(TDM::Is_Date_Between(from, from, to));
    EXPECT_TRUE(TDM::Is_Date_Between(to, from, to));
    EXPECT_FALSE(TDM::Is_Date_Between(from - 1, from, to));
    // The upper end is compared with the time of day, so noon on the last day falls outside.
    EXPECT_FALSE(TDM::Is_Date_Between(to + 0.5, from, to));
}

// In this order the default year is set after the set-up row that creation read was changed.
TEST_F(DataModuleTest, SettersStoreTheirSetUpValue) {
    struct Case {
        const char* column;
        std::function<bool()> set;
        int value;
        const char* caption;
    };
    // Each setter writes its JOV_SETUP column and exactly one "Modified" audit row, whose ADESC is
    // "Modify - " followed by the caption.
    const QList<Case> cases = {
        {"ROUND_ABS", [this] { return dm->Set_Round_ABS(0); }, 0, "Set round for ABS"},
        {"ROUND_TC", [this] { return dm->Set_Round_TC(15); }, 15, "Set round for TC"},
        {"LAST_EMP_NUMBER", [this] { return dm->Set_Last_Employee_Num(42); }, 42,
         "Last Employee Number"},
        {"DEFAULT_YEAR", [this] { return dm->Set_Default_Year(7); }, 7, "Default Year"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // Each setter reports success when the set-up row exists.
        EXPECT_TRUE(c.set());
        EXPECT_EQ(count(QStringLiteral("select %1 from JOV_SETUP").arg(QLatin1String(c.column))),
                  c.value);
        EXPECT_EQ(count(QStringLiteral("select count(*) from JOV_AUDIT where ACOL_NAME = ? and "
                                       "AACTION = 'Modified' and ADESC = ?"),
                        {QString::fromLatin1(c.column),
                         QStringLiteral("Modify - ") + QLatin1String(c.caption)}),
                  1);
    }
    // The getters read back what the setters stored.
    EXPECT_EQ(dm->Get_Round_ABS(), 0);
    EXPECT_EQ(dm->Get_Round_TC(), 15);
    // Callers set the module's default year themselves.
    EXPECT_EQ(dm->Default_Year, 1);
}

TEST_F(DataModuleTest, SettersWithoutASetUpRowStoreNothingAndSaySo) {
    // With the set-up row gone, every setter returns false and inserts no new row.
    db->exec(QStringLiteral("delete from JOV_SETUP"));
    EXPECT_FALSE(dm->Set_Default_Year(1));
    EXPECT_FALSE(dm->Set_Round_ABS(0));
    EXPECT_FALSE(dm->Set_Round_TC(15));
    EXPECT_FALSE(dm->Set_Last_Employee_Num(42));
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOV_SETUP")), 0);
    // The absence number format stays at its two-decimal form.
    EXPECT_EQ(globals->AbsenceNumberFormat, QStringLiteral("###,##0.##"));
}

TEST_F(DataModuleTest, TheAbsenceNumberFormatFollowsTheDecimals) {
    struct Case {
        int decimals;
        QString format;
    };
    // Each decimal adds one optional digit after the point, and 0 drops the point: 3 gives
    // "###,##0.###".
    for (const Case& c : QList<Case>{{0, "###,##0"}, {2, "###,##0.##"}, {3, "###,##0.###"}}) {
        SCOPED_TRACE(c.decimals);
        globals->AbsenceNumberFormat.clear();
        ASSERT_TRUE(dm->Set_Round_ABS(c.decimals));
        EXPECT_EQ(globals->AbsenceNumberFormat, c.format);
        // Cleared again to show that the getter also sets the format.
        globals->AbsenceNumberFormat.clear();
        EXPECT_EQ(dm->Get_Round_ABS(), c.decimals);
        EXPECT_EQ(globals->AbsenceNumberFormat, c.format);
    }
}

TEST_F(DataModuleTest, LastEmployeeNumberAndItsDigits) {
    struct Case {
        const char* name;
        QString sql;
        int number, digits;
    };
    // The cases build on each other: the update from the second case is still there when the third
    // deletes every employee.
    const QList<Case> cases = {
        {"the demo's numbers", QString(), 20, 4},
        {"a larger one with leading zeros",
         "update JOV_EMPLOYEE set EMP_NUM = '0042' where EMP_HID = 20", 42, 4},
        {"no employee", "delete from JOV_EMPLOYEE", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.sql.isEmpty())
            db->exec(c.sql);
        int digits = 0;
        // Returns the highest employee number and its digit count: '0042' gives 42 with 4 digits,
        // and no employee gives -1 for both.
        EXPECT_EQ(dm->Get_Last_Employee_Num(digits), c.number);
        EXPECT_EQ(digits, c.digits);
        // The overload without arguments reads the set-up's stored number, not the employees.
        EXPECT_EQ(dm->Get_Last_Employee_Num(), 20) << "the set-up's, whatever the numbers held";
    }
}

TEST_F(DataModuleTest, TheSetUpsLastEmployeeNumberIsTakenOneByOne) {
    db->exec("update JOV_SETUP set LAST_EMP_NUMBER = 41");
    EXPECT_EQ(dm->Get_Last_Employee_Num(), 41);
    // Each call adds one to the stored number, saves it and returns it.
    EXPECT_EQ(dm->Take_Last_Employee_Num(), 42);
    EXPECT_EQ(dm->Take_Last_Employee_Num(), 43);
    EXPECT_EQ(dm->Get_Last_Employee_Num(), 43);
    // A null stored number counts as 0.
    db->exec("update JOV_SETUP set LAST_EMP_NUMBER = NULL");
    EXPECT_EQ(dm->Take_Last_Employee_Num(), 1) << "none given out yet";
}

TEST_F(DataModuleTest, EmployeeGroupAndFullName) {
    EXPECT_EQ(dm->get_GROUP_ID(8), 5);
    // An unknown employee has group 0.
    EXPECT_EQ(dm->get_GROUP_ID(999), 0);
    QString name = QStringLiteral("stale");
    dm->Get_EmpFullName(3, name);
    EXPECT_EQ(name, QStringLiteral("O'Brien Aoife"));
    // An unknown employee clears the name passed in rather than leaving its old value.
    dm->Get_EmpFullName(999, name);
    EXPECT_EQ(name, QString());
}
