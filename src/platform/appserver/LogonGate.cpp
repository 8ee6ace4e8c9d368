#include "LogonGate.h"

#include "ENotLoggedOn.h"
#include "TDataPacket.h"

#include <array>

namespace {

bool named(const QString& name, const char* expected) {
    return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

// The statements of the connection module's set-up, as foldStatement leaves them.
const std::array<QString, 2>& settingReads() {
    static const std::array<QString, 2> statements = {
        LogonGate::foldStatement(QStringLiteral("select SettingValue from SysSystemSettings where "
                                                "SystemName = :SystemName and SettingName = "
                                                ":SettingName")),
        LogonGate::foldStatement(QStringLiteral("select settingvalue from syssystemsettings where "
                                                "systemname=:systemname and "
                                                "settingname=:settingname")),
    };
    return statements;
}

// The audit module opens its dataset on this statement with a packet size of 0 (columns, no
// rows), appends the row with a key from the audit generator and applies it: a delta of inserted
// rows only.
const QString& auditStatement() {
    static const QString statement =
        LogonGate::foldStatement(QStringLiteral("select * from JOV_AUDIT"));
    return statement;
}

const char* const kAuditGenerator = "JOV_AUDIT_G_NEW_REC";

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

QString LogonGate::foldStatement(const QString& sql) {
    const QString simplified = sql.simplified().toLower();
    QString folded;
    folded.reserve(simplified.size());
    for (qsizetype i = 0; i < simplified.size(); ++i) {
        const QChar c = simplified[i];
        if (c == u' ' && (!isWordChar(simplified[i - 1]) || !isWordChar(simplified[i + 1])))
            continue;
        folded.append(c);
    }
    return folded;
}

void LogonGate::require(bool allowed, const QString& callName) const {
    if (m_active && !allowed)
        throw ENotLoggedOn(callName);
}

LogonGate::Use LogonGate::provider(const QString& relationName, const QString& commandText,
                                   bool loggedOn) const {
    if (!m_active || loggedOn)
        return Use::Any;
    if (commandText.trimmed().isEmpty()) {
        require(named(relationName, "SYS_Security_AuthenticateUser"),
                QStringLiteral("RequestProvider"));
        return Use::CredentialCheck;
    }
    const QString folded = foldStatement(commandText);
    if (folded == auditStatement())
        return Use::AuditInsert;
    for (const QString& read : settingReads())
        if (folded == read)
            return Use::SettingRead;
    throw ENotLoggedOn(QStringLiteral("RequestProvider"));
}

void LogonGate::generator(const QString& generatorName, int increment, bool loggedOn) const {
    const bool clock =
        named(generatorName, "GetServerDate") || named(generatorName, "GetServerTime");
    require(loggedOn || clock || (named(generatorName, kAuditGenerator) && increment == 1),
            QStringLiteral("GenerateUniqueID"));
}

void LogonGate::procedure(const QString& procedureName, bool loggedOn) const {
    // GenerateUniqueID goes on to generator(), UserLogon and RemoteUserActive check for themselves.
    require(loggedOn || named(procedureName, "ServerTime") ||
                named(procedureName, "GenerateUniqueID") || named(procedureName, "UserLogon") ||
                named(procedureName, "RemoteUserActive"),
            QStringLiteral("ExecuteProcedure"));
}

void LogonGate::call(const QString& callName, bool loggedOn) const {
    require(loggedOn, callName);
}

void LogonGate::fetch(Use use, int count, bool loggedOn) const {
    const bool allowed = use == Use::Any ? loggedOn : use == Use::AuditInsert ? count == 0 : true;
    require(allowed, QStringLiteral("GetRecords"));
}

void LogonGate::params(Use use, bool loggedOn) const {
    require(use == Use::Any ? loggedOn : true, QStringLiteral("GetParams"));
}

void LogonGate::execute(Use use, bool loggedOn) const {
    require(use == Use::Any && loggedOn, QStringLiteral("Execute"));
}

void LogonGate::apply(Use use, const TDataPacket& delta, bool loggedOn) const {
    bool allowed = use == Use::Any ? loggedOn : use == Use::AuditInsert;
    for (int row = 0; allowed && use == Use::AuditInsert && row < delta.rowCount(); ++row)
        allowed = delta.status(row) == usInserted;
    require(allowed, QStringLiteral("ApplyUpdates"));
}

void LogonGate::rowRequest(Use use, bool loggedOn) const {
    require(use == Use::Any && loggedOn, QStringLiteral("RowRequest"));
}
