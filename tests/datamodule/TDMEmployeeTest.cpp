/*
 * Runs the data module's employee deletion on employee 2 against each server engine, SQLite and
 * PostgreSQL. SetUp adds an entitlement and a closed year so every table in kDeleted holds rows.
 * It also records the kKept counts, the last audit id, and the current user's name, which the
 * audit rows must carry. Each test calls Delete_EMPLOYEE and compares the tables, the scheduler
 * resource and the new audit rows. The failure tests first drop a table so that one step fails.
 */
#include "DataModuleFixture.h"

#include <gtest/gtest.h>

namespace {

// The employee's rows in the tables a deletion empties, then in those it leaves alone.
const char* const kDeleted[] = {"JOV_EMPADDR", "JOV_TRANSACT", "JOV_EMPYEAR", "JOV_CLOSED_YEAR",
                                "JOV_EMPLOYEE"};
// Tables whose rows for the employee must be left as they were; SetUp stores their counts in
// before.
const char* const kKept[] = {"JOV_EMPWG", "JOV_USERS", "JOV_TIMESHEETS"};

} // namespace

// Deleting Sean Kelly (employee 2), who has an address, absences, a work group, an account, time
// sheets and a scheduler resource, and is given an entitlement and a cached year here.
class EmployeeDeletion : public DataModuleTest,
                         public ::testing::WithParamInterface<ServerTestDatabase::Engine> {
protected:
    static constexpr int Kelly = 2;

    // The test parameter chooses the engine the base fixture builds.
    ServerTestDatabase::Engine engine() const override { return GetParam(); }

    void SetUp() override {
        DataModuleTest::SetUp();
        if (IsSkipped())
            return;
        db->exec(QStringLiteral("insert into JOV_EMPYEAR (EMPYEAR_CODE, EMP_HID, START_DATE, "
                                "END_DATE, ANNUAL) values (90, 2, '2026-01-01 00:00:00.000', "
                                "'2026-12-31 00:00:00.000', 21)"));
        db->exec(QStringLiteral("insert into JOV_CLOSED_YEAR (CLOSED_YEAR_CODE, EMP_HID, "
                                "START_DATE, END_DATE, CLOSED) values (90, 2, "
                                "'2025-01-01 00:00:00.000', '2025-12-31 00:00:00.000', 'T')"));
        // audit() matches AUSER against this name. A row written under any other user reads as its
        // type followed by an empty description.
        dm->Current_FullName = QStringLiteral("Murphy Mary");
        // Audit ids above this value are the rows written during the test.
        lastAudit = count(QStringLiteral("select max(AUDITID) from JOV_AUDIT"));
        for (const char* table : kDeleted)
            ASSERT_GT(rows(table, Kelly), 0) << table;
        for (const char* table : kKept)
            before << rows(table, Kelly);
        ASSERT_EQ(resources(Kelly), 1);
    }

    // JOV_USERS links to an employee through PERSON_ID; every other table listed links through
    // EMP_HID.
    int rows(const char* table, int EMP_HID) const {
        const QString key = QString::fromLatin1(table) == QLatin1String("JOV_USERS")
                                ? QStringLiteral("PERSON_ID")
                                : QStringLiteral("EMP_HID");
        return count(QStringLiteral("select count(*) from %1 where %2 = ?")
                         .arg(QString::fromLatin1(table), key),
                     {EMP_HID});
    }
    // OwnerLinkID holds the employee key as text, so the key is passed as a string.
    int resources(int EMP_HID) const {
        return count(QStringLiteral("select count(*) from Resources where OwnerLinkID = ?"),
                     {QString::number(EMP_HID)});
    }
    // The audit messages written since SetUp, as "type: description".
    QStringList audit() const {
        QStringList messages;
        const int last = count(QStringLiteral("select max(AUDITID) from JOV_AUDIT"));
        // Reads every id after lastAudit up to the current maximum. A row whose source, action or
        // user differ keeps its type but gets an empty description.
        for (int id = lastAudit + 1; id <= last; ++id)
            messages << db->value(QStringLiteral("select ATYPE from JOV_AUDIT where AUDITID = ?"),
                                  {id})
                                .toString() +
                            ": " +
                            db->value(QStringLiteral("select ADESC from JOV_AUDIT where "
                                                     "AUDITID = ? and ASOURCE = "
                                                     "'Delete_EMPLOYEE' and AACTION = "
                                                     "'Delete employee' and AUSER = "
                                                     "'Murphy Mary'"),
                                      {id})
                                .toString();
        return messages;
    }
    void expectKellyInPlace() const {
        for (const char* table : kDeleted)
            EXPECT_GT(rows(table, Kelly), 0) << table << " was deleted";
    }
    void expectOthersUntouched() const {
        QList<int> after;
        for (const char* table : kKept)
            after << rows(table, Kelly);
        EXPECT_EQ(after, before) << "work groups, accounts and sheets are not this deletion's";
    }

    int lastAudit = 0;
    QList<int> before;
};

TEST_P(EmployeeDeletion, RemovesTheEmployeesRowsAndResourceAndSaysSoInTheAudit) {
    // Afterwards, another employee's rows and resource remain, the audit holds one information
    // entry naming the employee, and no dialog is shown.
    EXPECT_TRUE(dm->Delete_EMPLOYEE(Kelly));
    for (const char* table : kDeleted)
        EXPECT_EQ(rows(table, Kelly), 0) << table;
    EXPECT_EQ(resources(Kelly), 0);
    expectOthersUntouched();
    EXPECT_GT(rows("JOV_EMPADDR", 3), 0) << "another employee keeps his rows";
    EXPECT_EQ(resources(3), 1);
    EXPECT_EQ(audit(), QStringList({"I: All Emloyee's details has been deleted - Kelly Sean"}));
    EXPECT_TRUE(dialogs().asked().isEmpty());
}

TEST_P(EmployeeDeletion, AnEmployeeWithoutASchedulerResourceIsDeletedAllTheSame) {
    // With the resource gone beforehand, its deletion has nothing to do and must not stop the
    // employee's.
    db->exec(QStringLiteral("delete from Resources where OwnerLinkID = '2'"));
    EXPECT_TRUE(dm->Delete_EMPLOYEE(Kelly));
    EXPECT_EQ(rows("JOV_EMPLOYEE", Kelly), 0);
    EXPECT_EQ(audit(), QStringList({"I: All Emloyee's details has been deleted - Kelly Sean"}));
}

TEST_P(EmployeeDeletion, AResourceThatCannotBeDeletedKeepsTheEmployee) {
    // The resource's deletion fails at its last table.
    db->exec(QStringLiteral("drop table ScheduleSummary"));
    // With the resource step failing, every employee row and the resource stay. A warning and one
    // error audit row carrying the step's message report it.
    EXPECT_FALSE(dm->Delete_EMPLOYEE(Kelly));
    expectKellyInPlace();
    EXPECT_EQ(resources(Kelly), 1);
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked()[0].text, "(DeleteResource-scheduler) has failed. The system can "
                                         "not delete this employee(Kelly Sean).");
    EXPECT_EQ(dialogs().asked()[0].kind, DialogKind::Warning);
    const QStringList messages = audit();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("E: General failure (Kelly Sean) - "))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("(DeleteResource-scheduler) has failed."));
}

TEST_P(EmployeeDeletion, AFailureAmongTheDeletionsLeavesEveryRowOfTheEmployee) {
    // The fourth of the five deletions fails.
    db->exec(QStringLiteral("drop table JOV_CLOSED_YEAR"));
    EXPECT_FALSE(dm->Delete_EMPLOYEE(Kelly));
    // JOV_CLOSED_YEAR is left out because the table no longer exists. The three tables deleted
    // before it still hold their rows, so no partial deletion persists.
    for (const char* table : {"JOV_EMPADDR", "JOV_TRANSACT", "JOV_EMPYEAR", "JOV_EMPLOYEE"})
        EXPECT_GT(rows(table, Kelly), 0) << table << " was deleted";
    expectOthersUntouched();
    const QStringList messages = audit();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("E: General failure (Kelly Sean) - "))
        << messages[0].toStdString();
}

// The name generator gives each instance its engine's name.
INSTANTIATE_TEST_SUITE_P(Engines, EmployeeDeletion,
                         ::testing::Values(ServerTestDatabase::Engine::SQLite,
                                           ServerTestDatabase::Engine::PostgreSQL),
                         [](const auto& info) { return std::string(engineName(info.param)); });
