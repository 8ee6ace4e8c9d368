/*
 * Decides which server calls a session may make before log-on. provider() classifies a request's
 * relation or statement, comparing statements in folded form against the fixed set-up reads and
 * the audit read. It also records whether the provider was got before log-on. The per-call checks
 * (fetch, params, execute, apply, rowRequest) take that ProviderUse back and allow only what its
 * kind serves. Every check ends in require(), which throws ENotLoggedOn only when the gate is
 * active.
 */
#include "platform/appserver/LogonGate.h"

#include "platform/appserver/ENotLoggedOn.h"
#include "platform/data/TDataPacket.h"
#include "platform/data/TParams.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace {

// Case-insensitive name match, used for relations, generators and procedures.
bool named(const QString& name, const char* expected) {
    return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

// The statements of the connection module's set-up, as foldStatement leaves them.
const std::array<QString, 2>& settingReads() {
    // Folded once on first use, so the comparison in serves() is plain string equality.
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

// The failed-log-on audit row, written before anyone has logged on. The client sends:
// RequestProvider on this statement, GetRecords with a count of 0 (the columns, no rows),
// GenerateUniqueID of the audit generator by 1 for the key, the server date, and ApplyUpdates
// of a delta that inserts that one row.
const QString& auditStatement() {
    static const QString statement =
        LogonGate::foldStatement(QStringLiteral("select * from JOV_AUDIT"));
    return statement;
}

// The only generator a session that is not logged on may step, and only by 1.
const char* const kAuditGenerator = "JOV_AUDIT_G_NEW_REC";

// The one row the audit module appends for a failed log-on: its fixed texts, and besides them
// only the key, the date and time, the workstation and the description hold values.
bool isFailedLogOnRow(const TDataPacket& delta) {
    // Exactly one row is accepted, and it must be an insert; an update or delete of audit rows
    // never passes here.
    if (delta.rowCount() != 1 || delta.status(0) != usInserted)
        return false;
    // A missing column reads as an empty string, which then fails the text checks below.
    const auto text = [&](const char* column) {
        const int f = delta.fieldIndex(QLatin1String(column));
        return f < 0 ? QString() : delta.value(0, f).toString();
    };
    if (text("AACTION") != u"Login" || text("ASOURCE") != u"Login Dialog" ||
        text("ATYPE") != u"S" || !text("ADESC").endsWith(u"Invalid Login Attempt"))
        return false;
    static const QStringList written = {QStringLiteral("AUDITID"), QStringLiteral("ADATE"),
                                        QStringLiteral("ATIME"),   QStringLiteral("AUSER"),
                                        QStringLiteral("AACTION"), QStringLiteral("ASOURCE"),
                                        QStringLiteral("ADESC"),   QStringLiteral("ATYPE")};
    // Any other column that holds a value rejects the row, so the insert cannot carry more than
    // the failed-log-on record.
    for (int f = 0; f < delta.fieldCount(); ++f)
        if (delta.value(0, f).hasValue() &&
            !written.contains(delta.fieldDefs().at(f).Name, Qt::CaseInsensitive))
            return false;
    return true;
}

// The settings the connection module reads before log-on; other settings may hold secrets.
bool isSetUpSetting(const TParams& params) {
    static const std::array<std::pair<const char*, const char*>, 4> settings = {{
        {"RAZAVODA", "RAZAVODA_HOST"},
        {"RAZAVODA", "RAZAVODA_ODS_VERSION"},
        {"ALL", "REMOTESTATUS_POLLINTERVAL"},
        {"DURIRUZIZI", "DURIRUZIZI_DisableRemoteLogon"},
    }};
    // Both parameters must be present. The comparison against the known pairs is case-sensitive on
    // both values.
    const TParam* system = params.FindParam(QStringLiteral("SystemName"));
    const TParam* setting = params.FindParam(QStringLiteral("SettingName"));
    if (!system || !setting)
        return false;
    return std::any_of(settings.begin(), settings.end(), [&](const auto& known) {
        return system->AsString() == QLatin1String(known.first) &&
               setting->AsString() == QLatin1String(known.second);
    });
}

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
        // simplified() removes leading and trailing white space, so a blank is never first or last
        // and i - 1 and i + 1 stay in range. A blank survives only between two word characters, so
        // "where a = :b" folds to "where a=:b".
        if (c == u' ' && (!isWordChar(simplified[i - 1]) || !isWordChar(simplified[i + 1])))
            continue;
        folded.append(c);
    }
    return folded;
}

void LogonGate::require(bool allowed, const QString& callName) const {
    // An inactive gate never throws, whatever the check decided.
    if (m_active && !allowed)
        throw ENotLoggedOn(callName);
}

LogonGate::Serves LogonGate::serves(const QString& relationName, const QString& commandText) {
    // Without SQL text the relation is known by its name only, and the credential check relation
    // is the only one recognised that way.
    if (commandText.trimmed().isEmpty())
        return named(relationName, "SYS_Security_AuthenticateUser") ? Serves::CredentialCheck
                                                                    : Serves::Other;
    const QString folded = foldStatement(commandText);
    if (folded == auditStatement())
        return Serves::AuditInsert;
    for (const QString& read : settingReads())
        if (folded == read)
            return Serves::SettingRead;
    return Serves::Other;
}

LogonGate::ProviderUse LogonGate::provider(const QString& relationName, const QString& commandText,
                                           bool loggedOn) const {
    // An inactive gate returns a default use (Other, not got before log-on), which every later
    // check lets through.
    if (!m_active)
        return {};
    // gotBeforeLogOn stays with the provider, so a provider classified before log-on keeps its
    // narrow use even after the session logs on.
    const ProviderUse use{serves(relationName, commandText), !loggedOn, {}};
    require(loggedOn || use.serves != Serves::Other, QStringLiteral("RequestProvider"));
    return use;
}

void LogonGate::generator(const QString& generatorName, int increment, bool loggedOn) const {
    const bool clock =
        named(generatorName, "GetServerDate") || named(generatorName, "GetServerTime");
    // Server date and time are always free; the audit generator is allowed only by exactly 1.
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

void LogonGate::fetch(ProviderUse use, int count, const TParams& params, bool loggedOn) const {
    bool allowed = unlimited(use, loggedOn);
    // A limited audit provider may fetch only with a count of 0, which gives the columns without
    // rows. A limited setting read may fetch only with no parameters or with a known set-up pair.
    // A limited credential check may fetch anything.
    if (!allowed && use.serves == Serves::AuditInsert)
        allowed = count == 0;
    else if (!allowed && use.serves == Serves::SettingRead)
        allowed = params.isEmpty() || isSetUpSetting(params);
    else if (!allowed)
        allowed = use.serves == Serves::CredentialCheck;
    require(allowed, QStringLiteral("GetRecords"));
}

void LogonGate::params(ProviderUse use, bool loggedOn) const {
    // Any recognised provider may have its parameters read; only an Other provider needs an
    // unlimited use.
    require(unlimited(use, loggedOn) || use.serves != Serves::Other, QStringLiteral("GetParams"));
}

void LogonGate::execute(ProviderUse use, bool loggedOn) const {
    // Execute and RowRequest make no exception for a limited provider.
    require(unlimited(use, loggedOn), QStringLiteral("Execute"));
}

void LogonGate::apply(ProviderUse use, const TDataPacket& delta, bool loggedOn) const {
    bool allowed = unlimited(use, loggedOn);
    // The only write a limited audit provider may make is the single failed-log-on row.
    if (!allowed && use.serves == Serves::AuditInsert)
        allowed = isFailedLogOnRow(delta);
    require(allowed, QStringLiteral("ApplyUpdates"));
}

void LogonGate::rowRequest(ProviderUse use, bool loggedOn) const {
    require(unlimited(use, loggedOn), QStringLiteral("RowRequest"));
}
