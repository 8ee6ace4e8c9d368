/*
 * Checks the database built from the product's schema and demo data, on both SQLite and
 * PostgreSQL. It covers tables, foreign keys, key generators, and the seed rows the program needs.
 * It also covers the navigation tree, date-time storage, empty typed columns, constraints, column
 * defaults, and the product's own delete and save orders. Each test gets a freshly loaded database
 * and is skipped when the engine is unavailable. Date-times are bound as text in one format, and
 * asDateTime turns what each engine returns back into a QDateTime.
 */
#include "TestDatabase.h"

#include "platform/data/Exception.h"

#include <QDateTime>
#include <QSet>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Engine = TestDatabase::Engine;

// The fixed-width millisecond format is used for every bound date-time, so comparing the text
// orders values the same way as comparing the times.
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

// SQLite hands date-times back as the stored text, PostgreSQL as a date-time.
QDateTime asDateTime(const QVariant& value) {
    // A string result is parsed with the shared format; anything else is converted by QVariant.
    // Text in another format parses to an invalid QDateTime, and the comparison then fails.
    if (value.metaType().id() == QMetaType::QString)
        return QDateTime::fromString(value.toString(), kDateTimeFormat);
    return value.toDateTime();
}

class SchemaTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        const QString reason = TestDatabase::unavailableReason(GetParam());
        if (!reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        m_db = std::make_unique<TestDatabase>(GetParam());
        // Fills the schema and demo rows that every check below counts on.
        m_db->loadAll();
    }

    int count(const QString& sql, const QVariantList& values = {}) const {
        return m_db->value(sql, values).toInt();
    }
    QString text(const QString& sql, const QVariantList& values = {}) const {
        return m_db->value(sql, values).toString();
    }

    std::unique_ptr<TestDatabase> m_db;
};

TEST_P(SchemaTest, HoldsEveryTableOfTheProductFrameworkAndScheduler) {
    const QStringList tables = {
        // product
        "JOV_ACCRUE_UNIT", "JOV_ADDRESS", "JOV_AUDIT", "JOV_CLOCKIN", "JOV_CLOCKIN_HISTORY",
        "JOV_CLOSED_YEAR", "JOV_DAY_DESC", "JOV_DEPTHEAD", "JOV_EMAIL_FORMAT", "JOV_EMFIELD",
        "JOV_EMPADDR", "JOV_EMPLOC", "JOV_EMPLOYEE", "JOV_EMPSEX", "JOV_EMPWG", "JOV_EMPYEAR",
        "JOV_EXPENSE", "JOV_EXPENSE_SHEETS", "JOV_EXP_FREQUENCY", "JOV_EXP_TYPE", "JOV_FREQ_ITEMS",
        "JOV_GRADES", "JOV_GRDSERV", "JOV_HOLIDAY", "JOV_JOB", "JOV_JOBCODE", "JOV_LINKTO_TR",
        "JOV_LOCATION", "JOV_LOC_SPEC", "JOV_MARITAL", "JOV_OVERTIME_RATE", "JOV_PERIOD",
        "JOV_SCHEDULE_ACTUAL", "JOV_SCHEMEDT", "JOV_SCHEMES", "JOV_SECEMP", "JOV_SECGRP",
        "JOV_SEC_ITEMS", "JOV_SETUP", "JOV_STATUS", "JOV_TIMESHEETS", "JOV_TITLES", "JOV_TRANSACT",
        "JOV_TRANSCOD", "JOV_TRANS_STATUS", "JOV_USERS", "JOV_WORKGRP", "JOV_YEARS",
        // framework and server registries
        "SysApplication", "syscontrol", "SysNodeList", "sysrelationfields", "SysParameters",
        "SysParametersDtl", "SysRelations", "SysSecGroupAccess", "SysSecGroups",
        "SysSecPermissions", "SysSecUserAccess", "SysSecUserApplications", "SysSecUserGroups",
        "SysSecUsers", "SysSystemSettings", "SysGenerators", "SysSessions",
        // scheduler
        "Resources", "ResourceType", "ResourceLevel_UseTime", "ResourceLevelTimeConfig",
        "ResourceLevel_TimeSlots", "ResourceLevelTimeMaskTypes", "ResourceLevel_DaysOff",
        "ResourceLevel_PlanType", "ResourceLevel_Profile", "Schedule", "ScheduleSummary",
        "Schedule_Reserve", "SystemSettings"};
    // Each select only has to run: a missing table makes exec fail, and the message names the
    // table with the driver's error.
    for (const QString& table : tables)
        EXPECT_TRUE(m_db->exec(QStringLiteral("select count(*) from ") + table))
            << table.toStdString() << ": " << m_db->lastError().toStdString();
    // The product's spelling of identifiers works in any letter case.
    EXPECT_EQ(count(QStringLiteral("select count(*) from syssystemsettings where "
                                   "systemname = 'RAZAVODA' and SETTINGNAME = 'RAZAVODA_HOST'")),
              1);
}

TEST_P(SchemaTest, ForeignKeysHoldAfterLoading) {
    if (GetParam() != Engine::SQLite)
        GTEST_SKIP() << "PostgreSQL checks every reference while loading";
    // foreign_key_check lists one row per broken reference, with the table in column 0 and the row
    // id in column 1.
    QSqlQuery check(m_db->db());
    ASSERT_TRUE(check.exec(QStringLiteral("PRAGMA foreign_key_check")));
    QStringList broken;
    while (check.next())
        broken << check.value(0).toString() + QStringLiteral(" row ") + check.value(1).toString();
    EXPECT_TRUE(broken.isEmpty()) << broken.join(u", ").toStdString();
    // 1 means this connection enforces foreign keys; without that, SQLite accepts broken
    // references silently.
    EXPECT_EQ(count(QStringLiteral("PRAGMA foreign_keys")), 1);
}

// Every generator the product asks for, with the keys it hands out: after the demo each stands
// at or past the highest key in use, so a new row never collides with a demo row.
TEST_P(SchemaTest, EveryGeneratorExistsAndStandsPastTheKeysItServes) {
    // A generator and the key columns it numbers; one generator may serve several columns.
    struct Use {
        const char* generator;
        QStringList keys; // "TABLE.COLUMN"
    };
    const QList<Use> uses = {
        {"JOV_AUDIT_G_NEW_REC", {"JOV_AUDIT.AUDITID", "JOV_AUDIT.AINCIDENT"}},
        {"JOV_CLOCKIN_G_NEW_REC", {"JOV_CLOCKIN.CLOCKIN_CODE"}},
        {"JOV_CLOCKIN_HIST_G_NEW_REC", {"JOV_CLOCKIN_HISTORY.HISTORY_CODE"}},
        {"JOV_CLOSED_YEAR_G_NEW_REC", {"JOV_CLOSED_YEAR.CLOSED_YEAR_CODE"}},
        {"JOV_EMAIL_FORMAT_G_NEW_REC", {"JOV_EMAIL_FORMAT.EMAIL_FORMAT_CODE"}},
        {"JOV_EMPADDR_G_NEW_REC", {"JOV_EMPADDR.ADDR_CODE"}},
        {"JOV_EMPLOC_G_NEW_REC", {"JOV_EMPLOC.LOC_HID"}},
        {"JOV_EMPLOYEE_G_NEW_REC", {"JOV_EMPLOYEE.EMP_HID"}},
        {"JOV_EMPWG_G_NEW_REC", {"JOV_EMPWG.EMPWG_CODE"}},
        {"JOV_EMPYEAR_G_NEW_REC", {"JOV_EMPYEAR.EMPYEAR_CODE"}},
        {"JOV_EXPENSE_G_NEW_REC", {"JOV_EXPENSE.EXPENSE_CODE"}},
        {"JOV_EXPENSE_SHEETS_G_NEW_REC", {"JOV_EXPENSE_SHEETS.EXPENSE_SHEETS_CODE"}},
        {"JOV_EXP_FREQ_G_NEW_REC", {"JOV_EXP_FREQUENCY.FREQ_CODE"}},
        {"JOV_EXP_TYPE_G_NEW_REC", {"JOV_EXP_TYPE.TYPE_CODE"}},
        {"JOV_GRADES_G_NEW_REC", {"JOV_GRADES.GRADE_CODE"}},
        {"JOV_GRDSERV_G_NEW_REC", {"JOV_GRDSERV.GRDSERV_CODE"}},
        {"JOV_OVERTIME_RATE_G_NEW_REC", {"JOV_OVERTIME_RATE.OVERTIME_IDCODE"}},
        {"JOV_SCHEDULE_ACTUAL_G_NEW_REC", {"JOV_SCHEDULE_ACTUAL.ACTUAL_ID"}},
        {"JOV_SCHEMEDT_G_NEW_REC", {"JOV_SCHEMEDT.SCHEMEDT_CODE"}},
        {"JOV_SCHEMES_G_NEW_REC", {"JOV_SCHEMES.SCHEME_CODE"}},
        {"JOV_TIMESHEETS_G_NEW_REC", {"JOV_TIMESHEETS.TIMESHEETID"}},
        {"JOV_TRANSACT_G_NEW_REC", {"JOV_TRANSACT.TRANS_HID"}},
        {"JOV_USERS_G_NEW_REC", {"JOV_USERS.USER_CODE"}},
        {"JOV_YEARS_G_NEW_REC", {"JOV_YEARS.YEAR_CODE"}},
        {"SYS_Next_SysSecGroups", {"SysSecGroups.GroupCode"}},
        {"SCH_IB_NEXT_RESOURCE_ID", {"Resources.ResourceID"}},
        {"SCH_IB_NEXT_USETIME_ID", {"ResourceLevel_UseTime.ID"}},
        {"SCH_IB_NEXT_TIMESLOTS_ID", {"ResourceLevelTimeConfig.ID", "ResourceLevel_TimeSlots.ID"}},
        {"JOV_ACCRUE_UNIT_G_NEW_REC", {"JOV_ACCRUE_UNIT.ACCRUE_CODE"}},
        {"JOV_ADDRESS_G_NEW_REC", {"JOV_ADDRESS.ADDR_CODE"}},
        {"JOV_DEPTHEAD_G_NEW_REC", {"JOV_DEPTHEAD.DEPT_CODE"}},
        {"JOV_EMFIELD_G_NEW_REC", {"JOV_EMFIELD.EMFIELD_CODE"}},
        {"JOV_EMPSEX_G_NEW_REC", {"JOV_EMPSEX.SEX_CODE"}},
        {"JOV_FREQ_ITEMS_G_NEW_REC", {"JOV_FREQ_ITEMS.FREQITEM_CODE"}},
        {"JOV_HOLIDAY_G_NEW_REC", {"JOV_HOLIDAY.HOL_CODE"}},
        {"JOV_JOB_G_NEW_REC", {"JOV_JOB.JOB_CODE"}},
        {"JOV_JOBCODE_G_NEW_REC", {"JOV_JOBCODE.JOB_CODE"}},
        {"JOV_LINKTO_TR_G_NEW_REC", {"JOV_LINKTO_TR.LINKTO_CODE"}},
        {"JOV_LOCATION_G_NEW_REC", {"JOV_LOCATION.LOC_CODE"}},
        {"JOV_LOC_SPEC_G_NEW_REC", {"JOV_LOC_SPEC.SPEC_CODE"}},
        {"JOV_MARITAL_G_NEW_REC", {"JOV_MARITAL.MAR_CODE"}},
        {"JOV_PERIOD_G_NEW_REC", {"JOV_PERIOD.PRD_CODE"}},
        {"JOV_SECGRP_G_NEW_REC", {"JOV_SECGRP.GROUP_ID"}},
        {"JOV_SEC_ITEMS_G_NEW_REC", {"JOV_SEC_ITEMS.SECITEM_CODE"}},
        {"JOV_STATUS_G_NEW_REC", {"JOV_STATUS.STAT_CODE"}},
        {"JOV_TITLES_G_NEW_REC", {"JOV_TITLES.TITLE_CODE"}},
        {"JOV_TRANSCOD_G_NEW_REC", {"JOV_TRANSCOD.TRANS_CODE"}},
        {"JOV_WORKGRP_G_NEW_REC", {"JOV_WORKGRP.WORK_GROUP"}},
        {"ResourceLevel_DaysOff_G_NEW_REC", {"ResourceLevel_DaysOff.ID"}},
        {"ResourceLevel_PlanType_G_NEW_REC", {"ResourceLevel_PlanType.ID"}},
        {"ResourceLevel_Profile_G_NEW_REC", {"ResourceLevel_Profile.ID"}},
        {"Schedule_G_NEW_REC", {"Schedule.ScheduleID"}},
        {"ScheduleSummary_G_NEW_REC", {"ScheduleSummary.ID"}},
        {"Schedule_Reserve_G_NEW_REC", {"Schedule_Reserve.ID"}},
        {"SystemSettings_G_NEW_REC", {"SystemSettings.ID"}},
    };
    // Collects every listed generator name, so the final check can find generators the list does
    // not name.
    QSet<QString> expected;
    for (const Use& use : uses) {
        const QString name = QString::fromLatin1(use.generator);
        expected.insert(name);
        const QVariant value = m_db->value(
            QStringLiteral("select GeneratorValue from SysGenerators where GeneratorName = ?"),
            {name});
        // A missing row gives an invalid QVariant, and the assertion stops the test before
        // comparing against it.
        ASSERT_TRUE(value.isValid()) << "no generator " << use.generator;
        for (const QString& key : use.keys) {
            const QStringList parts = key.split(u'.');
            // Table and column come from the list above and are formatted into the query. coalesce
            // turns an empty table into a highest key of 0, so any generator value from 0 up
            // passes.
            const qint64 highest = m_db->value(QStringLiteral("select coalesce(max(%1), 0) from %2")
                                                   .arg(parts.at(1), parts.at(0)))
                                       .toLongLong();
            EXPECT_GE(value.toLongLong(), highest)
                << use.generator << " behind " << key.toStdString();
        }
    }
    QSqlQuery all(m_db->db());
    ASSERT_TRUE(all.exec(QStringLiteral("select GeneratorName from SysGenerators")));
    QSet<QString> present;
    while (all.next())
        present.insert(all.value(0).toString());
    // Set equality catches a missing generator and also one the list does not name.
    EXPECT_EQ(present, expected);
}

TEST_P(SchemaTest, SeedHoldsWhatTheProgramNeedsToStart) {
    // The version setting under RAZAVODA must be present exactly once.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SysSystemSettings where SystemName = "
                                   "'RAZAVODA' and SettingName = 'RAZAVODA_ODS_VERSION'")),
              1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from SysApplication where Application in "
                                   "('JOV', 'Administrators')")),
              2);
    // The default year of the one set-up record covers a day late in 2026, compared with bound
    // values in the stored date-time text.
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOV_SETUP")), 1);
    // A fixed day is bound as text in the shared format, so in SQLite the between compares text,
    // which that format keeps in time order.
    const QString today = QStringLiteral("2026-12-15 00:00:00.000");
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOV_YEARS y inner join JOV_SETUP s on "
                                   "s.DEFAULT_YEAR = y.YEAR_CODE where ? between y.YEAR_START "
                                   "and y.YEAR_END"),
                    {today}),
              1);
    // No user and no password: the first administrator is provisioned later.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SysSecUsers")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOV_USERS where PASSWRD is not null")), 0);
    // Seven weekdays counted from Sunday, five absence states, a category for every type.
    EXPECT_EQ(text(QStringLiteral("select DAY_DESC from JOV_DAY_DESC where DAY_ID = 1")),
              QStringLiteral("Sunday"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOV_DAY_DESC")), 7);
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOV_TRANS_STATUS")), 5);
    // A left join with no match finds absence types whose print category is missing; there must be
    // none.
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOV_TRANSCOD t left join JOV_LINKTO_TR "
                                   "l on l.LINKTO_CODE = t.LINKTO_PRINT_CODE where l.LINKTO_CODE "
                                   "is null")),
              0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOV_EMAIL_FORMAT where EMP_HID is null "
                                   "and LICENCE_CODE = 5")),
              1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ResourceLevelTimeMaskTypes where Code = "
                                   "'BH' and MaskType = 'DaysOff'")),
              1);
}

TEST_P(SchemaTest, NodeListReachesTheNamedScreensAndHangsTogether) {
    struct Named {
        const char* node;
        const char* formClass;
    };
    // Each name is looked up among the top-level nodes of the JOV group and must open the listed
    // form class.
    for (const Named& n : {Named{"Timesheet Entry", "TJOV_frmTimeSheet_Entry"},
                           Named{"Expense Entry", "TJOV_frmExpense_Entry"},
                           Named{"View Timesheets", "TJOV_frmApprove_TS"},
                           Named{"View Expenses", "TJOV_frmApprove_EXP"}}) {
        // Screens jump to these by name among the top-level nodes.
        EXPECT_EQ(text(QStringLiteral("select FormClass from SysNodeList where SystemGroup = "
                                      "'JOV' and ParentNode = 0 and NodeName = ?"),
                       {QString::fromLatin1(n.node)}),
                  QString::fromLatin1(n.formClass))
            << n.node;
    }
    // Node ids must lie between 1 and 100 and image indexes between 0 and 19; any row outside
    // those ranges counts.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SysNodeList where NodeID < 1 or NodeID "
                                   "> 100 or NodeImageIndex < 0 or NodeImageIndex >= 20")),
              0);
    // A child exists only below a parent node with the same permission code.
    EXPECT_EQ(count(QStringLiteral(
                  "select count(*) from SysNodeList c left join SysNodeList p on p.SystemGroup = "
                  "c.SystemGroup and p.NodeID = c.ParentNode where c.ParentNode <> 0 and "
                  "(p.NodeID is null or p.PermissionCode <> c.PermissionCode)")),
              0);
    // Every permission code on a node must be registered for the node's application; nodes with a
    // null code are exempt.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SysNodeList n left join "
                                   "SysSecPermissions p on p.Application = n.SystemGroup and "
                                   "p.PermissionCode = n.PermissionCode where n.PermissionCode is "
                                   "not null and p.PermissionCode is null")),
              0);
    // Every FormArguments must start with ItemInfo=. A null value is neither like nor not like the
    // pattern, so this query never counts it.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SysNodeList where FormArguments not like "
                                   "'ItemInfo=%'")),
              0);
}

TEST_P(SchemaTest, DateTimesCompareAndRoundTripToTheMillisecond) {
    // The millisecond parts of both values show whether either engine truncates to whole seconds.
    const QDateTime stamp(QDate(2026, 12, 15), QTime(13, 45, 30, 123));
    // A time of day is stored on day 0 of the date-time scale, here one millisecond before
    // midnight.
    const QDateTime timeOfDay(QDate(1899, 12, 30), QTime(23, 59, 59, 999));
    ASSERT_TRUE(m_db->exec(QStringLiteral("insert into JOV_AUDIT (AUDITID, ADATE, ATIME) values "
                                          "(100, ?, ?)"),
                           {stamp.toString(kDateTimeFormat), timeOfDay.toString(kDateTimeFormat)}))
        << m_db->lastError().toStdString();
    EXPECT_EQ(asDateTime(m_db->value(QStringLiteral("select ADATE from JOV_AUDIT where AUDITID = "
                                                    "100"))),
              stamp);
    EXPECT_EQ(asDateTime(m_db->value(QStringLiteral("select ATIME from JOV_AUDIT where AUDITID = "
                                                    "100"))),
              timeOfDay);
    // The full day of the 15th holds the stamp; the row matches exactly on its own value.
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOV_AUDIT where ADATE between ? and ?"),
                    {QStringLiteral("2026-12-15 00:00:00.000"),
                     QStringLiteral("2026-12-15 23:59:59.999")}),
              1);
    // Equality needs the bound text to match the stored value to the millisecond.
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOV_AUDIT where ADATE = ?"),
                    {QStringLiteral("2026-12-15 13:45:30.123")}),
              1);
    // A week's duration beyond 24 hours is a date-time past day 0.
    EXPECT_EQ(asDateTime(m_db->value(QStringLiteral("select TOTAL_TIME from JOV_TIMESHEETS where "
                                                    "TIMESHEETID = 1"))),
              QDateTime(QDate(1899, 12, 31), QTime(14, 0)));
    // The sheets of week 48 lie inside its Monday and Sunday.
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOV_TIMESHEETS where START_DATE >= ? and "
                                   "END_DATE <= ?"),
                    {QStringLiteral("2026-11-23 00:00:00.000"),
                     QStringLiteral("2026-11-29 00:00:00.000")}),
              3);
}

TEST_P(SchemaTest, TypedEmptyColumnsAreEmptyAndSelectableUnderOtherNames) {
    // All three placeholder columns must be null on every demo row.
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOV_EMPLOYEE where NULL_DOUBLE is not "
                                   "null or NULL_TIMESTAMP is not null or NULL_VARCHAR100 is not "
                                   "null")),
              0);
    QSqlQuery q(m_db->db());
    // The placeholders must be selectable qualified by table and under alias names on both
    // engines.
    ASSERT_TRUE(q.exec(QStringLiteral("select SURNAME, JOV_EMPLOYEE.NULL_DOUBLE as DAYSLEFT, "
                                      "JOV_EMPLOYEE.NULL_TIMESTAMP as D201, "
                                      "JOV_EMPLOYEE.NULL_VARCHAR100 as SUM01 from JOV_EMPLOYEE")));
    int rows = 0;
    while (q.next())
        ++rows;
    // The demo holds 20 employees, so every row must come back.
    EXPECT_EQ(rows, 20);
}

// The rules the product states and the database now keeps.
TEST_P(SchemaTest, ConstraintsRefuseWhatTheRulesForbid) {
    // Alice goes in first, so the upper-case ALICE below collides with her.
    ASSERT_TRUE(m_db->exec(QStringLiteral("insert into SysSecUsers (UserID) values ('Alice')")));
    struct Refused {
        const char* rule;
        const char* sql;
    };
    // Each statement breaks one rule against rows the demo or the line above already holds, and
    // exec must return false for it.
    const QList<Refused> refused = {
        {"one time sheet per employee and week",
         "insert into JOV_TIMESHEETS (TIMESHEETID, EMP_HID, START_DATE) values "
         "(99, 2, '2026-11-23 00:00:00.000')"},
        {"one expense sheet per employee and week",
         "insert into JOV_EXPENSE_SHEETS (EXPENSE_SHEETS_CODE, EMP_HID, START_DATE) values "
         "(99, 2, '2026-11-23 00:00:00.000')"},
        {"an employee approves one group",
         "insert into JOV_SECEMP (EMP_HID, GROUP_ID) values (1, 2)"},
        {"user ids without regard to case", "insert into SysSecUsers (UserID) values ('ALICE')"},
        {"user names without regard to case",
         "insert into JOV_USERS (USER_CODE, USER_NAME) values (99, 'mmurphy')"},
        {"one clock row per employee",
         "insert into JOV_CLOCKIN (CLOCKIN_CODE, EMP_HID) values (99, 6)"},
        {"one set-up record", "insert into JOV_SETUP (SETUP_ID) values (2)"},
        {"absences of a known type",
         "insert into JOV_TRANSACT (TRANS_HID, EMP_HID, TRANS_CODE) values (99, 2, 999)"},
        {"a grade in use stays", "delete from JOV_GRADES where GRADE_CODE = 1"},
        {"groups of a registered application",
         "insert into SysSecGroups (GroupCode, GroupName, Application) values (99, 'X', 'NONE')"},
        {"grants of a registered permission",
         "insert into SysSecGroupAccess (GroupCode, Application, PermissionCode) values "
         "(3, 'JOV', 'JOV_NOT_REGISTERED')"},
    };
    for (const Refused& r : refused)
        EXPECT_FALSE(m_db->exec(QString::fromLatin1(r.sql))) << r.rule;
}

// Columns the screens leave unset take the values the product's queries test for.
TEST_P(SchemaTest, DefaultsFillColumnsAnInsertLeavesOut) {
    // BANK_HOLIDAY is left out so its default can be read back.
    ASSERT_TRUE(m_db->exec(QStringLiteral(
        "insert into JOV_OVERTIME_RATE (OVERTIME_IDCODE, FROMH_TS, TOH_TS, RATE) values "
        "(99, '1899-12-30 00:00:00.000', '1899-12-30 02:00:00.000', 1.5)")));
    EXPECT_EQ(text(QStringLiteral("select BANK_HOLIDAY from JOV_OVERTIME_RATE where "
                                  "OVERTIME_IDCODE = 99")),
              QStringLiteral("F"));
    // CLOSED is left out. Its default must make CLOSED <> 'T' true, because a null would make the
    // comparison unknown and the delete would keep the row.
    ASSERT_TRUE(m_db->exec(QStringLiteral(
        "insert into JOV_CLOSED_YEAR (CLOSED_YEAR_CODE, EMP_HID, START_DATE, CACHED) values "
        "(99, 2, '2026-01-01 00:00:00.000', 'T')")));
    // Invalidation deletes the rows not closed; a row never closed must be among them.
    ASSERT_TRUE(m_db->exec(QStringLiteral("delete from JOV_CLOSED_YEAR where EMP_HID = ? and "
                                          "CLOSED <> 'T' and START_DATE >= ?"),
                           {2, QStringLiteral("2026-01-01 00:00:00.000")}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOV_CLOSED_YEAR")), 0);
    // Only EMP_HID and SURNAME are given, so DAYS_SYSTEM must take its default.
    ASSERT_TRUE(m_db->exec(QStringLiteral("insert into JOV_EMPLOYEE (EMP_HID, SURNAME) values "
                                          "(99, 'New')")));
    EXPECT_EQ(text(QStringLiteral("select DAYS_SYSTEM from JOV_EMPLOYEE where EMP_HID = 99")),
              QStringLiteral("T"));
}

// The product's own write orders must pass the foreign keys.
TEST_P(SchemaTest, DeleteAndSaveOrdersOfTheProductPass) {
    // A named product path and the statements it issues, in the order it issues them.
    struct Step {
        const char* path;
        QStringList sql;
    };
    // The paths run in list order on one database, so changes persist: employee 2 is already gone,
    // and rows with code 50 exist, before the grade paths run.
    const QList<Step> paths = {
        {"employee deletion with its resource",
         {"delete from Schedule where ResourceID = 2",
          "delete from ResourceLevelTimeConfig where ResourceID = 2",
          "delete from ResourceLevel_DaysOff where ResourceID = 2",
          "delete from ResourceLevel_TimeSlots where ResourceID = 2",
          "delete from ResourceLevel_UseTime where ResourceID = 2",
          "delete from Resources where ResourceID = 2",
          "delete from ScheduleSummary where ResourceID = 2",
          "delete from JOV_EMPADDR where (EMP_HID=2)", "delete from JOV_TRANSACT where (EMP_HID=2)",
          "delete from JOV_EMPYEAR where (EMP_HID=2)",
          "delete from JOV_CLOSED_YEAR where (EMP_HID=2)",
          "delete from JOV_EMPLOYEE WHERE (EMP_HID=2)"}},
        {"new employee: closed-year row before the employee",
         {"insert into JOV_EMPYEAR (EMPYEAR_CODE, EMP_HID, DESCRIPT) values (50, 50, "
          "'employee closed year')",
          "insert into JOV_EMPLOYEE (EMP_HID, SURNAME, GRADE_CODE) values (50, 'New', 1)"}},
        {"new grade: service years before the grade",
         {"insert into JOV_GRDSERV (GRDSERV_CODE, GRADE_CODE, YEARS, SERV_LEAVE) values (50, 50, "
          "5, 1)",
          "insert into JOV_GRADES (GRADE_CODE, DESCRIPT, SCHEME_CODE) values (50, 'New', 1)"}},
        {"grade deletion: service years first",
         {"delete from JOV_GRDSERV where GRADE_CODE=3",
          "update JOV_EMPLOYEE set GRADE_CODE = 1 where GRADE_CODE = 3",
          "delete from JOV_GRADES where GRADE_CODE = 3"}},
        {"scheme deletion: the scheme before its day rows",
         {"delete from JOV_SCHEMES where SCHEME_CODE = 2",
          "delete from JOV_SCHEMEDT where SCHEME_CODE = 2"}},
        {"rights-profile deletion",
         {"delete from SysSecGroupAccess where GroupCode = 2",
          "delete from SysSecUserGroups where GroupCode = 2",
          "delete from SysSecGroups where GroupCode = 2"}},
    };
    // A failing statement reports its path, the SQL and the database error, and the loop goes on
    // to the next one.
    for (const Step& path : paths) {
        for (const QString& sql : path.sql)
            EXPECT_TRUE(m_db->exec(sql)) << path.path << ": " << sql.toStdString() << ": "
                                         << m_db->lastError().toStdString();
    }
}

// Instance names come from the engine: SQLite or PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, SchemaTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const ::testing::TestParamInfo<Engine>& info) {
                             return info.param == Engine::SQLite ? std::string("SQLite")
                                                                 : std::string("PostgreSQL");
                         });

} // namespace
