#include "CallDispatcher.h"

#include "AppServerFrame.h"
#include "AppServerFrameReader.h"
#include "AppServerFrameWriter.h"
#include "Exception.h"
#include "ServerSession.h"
#include "WireCodec.h"

#include <limits>

namespace {

const QString kOk = QStringLiteral("ok");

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
    if (!m_sendPart || (count >= 0 && count <= PartRows)) {
        const FetchResult whole = m_session.getRecords(provider, count, reset, params, ownerData);
        AppServerFrameWriter answer(kOk, 2);
        answer << whole << ownerData;
        return answer.frame();
    }
    int left = count; // below 0: every row
    const auto partSize = [&] { return left < 0 ? PartRows : std::min(left, PartRows); };
    FetchResult result = m_session.getRecords(provider, partSize(), reset, params, ownerData);
    for (;;) {
        if (left > 0)
            left -= result.Packet.rowCount();
        if (!result.MoreData || result.Packet.rowCount() == 0 || left == 0)
            break;
        AppServerFrameWriter part(QLatin1String(AppServerFrame::PartName), 1);
        part << result.Packet;
        m_sendPart(part.frame());
        result = m_session.getRecords(provider, partSize(), false, Variant(), ownerData);
    }
    AppServerFrameWriter answer(kOk, 2);
    answer << result << ownerData;
    return answer.frame();
}

QByteArray CallDispatcher::dispatch(AppServerFrameReader& request) {
    const QString& call = request.name();
    if (call == QLatin1String("RequestProvider")) {
        const QString relation = request.text();
        const QString command = request.text();
        const QString channel = request.text();
        const Variant lines = request.variant();
        const Variant ownerData = request.variant();
        request.finish();
        const QString provider =
            m_session.RequestProvider(relation, command, channel, lines, ownerData);
        AppServerFrameWriter answer(kOk, 2);
        answer << Variant(provider) << ownerData;
        return answer.frame();
    }
    if (call == QLatin1String("GenerateUniqueID")) {
        const QString generator = request.text();
        const int increment = int32(request, "increment");
        request.finish();
        AppServerFrameWriter answer(kOk, 1);
        answer << m_session.GenerateUniqueID(generator, increment);
        return answer.frame();
    }
    if (call == QLatin1String("ExecuteSQL")) {
        const QString channel = request.text();
        const QString sql = request.text();
        request.finish();
        m_session.ExecuteSQL(channel, sql);
        return AppServerFrameWriter(kOk, 0).frame();
    }
    if (call == QLatin1String("ExecuteProcedure")) {
        const QString procedure = request.text();
        const Variant first = request.variant();
        const Variant second = request.variant();
        request.finish();
        AppServerFrameWriter answer(kOk, 1);
        answer << m_session.ExecuteProcedure(procedure, first, second);
        return answer.frame();
    }
    if (call == QLatin1String("GetRelationID")) {
        const QString relation = request.text();
        request.finish();
        AppServerFrameWriter answer(kOk, 1);
        answer << Variant(m_session.GetRelationID(relation));
        return answer.frame();
    }
    if (call == QLatin1String("ReleaseProvider")) {
        const QString provider = request.text();
        request.finish();
        AppServerFrameWriter answer(kOk, 1);
        answer << Variant(m_session.ReleaseProvider(provider));
        return answer.frame();
    }
    if (call == QLatin1String("GetRecords"))
        return getRecords(request);
    if (call == QLatin1String("GetParams")) {
        const QString provider = request.text();
        Variant ownerData = request.variant();
        request.finish();
        const Variant params = m_session.getParams(provider, ownerData);
        AppServerFrameWriter answer(kOk, 2);
        answer << params << ownerData;
        return answer.frame();
    }
    if (call == QLatin1String("Execute")) {
        const QString provider = request.text();
        const Variant params = request.variant();
        Variant ownerData = request.variant();
        request.finish();
        const Variant result = m_session.execute(provider, params, ownerData);
        AppServerFrameWriter answer(kOk, 2);
        answer << result << ownerData;
        return answer.frame();
    }
    if (call == QLatin1String("ApplyUpdates")) {
        const QString provider = request.text();
        const TDataPacket delta = request.packet();
        const int maxErrors = int32(request, "MaxErrors");
        Variant ownerData = request.variant();
        request.finish();
        const ApplyResult result = m_session.applyUpdates(provider, delta, maxErrors, ownerData);
        AppServerFrameWriter answer(kOk, 2);
        answer << result << ownerData;
        return answer.frame();
    }
    if (call == QLatin1String("RowRequest")) {
        const QString provider = request.text();
        const TDataPacket rows = request.packet();
        Variant ownerData = request.variant();
        request.finish();
        const TDataPacket result = m_session.rowRequest(provider, rows, ownerData);
        AppServerFrameWriter answer(kOk, 2);
        answer << result << ownerData;
        return answer.frame();
    }
    throw Exception(QStringLiteral("Unknown call \"%1\"").arg(call.left(80)));
}
