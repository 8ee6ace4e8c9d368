#pragma once

#include <QString>

class TDataPacket;

// What a session that has not passed the credential check may ask of the server: the log-on
// path of the connection module and nothing more. A provider keeps the use it was requested for,
// so one got before log-on never does more than that use allows. Refusals raise ENotLoggedOn;
// an inactive gate (the in-process server) lets everything through.
class LogonGate {
public:
    enum class Use {
        Any,             // requested by a session that had logged on
        CredentialCheck, // SYS_Security_AuthenticateUser
        SettingRead,     // the connection module's system-setting reads
        AuditInsert,     // the failed-log-on audit row
    };

    explicit LogonGate(bool active) : m_active(active) {}

    bool active() const { return m_active; }
    // The use of a provider for this request; throws when a session not logged on may not have it.
    Use provider(const QString& relationName, const QString& commandText, bool loggedOn) const;
    void generator(const QString& generatorName, int increment, bool loggedOn) const;
    void procedure(const QString& procedureName, bool loggedOn) const;
    void call(const QString& callName, bool loggedOn) const;

    void fetch(Use use, int count, bool loggedOn) const;
    void params(Use use, bool loggedOn) const;
    void execute(Use use, bool loggedOn) const;
    void apply(Use use, const TDataPacket& delta, bool loggedOn) const;
    void rowRequest(Use use, bool loggedOn) const;

    // Lower case, white space runs as one blank and none next to punctuation.
    static QString foldStatement(const QString& sql);

private:
    void require(bool allowed, const QString& callName) const;

    bool m_active;
};
