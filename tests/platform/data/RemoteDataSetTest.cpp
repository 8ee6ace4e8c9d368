/*
 * Exercises a client dataset connected through a wire to an in-memory application server. Covered
 * are packet-wise fetching, parameters, owner data carried through the before and after events,
 * applying inserts, edits and deletes, and reconciling refused rows. ConflictScene builds one
 * scenario of two local edits and an insert, set against rows another user then changed or
 * removed, and each reconcile action is checked against it. The server's call log and table are
 * read directly to see what actually reached it.
 */
#include "DataSetFixtures.h"
#include "platform/data/EDatabaseError.h"
#include "platform/data/RequestContext.h"

#include <gtest/gtest.h>

TEST(RemoteDataSet, FetchesPacketsOnDemandAndLocateFetchesTheRest) {
    EmployeesServer s(25);
    TClientDataSet ds;
    // Packets of 10 rows out of 25.
    s.connect(ds, 10);
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), 10);
    EXPECT_TRUE(ds.CanFetchMore());
    // Ten Next calls from the first row pass the ten loaded rows, so the next packet arrives and
    // the count becomes 20.
    for (int i = 0; i < 10; ++i)
        ds.Next(); // the 11th row comes with the next packet
    EXPECT_EQ(ds.RecordCount(), 20);
    EXPECT_EQ(ds.FieldByName("EMP_HID")->AsInteger(), 11);
    // Looking up the last id fetches the final packet of 5, after which nothing is left to fetch.
    EXPECT_EQ(ds.Lookup("EMP_HID", 25, "SURNAME"), Variant("Surname25"));
    EXPECT_FALSE(ds.CanFetchMore());
    // Only the first request of an open carries reset.
    EXPECT_EQ(s.server.calls(),
              QStringList({"getRecords dspEmployees 10 reset", "getRecords dspEmployees 10",
                           "getRecords dspEmployees 10"}));

    // Reopening starts over.
    ds.Close();
    s.server.clearCalls();
    ds.Open();
    // On a reopened dataset, Locate fetches further packets itself until it reaches id 24 at
    // record 24.
    EXPECT_TRUE(ds.Locate("EMP_HID", 24));
    EXPECT_EQ(ds.RecNo(), 24);
    EXPECT_EQ(s.server.calls().first(), "getRecords dspEmployees 10 reset");
    ds.Last();
    EXPECT_TRUE(ds.Eof());
}

TEST(RemoteDataSet, PacketSizesAllNoneAndOne) {
    struct Case {
        int packetRecords;
        int rowsAfterOpen;
        bool more;
    } cases[] = {{-1, 5, false}, {0, 0, false}, {1, 1, true}, {5, 5, false}};
    for (const Case& c : cases) {
        EmployeesServer s(5);
        TClientDataSet ds;
        s.connect(ds, c.packetRecords);
        ds.Open();
        EXPECT_EQ(ds.RecordCount(), c.rowsAfterOpen) << c.packetRecords;
        EXPECT_EQ(ds.CanFetchMore(), c.more) << c.packetRecords;
        EXPECT_EQ(ds.FieldCount(), 7) << "structure comes even without rows";
        EXPECT_EQ(ds.FieldByName("SURNAME")->Size(), 40);
    }
}

TEST(RemoteDataSet, ParamsAreFetchedSentAndExecuteReturnsOutputs) {
    EmployeesServer s(6);
    InMemoryAppServer::Provider p;
    p.table = "JOV_EMPLOYEE";
    p.keyFields = "#";
    p.params.CreateParam(ftInteger, "FROM_ID");
    p.params.CreateParam(ftString, "NAME");
    // Keeps ids from FROM_ID up, and only rows with the given NAME unless NAME is null.
    p.where = [](const InMemoryTable& t, int row, const TParams& params) {
        return t.row(row)[0].toInt() >= params.ParamByName("FROM_ID").AsInteger() &&
               (params.ParamByName("NAME").IsNull() ||
                t.row(row)[1].toString() == params.ParamByName("NAME").AsString());
    };
    s.server.addProvider("dspFrom", p);
    TClientDataSet ds;
    ds.setRemoteServer(&s.wire);
    ds.setProviderName("dspFrom");
    // The provider supplies its parameter list. Names match without regard to case, as from_id
    // shows, and an unknown name throws.
    ds.FetchParams();
    ASSERT_EQ(ds.Params().Count(), 2);
    EXPECT_THROW(ds.Params().ParamByName("TO_ID"), EDatabaseError);
    ds.Params().ParamByName("from_id").setAsInteger(4);
    // A null NAME lets the filter keep every id from 4.
    ds.Params().ParamByName("NAME").Clear();
    ds.Open();
    EXPECT_EQ(columnTexts(ds, "EMP_HID"), QStringList({"4", "5", "6"}));

    InMemoryAppServer::Provider command;
    command.table = "JOV_EMPLOYEE";
    // The command returns no rows: it deletes every row above ABOVE and reports the count through
    // the output parameter.
    command.execute = [](InMemoryAppServer& server, TParams& params) {
        InMemoryTable& t = server.table("JOV_EMPLOYEE");
        int removed = 0;
        for (int r = t.rowCount() - 1; r >= 0; --r)
            if (t.row(r)[0].toInt() > params.ParamByName("ABOVE").AsInteger()) {
                t.removeRow(r);
                ++removed;
            }
        params.ParamByName("REMOVED").setAsInteger(removed);
    };
    s.server.addProvider("dspDelete", command);
    TClientDataSet cmd;
    cmd.setRemoteServer(&s.wire);
    cmd.setProviderName("dspDelete");
    cmd.Params().CreateParam(ftInteger, "ABOVE").setAsInteger(2);
    cmd.Params().CreateParam(ftInteger, "REMOVED", ptOutput);
    cmd.Execute();
    // With six rows and ABOVE set to 2, ids 3 to 6 go: four removed, two remain.
    EXPECT_EQ(cmd.Params().ParamByName("REMOVED").AsInteger(), 4);
    EXPECT_EQ(s.table().rowCount(), 2);
}

TEST(RemoteDataSet, OwnerDataGoesOutFromTheBeforeEventsAndComesBackToTheAfterEvents) {
    EmployeesServer s(4);
    TClientDataSet ds;
    s.connect(ds, 2);
    QList<Variant> returned;
    // Owner data set before a request goes out with it, and whatever the server sends back is
    // handed to the after event.
    ds.BeforeGetRecords = [](TClientDataSet&, Variant& ownerData) {
        ownerData = RequestContext::create();
        ownerData.setAt(RequestContext::RelationName, "rel");
        ownerData.setAt(RequestContext::EmptyText, QString());
    };
    ds.AfterGetRecords = [&](TClientDataSet&, Variant& ownerData) { returned << ownerData; };
    ds.BeforeApplyUpdates = [](TClientDataSet&, Variant& ownerData) { ownerData = "apply"; };
    ds.Open();
    ds.Last();
    ASSERT_EQ(returned.size(), 2);
    // With packets of 2 over 4 rows, the paging state returns as 2 and then 4.
    EXPECT_EQ(returned[0].at(RequestContext::PagingState), Variant(qint64(2)));
    EXPECT_EQ(returned[1].at(RequestContext::PagingState), Variant(qint64(4)));
    // A key never set stays unassigned, while an empty string set before the request comes back as
    // an empty string.
    EXPECT_TRUE(returned[1].at(RequestContext::LogonToken).isUnassigned());
    EXPECT_EQ(returned[1].at(RequestContext::EmptyText), Variant(QString()));
    ds.Edit();
    ds.FieldByName("SURNAME")->setAsString("x");
    ds.Post();
    // The apply carries the owner data set in BeforeApplyUpdates, which the server records.
    ds.ApplyUpdates(-1);
    EXPECT_EQ(s.server.lastOwnerData(), Variant("apply"));
}

TEST(RemoteDataSet, AppliedChangesReachTheServerWithNullEmptyTextDatesAndBlobs) {
    EmployeesServer s(2);
    TClientDataSet ds;
    s.connect(ds);
    ds.Open();
    const TDateTime when = TDateTime::fromDayAndMSecs(44000, 12'345'678);
    ds.Edit();
    // An empty string must reach the server as an empty string, unlike the null from Clear on the
    // next row and the unset surname of the appended row.
    ds.FieldByName("SURNAME")->setAsString("");
    ds.FieldByName("START_DATE")->setAsDateTime(when);
    // 0.1 + 0.2 is not exactly 0.3, so this checks the double travels without rounding.
    ds.FieldByName("RATE")->setAsFloat(0.1 + 0.2);
    ds.FieldByName("PHOTO")->setAsBytes(QByteArray("\x89PNG\x00", 5));
    ds.Post();
    ds.Next();
    ds.Edit();
    ds.FieldByName("SURNAME")->Clear();
    ds.Post();
    ds.Append();
    ds.FieldByName("EMP_HID")->setAsInteger(3);
    ds.Post();
    // The cursor is moved before applying so the check below can show the apply leaves it there.
    ds.Locate("EMP_HID", 2);
    // ApplyUpdates returns the number of errors: 0 here, with all three changes sent and none left
    // pending.
    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    EXPECT_EQ(ds.ChangeCount(), 0);
    InMemoryTable& t = s.table();
    ASSERT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.value(0, "SURNAME"), Variant(QString()));
    EXPECT_EQ(t.value(0, "START_DATE"), Variant(when));
    EXPECT_EQ(t.value(0, "RATE"), Variant(0.1 + 0.2));
    EXPECT_EQ(t.value(0, "PHOTO"), Variant(QByteArray("\x89PNG\x00", 5)));
    EXPECT_EQ(t.value(0, "ACTIVE"), Variant(true)); // unchanged fields untouched
    EXPECT_TRUE(t.value(1, "SURNAME").isNull());
    EXPECT_TRUE(t.value(2, "SURNAME").isNull());
    EXPECT_EQ(ds.FieldByName("EMP_HID")->AsInteger(), 2) << "the cursor stays";
}

TEST(RemoteDataSet, ApplyWithoutKeyFieldsFindsRowsByAllOriginalValues) {
    // "#" gives the provider no key fields, so the delete and the edit must find their rows by
    // every original value.
    EmployeesServer s(3, "#");
    TClientDataSet ds;
    s.connect(ds);
    ds.Open();
    ds.Locate("EMP_HID", 2);
    ds.Delete();
    ds.Locate("EMP_HID", 3);
    ds.Edit();
    ds.FieldByName("RATE")->setAsFloat(9);
    ds.Post();
    EXPECT_EQ(ds.ApplyUpdates(-1), 0);
    ASSERT_EQ(s.table().rowCount(), 2);
    // With id 2 deleted, id 3 is now row 1, carrying the edited rate.
    EXPECT_EQ(s.table().value(1, "RATE"), Variant(9.0));
}

namespace {
// Two rows changed here; another user changed row 1's RATE and deleted row 2 in the meantime.
struct ConflictScene {
    EmployeesServer s{3};
    TClientDataSet ds{nullptr, "cDS_Employees"};
    // Each error and update kind given to the reconcile handler, in order of arrival.
    QList<TReconcileError> seen;
    QList<TUpdateKind> kinds;

    ConflictScene() {
        s.connect(ds);
        ds.Open();
        ds.Locate("EMP_HID", 1);
        ds.Edit();
        ds.FieldByName("SURNAME")->setAsString("Mine");
        ds.Post();
        ds.Locate("EMP_HID", 2);
        ds.Edit();
        ds.FieldByName("SURNAME")->setAsString("Gone");
        ds.Post();
        ds.Append();
        ds.FieldByName("EMP_HID")->setAsInteger(4);
        ds.Post();
        // Another user's changes, made after the local ones: a new RATE on id 1 and the removal of
        // id 2. The insert of id 4 meets no conflict.
        s.table().setValue(0, "RATE", 7.0);
        s.table().removeRow(1);
    }

    // The handler records each error and kind and checks that the action starts as Skip and that
    // the dataset passed is this one. It then sets the action decide returns.
    void answer(std::function<TReconcileAction(TReconcileError&)> decide) {
        ds.OnReconcileError = [this, decide](TClientDataSet& d, TReconcileError& e,
                                             TUpdateKind kind, TReconcileAction& action) {
            EXPECT_EQ(action, raSkip);
            EXPECT_EQ(&d, &ds);
            seen << e;
            kinds << kind;
            action = decide(e);
        };
    }

    QString surname(int id) { return ds.Lookup("EMP_HID", id, "SURNAME").toString(); }
};

struct Conflict : ::testing::Test, ConflictScene {};
} // namespace

TEST_F(Conflict, TheServerReportsEachRefusedRowWithItsCurrentValues) {
    answer([](TReconcileError&) { return raSkip; });
    // Two of the three changes are refused; the insert of id 4 applies.
    EXPECT_EQ(ds.ApplyUpdates(-1), 2);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].Message, "Record not found or changed by another user");
    EXPECT_EQ(kinds[0], ukModify);
    // Field names match regardless of case. NewValue has only the fields changed here, so RATE has
    // none, and CurValue only the server fields that differ, so SURNAME has none.
    EXPECT_EQ(seen[0].NewValue("surname"), Variant("Mine"));
    EXPECT_TRUE(seen[0].NewValue("RATE").isUnassigned());
    EXPECT_EQ(seen[0].OldValue("RATE"), Variant(1.5));
    EXPECT_EQ(seen[0].CurValue("RATE"), Variant(7.0));
    EXPECT_TRUE(seen[0].CurValue("SURNAME").isUnassigned());
    EXPECT_FALSE(seen[1].hasConflict()); // a vanished row has no current values
    // Skip: both stay pending, the insert went through.
    EXPECT_EQ(ds.ChangeCount(), 2);
    EXPECT_EQ(s.table().rowCount(), 3);
}

TEST(ConflictActions, EachActionLeavesTheRowAsDefined) {
    // Cancel drops the local change, and Refresh also loads the server's row with RATE 7. Merge
    // keeps the local surname over the server's rate, so row 1 applies on retry. Correct keeps the
    // change with the value set by the handler.
    struct Case {
        TReconcileAction action;
        int changeCount;
        QString surname1;
        double rate1;
        int retryErrors; // errors of a second apply with Skip
    } cases[] = {
        {raSkip, 2, "Mine", 1.5, 2},
        {raCancel, 0, "Surname1", 1.5, 0},
        {raRefresh, 0, "Surname1", 7.0, 0},
        {raMerge, 2, "Mine", 7.0, 1}, // row 1 now applies; row 2 is still gone
        {raCorrect, 2, "Corrected", 1.5, 2},
    };
    for (const Case& c : cases) {
        const std::string name = reconcileActionName(c.action).toStdString();
        ConflictScene x;
        x.answer([&](TReconcileError& e) {
            if (c.action == raCorrect)
                e.setNewValue("SURNAME", "Corrected");
            return c.action;
        });
        EXPECT_EQ(x.ds.ApplyUpdates(-1), 2) << name;
        EXPECT_EQ(x.seen.size(), 2) << name << ": Correct is not retried within the same apply";
        EXPECT_EQ(x.ds.ChangeCount(), c.changeCount) << name;
        EXPECT_EQ(x.surname(1), c.surname1) << name;
        EXPECT_EQ(x.ds.Lookup("EMP_HID", 1, "RATE").toDouble(), c.rate1) << name;
        // A second apply, with every error skipped, shows which rows would still be refused.
        x.answer([](TReconcileError&) { return raSkip; });
        EXPECT_EQ(x.ds.ApplyUpdates(-1), c.retryErrors) << name;
        // After Merge the server holds both the local surname and the other user's rate.
        if (c.action == raMerge) {
            EXPECT_EQ(x.s.table().value(0, "SURNAME"), Variant("Mine"));
            EXPECT_EQ(x.s.table().value(0, "RATE"), Variant(7.0))
                << "the other user's change is kept";
        }
    }
}

TEST_F(Conflict, AbortStopsReconcilingAndKeepsTheRest) {
    answer([](TReconcileError&) { return raAbort; });
    EXPECT_EQ(ds.ApplyUpdates(-1), 2);
    // Abort ends reconciling at the first error, so the second is never shown, and both refused
    // changes stay pending with their local values.
    EXPECT_EQ(seen.size(), 1);
    EXPECT_EQ(ds.ChangeCount(), 2);
    EXPECT_EQ(surname(1), "Mine");
    EXPECT_EQ(surname(2), "Gone");
}

// A MaxErrors of 0 allows no refusal. At the first one the whole apply is rolled back, including
// the insert the server had accepted.
TEST_F(Conflict, MoreErrorsThanMaxErrorsCommitNothing) {
    answer([](TReconcileError&) { return raSkip; });
    EXPECT_EQ(ds.ApplyUpdates(0), 1); // stops at the first refusal
    EXPECT_EQ(seen.size(), 1);
    EXPECT_EQ(ds.ChangeCount(), 3) << "the insert was rolled back, so it stays pending";
    // The server still has two rows: the insert of id 4 did not commit.
    EXPECT_EQ(s.table().rowCount(), 2);

    seen.clear();
    EXPECT_EQ(ds.ApplyUpdates(2), 2); // within the limit: the good row commits
    EXPECT_EQ(ds.ChangeCount(), 2);
    EXPECT_EQ(s.table().rowCount(), 3);
}

TEST(RemoteDataSet, TheServerCanRefuseARowWithAContextText) {
    EmployeesServer s(1);
    // The server rejects an insert whose first value is 13, and its message, code and context
    // arrive in the reconcile error.
    s.server.refuse = [](const QString&, TUpdateKind kind, const VariantList&,
                         const VariantList& values) -> std::optional<InMemoryAppServer::Refusal> {
        if (kind == ukInsert && values.value(0).toInt() == 13)
            return InMemoryAppServer::Refusal{"Unlucky number", 17, "JOV_EMPLOYEE.EMP_HID"};
        return std::nullopt;
    };
    TClientDataSet ds;
    s.connect(ds);
    ds.Open();
    ds.Append();
    ds.FieldByName("EMP_HID")->setAsInteger(13);
    ds.Post();
    TReconcileError got;
    ds.OnReconcileError = [&](TClientDataSet&, TReconcileError& e, TUpdateKind,
                              TReconcileAction& a) {
        got = e;
        a = raCancel;
    };
    EXPECT_EQ(ds.ApplyUpdates(-1), 1);
    EXPECT_EQ(got.ErrorCode, 17);
    EXPECT_EQ(got.Context, "JOV_EMPLOYEE.EMP_HID");
    EXPECT_EQ(got.UpdateKind, ukInsert);
    // An insert has no original values.
    EXPECT_TRUE(got.OldValue("EMP_HID").isUnassigned());
    EXPECT_EQ(ds.RecordCount(), 1) << "Cancel drops the refused insert";
}

TEST(RemoteDataSet, RefreshRecordLoadsTheServersRowAndNeedsNoPendingChange) {
    EmployeesServer s(2);
    TClientDataSet ds;
    s.connect(ds);
    ds.Open();
    s.table().setValue(0, "SURNAME", "Renamed");
    // RefreshRecord reloads the current row from the server only while the row has no pending
    // change; after a posted edit it throws.
    ds.RefreshRecord();
    EXPECT_EQ(ds.FieldByName("SURNAME")->AsString(), "Renamed");
    ds.Edit();
    ds.FieldByName("RATE")->setAsFloat(3);
    ds.Post();
    EXPECT_THROW(ds.RefreshRecord(), EDatabaseError);
}

TEST(RemoteDataSet, RemoteCallsWithoutAProviderSayWhatIsMissing) {
    // The dataset's name prefixes the error message.
    TClientDataSet ds(nullptr, "cDS_X");
    try {
        ds.Open();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.message(), "cDS_X: Missing data provider or data packet");
    }
    // A failed open leaves the dataset closed, both without a provider and with an unknown
    // provider name.
    EXPECT_FALSE(ds.Active());
    EmployeesServer s(1);
    ds.setRemoteServer(&s.wire);
    ds.setProviderName("nope");
    EXPECT_THROW(ds.Open(), Exception);
    EXPECT_FALSE(ds.Active());
}
