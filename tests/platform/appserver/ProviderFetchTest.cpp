/*
 * Tests reading a provider's result through the session, for each instantiated engine.
 * requestProvider gives a handle. getRecords(handle, count, reset, params, ownerData) returns a
 * FetchResult whose Packet holds up to count rows and whose MoreData says whether rows remain. It
 * also writes the number of rows handed out so far into ownerData at RequestContext::PagingState,
 * which the next call reads back to go on from there. readAhead reads rows for a handle ahead of
 * time, and later getRecords calls hand them out; other tests cover column types, bound
 * parameters, millisecond dates, unfinished readers, row refresh and the CBOR transport.
 */
#include "AppServerFixture.h"

#include "CborLoopbackAppServer.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"

namespace {

class AppServerFetch : public AppServerTest {
protected:
    void SetUp() override {
        AppServerTest::SetUp();
        if (IsSkipped())
            return;
        m_db->exec("CREATE TABLE PAGED (ID integer NOT NULL PRIMARY KEY, NAME varchar(40),"
                   " SEEN timestamp(3), AMOUNT double precision, NOTES text)");
        // PAGED gets IDs 1 to 25, each with a name; SEEN, AMOUNT and NOTES stay null until a test
        // sets them.
        for (int i = 1; i <= 25; ++i)
            m_db->exec("INSERT INTO PAGED (ID, NAME) VALUES (?, ?)",
                       {i, QStringLiteral("Row %1").arg(i)});
    }

    // Walks the dataset from First to Eof, so it leaves the cursor at the end.
    QList<int> ids(TClientDataSet& ds) {
        QList<int> out;
        ds.First();
        while (!ds.Eof()) {
            out << ds.FieldByName("ID")->AsInteger();
            ds.Next();
        }
        return out;
    }
};

TEST_P(AppServerFetch, PagesThroughTheResultInPacketsAndThenEnds) {
    const QString handle = requestProvider(*m_session, {}, "select * from PAGED order by ID",
                                           "dbJOV_NCHD", {}, context("#"));
    Variant ownerData = context("#");
    QList<int> sizes;
    QList<qint64> states;
    QList<bool> more;
    // A reset of true starts from the first row; the loop then asks for 10 more rows each time
    // until MoreData is false.
    FetchResult r = m_session->getRecords(handle, 10, true, TParams().pack(), ownerData);
    for (;;) {
        sizes << r.Packet.rowCount();
        states << ownerData.at(RequestContext::PagingState).toInt64();
        more << r.MoreData;
        if (!r.MoreData)
            break;
        r = m_session->getRecords(handle, 10, false, TParams().pack(), ownerData);
    }
    // The 25 rows come in packets of 10, 10 and 5, with the paging state at 10, 20 and 25 after
    // each.
    EXPECT_EQ(sizes, (QList<int>{10, 10, 5}));
    EXPECT_EQ(states, (QList<qint64>{10, 20, 25}));
    EXPECT_EQ(more, (QList<bool>{true, true, false}));
    // Once the end is reached, another fetch gives no rows.
    EXPECT_EQ(m_session->getRecords(handle, 10, false, {}, ownerData).Packet.rowCount(), 0);

    // The client dataset asks for the next packets on demand.
    auto ds = dataSet("select * from PAGED order by ID", "#", 10);
    ds->Open();
    EXPECT_EQ(ds->RecordCount(), 10);
    EXPECT_EQ(ds->GetNextPacket(), 10);
    EXPECT_EQ(ds->GetNextPacket(), 5);
    EXPECT_FALSE(ds->CanFetchMore());
    QList<int> expected;
    for (int i = 1; i <= 25; ++i)
        expected << i;
    // The three packets together hold every ID, in order.
    EXPECT_EQ(ids(*ds), expected);
}

TEST_P(AppServerFetch, PacketSizesZeroAndOne) {
    const QString handle = requestProvider(*m_session, {}, "select * from PAGED order by ID",
                                           "dbJOV_NCHD", {}, context("#"));
    Variant ownerData = context("#");
    // A count of 0 with reset gives only the structure: no rows and MoreData false, even though
    // rows remain.
    const FetchResult structure = m_session->getRecords(handle, 0, true, {}, ownerData);
    EXPECT_EQ(structure.Packet.rowCount(), 0);
    EXPECT_FALSE(structure.MoreData);
    ASSERT_EQ(structure.Packet.fieldCount(), 5);
    EXPECT_EQ(structure.Packet.fieldDefs()[0].DataType, ftInteger);
    EXPECT_EQ(structure.Packet.fieldDefs()[1].DataType, ftString);
    // NAME keeps its declared varchar(40) size.
    EXPECT_EQ(structure.Packet.fieldDefs()[1].Size, 40);
    // Asking for rows later reads them after all.
    EXPECT_EQ(m_session->getRecords(handle, 3, false, {}, ownerData).Packet.rowCount(), 3);

    // A reset with count 1 goes back to the first row, and MoreData is true because 24 rows
    // remain.
    const FetchResult one = m_session->getRecords(handle, 1, true, {}, ownerData);
    ASSERT_EQ(one.Packet.rowCount(), 1);
    EXPECT_EQ(one.Packet.value(0, 0).toInt(), 1);
    EXPECT_TRUE(one.MoreData);
    // A count of -1 reads all the rest.
    const FetchResult rest = m_session->getRecords(handle, -1, false, {}, ownerData);
    EXPECT_EQ(rest.Packet.rowCount(), 24);
    EXPECT_FALSE(rest.MoreData);
}

TEST_P(AppServerFetch, APagingStateElsewhereReadsFromThere) {
    const QString handle = requestProvider(*m_session, {}, "select ID from PAGED order by ID",
                                           "dbJOV_NCHD", {}, context("#"));
    Variant ownerData = context("#");
    m_session->getRecords(handle, 10, true, {}, ownerData);
    // A paging state of 5 makes the next fetch skip five rows: it gives 3 rows from ID 6, and the
    // state becomes 5 + 3 = 8.
    ownerData.setAt(RequestContext::PagingState, qint64(5));
    const FetchResult r = m_session->getRecords(handle, 3, false, {}, ownerData);
    ASSERT_EQ(r.Packet.rowCount(), 3);
    EXPECT_EQ(r.Packet.value(0, 0).toInt(), 6);
    EXPECT_EQ(ownerData.at(RequestContext::PagingState).toInt64(), 8);
}

TEST_P(AppServerFetch, ANewProviderGoesOnFromThePagingStateOfTheOneBefore) {
    const QString sql = QStringLiteral("select ID from PAGED where ID > :FROM_ID order by ID");
    TParams params;
    // FROM_ID 2 makes the result start at ID 3.
    params.CreateParam(ftInteger, "FROM_ID").setAsInteger(2);
    Variant ownerData = context("#");
    const QString first = requestProvider(*m_session, {}, sql, "dbJOV_NCHD", {}, ownerData);
    // Four rows, IDs 3 to 6, leave the paging state at 4.
    m_session->getRecords(first, 4, true, params.pack(), ownerData);
    ASSERT_EQ(ownerData.at(RequestContext::PagingState).toInt64(), 4);
    // The params are also stored in the context, so the second case can fetch with no params of
    // its own.
    ownerData.setAt(RequestContext::PackedParams, params.pack());

    struct Case {
        const char* what;
        Variant params; // the fetch's own, or none: those of the request context
    };
    for (const Case& c : {Case{"parameters sent", params.pack()}, Case{"parameters held", {}}}) {
        SCOPED_TRACE(c.what);
        // Each case copies the context, so both start from the same paging state of 4.
        Variant state = ownerData;
        const QString again = requestProvider(*m_session, {}, sql, "dbJOV_NCHD", {}, state);
        const FetchResult r = m_session->getRecords(again, 3, false, c.params, state);
        ASSERT_EQ(r.Packet.rowCount(), 3);
        // The new provider skips the 4 rows already handed out, so it reads IDs 7 to 9 and the
        // state becomes 4 + 3 = 7.
        EXPECT_EQ(r.Packet.value(0, 0).toInt(), 7);
        EXPECT_EQ(state.at(RequestContext::PagingState).toInt64(), 7);
        EXPECT_TRUE(r.MoreData);
    }
}

// What a session reads ahead between requests is what the fetches going on would have read, in
// order, wherever they go on from, and it holds memory only until it is handed out.
TEST_P(AppServerFetch, RowsReadAheadGoToTheFetchesThatGoOn) {
    struct Fetch {
        int count;
        bool reset = false;
        qint64 pagingState = -1; // the client's own when -1
    };
    struct Case {
        const char* what;
        int firstCount;    // fetched before the rows are read ahead
        int aheadCount;    // asked to be read ahead
        qint64 aheadBytes; // the most they may take
        int aheadRows;     // read ahead then
        QList<Fetch> fetches;
        QList<QList<int>> rows; // the ids each fetch hands out
        QList<bool> more;
    };
    const auto range = [](int from, int to) {
        QList<int> ids;
        for (int i = from; i <= to; ++i)
            ids << i;
        return ids;
    };
    // One mebibyte, far more than the ID rows here take.
    const qint64 plenty = 1 << 20;
    // Traces: in "past the end", 20 rows were fetched first, so only 5 of the 10 asked for are
    // left to read ahead, and a fetch of 10 gets IDs 21 to 25 with MoreData false. In "one row
    // within a byte", one row is still read ahead under a bound of 1, and a fetch of 10 still gets
    // IDs 11 to 20. In "a reset", the fetch starts again from ID 1.
    const Case cases[] = {
        {"the same count",
         10,
         10,
         plenty,
         10,
         {{10}, {10}},
         {range(11, 20), range(21, 25)},
         {true, false}},
        {"fewer", 10, 10, plenty, 10, {{3}, {-1}}, {range(11, 13), range(14, 25)}, {true, false}},
        {"more", 10, 5, plenty, 5, {{8}}, {range(11, 18)}, {true}},
        {"every row", 10, 10, plenty, 10, {{-1}}, {range(11, 25)}, {false}},
        {"past the end", 20, 10, plenty, 5, {{10}}, {range(21, 25)}, {false}},
        {"a paging state elsewhere", 10, 10, plenty, 10, {{3, false, 5}}, {range(6, 8)}, {true}},
        {"a reset", 10, 10, plenty, 10, {{4, true}}, {range(1, 4)}, {true}},
        {"one row within a byte", 10, 10, 1, 1, {{10}}, {range(11, 20)}, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString handle = requestProvider(*m_session, {}, "select ID from PAGED order by ID",
                                               "dbJOV_NCHD", {}, context("#"));
        Variant ownerData = context("#");
        m_session->getRecords(handle, c.firstCount, true, {}, ownerData);
        // aheadBytes bounds the memory the rows read ahead may take; rowsAhead then tells how many
        // rows were read.
        m_session->readAhead(handle, c.aheadCount, c.aheadBytes);
        EXPECT_EQ(m_session->rowsAhead(handle), c.aheadRows);
        // Rows read ahead hold memory on the session.
        EXPECT_GT(m_session->heldResultBytes(), 0);
        // The client has not been handed them: its paging state stands.
        qint64 position = c.firstCount;
        EXPECT_EQ(ownerData.at(RequestContext::PagingState).toInt64(), position);
        for (qsizetype i = 0; i < c.fetches.size(); ++i) {
            const Fetch& f = c.fetches[i];
            // A pagingState of -1 leaves the client's own state as it is.
            if (f.pagingState >= 0)
                ownerData.setAt(RequestContext::PagingState, f.pagingState);
            const FetchResult r = m_session->getRecords(handle, f.count, f.reset, {}, ownerData);
            QList<int> got;
            for (int row = 0; row < r.Packet.rowCount(); ++row)
                got << r.Packet.value(row, 0).toInt();
            EXPECT_EQ(got, c.rows[i]) << "fetch " << i;
            EXPECT_EQ(r.MoreData, c.more[i]) << "fetch " << i;
            // Where the state should stand after the fetch: 0 on a reset, the forced state if one
            // was set, otherwise the previous position, in each case plus the rows got. For
            // "fewer": 10, then 10 + 3 = 13, then 13 + 12 = 25.
            position = (f.reset ? 0 : f.pagingState >= 0 ? f.pagingState : position) + got.size();
            EXPECT_EQ(ownerData.at(RequestContext::PagingState).toInt64(), position)
                << "fetch " << i;
        }
        m_session->ReleaseProvider(handle);
        // Releasing the provider leaves no result bytes held by the session, whatever rows were
        // still read ahead.
        EXPECT_EQ(m_session->heldResultBytes(), 0);
    }
}

TEST_P(AppServerFetch, TypesFollowTheDeclaredColumns) {
    const auto fieldDefs = [&](const QString& sql) {
        Variant ownerData = context("#");
        const QString handle = requestProvider(*m_session, {}, sql, "dbJOV_NCHD", {}, ownerData);
        // Fetches one row with reset only to get the packet's field definitions.
        return m_session->getRecords(handle, 1, true, {}, ownerData).Packet.fieldDefs();
    };
    const TFieldDefs defs =
        fieldDefs("select EMP_HID, SURNAME, START_DATE, RATE, DAYS_SYSTEM, NULL_DOUBLE,"
                  " NULL_TIMESTAMP, NULL_VARCHAR100, (select count(*) from JOV_EMPLOYEE) as N"
                  " from JOV_EMPLOYEE");
    // Sizes are 0 for types without a length, and string sizes follow the declared length; the
    // count from the subquery comes back as ftLargeint.
    const struct {
        const char* field;
        TFieldType type;
        int size;
    } expected[] = {
        {"EMP_HID", ftInteger, 0},
        {"SURNAME", ftString, 50},
        {"START_DATE", ftDateTime, 0},
        {"RATE", ftFloat, 0},
        {"DAYS_SYSTEM", ftString, 1},
        {"NULL_DOUBLE", ftFloat, 0},
        {"NULL_TIMESTAMP", ftDateTime, 0},
        {"NULL_VARCHAR100", ftString, 100},
        {"N", ftLargeint, 0},
    };
    // Nine selected columns give nine definitions; each is then found by name, so the check does
    // not depend on their order.
    ASSERT_EQ(defs.size(), 9);
    for (const auto& e : expected) {
        const int i = indexOfFieldDef(defs, QString::fromLatin1(e.field));
        ASSERT_GE(i, 0) << e.field;
        EXPECT_EQ(defs[i].DataType, e.type) << e.field;
        EXPECT_EQ(defs[i].Size, e.size) << e.field;
    }
    EXPECT_EQ(fieldDefs("select ADESC from JOV_AUDIT").first().DataType, ftMemo);
}

TEST_P(AppServerFetch, ValuesAreBoundNeverPasted) {
    // Holds a quote, a semicolon, a comment marker, double quotes and a :NAME, all of which would
    // change the statement if pasted into its text.
    const QString hostile = QStringLiteral("x'; DROP TABLE PAGED; -- \"q\" :NAME ;");
    m_db->exec("UPDATE PAGED SET NAME = ? WHERE ID = 7", {hostile});
    auto ds =
        dataSet("select ID, NAME from PAGED where NAME = :NAME or (:ID is not null and ID = :ID)");
    ds->FetchParams();
    // ID appears twice in the text but counts as one parameter, so there are two parameters, with
    // NAME first.
    ASSERT_EQ(ds->Params().Count(), 2);
    EXPECT_EQ(ds->Params()[0].Name(), "NAME");
    ds->Params().ParamByName("NAME").setAsString(hostile);
    ds->Open(); // ID is left unset: it is bound as null
    // With ID null the second branch is false, so only the NAME match, row 7, comes back.
    ASSERT_EQ(ds->RecordCount(), 1);
    EXPECT_EQ(ds->FieldByName("ID")->AsInteger(), 7);
    EXPECT_EQ(ds->FieldByName("NAME")->AsString(), hostile);
    // All 25 rows remain, so the DROP inside the value never ran.
    EXPECT_EQ(m_db->value("select count(*) from PAGED").toInt(), 25);
}

TEST_P(AppServerFetch, DatesCompareAndRoundTripToTheMillisecond) {
    // 18,367,891 ms is 5 h (18,000,000 ms) plus 6 min (360,000 ms) plus 7,891 ms.
    const TDateTime seen = TDateTime::fromDayAndMSecs(TDateTime::encodeDate(2026, 3, 4).dayNumber(),
                                                      18'367'891); // 05:06:07.891
    // One millisecond later: the value stored on row 2.
    const TDateTime later = TDateTime::fromDayAndMSecs(seen.dayNumber(), 18'367'892);
    m_db->exec("UPDATE PAGED SET SEEN = ? WHERE ID = 1",
               {QStringLiteral("2026-03-04 05:06:07.891")});
    m_db->exec("UPDATE PAGED SET SEEN = ? WHERE ID = 2",
               {QStringLiteral("2026-03-04 05:06:07.892")});
    auto ds = dataSet("select ID, SEEN from PAGED where SEEN between :A and :B order by ID");
    ds->FetchParams();
    ds->Params().ParamByName("A").setAsDateTime(seen);
    ds->Params().ParamByName("B").setAsDateTime(seen);
    ds->Open();
    // A range from seen to seen matches row 1 but not row 2, which is one millisecond later, so
    // the comparison keeps milliseconds.
    ASSERT_EQ(ds->RecordCount(), 1);
    const TDateTime read = ds->FieldByName("SEEN")->AsDateTime();
    EXPECT_EQ(read.dayNumber(), seen.dayNumber());
    EXPECT_EQ(read.msecsOfDay(), seen.msecsOfDay());
    ds->Close();
    ds->Params().ParamByName("B").setAsDateTime(later);
    ds->Open();
    // Moving B to the later value takes in row 2 as well.
    EXPECT_EQ(ids(*ds), (QList<int>{1, 2}));
}

// A reader left half-way does not make later reads of the session stale, and keeps its own rows.
TEST_P(AppServerFetch, ReadersLeftHalfWayStayCorrect) {
    // With a packet size of 5, most rows are still unread on the server after Open.
    auto first = dataSet("select ID, NAME from PAGED order by ID", "ID", 5);
    first->Open();
    // A second session changes row 20 and applies the change between the first reader's packets.
    auto other = m_server->openSession();
    auto writer = dataSet("select ID, NAME from PAGED where ID = 20", "ID", -1, {}, other.get());
    writer->Open();
    writer->Edit();
    writer->FieldByName("NAME")->setAsString("Changed elsewhere");
    writer->Post();
    ASSERT_EQ(writer->ApplyUpdates(0), 0);

    auto second = dataSet("select NAME from PAGED where ID = 20");
    second->Open();
    // A new read on the first session sees the change, even though the first reader is unfinished.
    EXPECT_EQ(second->FieldByName("NAME")->AsString(), "Changed elsewhere");

    first->FetchAll();
    QList<int> expected;
    for (int i = 1; i <= 25; ++i)
        expected << i;
    // The unfinished reader still delivers every row, 1 to 25, in order.
    EXPECT_EQ(ids(*first), expected);
}

TEST_P(AppServerFetch, ParametersMayComeWithTheRequestContext) {
    const QString handle =
        requestProvider(*m_session, {}, "select ID from PAGED where ID >= :FROM_ID order by ID",
                        "dbJOV_NCHD", {}, context("#"));
    TParams params;
    params.CreateParam(ftInteger, "FROM_ID").setAsInteger(24);
    Variant ownerData = context("#");
    ownerData.setAt(RequestContext::PackedParams, params.pack());
    // No params are passed with the fetch, so those in the context are used: FROM_ID 24 gives IDs
    // 24 and 25.
    const FetchResult r = m_session->getRecords(handle, -1, true, Variant(), ownerData);
    EXPECT_EQ(r.Packet.rowCount(), 2);
}

TEST_P(AppServerFetch, RowRequestGivesTheServersCurrentRow) {
    auto ds = dataSet("select ID, NAME from PAGED order by ID", "ID");
    ds->Open();
    ASSERT_TRUE(ds->Locate("ID", 3));
    m_db->exec("UPDATE PAGED SET NAME = 'Renamed' WHERE ID = 3");
    // RefreshRecord reads the current row again from the server, picking up a change made directly
    // in the table.
    ds->RefreshRecord();
    EXPECT_EQ(ds->FieldByName("NAME")->AsString(), "Renamed");
}

// The same requests through the CBOR frames a transport sends.
TEST_P(AppServerFetch, EverythingSurvivesTheWire) {
    // The dataset reaches the session only through the loopback, so every request and reply passes
    // through CBOR frames.
    CborLoopbackAppServer wire(*m_session);
    TClientDataSet ds;
    ds.setRemoteServer(&wire);
    ds.setProviderName(requestProvider(*m_session, {}, "select * from PAGED where ID = :ID",
                                       "dbJOV_NCHD", {}, context("ID")));
    ds.FetchParams();
    ds.Params().ParamByName("ID").setAsInteger(4);
    ds.Open();
    const TDateTime when =
        TDateTime::fromDayAndMSecs(TDateTime::encodeDate(2026, 12, 31).dayNumber(), 86'399'999);
    ds.Edit();
    ds.FieldByName("NAME")->setAsString("it's \"quoted\"; -- not a comment");
    ds.FieldByName("SEEN")->setAsDateTime(when);
    // 0.1 + 0.2 is not exactly 0.3 as a double, so the exact equality below needs every bit to
    // survive the trip.
    ds.FieldByName("AMOUNT")->setAsFloat(0.1 + 0.2);
    ds.Post();
    ASSERT_EQ(ds.ApplyUpdates(0), 0);
    ds.Close();
    ds.Open();
    EXPECT_EQ(ds.FieldByName("NAME")->AsString(), "it's \"quoted\"; -- not a comment");
    EXPECT_EQ(ds.FieldByName("SEEN")->AsDateTime().msecsOfDay(), when.msecsOfDay());
    EXPECT_EQ(ds.FieldByName("AMOUNT")->AsFloat(), 0.1 + 0.2);
    // Bytes were counted, so the traffic really went through the frames.
    EXPECT_GT(wire.bytesTransferred(), 0);
}

JOV_INSTANTIATE_ENGINES(AppServerFetch);

} // namespace
