/*
 * Tests, on each engine the fixture instantiates, applying several client datasets' pending
 * changes in one call, through TClientDataSet::ApplyUpdatesTogether and the session's
 * applyUpdatesTogether. SetUp opens a department dataset and a one-row employee dataset. Helpers
 * make local changes to these datasets, while others read or change the stored rows through m_db
 * without going through the datasets. Each test makes changes, applies them, then checks both what
 * was stored and each dataset's ChangeCount, which tells what stayed pending.
 */
#include "AppServerFixture.h"

#include "platform/data/Exception.h"
#include "platform/data/TField.h"

namespace {

// Two datasets applied together: departments, and the employees behind them.
class AppServerApplyTogether : public AppServerTest {
protected:
    void SetUp() override {
        AppServerTest::SetUp();
        // When the base SetUp skipped the test, the datasets are never opened and stay null.
        if (IsSkipped())
            return;
        departments = dataSet("select * from JOV_DEPTHEAD order by DEPT_CODE", "DEPT_CODE");
        departments->Open();
        // Only the employee with EMP_HID 2 is read, the same row that surname and
        // changeEmployeeElsewhere use.
        employees =
            dataSet("select EMP_HID, SURNAME from JOV_EMPLOYEE where EMP_HID = 2", "EMP_HID");
        employees->Open();
    }

    void addDepartment(int code) {
        departments->Append();
        departments->FieldByName("DEPT_CODE")->setAsInteger(code);
        // The description carries the code, so a later check can tell this client's row from one
        // stored by someone else with the same key.
        departments->FieldByName("DEPT_DESC")->setAsString(QStringLiteral("Together %1").arg(code));
        departments->Post();
    }
    void renameEmployee(const QString& surname) {
        employees->Edit();
        employees->FieldByName("SURNAME")->setAsString(surname);
        employees->Post();
    }
    bool departmentStored(int code) {
        // Reads the table itself, not the dataset, so it is true only once an apply has written
        // the row.
        return m_db->value("select count(*) from JOV_DEPTHEAD where DEPT_CODE = ?", {code})
                   .toInt() == 1;
    }
    QString surname() {
        return m_db->value("select SURNAME from JOV_EMPLOYEE where EMP_HID = 2").toString();
    }
    // Another client's change that the dataset's row no longer matches.
    void changeEmployeeElsewhere() {
        m_db->exec("update JOV_EMPLOYEE set SURNAME = 'Elsewhere' where EMP_HID = 2");
    }
    static void skipErrors(TClientDataSet& ds) {
        // Answers every reconcile error with raSkip; the ChangeCount checks in the first test
        // expect a row refused this way to stay pending afterwards.
        ds.OnReconcileError = [](TClientDataSet&, TReconcileError&, TUpdateKind,
                                 TReconcileAction& action) { action = raSkip; };
    }

    std::unique_ptr<TClientDataSet> departments;
    std::unique_ptr<TClientDataSet> employees;
};

// As one apply after the other: each stands or falls by its own MaxErrors, and the first that
// falls stops those after it, whose changes stay pending.
TEST_P(AppServerApplyTogether, EachDeltaStandsAsItsOwnApplyAndAFallenOneStopsTheRest) {
    const struct {
        const char* what;
        bool departmentConflicts;
        bool employeeConflicts;
        // Holds the count each dataset's apply returned, in the order passed, with -1 for a delta
        // never applied because an earlier one fell.
        QList<int> refused;
        bool departmentKept;
        QString surname;
    } cases[] = {
        {"both written", false, false, {0, 0}, true, "Together"},
        {"the second refused", false, true, {0, 1}, true, "Elsewhere"},
        {"the first refused", true, false, {1, -1}, false, "Before"},
    };
    // Incremented before each case, so the cases use 901, 902 and 903 and never meet a row an
    // earlier case stored.
    int code = 900;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++code;
        // Resets the stored employee and reopens both datasets, so each case starts from the rows
        // as they are stored now.
        m_db->exec("update JOV_EMPLOYEE set SURNAME = 'Before' where EMP_HID = 2");
        departments->Close();
        departments->Open();
        employees->Close();
        employees->Open();
        addDepartment(code);
        renameEmployee("Together");
        // With MaxErrors 0, the refused department insert makes the first delta fall, so the
        // employee delta is never applied: refused is {1, -1} and the surname stays 'Before'.
        if (c.departmentConflicts) // the same key stored by someone else meanwhile
            m_db->exec("insert into JOV_DEPTHEAD (DEPT_CODE, DEPT_DESC) values (?, 'Theirs')",
                       {code});
        // The stored surname no longer matches the one read, so the employee update is refused
        // while the department is written: refused is {0, 1} and 'Elsewhere' stays stored.
        if (c.employeeConflicts)
            changeEmployeeElsewhere();
        skipErrors(*departments);
        skipErrors(*employees);
        // Each pair is a dataset and its MaxErrors; with 0, a single refused row is enough to make
        // that delta fall.
        EXPECT_EQ(
            TClientDataSet::ApplyUpdatesTogether({{departments.get(), 0}, {employees.get(), 0}}),
            c.refused);
        EXPECT_EQ(m_db->value("select DEPT_DESC from JOV_DEPTHEAD where DEPT_CODE = ?", {code})
                          .toString() == QStringLiteral("Together %1").arg(code),
                  c.departmentKept);
        EXPECT_EQ(surname(), c.surname);
        // A delta that was refused or never applied keeps its one change pending.
        EXPECT_EQ(departments->ChangeCount(), c.refused[0] == 0 ? 0 : 1);
        EXPECT_EQ(employees->ChangeCount(), c.refused[1] == 0 ? 0 : 1);
    }
}

// A delta that raises takes the whole call back: nothing is written, every change stays pending,
// and the error passes on.
TEST_P(AppServerApplyTogether, ADeltaThatRaisesTakesTheWholeCallBack) {
    // A value computed by the query with no table behind it; applying its edit raises rather than
    // being refused, as the EXPECT_THROW below requires.
    auto computed = dataSet("select 1 as X");
    computed->Open();
    computed->Edit();
    computed->FieldByName("X")->setAsInteger(2);
    computed->Post();
    addDepartment(950);
    EXPECT_THROW(
        TClientDataSet::ApplyUpdatesTogether({{departments.get(), 0}, {computed.get(), 0}}),
        Exception);
    // The department delta comes first yet is not written, so the raise takes back what was
    // applied before it.
    EXPECT_FALSE(departmentStored(950));
    EXPECT_EQ(departments->ChangeCount(), 1);
    EXPECT_EQ(computed->ChangeCount(), 1);
    // Afterwards the same session still applies the department on its own.
    EXPECT_EQ(departments->ApplyUpdates(0), 0) << "the session writes on";
    EXPECT_TRUE(departmentStored(950));
}

// The server bounds what one call may cost, and refuses a call beyond it before writing anything.
TEST_P(AppServerApplyTogether, MoreDeltasThanTheBoundAreRefusedUnwritten) {
    addDepartment(960);
    QList<ApplyRequest> requests;
    // The <= makes MaxTogether + 1 requests, one past the bound, all carrying the same delta.
    for (int i = 0; i <= IProviderCalls::MaxTogether; ++i)
        requests.append(
            {departments->ProviderName(), departments->Delta(), 0, context("DEPT_CODE")});
    try {
        m_session->applyUpdatesTogether(requests);
        ADD_FAILURE() << "the server took them";
    } catch (const Exception& e) {
        EXPECT_TRUE(
            e.message().contains(QStringLiteral("At most %1").arg(IProviderCalls::MaxTogether)))
            << e.message().toStdString();
    }
    // Even the first request, which was within the bound, was not written.
    EXPECT_FALSE(departmentStored(960));
    // A single request is within the bound, so it is written and gives one result.
    requests.resize(1);
    EXPECT_EQ(m_session->applyUpdatesTogether(requests).size(), 1);
    EXPECT_TRUE(departmentStored(960));
}

JOV_INSTANTIATE_ENGINES(AppServerApplyTogether);

} // namespace
