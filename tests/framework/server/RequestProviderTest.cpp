/*
 * Tests how the connection module requests a provider for a client dataset and how that dataset
 * then talks to the server. Each test gives a RecordingAppServer an Orders provider and has the
 * module request it, then checks several things: the recorded RequestProvider arguments, the
 * OwnerData context array sent with each provider call, the packed parameters and paging state,
 * and the module's relation entries. Looping tests assign a new server to pending and server
 * before create, so each case starts with a fresh call log and module. The file also checks
 * SetUseKeyFieldsOnUpdate and TRelationInfo directly.
 */
#include "ConnectionModuleFixture.h"
#include "framework/server/EAppServerError.h"
#include "platform/data/EProviderNotFound.h"
#include "platform/data/Exception.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TParams.h"

#include <functional>

namespace {

// Serves as the table name, the provider name and the relation requested, since the recording
// server returns the relation name as the provider name.
const QString kOrders = QStringLiteral("Orders");

// 25 orders behind a provider named like the relation requested; its where ignores parameters.
void addOrders(RecordingAppServer& server) {
    InMemoryTable& t =
        server.providers.addTable(kOrders, {{"ID", ftInteger, 0, true}, {"NAME", ftString, 40}});
    // 25 rows with names "Order 1" to "Order 25"; with 10 records per packet they page as 10, 10
    // and 5.
    for (int i = 1; i <= 25; ++i)
        t.appendRow({i, QStringLiteral("Order %1").arg(i)});
    InMemoryAppServer::Provider p;
    p.table = kOrders;
    p.keyFields = "ID";
    p.updateMode = TUpdateMode::upWhereKeyOnly;
    // Declares a NAME parameter on the provider, which the in-memory where ignores when filtering
    // rows.
    p.params.CreateParam(ftString, "NAME");
    server.providers.addProvider(kOrders, p);
}

TParams paramsSent(const Variant& ownerData) {
    // Reads the parameters back from the PackedParams element of a context array as it was sent.
    return TParams::unpack(ownerData.at(RequestContext::PackedParams));
}

} // namespace

class RequestProviderTest : public ConnectionModuleTest {
protected:
    // The remote server is set before the module's request, and the provider name the module
    // writes back becomes the dataset's provider name. The defaults are key fields "ID", a select
    // on ORDERS and channel "dbJOV".
    TClientDataSet& request(const QString& keyFields = "ID", const QString& extra = QString()) {
        ds.setRemoteServer(module->Connection());
        QString providerName;
        module->RequestProvider(&ds, keyFields, kOrders, "select * from ORDERS", "dbJOV", extra,
                                providerName);
        ds.setProviderName(providerName);
        return ds;
    }
    // Dereferences the entry found for ds, so request must have run first.
    const Variant& entryContext() { return module->RelationInfo().FindByDataSet(&ds)->OwnerData; }

    TClientDataSet ds{nullptr, "cDS_Orders"};
};

TEST_F(RequestProviderTest, ContextArrayAndParameterLinesForEachKeyFieldsAndExtraParams) {
    const QString useKeys = "[General]\r\nUseKeyFieldsOnUpdate=1";
    // Nine cases, three key-field values by three extra texts, each with a fresh server and
    // module.
    for (const QString keyFields : {"", "#", "UserID"})
        for (const QString& extra : {QString(""), QString("   "), useKeys}) {
            SCOPED_TRACE((keyFields + " / " + extra).toStdString());
            pending = std::make_unique<RecordingAppServer>();
            server = pending.get();
            addOrders(*server);
            create("prod");
            request(keyFields, extra);
            EXPECT_EQ(ds.ProviderName(), kOrders);

            // The RazaVoda section with the alias always comes first. Empty or whitespace-only
            // extra text adds nothing, while the general section is appended after a blank line.
            QStringList expectedLines = {"[RazaVoda]", "Alias=prod"};
            if (extra == useKeys)
                expectedLines << ""
                              << "[General]"
                              << "UseKeyFieldsOnUpdate=1";
            const auto calls = server->callsNamed("RequestProvider");
            ASSERT_EQ(calls.size(), 1);
            EXPECT_EQ(calls[0].args[0], Variant(kOrders));
            EXPECT_EQ(calls[0].args[1], Variant("select * from ORDERS"));
            EXPECT_EQ(calls[0].args[2], Variant("dbJOV"));
            EXPECT_EQ(calls[0].args[3], lines(expectedLines));
            // Expected context elements by index: 0 relation, 1 command, 2 channel, 10 the integer
            // 2, 13 parameter lines, 17 alias. Element 3 holds the key fields only when they are
            // non-empty.
            QList<QPair<int, Variant>> elements = {
                {0, kOrders}, {1, "select * from ORDERS"}, {2, "dbJOV"},
                {10, 2},      {13, lines(expectedLines)},  {17, "prod"}};
            if (!keyFields.isEmpty())
                elements.append({3, keyFields});
            expectSameContext(calls[0].args[4], contextWith(elements));
            // The value 2 must arrive as an integer variant, not just compare equal.
            EXPECT_EQ(calls[0].args[4].at(10).type(), Variant::Type::Integer);
            // The module's entry keeps the same context that was sent with the request.
            expectSameContext(entryContext(), contextWith(elements));
        }
}

TEST_F(RequestProviderTest, ASecondRequestLeavesOnlyTheNewEntry) {
    addOrders(*server);
    create();
    request();
    // The dataset's Tag holds the handle of its current entry, and is kept here to compare after
    // the second request.
    const qintptr first = ds.Tag();
    QString providerName;
    module->RequestProvider(&ds, "#", "Orders2", "select ID from ORDERS", "dbJOV", "",
                            providerName);
    // A second request for the same dataset replaces its entry instead of adding one. The new
    // entry has ID -1 and a new handle, and the old provider is released on the server by name.
    ASSERT_EQ(module->RelationInfo().Count(), 1);
    TRelationInfoItem* entry = module->RelationInfo().GetItem(0);
    EXPECT_EQ(entry->RelationName, "Orders2");
    EXPECT_EQ(entry->ID, -1);
    EXPECT_EQ(ds.Tag(), entry->Handle());
    EXPECT_NE(ds.Tag(), first);
    EXPECT_EQ(entry->OwnerData.at(RequestContext::CommandText), Variant("select ID from ORDERS"));
    const auto freed = server->callsNamed("ReleaseProvider");
    ASSERT_EQ(freed.size(), 1) << "the first provider is freed on the server";
    EXPECT_EQ(freed[0].args, VariantList({kOrders}));

    // Releasing clears Tag to 0, removes the entry and frees the current provider, Orders2.
    module->ReleaseDataSet(&ds);
    EXPECT_EQ(ds.Tag(), 0);
    EXPECT_EQ(module->RelationInfo().Count(), 0);
    EXPECT_EQ(server->callsNamed("ReleaseProvider").last().args, VariantList({"Orders2"}));
}

TEST_F(RequestProviderTest, HookingReplacesTheDataSetsOwnServerHandlersOnly) {
    addOrders(*server);
    create();
    QStringList fired;
    // Builds a server-event handler that only appends its own name to fired.
    auto note = [&fired](const QString& what) {
        return [&fired, what](TClientDataSet&, Variant&) { fired << what; };
    };
    ds.BeforeGetRecords = note("BeforeGetRecords");
    ds.AfterGetRecords = note("AfterGetRecords");
    ds.AfterExecute = note("AfterExecute");
    ds.AfterApplyUpdates = note("AfterApplyUpdates");
    ds.BeforeClose = [&fired](TClientDataSet&) { fired << "BeforeClose"; };
    ds.AfterPost = [&fired](TClientDataSet&) { fired << "AfterPost"; };
    ds.OnReconcileError = [&fired](TClientDataSet&, TReconcileError&, TUpdateKind,
                                   TReconcileAction&) { fired << "OnReconcileError"; };
    request();
    ds.Open();
    ds.Edit();
    ds.FieldByName("NAME")->setAsString("changed");
    ds.Post();
    ds.ApplyUpdates(-1);
    ds.Close();
    // Only AfterPost fires, so request replaced every server-event handler set before it, while
    // dataset-only events were left alone. OnReconcileError did not fire but is still set.
    EXPECT_EQ(fired, QStringList({"AfterPost"}));
    EXPECT_TRUE(bool(ds.OnReconcileError));
}

TEST_F(RequestProviderTest, PacketsSendTheParametersOnceAndEchoThePagingState) {
    addOrders(*server);
    create();
    request();
    ds.setPacketRecords(10);
    // Four parameters cover the edge cases: empty text, blank text, an empty memo and an integer
    // zero.
    ds.Params().CreateParam(ftString, "NAME").setAsString("");
    ds.Params().CreateParam(ftString, "BLANK").setAsString(" ");
    ds.Params().CreateParam(ftMemo, "NOTE").setAsMemo("");
    ds.Params().CreateParam(ftInteger, "LIMIT").setAsInteger(0);
    // A server that writes into elements the client owns is not listened to.
    server->reply = [](const QString&, Variant& ownerData) {
        ownerData.setAt(7, "intruder");
        ownerData.setAt(RequestContext::RelationName, "other");
    };

    ds.Open();
    // PacketRecords is 10, so the first fetch returns 10 of the 25 rows.
    EXPECT_EQ(ds.RecordCount(), 10);
    ASSERT_EQ(server->ownerDataSent.size(), 1);
    const Variant first = server->ownerDataSent[0];
    EXPECT_TRUE(first.at(RequestContext::PagingState).isUnassigned());
    const TParams packed = paramsSent(first);
    // Empty text and an empty memo are packed as NULL for record fetches, while " " and 0 are
    // kept. The dataset's own NAME parameter is also left NULL.
    EXPECT_TRUE(packed.ParamByName("NAME").Value().isNull()) << "empty text goes as NULL";
    EXPECT_TRUE(packed.ParamByName("NOTE").Value().isNull());
    EXPECT_EQ(packed.ParamByName("BLANK").Value(), Variant(" "));
    EXPECT_EQ(packed.ParamByName("LIMIT").Value(), Variant(0));
    EXPECT_TRUE(ds.Params().ParamByName("NAME").Value().isNull());

    // Changed between packets, but this value does not reach the server until the parameters are
    // packed again on reopen.
    ds.Params().ParamByName("BLANK").setAsString("later");
    EXPECT_EQ(ds.GetNextPacket(), 10);
    EXPECT_EQ(ds.GetNextPacket(), 5);
    EXPECT_FALSE(ds.CanFetchMore());
    ASSERT_EQ(server->ownerDataSent.size(), 3);
    // The paging state sent is the count already fetched, 10 then 20. After 10 + 10 + 5 rows, the
    // entry holds 25.
    EXPECT_EQ(server->ownerDataSent[1].at(RequestContext::PagingState), Variant(qint64(10)));
    EXPECT_EQ(server->ownerDataSent[2].at(RequestContext::PagingState), Variant(qint64(20)));
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(server->ownerDataSent[i].at(RequestContext::PackedParams),
                  first.at(RequestContext::PackedParams))
            << "no repacking while paging";
        EXPECT_TRUE(server->ownerDataSent[i].at(7).isUnassigned());
        EXPECT_EQ(server->ownerDataSent[i].at(RequestContext::RelationName), Variant(kOrders));
    }
    EXPECT_EQ(entryContext().at(RequestContext::PagingState), Variant(qint64(25)));

    ds.Close();
    // Closing clears the paging state, so a reopen starts from unassigned and packs the parameters
    // again, which now carry "later".
    EXPECT_TRUE(entryContext().at(RequestContext::PagingState).isUnassigned());
    ds.Open();
    const Variant reopened = server->ownerDataSent.last();
    EXPECT_TRUE(reopened.at(RequestContext::PagingState).isUnassigned());
    EXPECT_EQ(paramsSent(reopened).ParamByName("BLANK").Value(), Variant("later"));
}

TEST_F(RequestProviderTest, ApplyExecuteAndParameterFetchSendEmptyTextAsItIs) {
    addOrders(*server);
    create();
    request();
    ds.Open();
    // Created after Open, so only the calls made after it carry NAME.
    ds.Params().CreateParam(ftString, "NAME").setAsString("");
    ds.Edit();
    ds.FieldByName("NAME")->setAsString("changed");
    ds.Post();
    ASSERT_EQ(ds.ApplyUpdates(0), 0);
    ds.Execute();
    ds.FetchParams();
    ASSERT_EQ(server->ownerDataSent.size(), 4);
    // These are the apply, execute and parameter-fetch calls, in that order. Unlike a record
    // fetch, empty text goes as an empty string rather than NULL.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(paramsSent(server->ownerDataSent[i]).ParamByName("NAME").Value(),
                  Variant(QString()))
            << i;
    // The posted edit reached row 0 of the in-memory table, the row with ID 1.
    EXPECT_EQ(server->providers.table(kOrders).value(0, "NAME"), Variant("changed"));
}

TEST_F(RequestProviderTest, AReleasedDataSetRaisesTheStateRecordTextsWithoutCrashing) {
    struct Case {
        const char* what;
        bool open;
        std::function<void(TClientDataSet&)> act;
        QString text;
    };
    // Each action names the dataset hook that finds no state record, and that hook name appears in
    // the expected text.
    const QList<Case> cases = {
        {"open", false, [](TClientDataSet& d) { d.Open(); },
         "TClientDatasetEvents.Client_BeforeGetRecords - State Record Not Found"},
        {"next packet", true, [](TClientDataSet& d) { d.GetNextPacket(); },
         "TClientDatasetEvents.Client_BeforeGetRecords - State Record Not Found"},
        {"fetch params", false, [](TClientDataSet& d) { d.FetchParams(); },
         "TClientDatasetEvents.Client_BeforeExecute - State Record Not Found"},
        {"execute", false, [](TClientDataSet& d) { d.Execute(); },
         "TClientDatasetEvents.Client_BeforeExecute - State Record Not Found"},
        {"apply", true,
         [](TClientDataSet& d) {
             d.Edit();
             d.FieldByName("NAME")->setAsString("x");
             d.Post();
             d.ApplyUpdates(0);
         },
         "TClientDatasetEvents.Client_BeforeApplyUpdates - State Record Not Found"},
        {"refresh", true, [](TClientDataSet& d) { d.RefreshRecord(); },
         "TClientDatasetEvents.Client_BeforeRowRequest - State Record Not Found"},
        {"close", true, [](TClientDataSet& d) { d.Close(); },
         "TClientDatasetEvents.Client_BeforeClose - State Record Not Found"},
    };
    // Each action is run twice, once after the entry is released through ReleaseDataSet (Tag 0)
    // and once after the whole module is destroyed (Tag still set). Fourteen cases in all.
    for (const bool moduleGone : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (moduleGone ? ", module freed" : ", released"));
            pending = std::make_unique<RecordingAppServer>();
            server = pending.get();
            addOrders(*server);
            create();
            // Declared before d, so it is destroyed after d and stays valid for d's whole life.
            auto owned = std::make_unique<RecordingAppServer>();
            TClientDataSet d;
            d.setRemoteServer(module->Connection());
            QString providerName;
            module->RequestProvider(&d, "ID", kOrders, "", "dbJOV", "", providerName);
            d.setProviderName(providerName);
            d.setPacketRecords(10);
            if (c.open)
                d.Open();
            if (moduleGone) {
                // The server outlives the module here, as another module's connection would.
                d.setRemoteServer(owned.get());
                // The server is opened and given an Orders provider so the dataset's calls fail
                // only on the missing state record.
                owned->Open();
                owned->providers.addTable(kOrders, {{"ID", ftInteger}, {"NAME", ftString, 40}});
                InMemoryAppServer::Provider p;
                p.table = kOrders;
                owned->providers.addProvider(kOrders, p);
                module.reset();
                EXPECT_GT(d.Tag(), 0);
            } else {
                module->ReleaseDataSet(&d);
                EXPECT_EQ(d.Tag(), 0);
            }
            try {
                c.act(d);
                // Reaching this line means the action did not raise, which fails the case.
                ADD_FAILURE() << "no error";
            } catch (const Exception& e) {
                EXPECT_EQ(e.message(), c.text);
            }
        }
}

TEST_F(RequestProviderTest, AnEntryGoneDuringAFetchRaisesTheAfterFetchText) {
    addOrders(*server);
    create();
    request();
    // Releases the entry while the fetch is in flight, so the check after the reply finds no state
    // record.
    server->reply = [this](const QString&, Variant&) { module->ReleaseDataSet(&ds); };
    try {
        ds.Open();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        // The after-fetch text is checked exactly; it spells "StateRecord" without the space used
        // in the before-hook texts.
        EXPECT_EQ(e.message(),
                  "TClientDatasetEvents.Client_AfterGetRecords - StateRecord Not Found");
    }
}

TEST_F(RequestProviderTest, ServerErrorsPropagateAndKeepTheNewEntry) {
    create();
    // The server has no Orders provider here, so the first fetch fails on the server side.
    request(); // no provider named Orders on this server
    EXPECT_THROW(ds.Open(), Exception);
    // The failed Open leaves the entry in place, still tied to ds.
    ASSERT_EQ(module->RelationInfo().Count(), 1);
    EXPECT_EQ(module->RelationInfo().GetItem(0)->DataSet, &ds);
}

TEST_F(RequestProviderTest, OnlyALostProviderIsRequestedAgainAndOnlyOnce) {
    const QString lostText = QStringLiteral("Provider \"Orders\" not found");
    struct Case {
        const char* what;
        int failures; // calls that fail before one goes through
        std::function<void()> raise;
        int requestsAgain;
        bool opens;
    };
    // Only EProviderNotFound causes one new request. A second loss right after the new request
    // propagates, and an Exception or server error with the same text is raised without any new
    // request.
    const QList<Case> cases = {
        {"lost once", 1, [&] { throw EProviderNotFound(lostText); }, 1, true},
        {"lost again at once", 2, [&] { throw EProviderNotFound(lostText); }, 1, false},
        {"another error with the same text", 1, [&] { throw Exception(lostText); }, 0, false},
        {"the server's error of another class", 1,
         [&] { throw EAppServerError(QStringLiteral("EDatabaseError"), lostText); }, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pending = std::make_unique<RecordingAppServer>();
        server = pending.get();
        addOrders(*server);
        create();
        TClientDataSet d(nullptr, "cDS_Orders");
        d.setRemoteServer(module->Connection());
        QString providerName;
        module->RequestProvider(&d, "ID", kOrders, "select * from ORDERS", "dbJOV",
                                "[Order]\r\nSort=ID", providerName);
        d.setProviderName(providerName);
        int failures = c.failures;
        // Post-decrement makes the first failures replies throw and every later one pass. With 1,
        // the first fetch fails and the fetch after the new request succeeds.
        server->reply = [&](const QString&, Variant&) {
            if (failures-- > 0)
                c.raise();
        };
        if (c.opens) {
            d.Open();
            // No packet size is set, so the single successful fetch returns all 25 rows.
            EXPECT_EQ(d.RecordCount(), 25);
        } else {
            try {
                d.Open();
                ADD_FAILURE() << "no error";
            } catch (const Exception& e) {
                EXPECT_EQ(e.message(), lostText);
            }
        }
        const auto requests = server->callsNamed("RequestProvider");
        ASSERT_EQ(requests.size(), 1 + c.requestsAgain);
        if (c.requestsAgain == 0)
            continue;
        // The entry's own request: relation, command, channel, parameter lines and context.
        for (int arg = 0; arg < 4; ++arg)
            EXPECT_EQ(requests[1].args[arg], requests[0].args[arg]) << "argument " << arg;
        const Variant& again = requests[1].args[4];
        for (int element : {int(RequestContext::RelationName), int(RequestContext::CommandText),
                            int(RequestContext::ChannelName), int(RequestContext::KeyFields),
                            int(RequestContext::ParamLines), int(RequestContext::Alias)})
            EXPECT_EQ(again.at(element), requests[0].args[4].at(element)) << "element " << element;
        // The entry records the provider name given by the new request, which is the name the
        // dataset now uses.
        EXPECT_EQ(module->RelationInfo().FindByDataSet(&d)->ProviderName, d.ProviderName());
    }
}

TEST_F(RequestProviderTest, AProviderTheDataSetWasNotGivenByItsEntryIsNotRequestedAgain) {
    addOrders(*server);
    InMemoryAppServer::Provider elsewhere;
    elsewhere.table = kOrders;
    server->providers.addProvider(QStringLiteral("Elsewhere"), elsewhere);
    create();
    request();
    // The dataset now uses a provider its entry did not give it, so a lost-provider error is not
    // treated as its own.
    ds.setProviderName(QStringLiteral("Elsewhere"));
    server->reply = [](const QString&, Variant&) {
        throw EProviderNotFound(QStringLiteral("Provider \"Elsewhere\" not found"));
    };
    EXPECT_THROW(ds.FetchParams(), EProviderNotFound);
    // The error propagates with no request beyond the first.
    EXPECT_EQ(server->callsNamed("RequestProvider").size(), 1);
}

TEST_F(RequestProviderTest, ADestroyedDataSetFreesItsProviderAndRaisesNothing) {
    struct Case {
        const char* what;
        std::function<void()> before;
        QStringList released;
    };
    // Connected, the dataset's provider is released. With the connection closed, nothing reaches
    // the server, and with the module gone there is nothing left to check.
    const QList<Case> cases = {
        {"connected", [] {}, {kOrders}},
        {"connection closed", [this] { module->setConnected(false); }, {}},
        {"module gone", [this] { module.reset(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pending = std::make_unique<RecordingAppServer>();
        server = pending.get();
        addOrders(*server);
        create();
        auto d = std::make_unique<TClientDataSet>(nullptr, "cDS_Orders");
        d->setRemoteServer(module->Connection());
        QString providerName;
        module->RequestProvider(d.get(), "ID", kOrders, "", "dbJOV", "", providerName);
        d->setProviderName(providerName);
        d->Open();
        const int entries = module->RelationInfo().Count();
        // Clearing the log means only calls made while destroying the dataset are counted.
        server->clearCalls();
        c.before();
        EXPECT_NO_THROW(d.reset());
        if (!module)
            continue; // and its server with it
        QStringList released;
        for (const auto& call : server->callsNamed("ReleaseProvider"))
            released << call.args[0].toString();
        EXPECT_EQ(released, c.released);
        // The entry is removed in each case where the module still exists, even when no release
        // reached the server.
        EXPECT_EQ(module->RelationInfo().Count(), entries - 1);
    }
}

TEST(SetUseKeyFieldsOnUpdate, WritesTheKeyIntoSectionGeneral) {
    struct Case {
        bool use;
        QString text;
        QString expected;
    } cases[] = {
        {true, "", "[General]\r\nUseKeyFieldsOnUpdate=1"},
        {false, "  ", "[General]\r\nUseKeyFieldsOnUpdate=0"},
        {false, "[General]\r\nUseKeyFieldsOnUpdate=1\r\nOther=x\r\n",
         "[General]\r\nUseKeyFieldsOnUpdate=0\r\nOther=x\r\n"},
        {true, "[general]\r\nusekeyfieldsonupdate=0", "[general]\r\nusekeyfieldsonupdate=1"},
        {true, "[Order]\r\nSort=ID\r\n",
         "[Order]\r\nSort=ID\r\n\r\n[General]\r\nUseKeyFieldsOnUpdate=1\r\n"},
    };
    for (const Case& c : cases) {
        QString result;
        TdmZRMB::SetUseKeyFieldsOnUpdate(c.use, c.text, result);
        EXPECT_EQ(result, c.expected) << c.text.toStdString();
    }
}

TEST(TRelationInfo, FindsByExactNameAndReportsBadIndexes) {
    TRelationInfo info;
    TClientDataSet a, b;
    TRelationInfoItem* years = info.Add(-1, "cDS_Years", &a);
    years->OwnerData = RequestContext::create();
    info.Add(7, "cDS_years", &b);
    // Name lookup is exact and case-sensitive: names differing only in case are distinct, and an
    // all-caps form finds nothing.
    EXPECT_EQ(info.FindByName("cDS_Years"), years);
    EXPECT_EQ(info.FindByName("cDS_years")->ID, 7);
    EXPECT_EQ(info.FindByName("CDS_YEARS"), nullptr);
    EXPECT_EQ(info.FindByDataSet(&b)->RelationName, "cDS_years");
    // With two items, index 2 raises, and the index appears in the message.
    try {
        info.GetItem(2);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "TRelationInfo - GetItem\r\nList index out of bounds (2)");
    }

    TRelationInfo copy;
    // Assign copies the items' data sets but not their context arrays, and gives the copies new
    // handles.
    copy.Assign(info);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.GetItem(0)->DataSet, &a);
    EXPECT_TRUE(copy.GetItem(0)->OwnerData.isUnassigned()) << "the array is not copied";
    EXPECT_NE(copy.GetItem(0)->Handle(), years->Handle());

    info.Delete(years);
    EXPECT_EQ(info.Count(), 1);
    // Deleting null removes nothing.
    info.Delete(nullptr);
    EXPECT_EQ(info.Count(), 1);
}
