#include "CallDispatcher.h"

#include "AppServerFrame.h"
#include "AppServerFrameReader.h"
#include "AppServerFrameWriter.h"
#include "Exception.h"
#include "IAppServerCalls.h"
#include "WireCall.h"
#include "WireCodec.h"

#include <algorithm>
#include <limits>

namespace {

int int32(AppServerFrameReader& request, const char* what) {
    const qint64 v = request.integer();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw EWireError(
            QStringLiteral("Malformed frame: %1 out of range").arg(QLatin1String(what)));
    return int(v);
}

} // namespace

QByteArray CallDispatcher::getRecords(AppServerFrameReader& request) {
    const QString provider = request.text();
    const int count = int32(request, "count");
    const bool reset = request.boolean();
    const Variant params = request.variant();
    Variant ownerData = request.variant();
    request.finish();
    if (!m_sendPart || (count >= 0 && count <= FirstPartRows)) {
        const FetchResult whole = m_session.getRecords(provider, count, reset, params, ownerData);
        AppServerFrameWriter answer = AppServerFrameWriter::answerTo(WireCalls::GetRecords);
        answer << whole << ownerData;
        return answer.frame();
    }
    int left = count; // below 0: every row
    // The first part is small; the next ones hold as many rows as the last ones' width lets fit,
    // and a counted fetch comes in several, so that the client reads one while this reads the next.
    const int mostRows =
        count > 0 ? std::clamp((count + PartsPerCount - 1) / PartsPerCount, FirstPartRows, PartRows)
                  : PartRows;
    int rows = FirstPartRows;
    const auto partSize = [&] { return left < 0 ? rows : std::min(left, rows); };
    FetchResult result = m_session.getRecords(provider, partSize(), reset, params, ownerData);
    for (;;) {
        if (left > 0)
            left -= result.Packet.rowCount();
        if (!result.MoreData || result.Packet.rowCount() == 0 || left == 0)
            break;
        AppServerFrameWriter part(QLatin1String(AppServerFrame::PartName), 1);
        part << result.Packet;
        const QByteArray frame = part.frame();
        const qint64 rowBytes = std::max<qint64>(1, frame.size() / result.Packet.rowCount());
        rows = int(std::clamp<qint64>(m_partBytes / rowBytes, 1, mostRows));
        m_sendPart(frame);
        result = m_session.getRecords(provider, partSize(), false, Variant(), ownerData);
    }
    AppServerFrameWriter answer = AppServerFrameWriter::answerTo(WireCalls::GetRecords);
    answer << result << ownerData;
    return answer.frame();
}

QByteArray CallDispatcher::dispatch(AppServerFrameReader& request) {
    const WireCall* call = WireCalls::find(request.name());
    if (!call)
        throw Exception(QStringLiteral("Unknown call")); // its name is the client's to know
    if (request.values() != call->arguments)
        throw EWireError(QStringLiteral("Malformed frame: \"%1\" %2 values: it takes %3, not %4")
                             .arg(call->nameText(), request.values() < call->arguments
                                                        ? QStringLiteral("lacks")
                                                        : QStringLiteral("has extra"))
                             .arg(call->arguments)
                             .arg(request.values()));
    return run(*call, request);
}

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
    if (&call == &WireCalls::GetRecords)
        return getRecords(request);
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
    throw Exception(QStringLiteral("No dispatch for the call \"%1\"").arg(call.nameText()));
}
