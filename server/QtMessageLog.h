#pragma once

#include <QtGlobal>

class ServerLog;

// Routes Qt's messages, among them what the application server's library logs through its
// logging category, into zrmbsrv's log while it lives.
class QtMessageLog {
public:
    explicit QtMessageLog(ServerLog& log);
    ~QtMessageLog();
    QtMessageLog(const QtMessageLog&) = delete;
    QtMessageLog& operator=(const QtMessageLog&) = delete;

private:
    QtMessageHandler m_previous = nullptr;
};
