/*
 * Tests the data module's audited save and the audit viewer's list against a test database. An
 * audited save writes one audit row per changed column and per deleted row, all under one incident
 * and the current user, before it sends the data. The AuditTrail fixture sets the current user and
 * notes the first audit key not yet used, and its readers look only at rows from that key on.
 * restart rebuilds the database and module between table cases, and openAddresses must follow
 * SetUp or restart because it loads the dataset through the module. AuditListPackets seeds a year
 * of rows before it creates the module, once for each engine and transport pair.
 */
#include "DataModuleFixture.h"

#include "ZrmbsrvTransport.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"

#include <QDate>
#include <QTime>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Every save in this fixture is expected to stamp these stored forms into ADATE and ATIME. The
// date part of kSaveTime is the TDateTime epoch, so only its clock part carries meaning.
const QString kSaveDate = QStringLiteral("2026-12-16 00:00:00.000");
const QString kSaveTime = QStringLiteral("1899-12-30 12:00:00.000");

// Finds the row by the value of the dataset's first field, which here is always the key (ADDR_CODE
// or USER_CODE). An ASSERT in a void helper returns only from the helper, so the calling test
// carries on after a failed Locate.
void edit(TClientDataSet& ds, int key, const QList<QPair<const char*, Variant>>& values) {
    ASSERT_TRUE(ds.Locate(ds.Fields().Fields(0)->FieldName(), key));
    ds.Edit();
    for (const auto& [name, value] : values)
        ds.FieldByName(QLatin1String(name))->setValue(value);
    // Post only records the change in the dataset's change log. Nothing reaches JOV_EMPADDR until
    // Audit_ApplyUpdates sends it.
    ds.Post();
}

// The logged delete is later audited as a "Delete" row with no column, new value or old value.
void remove(TClientDataSet& ds, int key) {
    ASSERT_TRUE(ds.Locate(ds.Fields().Fields(0)->FieldName(), key));
    ds.Delete();
}

// Only the named fields are set and the rest stay null. The cases below expect "Inserted" rows
// just for the columns that were set.
void append(TClientDataSet& ds, const QList<QPair<const char*, Variant>>& values) {
    ds.Append();
    for (const auto& [name, value] : values)
        ds.FieldByName(QLatin1String(name))->setValue(value);
    ds.Post();
}

} // namespace

// Audited saves of the demo's addresses (a calculated and a lookup field beside the columns, as
// screens add them) and accounts, made by Mary Murphy.
class AuditTrail : public DataModuleTest {
protected:
    // The data module and fixture state are touched only when the base fixture did not skip.
    void SetUp() override {
        DataModuleTest::SetUp();
        if (IsSkipped())
            return;
        // AUSER takes the full name; AUserWithoutAnEmployeeIsNamedByTheUserName shows the user
        // name is used once the full name is empty.
        dm->Current_FullName = QStringLiteral("Murphy Mary");
        dm->Current_USER_NAME = QStringLiteral("MMURPHY");
        // Every reader below filters on AUDITID >= firstNew, so rows already in the demo database
        // are ignored.
        firstNew = count(QStringLiteral("select max(AUDITID) from JOV_AUDIT")) + 1;
    }

    // A fresh database and module for the next case of a table.
    void restart() {
        // The dataset is dropped first so it is gone before the module it was loaded through.
        addresses.reset();
        TearDown();
        SetUp();
    }

    void openAddresses() {
        // open passes dm->Suffixed(ds.Name()) as the request name, so this name decides which
        // server request supplies the rows.
        addresses = std::make_unique<TClientDataSet>(nullptr, QStringLiteral("cDS_Addresses"));
        TClientDataSet& ds = *addresses;
        open(ds, QStringLiteral("ADDR_CODE"),
             QStringLiteral("select * from JOV_EMPADDR order by ADDR_CODE"));
        // The calculated and lookup fields are added after loading, as screens do. The expected
        // audit rows name only data columns, so neither field reaches the trail.
        module->AddCalculatedField(QStringLiteral("FULL_ADDRESS"), ftString, false, &ds, 200);
        ds.OnCalcFields = [](TClientDataSet& row) {
            row.FieldByName(QStringLiteral("FULL_ADDRESS"))
                ->setAsString(row.FieldByName(QStringLiteral("ADDR1"))->AsString() +
                              QStringLiteral(", ") +
                              row.FieldByName(QStringLiteral("ADDR2"))->AsString());
        };
        // TYPE_DESC matches ADDR_TYPE against ADDR_CODE of JOV_ADDRESS and shows its ADDR_DESC;
        // for example, type 2 gives "Next of Kin" in the insert case.
        module->AddLookupField(&ds, QStringLiteral("TYPE_DESC"), QStringLiteral("ADDR_TYPE"),
                               QStringLiteral("ADDR_CODE"), QStringLiteral("ADDR_DESC"),
                               QStringLiteral("lkAddressTypes"),
                               QStringLiteral("select * from JOV_ADDRESS"), globals->ConnectionName,
                               -1, nullptr, QStringLiteral("ADDR_CODE"));
        // This fails only this helper; callers still go on with a closed dataset.
        ASSERT_TRUE(ds.Active());
    }

    void open(TClientDataSet& ds, const QString& key, const QString& sql) {
        // The key fields let edit and remove locate rows. The empty third argument is passed
        // through unchanged.
        dm->Load(ds, {.keyFields = key, .requestName = dm->Suffixed(ds.Name()), .sql = sql},
                 QString());
    }

    // The audit rows written since SetUp, one line each: action, column, new value, old value
    // and description, "~" for null.
    QStringList auditRows() const {
        // First counts the new rows, then fetches each one alone with "limit 1 offset i" in
        // AUDITID order, so the list keeps the order of writing. coalesce turns a database null
        // into "~".
        QStringList rows;
        const int written =
            count(QStringLiteral("select count(*) from JOV_AUDIT where AUDITID >= ?"), {firstNew});
        for (int i = 0; i < written; ++i)
            rows << db->value(QStringLiteral(
                                  "select coalesce(AACTION, '~') || '|' || coalesce(ACOL_NAME, "
                                  "'~') || '|' || coalesce(ANEW_VALUE, '~') || '|' || "
                                  "coalesce(AOLD_VALUE, '~') || '|' || coalesce(ADESC, '~') "
                                  "from JOV_AUDIT where AUDITID >= ? order by AUDITID limit 1 "
                                  "offset ?"),
                              {firstNew, i})
                        .toString();
        return rows;
    }
    // What every row written since SetUp shares, "|"-joined: user, date, time, source, type;
    // empty when they differ.
    QString sharedColumns() const {
        // A distinct count of 1 means every new row agrees on all five columns. Differing rows, or
        // no rows at all, give the empty string.
        const QString sql = QStringLiteral(
            "select count(distinct coalesce(AUSER, '~') || '|' || coalesce(ADATE, '~') || '|' "
            "|| coalesce(ATIME, '~') || '|' || coalesce(ASOURCE, '~') || '|' || coalesce(ATYPE, "
            "'~')) from JOV_AUDIT where AUDITID >= ?");
        if (count(sql, {firstNew}) != 1)
            return QString();
        // With all rows agreeing, any one row's concatenation is the shared value, so no ordering
        // is needed.
        return db
            ->value(QStringLiteral("select AUSER || '|' || ADATE || '|' || ATIME || '|' || "
                                   "coalesce(ASOURCE, '~') || '|' || coalesce(ATYPE, '~') from "
                                   "JOV_AUDIT where AUDITID >= ?"),
                    {firstNew})
            .toString();
    }
    // Counts distinct incident numbers among the new rows; one save must give exactly 1.
    int incidents() const {
        return count(
            QStringLiteral("select count(distinct AINCIDENT) from JOV_AUDIT where AUDITID >= ?"),
            {firstNew});
    }
    // Reads the table, not the dataset, so it shows only what a save actually sent. The column
    // name is pasted into the SQL text and a null comes back as "~".
    QString address(int code, const char* column) const {
        const QVariant v = db->value(
            QStringLiteral("select %1 from JOV_EMPADDR where ADDR_CODE = ?").arg(column), {code});
        return v.isNull() ? QStringLiteral("~") : v.toString();
    }

    // This is the lowest AUDITID a row written during this test can have.
    int firstNew = 0;
    std::unique_ptr<TClientDataSet> addresses;
};

// Each case runs on a fresh database, so its audit keys and the demo rows it edits start from the
// same state.
TEST_F(AuditTrail, ASaveWritesOneRowPerChangedColumnAndDeletedRowUnderOneIncidentThenTheData) {
    struct Case {
        const char* name;
        QString caption;
        std::function<void(TClientDataSet&)> changes;
        QStringList rows;
        std::function<void()> dataSent;
    };
    const QList<Case> cases = {
        {"two columns of a row changed, another row deleted",
         QStringLiteral("Address"),
         [](TClientDataSet& ds) {
             edit(ds, 1, {{"ADDR2", "Dublin 4"}, {"PHONE", "01 555 0199"}});
             remove(ds, 3);
         },
         {"Modified|ADDR2|Dublin 4|Dublin 2|Modify - Address",
          "Modified|PHONE|01 555 0199|01 555 0101|Modify - Address",
          "Delete|~|~|~|Delete - Address"},
         [this] {
             EXPECT_EQ(address(1, "ADDR2"), "Dublin 4");
             EXPECT_EQ(count("select count(*) from JOV_EMPADDR where ADDR_CODE = 3"), 0);
         }},
        {"a row inserted with five columns set, the rest null",
         QStringLiteral("Address"),
         [](TClientDataSet& ds) {
             append(ds, {{"ADDR_CODE", 40},
                         {"EMP_HID", 3},
                         {"ADDR_TYPE", 2},
                         {"ADDR1", "1 Quay Street"},
                         {"KIN_NAME", "Ann Byrne"}});
             EXPECT_FALSE(ds.FieldByName("FULL_ADDRESS")->IsNull());
             EXPECT_EQ(ds.FieldByName("TYPE_DESC")->AsString(), "Next of Kin");
         },
         {"Inserted|ADDR_CODE|40|~|Insert - Address", "Inserted|EMP_HID|3|~|Insert - Address",
          "Inserted|ADDR_TYPE|2|~|Insert - Address",
          "Inserted|ADDR1|1 Quay Street|~|Insert - Address",
          "Inserted|KIN_NAME|Ann Byrne|~|Insert - Address"},
         [this] { EXPECT_EQ(address(40, "KIN_NAME"), "Ann Byrne"); }},
        {"a value cleared, without a caption",
         QString(),
         [](TClientDataSet& ds) {
             // A value cleared in the dataset is audited as the text "Null", unlike the "~" that
             // auditRows uses for a database null. An empty caption leaves the description as
             // "Modify" with no " - " suffix.
             edit(ds, 2, {{"ADDR3", Variant::null()}});
         },
         {"Modified|ADDR3|Null|Dublin 4|Modify"},
         [this] { EXPECT_EQ(address(2, "ADDR3"), "~"); }},
        {"a value where there was none",
         QStringLiteral("Address"),
         [](TClientDataSet& ds) {
             edit(ds, 1, {{"ADDR3", "Ballsbridge"}});
         },
         {"Modified|ADDR3|Ballsbridge|Null|Modify - Address"},
         [this] { EXPECT_EQ(address(1, "ADDR3"), "Ballsbridge"); }},
        {"a value set to what it was",
         QStringLiteral("Address"),
         [](TClientDataSet& ds) {
             // Writing back the stored value counts as no change, so no audit row is expected. The
             // incident and shared-column checks are then skipped.
             edit(ds, 4, {{"ADDR1", "22 Harbour View"}});
         },
         {},
         [] {}},
        {"a row being edited is part of the save",
         QStringLiteral("Address"),
         [](TClientDataSet& ds) {
             // The row is left in Edit without Post, and the expected PHONE row shows that the
             // save includes it.
             ASSERT_TRUE(ds.Locate("ADDR_CODE", 5));
             ds.Edit();
             ds.FieldByName("PHONE")->setAsString("021 555 0000");
         },
         {"Modified|PHONE|021 555 0000|021 555 1414|Modify - Address"},
         [this] { EXPECT_EQ(address(5, "PHONE"), "021 555 0000"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        openAddresses();
        c.changes(*addresses);
        // The result is the number of refused data rows, so 0 means every change was applied and
        // the change log is emptied.
        EXPECT_EQ(dm->Audit_ApplyUpdates(addresses.get(), 0, c.caption), 0);
        EXPECT_EQ(auditRows(), c.rows);
        EXPECT_EQ(addresses->ChangeCount(), 0);
        c.dataSent();
        if (!c.rows.isEmpty()) {
            EXPECT_EQ(incidents(), 1);
            // Source is an empty string and type is null ("~") for these saves.
            EXPECT_EQ(sharedColumns(), "Murphy Mary|" + kSaveDate + "|" + kSaveTime + "||~");
        }
    }
}

// The second save's old value is the first save's new value, so the first save refreshed the
// stored value. Each save also takes its own incident number.
TEST_F(AuditTrail, EachSaveHasAnIncidentOfItsOwn) {
    openAddresses();
    edit(*addresses, 1, {{"PHONE", "1"}});
    ASSERT_EQ(dm->Audit_ApplyUpdates(addresses.get(), 0, "Address"), 0);
    edit(*addresses, 1, {{"PHONE", "2"}});
    ASSERT_EQ(dm->Audit_ApplyUpdates(addresses.get(), 0, "Address"), 0);
    EXPECT_EQ(auditRows(), QStringList({"Modified|PHONE|1|01 555 0101|Modify - Address",
                                        "Modified|PHONE|2|1|Modify - Address"}));
    EXPECT_EQ(incidents(), 2);
}

TEST_F(AuditTrail, WithoutChangesNothingIsWritten) {
    openAddresses();
    // The count of relation entries stands in for requests made; an unchanged count after an empty
    // save means no request was sent, not even for the audit table.
    const int requests = module->RelationInfo().Count();
    EXPECT_EQ(dm->Audit_ApplyUpdates(addresses.get(), 0, "Address"), 0);
    EXPECT_TRUE(auditRows().isEmpty());
    EXPECT_EQ(module->RelationInfo().Count(), requests) << "not even the audit table was asked for";
}

TEST_F(AuditTrail, AUserWithoutAnEmployeeIsNamedByTheUserName) {
    // With no full name, AUSER falls back to Current_USER_NAME.
    dm->Current_FullName.clear();
    dm->Current_USER_NAME = QStringLiteral("ADMIN");
    openAddresses();
    edit(*addresses, 1, {{"PHONE", "01 555 0199"}});
    ASSERT_EQ(dm->Audit_ApplyUpdates(addresses.get(), 0, "Address"), 0);
    EXPECT_EQ(sharedColumns(), "ADMIN|" + kSaveDate + "|" + kSaveTime + "||~");
}

TEST_F(AuditTrail, PasswordsNeverReachTheTrail) {
    // The column named in another case than the table's.
    TClientDataSet users(nullptr, QStringLiteral("cDS_Users"));
    // The alias gives the field the name Passwrd, while the edits below use PASSWRD. The audit
    // rows are expected to name it as the dataset does, with both values null.
    open(users, QStringLiteral("USER_CODE"),
         QStringLiteral("select USER_CODE, USER_NAME, PASSWRD as Passwrd, PROFILE_ID from "
                        "JOV_USERS order by USER_CODE"));
    edit(users, 1, {{"PASSWRD", "0ld-Secret"}});
    ASSERT_EQ(dm->Audit_ApplyUpdates(&users, 0, "User"), 0);
    edit(users, 1, {{"PASSWRD", "N3w-Secret"}, {"PROFILE_ID", 2}});
    append(users, {{"USER_CODE", 9}, {"USER_NAME", "NEWUSER"}, {"PASSWRD", "F1rst-Secret"}});
    ASSERT_EQ(dm->Audit_ApplyUpdates(&users, 0, "User"), 0);
    EXPECT_EQ(
        auditRows(),
        QStringList(
            {"Modified|Passwrd|~|~|Modify - User", "Modified|Passwrd|~|~|Modify - User",
             "Modified|PROFILE_ID|2|1|Modify - User", "Inserted|USER_CODE|9|~|Insert - User",
             "Inserted|USER_NAME|NEWUSER|~|Insert - User", "Inserted|Passwrd|~|~|Insert - User"}));
    // This covers every text column in the table, including descriptions, for any trace of the
    // three passwords.
    EXPECT_EQ(count("select count(*) from JOV_AUDIT where ANEW_VALUE like '%Secret%' or "
                    "AOLD_VALUE like '%Secret%' or ADESC like '%Secret%'"),
              0);
}

TEST_F(AuditTrail, RefusedDataRowsAreCountedAndTheirAuditRowsStay) {
    openAddresses();
    edit(*addresses, 1, {{"PHONE", "01 555 0199"}});
    // The row behind the edit is deleted directly, and the append repeats existing key 2, so both
    // data changes are refused. Their audit rows were already written and remain.
    db->exec("delete from JOV_EMPADDR where ADDR_CODE = 1");
    append(*addresses, {{"ADDR_CODE", 2}, {"EMP_HID", 3}});
    const int refused = dm->Audit_ApplyUpdates(addresses.get(), 0, "Address");
    EXPECT_GT(refused, 0);
    EXPECT_FALSE(dialogs().reconcileErrorsShown().isEmpty()) << "the update-error dialog showed";
    // Refused changes stay in the change log so they can be retried.
    EXPECT_GT(addresses->ChangeCount(), 0);
    EXPECT_EQ(auditRows(), QStringList({"Modified|PHONE|01 555 0199|01 555 0101|Modify - Address",
                                        "Inserted|ADDR_CODE|2|~|Insert - Address",
                                        "Inserted|EMP_HID|3|~|Insert - Address"}));
}

TEST_F(AuditTrail, WhenTheAuditRowsCannotBeWrittenTheSaveStopsBeforeTheDataAndKeepsIt) {
    struct Case {
        const char* name;
        QString breakAudit;
        QString mend;
    };
    // Each case breaks audit writing a different way: the table is renamed, the key generator row
    // is removed, or a trigger aborts every insert. mend undoes that break.
    const QList<Case> cases = {
        {"the audit table is gone", "alter table JOV_AUDIT rename to JOV_AUDIT_AWAY",
         "alter table JOV_AUDIT_AWAY rename to JOV_AUDIT"},
        {"the audit generator is gone",
         "delete from SysGenerators where GeneratorName = 'JOV_AUDIT_G_NEW_REC'",
         "insert into SysGenerators (GeneratorName, GeneratorValue) values "
         "('JOV_AUDIT_G_NEW_REC', 100)"},
        {"the server refuses the audit rows",
         "create trigger NO_AUDIT before insert on JOV_AUDIT begin select raise(abort, 'no "
         "audit'); end",
         "drop trigger NO_AUDIT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        openAddresses();
        edit(*addresses, 1, {{"PHONE", "01 555 0199"}});
        db->exec(c.breakAudit);
        try {
            // The save must throw before any data is sent; ADD_FAILURE is reached only if no
            // exception came.
            dm->Audit_ApplyUpdates(addresses.get(), 0, "Address");
            ADD_FAILURE() << "the save went on";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().startsWith(
                "The changes were not saved: their audit rows could not be written."))
                << e.message().toStdString();
        }
        EXPECT_EQ(address(1, "PHONE"), "01 555 0101") << "data not sent";
        // The one pending edit survives the failed save, with its new value still in the dataset.
        EXPECT_EQ(addresses->ChangeCount(), 1);
        EXPECT_EQ(addresses->FieldByName("PHONE")->AsString(), "01 555 0199");

        db->exec(c.mend);
        EXPECT_EQ(dm->Audit_ApplyUpdates(addresses.get(), 0, "Address"), 0);
        EXPECT_EQ(auditRows().last(), "Modified|PHONE|01 555 0199|01 555 0101|Modify - Address");
        // Exactly one PHONE row among all new rows shows that nothing prepared by the failed
        // attempt was written later.
        EXPECT_EQ(count("select count(*) from JOV_AUDIT where AUDITID >= ? and ACOL_NAME = "
                        "'PHONE'",
                        {firstNew}),
                  1)
            << "nothing of the failed attempt is written later";
        EXPECT_EQ(address(1, "PHONE"), "01 555 0199");
    }
}

// Newest first: by date, time and, for rows of one moment, the later written first.
TEST_F(AuditTrail, TheViewersListIsTheAuditRowsOfThePeriodNewestFirst) {
    struct Case {
        const char* name;
        TDateTime from, to;
        QStringList ids;
    };
    const QList<Case> cases = {
        {"the year",
         TDateTime::encodeDate(2026, 1, 1),
         TDateTime::encodeDate(2026, 12, 31),
         {"3", "2", "1"}},
        {"both ends count",
         TDateTime::encodeDate(2026, 12, 2),
         TDateTime::encodeDate(2026, 12, 14),
         {"3", "2", "1"}},
        {"after the first day",
         TDateTime::encodeDate(2026, 12, 3),
         TDateTime::encodeDate(2026, 12, 31),
         {"3"}},
        {"none", TDateTime::encodeDate(2025, 1, 1), TDateTime::encodeDate(2025, 12, 31), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GetAudit_List returns whether the period held any row. Both ends are inclusive, as the
        // "both ends count" case shows.
        EXPECT_EQ(dm->GetAudit_List(c.from, c.to), !c.ids.isEmpty());
        QStringList ids;
        // The record number is read before the loop moves the cursor, so it shows where the load
        // left it.
        const int current = dm->cDS_Audit.RecNo();
        for (dm->cDS_Audit.First(); !dm->cDS_Audit.Eof(); dm->cDS_Audit.Next())
            ids << dm->cDS_Audit.FieldByName("AUDITID")->AsString();
        EXPECT_EQ(ids, c.ids);
        if (!c.ids.isEmpty()) {
            EXPECT_EQ(current, 1) << "on the newest row";
        }
        // These are the columns the viewer reads; each must exist even when the period is empty.
        for (const char* column :
             {"ATYPE", "ADATE", "ATIME", "AUSER", "AACTION", "ASOURCE", "ACOL_NAME", "ANEW_VALUE",
              "AOLD_VALUE", "ARECONCILE", "ADESC", "AINCIDENT"})
            EXPECT_NE(dm->cDS_Audit.FindField(column), nullptr) << column;
    }
}

// The viewer's list is its own: neither a save nor an audit message written while it is shown
// changes its rows or its current row.
TEST_F(AuditTrail, WritingAuditRowsLeavesTheViewersListAsItWasLoaded) {
    // After walking the list this puts the cursor back, so reading the rows does not disturb the
    // current-row check.
    const auto listed = [this] {
        QStringList ids;
        TClientDataSet& list = dm->cDS_Audit;
        const int current = list.RecNo();
        for (list.First(); !list.Eof(); list.Next())
            ids << list.FieldByName("AUDITID")->AsString();
        list.setRecNo(current);
        return ids;
    };
    ASSERT_TRUE(
        dm->GetAudit_List(TDateTime::encodeDate(2026, 1, 1), TDateTime::encodeDate(2026, 12, 31)));
    const QStringList loaded = listed();
    ASSERT_EQ(loaded, QStringList({"3", "2", "1"}));
    // A current row other than the first is chosen so that any reload or repositioning by the
    // saves would show.
    dm->cDS_Audit.setRecNo(2);

    openAddresses();
    edit(*addresses, 1, {{"PHONE", "01 555 0199"}});
    ASSERT_EQ(dm->Audit_ApplyUpdates(addresses.get(), 0, "Address"), 0);
    edit(*addresses, 1, {{"PHONE", "01 555 0200"}});
    ASSERT_EQ(dm->Audit_ApplyUpdates(addresses.get(), 0, "Address"), 0);
    // Audit_Message writes a single row, with its third argument as ADESC and no column or values.
    ASSERT_EQ(dm->Audit_Message("S", "Murphy Mary", "Employee deleted", "Employees", "Delete"), 0);
    EXPECT_EQ(auditRows(), QStringList({"Modified|PHONE|01 555 0199|01 555 0101|Modify - Address",
                                        "Modified|PHONE|01 555 0200|01 555 0199|Modify - Address",
                                        "Delete|~|~|~|Employee deleted"}));
    // The loaded list must not pick up the new rows, move its cursor or gain pending changes.
    EXPECT_EQ(listed(), loaded);
    EXPECT_EQ(dm->cDS_Audit.RecNo(), 2);
    EXPECT_EQ(dm->cDS_Audit.ChangeCount(), 0);

    // Loaded again, the list holds them.
    ASSERT_TRUE(dm->GetAudit_List(TDateTime::encodeDate(2026, 12, 16),
                                  TDateTime::encodeDate(2026, 12, 16)));
    EXPECT_EQ(dm->cDS_Audit.RecordCount(), 3);
    EXPECT_EQ(dm->cDS_Audit.FieldByName("AUDITID")->AsInteger(),
              count("select max(AUDITID) from JOV_AUDIT"));
}

namespace {

// A year of more audit rows than a packet holds, written in another order than their days and
// times.
class AuditListPackets : public DataModuleTest, public ::testing::WithParamInterface<ServerRoad> {
protected:
    // Two full packets and 50 more, so the seeded rows alone need three packets.
    static constexpr int kRows = 2 * TDM::AuditPacketRecords + 50;

    ServerTestDatabase::Engine engine() const override { return GetParam().engine; }
    // The base SetUp must not create the module, because this SetUp seeds the rows first and then
    // connects by the chosen transport.
    bool createInSetUp() const override { return false; }
    void SetUp() override {
        DataModuleTest::SetUp();
        if (IsSkipped())
            return;
        QStringList rows;
        for (int i = 1; i <= kRows; ++i) {
            // Scrambles days and times against key order. For example, i=9 gives day offset 333 %
            // 300 = 33, an earlier day than i=1's 37, even though key 1009 is written after 1001.
            const QDate day = QDate(2026, 1, 1).addDays(i * 37 % 300);
            const QTime time = QTime(0, 0).addSecs(i * 7919 % 86400);
            rows << QStringLiteral("(%1, '%2 00:00:00.000', '1899-12-30 %3.000', 'Packets', "
                                   "'Modified', 'Row %1', 'I')")
                        .arg(1000 + i)
                        .arg(day.toString(Qt::ISODate), time.toString(Qt::ISODate));
        }
        // All seeded rows go in with one multi-row insert.
        db->exec(QStringLiteral("insert into JOV_AUDIT (AUDITID, ADATE, ATIME, AUSER, AACTION, "
                                "ADESC, ATYPE) values ") +
                 rows.join(u','));
        connectBy(*this, GetParam().transport);
        createModule();
    }
    // The year's keys as the server orders them: newest first.
    QStringList newestFirst() const {
        QStringList ids;
        // Fetches one key per offset until the query returns null. The order by ADATE, ATIME and
        // AUDITID, all descending, is the order the viewer must match, with a later key first
        // within one moment.
        for (int offset = 0;; ++offset) {
            const QVariant id = db->value(
                QStringLiteral("select AUDITID from JOV_AUDIT where ADATE between "
                               "'2026-01-01 00:00:00.000' and '2026-12-31 00:00:00.000' order "
                               "by ADATE desc, ATIME desc, AUDITID desc limit 1 offset ?"),
                {offset});
            if (id.isNull())
                return ids;
            ids << id.toString();
        }
    }
};

} // namespace

// The newest rows come at once, whatever the year holds; the older ones packet by packet as they
// are fetched, in the same order.
TEST_P(AuditListPackets, TheNewestRowsComeFirstAndTheOlderOnesPacketByPacketInOrder) {
    const QStringList expected = newestFirst();
    // Demo rows of the same year are counted too, so the list holds more than kRows.
    ASSERT_GT(expected.size(), kRows);
    TClientDataSet& list = dm->cDS_Audit;
    ASSERT_TRUE(
        dm->GetAudit_List(TDateTime::encodeDate(2026, 1, 1), TDateTime::encodeDate(2026, 12, 31)));
    // The first load holds exactly one packet, with the cursor on the newest row.
    EXPECT_EQ(list.RecordCount(), TDM::AuditPacketRecords);
    EXPECT_TRUE(list.CanFetchMore());
    EXPECT_EQ(list.RecNo(), 1);
    EXPECT_EQ(list.FieldByName("AUDITID")->AsString(), expected.first()) << "the newest row";
    int packets = 1;
    // GetNextPacket returns how many rows it fetched, so the loop stops at the first empty fetch.
    while (list.GetNextPacket() > 0)
        ++packets;
    // This is ceiling division. For example, 2P + 53 rows with packet size P gives (3P + 52) / P =
    // 3 packets.
    EXPECT_EQ(packets,
              (int(expected.size()) + TDM::AuditPacketRecords - 1) / TDM::AuditPacketRecords);
    QStringList ids;
    for (list.First(); !list.Eof(); list.Next())
        ids << list.FieldByName("AUDITID")->AsString();
    EXPECT_EQ(ids, expected);
}

// Runs the packet test once for each engine and transport pair that everyServerRoad yields.
INSTANTIATE_TEST_SUITE_P(Servers, AuditListPackets, everyServerRoad(), serverRoadName);
