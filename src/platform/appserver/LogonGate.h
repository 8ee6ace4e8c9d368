#pragma once

#include <QString>

class TDataPacket;
class TParams;

// What a session that has not passed the credential check may ask of the server: the log-on
// path of the connection module and nothing more. Each provider is kept with what it serves on
// that path; one got before log-on never does more than that, one got after it does anything
// while the session stays logged on. Refusals raise ENotLoggedOn; an inactive gate (the
// in-process server) lets everything through.
class LogonGate {
public:
    enum class Serves {
        Other,
        CredentialCheck, // SYS_Security_AuthenticateUser
        SettingRead,     // the connection module's system-setting reads
        AuditInsert,     // the failed-log-on audit row
    };
    struct ProviderUse {
        Serves serves = Serves::Other;
        bool gotBeforeLogOn = false;
        // A relation that answers an ordinary user only about himself: the parameter naming the
        // user (see RelationDefinition).
        QString ownUserParameter;
    };

    explicit LogonGate(bool active) : m_active(active) {}

    bool active() const { return m_active; }
    // What a provider for this request serves; throws when a session not logged on may not have
    // it.
    ProviderUse provider(const QString& relationName, const QString& commandText,
                         bool loggedOn) const;
    void generator(const QString& generatorName, int increment, bool loggedOn) const;
    void procedure(const QString& procedureName, bool loggedOn) const;
    void call(const QString& callName, bool loggedOn) const;

    // A setting read before log-on reads only the settings the connection module's set-up reads.
    void fetch(ProviderUse use, int count, const TParams& params, bool loggedOn) const;
    void params(ProviderUse use, bool loggedOn) const;
    void execute(ProviderUse use, bool loggedOn) const;
    void apply(ProviderUse use, const TDataPacket& delta, bool loggedOn) const;
    void rowRequest(ProviderUse use, bool loggedOn) const;

    // Lower case, white space runs as one blank and none next to punctuation.
    static QString foldStatement(const QString& sql);

private:
    static Serves serves(const QString& relationName, const QString& commandText);
    static bool unlimited(ProviderUse use, bool loggedOn) {
        return loggedOn && !use.gotBeforeLogOn;
    }
    void require(bool allowed, const QString& callName) const;

    bool m_active;
};
