/*
 * Stands in for the app-server connection in tests and records what the client sends. Plain calls
 * go through record, which checks the connection is open, appends the name and arguments to calls
 * and returns what answer gives. RequestProvider returns the relation name as the provider name,
 * so the later provider calls are served by providers, the in-memory server, under that same name.
 * Each provider call passes through sent, then the forwarded call, then replied, so OwnerData is
 * logged on the way out and may be rewritten on the way back. The constructor builds a settings
 * table behind two providers and adds two default rows.
 */
#include "RecordingAppServer.h"

#include "framework/server/EAppServerConnectionError.h"

namespace {
// One table name shared by both settings providers and by setSystemSetting and
// removeSystemSetting, so rows written by tests are the rows the providers read.
const QString kSettings = QStringLiteral("SysSystemSettings");

// A row matches only when both the SystemName and SettingName parameters are present and equal
// that row's columns; if either parameter is missing, no row matches.
bool settingMatches(const InMemoryTable& t, int row, const TParams& params) {
    const TParam* system = params.FindParam(QStringLiteral("SystemName"));
    const TParam* setting = params.FindParam(QStringLiteral("SettingName"));
    return system && setting && t.value(row, QStringLiteral("SystemName")) == system->Value() &&
           t.value(row, QStringLiteral("SettingName")) == setting->Value();
}
} // namespace

RecordingAppServer::RecordingAppServer() {
    // The value comes first, as the module's command selects it alone.
    providers.addTable(kSettings, {{QStringLiteral("SettingValue"), ftString, 255},
                                   {QStringLiteral("SystemName"), ftString, 60},
                                   {QStringLiteral("SettingName"), ftString, 60}});
    // Reads the settings table filtered by settingMatches, with no key fields or declared
    // parameters of its own.
    InMemoryAppServer::Provider read;
    read.table = kSettings;
    read.where = settingMatches;
    providers.addProvider(QStringLiteral("SysUtils_ReadSystemSettingValue"), read);
    // Copies read, so it uses the same table and where predicate, then adds key fields and two
    // declared string parameters.
    InMemoryAppServer::Provider version = read;
    version.keyFields = QStringLiteral("#");
    version.params.CreateParam(ftString, QStringLiteral("systemname"));
    version.params.CreateParam(ftString, QStringLiteral("settingname"));
    providers.addProvider(QStringLiteral("RAZAVODA_ODS_VERSION"), version);

    // Default rows, so a module that reads these settings during set-up finds values without each
    // test adding them.
    setSystemSetting(QStringLiteral("RAZAVODA"), QStringLiteral("RAZAVODA_HOST"),
                     QStringLiteral("SQLITE"));
    setSystemSetting(QStringLiteral("RAZAVODA"), QStringLiteral("RAZAVODA_ODS_VERSION"),
                     QStringLiteral("1"));
}

void RecordingAppServer::setSystemSetting(const QString& systemName, const QString& settingName,
                                          const QString& value) {
    // Removing first keeps at most one row for each system and setting pair, so a second call
    // replaces the value instead of adding a duplicate.
    removeSystemSetting(systemName, settingName);
    // Values go in the constructor's column order: value, system, setting.
    providers.table(kSettings).appendRow({value, systemName, settingName});
}

void RecordingAppServer::removeSystemSetting(const QString& systemName,
                                             const QString& settingName) {
    // Indexes 1 and 2 are SystemName and SettingName only because of the column order set in the
    // constructor; reordering those columns would break this match. Every matching row is erased,
    // and a pair with no row is a no-op.
    auto& rows = providers.table(kSettings).rows();
    std::erase_if(rows, [&](const VariantList& row) {
        return row[1] == Variant(systemName) && row[2] == Variant(settingName);
    });
}

// Keeps recording order; a name that was never called gives an empty list.
QList<RecordingAppServer::Call> RecordingAppServer::callsNamed(const QString& name) const {
    QList<Call> result;
    for (const Call& c : calls)
        if (c.name == name)
            result.append(c);
    return result;
}

// Filters on the first argument, which ExecuteProcedure records as the procedure name.
QList<RecordingAppServer::Call> RecordingAppServer::procedureCalls(const QString& procedure) const {
    QList<Call> result;
    for (const Call& c : callsNamed(QStringLiteral("ExecuteProcedure")))
        if (c.args.value(0) == Variant(procedure))
            result.append(c);
    return result;
}

// Runs before anything is appended, so a call made while closed throws and leaves no entry in
// calls or ownerDataSent.
void RecordingAppServer::checkOpen() const {
    if (!m_connected)
        throw EAppServerConnectionError(QStringLiteral("Not connected"));
}

Variant RecordingAppServer::record(const QString& name, const VariantList& args) {
    checkOpen();
    // The call is stored before answer runs, so answer gets it through calls.last(), and a call
    // whose answer throws still stays recorded.
    calls.append({name, args});
    return answer ? answer(calls.last()) : Variant::null();
}

void RecordingAppServer::Open() {
    // Every attempt is counted, failed ones too: with failingOpens set to 2, the first two calls
    // throw and leave the connection closed, and the third connects with opens at 3.
    ++opens;
    if (failingOpens > 0) {
        --failingOpens;
        throw EAppServerConnectionError(QStringLiteral("Connection refused"));
    }
    m_connected = true;
}

QString RecordingAppServer::RequestProvider(const QString& RelationName, const QString& CommandText,
                                            const QString& ChannelName, const Variant& ParamLines,
                                            Variant& OwnerData) {
    checkOpen();
    // Recorded directly rather than through record, so answer never sees this call.
    calls.append({QStringLiteral("RequestProvider"),
                  {RelationName, CommandText, ChannelName, ParamLines, OwnerData}});
    // Returning the relation name means a provider must be registered in providers under the
    // relation's name for later provider calls to find it.
    return RelationName;
}

Variant RecordingAppServer::GenerateUniqueID(const QString& GeneratorName, int Increment) {
    return record(QStringLiteral("GenerateUniqueID"), {GeneratorName, Increment});
}

void RecordingAppServer::ExecuteSQL(const QString& ChannelName, const QString& SQL) {
    record(QStringLiteral("ExecuteSQL"), {ChannelName, SQL});
}

Variant RecordingAppServer::ExecuteProcedure(const QString& ProcedureName, const Variant& Param1,
                                             const Variant& Param2) {
    return record(QStringLiteral("ExecuteProcedure"), {ProcedureName, Param1, Param2});
}

int RecordingAppServer::GetRelationID(const QString& RelationName) {
    return record(QStringLiteral("GetRelationID"), {RelationName}).toInt();
}

bool RecordingAppServer::ReleaseProvider(const QString& ProviderName) {
    // When closed this returns false and records nothing, instead of throwing like the other
    // calls.
    if (!m_connected)
        return false;
    calls.append({QStringLiteral("ReleaseProvider"), {ProviderName}});
    return true;
}

void RecordingAppServer::sent(const QString&, Variant& ownerData) {
    checkOpen();
    // Copies OwnerData as it left the client, before the in-memory server or reply can change it.
    ownerDataSent.append(ownerData);
}

void RecordingAppServer::replied(const QString& call, Variant& ownerData) {
    // The hook can rewrite ownerData before the client sees it, or throw to make a call fail after
    // the provider has already run.
    if (reply)
        reply(call, ownerData);
}

FetchResult RecordingAppServer::getRecords(const QString& providerName, int count, bool reset,
                                           const Variant& params, Variant& ownerData) {
    // The same pattern is used by all five provider calls; if the forwarded call throws, replied
    // is skipped.
    sent(QStringLiteral("getRecords"), ownerData);
    FetchResult result = providers.getRecords(providerName, count, reset, params, ownerData);
    replied(QStringLiteral("getRecords"), ownerData);
    return result;
}

Variant RecordingAppServer::getParams(const QString& providerName, Variant& ownerData) {
    sent(QStringLiteral("getParams"), ownerData);
    Variant result = providers.getParams(providerName, ownerData);
    replied(QStringLiteral("getParams"), ownerData);
    return result;
}

Variant RecordingAppServer::execute(const QString& providerName, const Variant& params,
                                    Variant& ownerData) {
    sent(QStringLiteral("execute"), ownerData);
    Variant result = providers.execute(providerName, params, ownerData);
    replied(QStringLiteral("execute"), ownerData);
    return result;
}

ApplyResult RecordingAppServer::applyUpdates(const QString& providerName, const TDataPacket& delta,
                                             int maxErrors, Variant& ownerData) {
    sent(QStringLiteral("applyUpdates"), ownerData);
    ApplyResult result = providers.applyUpdates(providerName, delta, maxErrors, ownerData);
    replied(QStringLiteral("applyUpdates"), ownerData);
    return result;
}

TDataPacket RecordingAppServer::rowRequest(const QString& providerName, const TDataPacket& rows,
                                           Variant& ownerData) {
    sent(QStringLiteral("rowRequest"), ownerData);
    TDataPacket result = providers.rowRequest(providerName, rows, ownerData);
    replied(QStringLiteral("rowRequest"), ownerData);
    return result;
}
