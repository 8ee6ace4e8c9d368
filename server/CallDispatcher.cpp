/*
 * Decodes one request frame into the call it names, runs that call on m_session and returns the
 * answer frame. dispatch looks the call up and checks its value count; run then reads the
 * arguments in frame order, calls request.finish() and only then calls the session. Row reads may
 * be streamed: records sends earlier parts through m_sendPart and returns the last part as the
 * answer, sizing the parts from m_partBytes. A counted read that ends with more data leaves
 * m_nextRead set. Several reads in one call come whole in one answer, cut off once the byte budget
 * is spent.
 */
#include "server/CallDispatcher.h"

#include "platform/data/Exception.h"
#include "platform/wire/AppServerFrame.h"
#include "platform/wire/AppServerFrameReader.h"
#include "platform/wire/AppServerFrameWriter.h"
#include "platform/wire/IAppServerCalls.h"
#include "platform/wire/WireCall.h"
#include "platform/wire/WireCodec.h"

#include <algorithm>
#include <limits>

namespace {

// The wire carries 64-bit integers; out-of-range values are rejected instead of truncated, e.g. a
// count of 2147483648 throws "Malformed frame: count out of range".
int int32(AppServerFrameReader& request, const char* what) {
    const qint64 v = request.integer();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw EWireError(
            QStringLiteral("Malformed frame: %1 out of range").arg(QLatin1String(what)));
    return int(v);
}

} // namespace

// The list is sized to the number of argument groups, and each group is read in order as provider,
// delta, MaxErrors and owner data; in the answer, results[i] is paired with requests[i].OwnerData.
QByteArray CallDispatcher::applyUpdatesTogether(AppServerFrameReader& request) {
    const WireCall& call = WireCalls::ApplyUpdatesTogether;
    QList<ApplyRequest> requests(call.argumentGroups(request.values()));
    for (ApplyRequest& r : requests) {
        r.ProviderName = request.text();
        r.Delta = request.packet();
        r.MaxErrors = int32(request, "MaxErrors");
        r.OwnerData = request.variant();
    }
    request.finish();
    const QList<ApplyResult> results = m_session.applyUpdatesTogether(requests);
    AppServerFrameWriter answer = AppServerFrameWriter::answerTo(call, int(results.size()));
    for (qsizetype i = 0; i < results.size(); ++i)
        answer << results[i] << requests[i].OwnerData;
    return answer.frame();
}

// Reads provider, count, reset, params and owner data in that order, then streams through records
// with the client's reset flag.
QByteArray CallDispatcher::getRecords(AppServerFrameReader& request) {
    const QString provider = request.text();
    const int count = int32(request, "count");
    const bool reset = request.boolean();
    const Variant params = request.variant();
    Variant ownerData = request.variant();
    request.finish();
    return records(WireCalls::GetRecords, provider, count, reset, params, ownerData);
}

QByteArray CallDispatcher::requestRecords(AppServerFrameReader& request) {
    const WireCall& call = WireCalls::RequestRecords;
    QList<ReadRequest> reads;
    for (int i = call.argumentGroups(request.values()); i > 0; --i) {
        ReadRequest r;
        r.RelationName = request.text();
        r.CommandText = request.text();
        r.ChannelName = request.text();
        r.ParamLines = request.variant();
        r.OwnerData = request.variant();
        r.Params = request.variant();
        r.Count = int32(request, "count");
        reads.append(std::move(r));
    }
    request.finish();
    // Each group holds seven values; a single read always starts with reset true.
    if (reads.size() == 1) {
        // A request read alone streams its rows in parts, as a fetch does.
        ReadRequest& r = reads.first();
        return m_session.withProviderOf(r, [&](const QString& provider) {
            return records(call, provider, r.Count, true, r.Params, r.OwnerData);
        });
    }
    // The number of reads is checked only on this path, where several reads are answered together.
    IAppServerCalls::checkReadsTogether(reads.size());
    // Several come whole in one answer of about a part's bytes; the reads past it are asked again.
    QList<FetchResult> results;
    // bytes sums the encoded size of the reads answered so far. Example with a budget of 1000:
    // reads of 600, 500 and 300 bytes answer the first two (1100 bytes) and leave the third out,
    // so an answer can pass the budget by its last read.
    qint64 bytes = 0;
    for (ReadRequest& r : reads) {
        if (!results.isEmpty() && bytes >= m_partBytes)
            break;
        results.append(m_session.withProviderOf(
            r, [&](const QString& provider) { return readOfSeveral(provider, r, bytes); }));
    }
    // The answer's group count is the number of reads answered, not the number asked for.
    AppServerFrameWriter answer = AppServerFrameWriter::answerTo(call, int(results.size()));
    for (qsizetype i = 0; i < results.size(); ++i)
        answer << results[i] << reads[i].OwnerData;
    return answer.frame();
}

// wanted is capped at MaxRowsTogether, and a negative Count means that cap. Count 0 gives a first
// part of 0 rows and no second fetch.
FetchResult CallDispatcher::readOfSeveral(const QString& provider, ReadRequest& r, qint64& bytes) {
    const int wanted = r.Count < 0 ? IAppServerCalls::MaxRowsTogether
                                   : std::min(r.Count, IAppServerCalls::MaxRowsTogether);
    // A first part tells how wide its rows are, and so how many more fit.
    FetchResult result = m_session.getRecords(provider, std::min(wanted, FirstPartRows), true,
                                              r.Params, r.OwnerData);
    // Example: a first part of 40 rows in 8000 bytes gives 200 bytes a row; with a budget of
    // 100000 and 20000 already used, (100000 - 20000 - 8000) / 200 = 360 more rows, clamped to
    // wanted - got.
    qint64 size = WireCodec::encode(result.Packet).size();
    const int got = result.Packet.rowCount();
    if (result.MoreData && got > 0 && got < wanted) {
        const qint64 rowBytes = std::max<qint64>(1, size / got);
        const int more =
            int(std::clamp<qint64>((m_partBytes - bytes - size) / rowBytes, 0, wanted - got));
        if (more > 0) {
            FetchResult rest = m_session.getRecords(provider, more, false, Variant(), r.OwnerData);
            size += WireCodec::encode(rest.Packet).size();
            // The second fetch continues the cursor (reset false, no params), its rows are
            // appended to the first part's, and syncRowInfo runs after the append.
            result.Packet.records().append(rest.Packet.records());
            result.Packet.syncRowInfo();
            result.MoreData = rest.MoreData;
        }
    }
    // The total is counted even when no second fetch was made, so the next read gets a smaller
    // budget.
    bytes += size;
    return result;
}

// answered is 1 for a call whose answer is about several reads and 0 otherwise, and it is passed
// to answerTo. ownerData is mutable because the session may change it, and the changed value goes
// back in the answer.
QByteArray CallDispatcher::records(const WireCall& call, const QString& provider, int count,
                                   bool reset, const Variant& params, Variant& ownerData) {
    // A call about several answers the one it reads here as a group of its own.
    const int answered = call.resultGroup > 0 ? 1 : 0;
    const auto answerWith = [&](const FetchResult& last) {
        if (count > 0 && last.MoreData)
            m_nextRead = {provider, count};
        AppServerFrameWriter answer = AppServerFrameWriter::answerTo(call, answered);
        answer << last << ownerData;
        return answer.frame();
    };
    // The read is answered in one piece when there is no m_sendPart callback, when count is 0 to
    // FirstPartRows, or when a counted continuation finds at least count rows ready according to
    // m_rowsReady.
    if (!m_sendPart || (count >= 0 && count <= FirstPartRows) ||
        (count > 0 && !reset && m_rowsReady && m_rowsReady(provider) >= count))
        return answerWith(m_session.getRecords(provider, count, reset, params, ownerData));
    int left = count; // below 0: every row
    // The first part is small; the next ones hold as many rows as the last ones' width lets fit,
    // and a counted fetch comes in several, so that the client reads one while this reads the next.
    const int mostRows =
        count > 0 ? std::clamp((count + PartsPerCount - 1) / PartsPerCount, FirstPartRows, PartRows)
                  : PartRows;
    int rows = FirstPartRows;
    const auto partSize = [&] { return left < 0 ? rows : std::min(left, rows); };
    // Only the first fetch uses the caller's reset and params; later fetches continue with reset
    // false and an empty Variant.
    FetchResult result = m_session.getRecords(provider, partSize(), reset, params, ownerData);
    for (;;) {
        if (left > 0)
            left -= result.Packet.rowCount();
        // An empty packet also stops the loop, which keeps the division below from using zero
        // rows. The last fetch is never sent as a part; it becomes the answer.
        if (!result.MoreData || result.Packet.rowCount() == 0 || left == 0)
            break;
        AppServerFrameWriter part(QLatin1String(AppServerFrame::PartName), 1);
        part << result.Packet;
        const QByteArray frame = part.frame();
        // Example: assuming m_partBytes of 200000, a 50000-byte frame of 100 rows gives 500 bytes
        // a row and a next part of 400 rows, then clamped to 1..mostRows.
        const qint64 rowBytes = std::max<qint64>(1, frame.size() / result.Packet.rowCount());
        rows = int(std::clamp<qint64>(m_partBytes / rowBytes, 1, mostRows));
        // The part is sent before the next fetch, so the client can read it while the session
        // reads the next one.
        m_sendPart(frame);
        result = m_session.getRecords(provider, partSize(), false, Variant(), ownerData);
    }
    return answerWith(result);
}

// An unknown name throws without echoing the name. Example of a count mismatch: a call of 3
// arguments sent with 2 values reports "lacks ... it takes 3, not 2"; any count at or above the
// arguments that fails takes() reports "has extra".
QByteArray CallDispatcher::dispatch(AppServerFrameReader& request) {
    const WireCall* call = WireCalls::find(request.name());
    if (!call)
        throw Exception(QStringLiteral("Unknown call")); // its name is the client's to know
    if (!call->takes(request.values())) {
        const QString takes = call->argumentGroup == 0 ? QString::number(call->arguments)
                                                       : QStringLiteral("%1 and groups of %2")
                                                             .arg(call->arguments)
                                                             .arg(call->argumentGroup);
        throw EWireError(QStringLiteral("Malformed frame: \"%1\" %2 values: it takes %3, not %4")
                             .arg(call->nameText(),
                                  request.values() < call->arguments ? QStringLiteral("lacks")
                                                                     : QStringLiteral("has extra"),
                                  takes)
                             .arg(request.values()));
    }
    return run(*call, request);
}

// Calls are matched by address against the WireCalls entries, so call must be the object that
// WireCalls::find returned and not a copy.
QByteArray CallDispatcher::run(const WireCall& call, AppServerFrameReader& request) {
    if (&call == &WireCalls::RequestProvider) {
        const QString relation = request.text();
        const QString command = request.text();
        const QString channel = request.text();
        const Variant lines = request.variant();
        Variant ownerData = request.variant();
        request.finish();
        const QString provider =
            m_session.RequestProvider(relation, command, channel, lines, ownerData);
        AppServerFrameWriter answer = AppServerFrameWriter::answerTo(call);
        answer << Variant(provider) << ownerData;
        return answer.frame();
    }
    if (&call == &WireCalls::GenerateUniqueID) {
        const QString generator = request.text();
        const int increment = int32(request, "increment");
        request.finish();
        AppServerFrameWriter answer = AppServerFrameWriter::answerTo(call);
        answer << m_session.GenerateUniqueID(generator, increment);
        return answer.frame();
    }
    // ExecuteSQL answers with no values.
    if (&call == &WireCalls::ExecuteSQL) {
        const QString channel = request.text();
        const QString sql = request.text();
        request.finish();
        m_session.ExecuteSQL(channel, sql);
        return AppServerFrameWriter::answerTo(call).frame();
    }
    if (&call == &WireCalls::ExecuteProcedure) {
        const QString procedure = request.text();
        const Variant first = request.variant();
        const Variant second = request.variant();
        request.finish();
        AppServerFrameWriter answer = AppServerFrameWriter::answerTo(call);
        answer << m_session.ExecuteProcedure(procedure, first, second);
        return answer.frame();
    }
    if (&call == &WireCalls::GetRelationID) {
        const QString relation = request.text();
        request.finish();
        AppServerFrameWriter answer = AppServerFrameWriter::answerTo(call);
        answer << Variant(m_session.GetRelationID(relation));
        return answer.frame();
    }
    if (&call == &WireCalls::ReleaseProvider) {
        const QString provider = request.text();
        request.finish();
        AppServerFrameWriter answer = AppServerFrameWriter::answerTo(call);
        answer << Variant(m_session.ReleaseProvider(provider));
        return answer.frame();
    }
    // GetRecords and RequestRecords read their own arguments in the helper methods.
    if (&call == &WireCalls::GetRecords)
        return getRecords(request);
    if (&call == &WireCalls::RequestRecords)
        return requestRecords(request);
    if (&call == &WireCalls::GetParams) {
        const QString provider = request.text();
        Variant ownerData = request.variant();
        request.finish();
        const Variant params = m_session.getParams(provider, ownerData);
        AppServerFrameWriter answer = AppServerFrameWriter::answerTo(call);
        answer << params << ownerData;
        return answer.frame();
    }
    if (&call == &WireCalls::Execute) {
        const QString provider = request.text();
        const Variant params = request.variant();
        Variant ownerData = request.variant();
        request.finish();
        const Variant result = m_session.execute(provider, params, ownerData);
        AppServerFrameWriter answer = AppServerFrameWriter::answerTo(call);
        answer << result << ownerData;
        return answer.frame();
    }
    if (&call == &WireCalls::ApplyUpdates) {
        const QString provider = request.text();
        const TDataPacket delta = request.packet();
        const int maxErrors = int32(request, "MaxErrors");
        Variant ownerData = request.variant();
        request.finish();
        const ApplyResult result = m_session.applyUpdates(provider, delta, maxErrors, ownerData);
        AppServerFrameWriter answer = AppServerFrameWriter::answerTo(call);
        answer << result << ownerData;
        return answer.frame();
    }
    if (&call == &WireCalls::ApplyUpdatesTogether)
        return applyUpdatesTogether(request);
    if (&call == &WireCalls::RowRequest) {
        const QString provider = request.text();
        const TDataPacket rows = request.packet();
        Variant ownerData = request.variant();
        request.finish();
        const TDataPacket result = m_session.rowRequest(provider, rows, ownerData);
        AppServerFrameWriter answer = AppServerFrameWriter::answerTo(call);
        answer << result << ownerData;
        return answer.frame();
    }
    // Reached only by a call that WireCalls knows but that has no branch above.
    throw Exception(QStringLiteral("No dispatch for the call \"%1\"").arg(call.nameText()));
}
