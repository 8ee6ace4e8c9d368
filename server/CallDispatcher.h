#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class AppServerFrameReader;
class IAppServerCalls;
class Variant;
struct FetchResult;
struct ReadRequest;
struct WireCall;

// Runs one request of a greeted connection on its session and returns the answer frame. A
// request of the wrong shape (another number of values than WireCalls gives, or a value of the
// wrong type) raises EWireError, an unknown call Exception; the session's own errors pass through.
// With a part sink, a fetch of more rows than a first part holds hands its rows to it in "part"
// frames as it reads them, and answers with the last part. A part holds at most PartRows rows and
// about partBytes, however wide the rows (one row at the least); a fetch of a count of rows comes
// in about PartsPerCount parts, unless `rowsReady` tells that the session has read them ahead:
// those come whole at once.
class CallDispatcher {
public:
    static constexpr int PartRows = 5000;
    static constexpr int FirstPartRows = 16;
    static constexpr int PartsPerCount = 8;
    using PartSink = std::function<void(const QByteArray& frame)>;
    // The rows the session holds read ahead for a provider.
    using RowsReady = std::function<int(const QString& provider)>;
    // A fetch of a count of rows that left more: the client's next one is likely the same.
    struct NextRead {
        QString provider;
        int count = 0;
    };

    explicit CallDispatcher(IAppServerCalls& session, PartSink sendPart = {},
                            qint64 partBytes = 1024 * 1024, RowsReady rowsReady = {})
        : m_session(session), m_sendPart(std::move(sendPart)), m_partBytes(partBytes),
          m_rowsReady(std::move(rowsReady)) {}

    QByteArray dispatch(AppServerFrameReader& request);
    // After dispatch: the fetch the answer's rows lead on to, or a count of 0.
    const NextRead& nextRead() const { return m_nextRead; }

private:
    QByteArray run(const WireCall& call, AppServerFrameReader& request);
    QByteArray getRecords(AppServerFrameReader& request);
    QByteArray requestRecords(AppServerFrameReader& request);
    // The rows of one of several reads answered together that fit beside the `bytes` the
    // answer holds, which it adds its own to.
    FetchResult readOfSeveral(const QString& provider, ReadRequest& request, qint64& bytes);
    // The answer to a fetch, in parts when it is large.
    QByteArray records(const WireCall& call, const QString& provider, int count, bool reset,
                       const Variant& params, Variant& ownerData);
    QByteArray applyUpdatesTogether(AppServerFrameReader& request);

    IAppServerCalls& m_session;
    PartSink m_sendPart;
    qint64 m_partBytes;
    RowsReady m_rowsReady;
    NextRead m_nextRead;
};
