#pragma once

#include <QByteArray>
#include <QString>

class AppServerFrameReader;
class ServerSession;

// Runs one request of a greeted connection on its session and returns the answer frame. A
// request of the wrong shape raises EWireError, an unknown call Exception; the session's own
// errors pass through.
class CallDispatcher {
public:
    explicit CallDispatcher(ServerSession& session) : m_session(session) {}

    QByteArray dispatch(AppServerFrameReader& request);
    static bool isCall(const QString& name);

private:
    ServerSession& m_session;
};
