/*
 * Drives DeltaApplier through client datasets on an AppServerEngine, once per database engine.
 * Each test opens a dataset on a provider, edits, inserts or deletes rows, and applies them with
 * ApplyUpdates. It then reads the database directly through m_db. Refused rows reach the reconcile
 * handler that collectErrors installs, so a test can compare the count ApplyUpdates returns with
 * the errors it recorded. The tests cover conflicts, rows that match none or several, matching by
 * key fields or by every value, joined and computed columns, MaxErrors and verbatim text.
 */
#include "AppServerFixture.h"

#include "platform/appserver/DeltaApplier.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"

namespace {

class AppServerApply : public AppServerTest {
protected:
    // Records each refused row the dataset reports and skips it.
    void collectErrors(TClientDataSet& ds) {
        // Cleared on each call, so a dataset reused in a loop reports only the errors of its
        // latest apply.
        m_errors.clear();
        ds.OnReconcileError = [this](TClientDataSet&, TReconcileError& e, TUpdateKind,
                                     TReconcileAction& action) {
            m_errors.append(e);
            // raSkip leaves the row unapplied and lets the apply go on with the others.
            action = raSkip;
        };
    }

    // Edits the current row only; callers position it first, with Locate for example.
    void setText(TClientDataSet& ds, const char* field, const QString& text) {
        ds.Edit();
        ds.FieldByName(field)->setAsString(text);
        ds.Post();
    }
    QString surname(int emp) {
        // Reads the table directly, past any dataset, so it shows what was really stored.
        return m_db->value("select SURNAME from JOV_EMPLOYEE where EMP_HID = ?", {emp}).toString();
    }

    QList<TReconcileError> m_errors;
};

// With or without key fields (the table's primary key then finds the current row).
TEST_P(AppServerApply, ARowChangedByAnotherClientIsAConflictWithTheServersValue) {
    // A second session stands for another client; its change lands first and turns this session's
    // pending change into a conflict.
    auto other = m_server->openSession();
    auto theirs =
        dataSet("select * from JOV_EMPLOYEE where EMP_HID = 2", "EMP_HID", -1, {}, other.get());
    theirs->Open();
    // The conflict must look the same whether the request names EMP_HID or '#'; each pass writes a
    // new surname, so the second pass conflicts again.
    for (const char* keyFields : {"EMP_HID", "#"}) {
        auto mine = dataSet("select * from JOV_EMPLOYEE where EMP_HID = 2", keyFields);
        mine->Open();
        // Read before the other client's change, so OldValue can be compared with what this
        // dataset loaded.
        const QString before = surname(2);
        const QString first = QStringLiteral("First %1").arg(keyFields);
        setText(*theirs, "SURNAME", first);
        ASSERT_EQ(theirs->ApplyUpdates(0), 0);

        collectErrors(*mine);
        setText(*mine, "SURNAME", "Second");
        // ApplyUpdates returns the number of refused rows, here one.
        EXPECT_EQ(mine->ApplyUpdates(0), 1) << keyFields;
        ASSERT_EQ(m_errors.size(), 1) << keyFields;
        const TReconcileError& e = m_errors.first();
        EXPECT_EQ(e.Message, DeltaApplier::RecordChanged);
        EXPECT_EQ(e.UpdateKind, ukModify);
        // CurValue carries the server's present value for a field another client changed, and
        // stays unassigned for a field no one changed.
        EXPECT_EQ(e.CurValue("SURNAME"), Variant(first)) << keyFields;
        EXPECT_EQ(e.OldValue("SURNAME"), Variant(before));
        EXPECT_EQ(e.NewValue("SURNAME"), Variant("Second"));
        EXPECT_TRUE(e.CurValue("FIRSTNAME").isUnassigned()); // unchanged on the server
        EXPECT_EQ(surname(2), first);
    }

    // Matching on the key fields alone, the second client wins.
    auto keyed =
        dataSet("select * from JOV_EMPLOYEE where EMP_HID = 2", "EMP_HID", -1,
                {"[RazaVoda]", "Alias=default", "", "[General]", "UseKeyFieldsOnUpdate=1"});
    // The extra lines, given in ini form, set UseKeyFieldsOnUpdate, so the SURNAME this dataset
    // loaded plays no part in finding the row.
    keyed->Open();
    setText(*theirs, "SURNAME", "Third");
    ASSERT_EQ(theirs->ApplyUpdates(0), 0);
    setText(*keyed, "SURNAME", "Fourth");
    EXPECT_EQ(keyed->ApplyUpdates(0), 0);
    EXPECT_EQ(surname(2), "Fourth");
}

TEST_P(AppServerApply, ARowDeletedByAnotherClientIsAnErrorWithoutCurrentValues) {
    auto ds = dataSet("select * from JOV_EMPADDR where ADDR_CODE = 1", "ADDR_CODE");
    ds->Open();
    ASSERT_EQ(ds->RecordCount(), 1);
    // The row is deleted behind the dataset's back, so the update finds nothing. It is reported
    // with the same message, but with no current values.
    m_db->exec("delete from JOV_EMPADDR where ADDR_CODE = 1");
    collectErrors(*ds);
    setText(*ds, "PHONE", "555");
    // A MaxErrors of -1 applies whatever can be applied; the one refused row is still counted.
    EXPECT_EQ(ds->ApplyUpdates(-1), 1);
    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_EQ(m_errors.first().Message, DeltaApplier::RecordChanged);
    EXPECT_FALSE(m_errors.first().hasConflict());
}

// Without key fields every original value finds the row: doubles and date-times must come back
// exactly as stored, or every save would be refused.
TEST_P(AppServerApply, NoKeyFieldsMatchOnEveryValueWithoutFalseConflicts) {
    // 0.1 + 0.2 is not exactly 0.3 in binary, and the start time carries milliseconds; both must
    // come back bit for bit to match as original values.
    const TDateTime start = TDateTime::fromDayAndMSecs(
        TDateTime::encodeDate(2026, 2, 9).dayNumber(), ((9 * 60 + 30) * 60 + 15) * 1000 + 123);
    auto ds = dataSet("select * from JOV_TRANSACT where TRANS_HID = 1");
    ds->Open();
    ASSERT_EQ(ds->RecordCount(), 1);
    ds->Edit();
    ds->FieldByName("DURATION")->setAsFloat(0.1 + 0.2);
    ds->FieldByName("START_DATE")->setAsDateTime(start);
    ds->Post();
    ASSERT_EQ(ds->ApplyUpdates(0), 0);
    // A date stored in a shorter form by someone else still matches.
    m_db->exec("update JOV_TRANSACT set END_DATE = '2026-02-10' where TRANS_HID = 1");

    // Each pass reloads the row, so the second pass also matches on the values the first save
    // left.
    for (const char* comment : {"first", "second"}) {
        auto again = dataSet("select * from JOV_TRANSACT where TRANS_HID = 1");
        again->Open();
        setText(*again, "COMMENTS", QString::fromLatin1(comment));
        collectErrors(*again);
        EXPECT_EQ(again->ApplyUpdates(0), 0) << comment;
        EXPECT_TRUE(m_errors.isEmpty()) << comment;
    }
    EXPECT_EQ(m_db->value("select COMMENTS from JOV_TRANSACT where TRANS_HID = 1").toString(),
              "second");
    // Exact equality shows that the double came through storage and both applies unchanged.
    EXPECT_EQ(m_db->value("select DURATION from JOV_TRANSACT where TRANS_HID = 1").toDouble(),
              0.1 + 0.2);
}

TEST_P(AppServerApply, JoinedAndComputedColumnsAreNeverWritten) {
    const QString grade =
        m_db->value("select DESCRIPT from JOV_GRADES where GRADE_CODE = 1").toString();
    const QVariant gradeStart =
        m_db->value("select START_DATE from JOV_GRADES where GRADE_CODE = 1");
    auto ds =
        dataSet("select e.EMP_HID, e.SURNAME, e.RATE, g.DESCRIPT, g.START_DATE as GRADE_START,"
                " e.RATE * 2 as DOUBLE_RATE from JOV_EMPLOYEE e"
                " join JOV_GRADES g on g.GRADE_CODE = e.GRADE_CODE where e.EMP_HID = 2",
                "EMP_HID");
    ds->Open();
    // RATE is read to show that setting DOUBLE_RATE, an expression over it, leaves the stored rate
    // alone.
    const double rate = ds->FieldByName("RATE")->AsFloat();
    ds->Edit();
    ds->FieldByName("SURNAME")->setAsString("Joined");
    // DESCRIPT and the renamed GRADE_START come from JOV_GRADES and must not be written back to
    // that table.
    ds->FieldByName("DESCRIPT")->setAsString("Not a grade name");
    ds->FieldByName("GRADE_START")->setAsDateTime(TDateTime::encodeDate(2000, 1, 1));
    ds->FieldByName("DOUBLE_RATE")->setAsFloat(1.0);
    ds->Post();
    ASSERT_EQ(ds->ApplyUpdates(0), 0);
    EXPECT_EQ(surname(2), "Joined");
    EXPECT_EQ(m_db->value("select RATE from JOV_EMPLOYEE where EMP_HID = 2").toDouble(), rate);
    EXPECT_EQ(m_db->value("select DESCRIPT from JOV_GRADES where GRADE_CODE = 1").toString(),
              grade);
    EXPECT_EQ(m_db->value("select START_DATE from JOV_GRADES where GRADE_CODE = 1"), gradeStart);

    // An insert through the join writes the employee's columns only.
    ds->Append();
    ds->FieldByName("EMP_HID")->setAsInteger(900);
    ds->FieldByName("SURNAME")->setAsString("New");
    ds->FieldByName("DESCRIPT")->setAsString("Ignored");
    ds->Post();
    ASSERT_EQ(ds->ApplyUpdates(0), 0);
    EXPECT_EQ(surname(900), "New");
    // No grade row appears with the ignored description, so the insert wrote only to the employee
    // table.
    EXPECT_EQ(m_db->value("select count(*) from JOV_GRADES where DESCRIPT = 'Ignored'").toInt(), 0);
}

// Three changes, the second refused: MaxErrors 0 keeps nothing, -1 keeps the other two.
TEST_P(AppServerApply, MaxErrorsDecidesWhetherTheGoodRowsAreKept) {
    for (const int maxErrors : {0, -1}) {
        // Surnames are reset on each pass, so both MaxErrors values start from the same rows.
        m_db->exec("update JOV_EMPLOYEE set SURNAME = 'A' where EMP_HID = 1");
        m_db->exec("update JOV_EMPLOYEE set SURNAME = 'B' where EMP_HID = 2");
        m_db->exec("update JOV_EMPLOYEE set SURNAME = 'C' where EMP_HID = 3");
        auto ds = dataSet("select EMP_HID, SURNAME from JOV_EMPLOYEE where EMP_HID in (1, 2, 3)"
                          " order by EMP_HID",
                          "EMP_HID");
        ds->Open();
        // Row 2 changes after the dataset loaded it, so only that row's update conflicts.
        m_db->exec("update JOV_EMPLOYEE set SURNAME = 'Elsewhere' where EMP_HID = 2");
        for (int emp = 1; emp <= 3; ++emp) {
            ASSERT_TRUE(ds->Locate("EMP_HID", emp));
            setText(*ds, "SURNAME", QStringLiteral("Saved %1").arg(emp));
        }
        collectErrors(*ds);
        // Both modes report the one refused row; they differ only in what stays written.
        EXPECT_EQ(ds->ApplyUpdates(maxErrors), 1) << maxErrors;
        ASSERT_EQ(m_errors.size(), 1) << maxErrors;
        EXPECT_EQ(m_errors.first().CurValue("SURNAME"), Variant("Elsewhere"));
        const QStringList expected = maxErrors == 0
                                         ? QStringList{"A", "Elsewhere", "C"}
                                         : QStringList{"Saved 1", "Elsewhere", "Saved 3"};
        EXPECT_EQ((QStringList{surname(1), surname(2), surname(3)}), expected) << maxErrors;
    }
}

TEST_P(AppServerApply, InsertsAndDeletesStoreTextVerbatim) {
    // The text carries quotes, a semicolon, a comment marker, a colon prefix and a question mark
    // like those of parameter placeholders. It must be stored exactly as given, and the employee
    // table must still have rows.
    const QString hostile = QStringLiteral("Robert'); DROP TABLE JOV_EMPLOYEE; -- \"x\" :P ?");
    auto ds = dataSet("select * from JOV_DEPTHEAD order by DEPT_CODE", "DEPT_CODE");
    ds->Open();
    ds->Append();
    ds->FieldByName("DEPT_CODE")->setAsInteger(99);
    ds->FieldByName("DEPT_DESC")->setAsString(hostile);
    ds->Post();
    ASSERT_EQ(ds->ApplyUpdates(0), 0);
    EXPECT_EQ(m_db->value("select DEPT_DESC from JOV_DEPTHEAD where DEPT_CODE = 99").toString(),
              hostile);
    EXPECT_GT(m_db->value("select count(*) from JOV_EMPLOYEE").toInt(), 0);

    // The delete also finds the row through its values, this text among them, which must match
    // exactly.
    ASSERT_TRUE(ds->Locate("DEPT_CODE", 99));
    ds->Delete();
    ASSERT_EQ(ds->ApplyUpdates(0), 0);
    EXPECT_EQ(m_db->value("select count(*) from JOV_DEPTHEAD where DEPT_CODE = 99").toInt(), 0);
}

// Empty text is a value of its own: stored as such, the row stays the client's to change.
TEST_P(AppServerApply, EmptyTextStaysEmptyTextAndItsRowCanBeChangedAgain) {
    auto ds = dataSet("select * from JOV_DEPTHEAD order by DEPT_CODE", "DEPT_CODE");
    ds->Open();
    ds->Append();
    ds->FieldByName("DEPT_CODE")->setAsInteger(98);
    ds->FieldByName("DEPT_DESC")->setAsString("");
    ds->Post();
    ASSERT_EQ(ds->ApplyUpdates(0), 0);
    EXPECT_EQ(m_db->value("select count(*) from JOV_DEPTHEAD where DEPT_CODE = 98 and "
                          "DEPT_DESC = ''")
                  .toInt(),
              1);

    // Opened with '#' as key fields, so the update matches on every original value of the row.
    auto again = dataSet("select * from JOV_DEPTHEAD order by DEPT_CODE");
    again->Open();
    ASSERT_TRUE(again->Locate("DEPT_CODE", 98));
    again->Edit();
    again->FieldByName("DEPT_DESC")->setAsString("Named");
    again->Post();
    EXPECT_EQ(again->ApplyUpdates(0), 0) << "the row is found by all its values, '' among them";
    EXPECT_EQ(m_db->value("select DEPT_DESC from JOV_DEPTHEAD where DEPT_CODE = 98").toString(),
              "Named");
}

TEST_P(AppServerApply, ARefusedStatementIsAnErrorOfItsRowOnly) {
    auto ds = dataSet("select * from JOV_DEPTHEAD order by DEPT_CODE", "DEPT_CODE");
    ds->Open();
    const QString existing =
        m_db->value("select DEPT_DESC from JOV_DEPTHEAD where DEPT_CODE = 1").toString();
    ds->Append();
    // The clash on the primary key makes the database refuse this insert; with MaxErrors -1 the
    // second insert still goes through.
    ds->FieldByName("DEPT_CODE")->setAsInteger(1); // taken
    ds->FieldByName("DEPT_DESC")->setAsString("Duplicate");
    ds->Post();
    ds->Append();
    ds->FieldByName("DEPT_CODE")->setAsInteger(98);
    ds->FieldByName("DEPT_DESC")->setAsString("Fine");
    ds->Post();
    collectErrors(*ds);
    EXPECT_EQ(ds->ApplyUpdates(-1), 1);
    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_EQ(m_errors.first().UpdateKind, ukInsert);
    EXPECT_FALSE(m_errors.first().Message.isEmpty());
    // For an insert refused this way, CurValue shows the existing row's value for the same key.
    EXPECT_EQ(m_errors.first().CurValue("DEPT_DESC"), Variant(existing));
    EXPECT_EQ(m_db->value("select DEPT_DESC from JOV_DEPTHEAD where DEPT_CODE = 98").toString(),
              "Fine");
}

// A change that would hit several rows is not made: rows alike in every value, or rows sharing the
// key fields a request matches on alone (an employee's work groups keyed by the employee).
TEST_P(AppServerApply, ARowThatMatchesSeveralIsNotChanged) {
    // This table has no primary key and holds two identical rows. Matching on every value finds
    // both, so the update is refused and neither row changes.
    m_db->exec("create table TWINS (NAME varchar(20), N integer)");
    m_db->exec("insert into TWINS (NAME, N) values ('same', 1)");
    m_db->exec("insert into TWINS (NAME, N) values ('same', 1)");
    auto twins = dataSet("select * from TWINS");
    twins->Open();
    setText(*twins, "NAME", "changed");
    collectErrors(*twins);
    EXPECT_EQ(twins->ApplyUpdates(0), 1);
    EXPECT_EQ(m_db->value("select count(*) from TWINS where NAME = 'same'").toInt(), 2);

    // Matching on EMP_HID alone finds both of employee 3's work groups, so deleting one of them is
    // refused and both stay.
    auto groups = dataSet("select * from JOV_EMPWG where EMP_HID = 3", "EMP_HID", -1,
                          {"[General]", "UseKeyFieldsOnUpdate=1"});
    groups->Open();
    ASSERT_EQ(groups->RecordCount(), 2);
    groups->Delete();
    collectErrors(*groups);
    EXPECT_EQ(groups->ApplyUpdates(0), 1);
    EXPECT_EQ(m_db->value("select count(*) from JOV_EMPWG where EMP_HID = 3").toInt(), 2);
}

// The audit trail's way: the structure only, new rows appended and applied.
TEST_P(AppServerApply, AStructureOnlyDataSetTakesNewRows) {
    // A packet size of 0 fetches the structure without any rows.
    auto ds = dataSet("select * from JOV_AUDIT", "#", 0);
    ds->Open();
    EXPECT_EQ(ds->RecordCount(), 0);
    // The AUDITID value comes from the session's GenerateUniqueID before the row is added.
    const qint64 id = m_session->GenerateUniqueID("JOV_AUDIT_G_NEW_REC", 1).toInt64();
    ds->Append();
    ds->FieldByName("AUDITID")->setAsLargeInt(id);
    ds->FieldByName("ADATE")->setAsDateTime(TDateTime::encodeDate(2026, 7, 1));
    ds->FieldByName("ADESC")->setAsString("Insert - Years");
    ds->Post();
    ASSERT_EQ(ds->ApplyUpdates(0), 0);
    EXPECT_EQ(m_db->value("select ADESC from JOV_AUDIT where AUDITID = ?", {id}).toString(),
              "Insert - Years");
}

// A select with no table gives the applier nothing to write to, so ApplyUpdates throws instead of
// returning an error count.
TEST_P(AppServerApply, AQueryWithoutATableCannotBeApplied) {
    auto ds = dataSet("select 1 as X");
    ds->Open();
    ds->Edit();
    ds->FieldByName("X")->setAsInteger(2);
    ds->Post();
    EXPECT_THROW(ds->ApplyUpdates(0), Exception);
}

// Instantiates the suite once per engine, each instance named by engineName.
JOV_INSTANTIATE_ENGINES(AppServerApply);

} // namespace
