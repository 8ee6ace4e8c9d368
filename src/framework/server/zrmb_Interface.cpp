/*
 * Implements TdmZRMB, the client module that makes every application-server call through one
 * IAppServerConnection, built by CreateSocket or CreateDCOM. Construction publishes the module as
 * dmZRMB and runs Initialise, which reads system settings, builds the security module and checks
 * the database version. Server calls go through EnsureConnected, which reopens a lost connection
 * and resends the stored logon token. RequestProvider records each dataset's provider in
 * m_relationInfo, so it can be released when the dataset is released or destroyed, or requested
 * again when the server loses it. The remaining methods add virtual, lookup and calculated fields
 * to datasets and forward security calls.
 */
#include "framework/server/zrmb_Interface.h"

#include "framework/server/EmbeddedDatabase.h"
#include "framework/server/InProcessConnection.h"
#include "framework/server/SocketConnection.h"
#include "framework/server/TClientDatasetEvents.h"
#include "framework/server/TemporaryDataSet.h"
#include "framework/server/TerminateRequest.h"
#include "framework/server/zrmb_security.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/Convert.h"
#include "platform/data/Exception.h"
#include "platform/data/RequestContext.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TField.h"
#include "platform/os/Clock.h"
#include "platform/os/Component.h"
#include "platform/os/IniFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/wire/AppServerFrame.h"

#include <QDir>
#include <QPointer>
#include <QScopeGuard>
#include <QSysInfo>
#include <cmath>

// The constructor sets it before Initialise, and both the failure guard and the destructor clear
// it only while it still points at that same module.
TdmZRMB* dmZRMB = nullptr;

namespace {

// Channel for the version and settings queries, and the metadata channel that OpenLookupRelation
// passes to AddVirtualFields for lookup relations.
const QString kRazaVodaChannel = QStringLiteral("dbRazaVoda");
// A missing row is no conflict of versions: the message names what is missing, so that an
// administrator can put it back.
const QString kVersionMissing = QStringLiteral(
    "Application startup has not been successful because the database version setting "
    "\"RAZAVODA_ODS_VERSION\" of \"RAZAVODA\" is missing from SysSystemSettings.\r\n\r\n"
    "Please contact your system administrator for assistance.");

// A function-local static, built on first use, that defaults to making Tdmzrmb_security. Replacing
// it affects only modules initialised afterwards.
TdmZRMB::SecurityFactory& securityFactory() {
    static TdmZRMB::SecurityFactory factory = [](TdmZRMB& module) {
        return std::make_unique<Tdmzrmb_security>(module);
    };
    return factory;
}

// The lines of a text as a string list reads them: CR, LF and CR LF each end a line, and a line
// break at the very end adds no empty line.
QStringList textLines(const QString& text) {
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(line);
            line.clear();
            // Skipping the LF that follows a CR makes CR LF end a single line. For example,
            // "a\r\nb\n" gives the two lines a and b.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            line.append(c);
        }
    }
    // Only a non-empty remainder is kept, so an empty line in the middle survives: "a\n\nb" gives
    // a, an empty line, and b.
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

} // namespace

// An address whose trimmed text ends in a non-digit, such as "appserver", is moved to the host
// instead of the address. The port comes from zrmb.ini in the home folder and falls back to
// AppServerFrame::DefaultPort when missing or outside 1 to 65535. TLS settings are read from the
// same file.
TdmZRMB* TdmZRMB::CreateSocket(QObject* Owner, const QString& ServerAddress, const QString& Alias) {
    auto socket = std::make_unique<SocketConnection>();
    socket->setAddress(ServerAddress);
    const QString trimmed = ServerAddress.trimmed();
    if (!trimmed.isEmpty() && (trimmed.back() < u'0' || trimmed.back() > u'9')) {
        socket->setAddress(QString());
        socket->setHost(ServerAddress);
    }
    const QDir home(Globals ? Globals->HomeFolder : QString());
    const IniFile settings(home.filePath(QStringLiteral("zrmb.ini")));
    const int port =
        settings.ReadInteger(QStringLiteral("Socket_Configuration"),
                             QStringLiteral("zrRazavodaServerPort"), AppServerFrame::DefaultPort);
    socket->setPort(port > 0 && port <= 65535 ? quint16(port) : AppServerFrame::DefaultPort);
    socket->setTls(SocketTlsSettings::read(settings, home));
    return new TdmZRMB(Owner, std::move(socket), Alias);
}

// Builds the module over an InProcessConnection on the embedded database's default location,
// derived from the home and data folders; both folders are empty without Globals.
TdmZRMB* TdmZRMB::CreateDCOM(QObject* Owner, const QString& ComputerName, const QString& Alias) {
    const QString home = Globals ? Globals->HomeFolder : QString();
    const QString data = Globals ? Globals->DataFolder : QString();
    return new TdmZRMB(Owner,
                       std::make_unique<InProcessConnection>(
                           EmbeddedDatabase::defaultLocation(home, data), ComputerName),
                       Alias);
}

// The connection is checked first. The keep-alive timer starts with the pre-logon interval before
// Initialise runs. dmZRMB points at the module during Initialise, and the scope guard clears it
// again if Initialise throws.
TdmZRMB::TdmZRMB(QObject* Owner, std::unique_ptr<IAppServerConnection> Connection,
                 const QString& Alias)
    : QObject(Owner), Alias(Alias), m_connection(std::move(Connection)) {
    setObjectName(QStringLiteral("dmZRMB"));
    Component::setOwnsComponents(this);
    if (!m_connection)
        throw Exception(QStringLiteral("TdmZRMB: no connection to the application server"));

    // The status timer gets only an interval here and is not started in this file. Initialise then
    // replaces that interval with the configured one.
    tmrCheck_RemoteSystemStatus.setInterval(DefaultPollInterval);
    tmrNotify_RemoteUserActive.setInterval(KeepAliveBeforeLogon);
    connect(&tmrNotify_RemoteUserActive, &QTimer::timeout, this,
            &TdmZRMB::tmrNotify_RemoteUserActiveTimer);
    tmrNotify_RemoteUserActive.start();

    dmZRMB = this;
    auto forget = qScopeGuard([this] {
        if (dmZRMB == this)
            dmZRMB = nullptr;
    });
    Initialise();
    forget.dismiss();
}

// Stops the keep-alive timer first, then frees the relation tables and the security module. The
// connection member is destroyed after this body runs.
TdmZRMB::~TdmZRMB() {
    tmrNotify_RemoteUserActive.stop();
    m_relationInfo.reset();
    m_lookupDataSets.reset();
    m_security.reset();
    if (dmZRMB == this)
        dmZRMB = nullptr;
}

// An empty function makes Initialise leave m_security null, after which every security call
// throws.
void TdmZRMB::setSecurityFactory(SecurityFactory factory) {
    securityFactory() = std::move(factory);
}

// Both tables must exist before the first ReadSystemSetting, because its RequestProvider call
// records an entry in m_relationInfo.
void TdmZRMB::Initialise() {
    m_relationInfo = std::make_shared<TRelationInfo>();
    m_lookupDataSets = std::make_shared<TRelationInfo>();

    QString host;
    ReadSystemSetting(QStringLiteral("RAZAVODA"), QStringLiteral("RAZAVODA_HOST"), host);
    // Any case of "ib" sets ServerKindIB, which switches GetServerDate and GetServerTime to the
    // ServerTime procedure.
    ServerKindIB = host.toUpper() == QLatin1String("IB");

    if (securityFactory())
        m_security = securityFactory()(*this);

    ComputerName = QSysInfo::machineHostName();

    PollInterval = DefaultPollInterval;
    try {
        QString interval;
        ReadSystemSetting(QStringLiteral("ALL"), QStringLiteral("REMOTESTATUS_POLLINTERVAL"),
                          interval);
        // Text that is not a number, including the empty text of a missing row, gives
        // DefaultPollInterval.
        PollInterval = Convert::StrToIntDef(interval, DefaultPollInterval);
    } catch (const std::exception&) {
        // A missing or unreadable interval leaves the default.
    }
    tmrCheck_RemoteSystemStatus.setInterval(PollInterval);

    SystemName.clear();

    // A missing version row shows a warning and requests termination, but Initialise still goes on
    // to read the logon setting.
    CheckDatabaseVersion();

    QString disable;
    ReadSystemSetting(QStringLiteral("DURIRUZIZI"), QStringLiteral("DURIRUZIZI_DisableRemoteLogon"),
                      disable);
    // Only the exact text "1" disables remote logon; in that case UserLogon returns without
    // calling the server.
    DisableRemoteLogon = disable == QLatin1String("1");
}

// First requests the provider with no rows (PacketRecords 0) so that FetchParams can learn the
// parameters. It then switches to all rows (-1) before filling SystemName and SettingName and
// opening. Only an empty result is acted on; the version value itself is not compared here.
void TdmZRMB::CheckDatabaseVersion() {
    TemporaryDataSet version(*this, QStringLiteral("cdsODSVersion"));
    version->setPacketRecords(0);
    QString provider;
    RequestProvider(version.get(), QStringLiteral("#"), QStringLiteral("RAZAVODA_ODS_VERSION"),
                    QStringLiteral("select settingvalue from syssystemsettings where "
                                   "systemname=:systemname and settingname=:settingname"),
                    kRazaVodaChannel, QString(), provider);
    version->setProviderName(provider);
    version->FetchParams();
    version->setPacketRecords(-1);
    version->Params()
        .ParamByName(QStringLiteral("SystemName"))
        .setAsString(QStringLiteral("RAZAVODA"));
    version->Params()
        .ParamByName(QStringLiteral("SettingName"))
        .setAsString(QStringLiteral("RAZAVODA_ODS_VERSION"));
    version->Open();
    if (version->IsEmpty()) {
        Dialogs::messageDlg(kVersionMissing, DialogKind::Warning, DialogButton::Ok);
        TerminateRequest::Request();
    }
}

// Closing clears m_connected first, so the next EnsureConnected performs the full check again.
void TdmZRMB::setConnected(bool connected) {
    if (connected) {
        EnsureConnected();
        return;
    }
    m_connected = false;
    if (m_connection->Connected())
        m_connection->Close();
}

void TdmZRMB::EnsureConnected() {
    // Marked connected only once the open worked, and opened again when the transport lost its
    // server, so a failed or broken connection is tried again at the next call.
    if (m_connected && m_connection->Connected())
        return;
    m_connected = false;
    // Only a closed transport is reopened and has its logon resumed; one still open is just marked
    // connected. If Open or ResumeLogon throws, m_connected stays false.
    if (!m_connection->Connected()) {
        m_connection->Open();
        ResumeLogon();
    }
    m_connected = true;
}

// A reopened connection is a new server session: the token makes it the user's session again
// before anything else is asked of it. A refused token closes it, so the next call tries again.
void TdmZRMB::ResumeLogon() {
    // An empty token means UserLogon has not set one yet, so nothing is sent.
    if (LogonToken.isEmpty())
        return;
    try {
        m_connection->ExecuteProcedure(QStringLiteral("UserLogon"), LogonArray(true),
                                       Variant::null());
    } catch (...) {
        m_connection->Close();
        throw;
    }
}

// Any alias other than blank or "default" (in any case, with spaces trimmed) sends calls through
// ExecuteProcedure with parameter lines instead of the connection's dedicated methods. For
// example, " Default " is not routed, but "branch2" is.
bool TdmZRMB::AliasRouted() const {
    const QString alias = Alias.trimmed();
    return !alias.isEmpty() && alias.toLower() != QLatin1String("default");
}

void TdmZRMB::AddRazaVodaSection(QStringList& Lines) const {
    Lines << QStringLiteral("[RazaVoda]") << QStringLiteral("Alias=") + Alias;
}

// An empty list becomes a one-element list holding an empty Variant, never an empty list.
// Otherwise each line becomes one string element.
Variant TdmZRMB::ParamLinesToArray(const QStringList& Lines) {
    if (Lines.isEmpty())
        return Variant(VariantList{Variant()});
    VariantList values;
    values.reserve(Lines.size());
    for (const QString& line : Lines)
        values.append(line);
    return Variant(values);
}

// For alias A, generator G and increment 1, the routed lines are: [RazaVoda], Alias=A,
// [Parameters], GeneratorName=G, Increment=1. Otherwise the connection's own generator call is
// used.
void TdmZRMB::GenerateUniqueID(const QString& GeneratorName, int Increment, Variant& Value) {
    EnsureConnected();
    if (AliasRouted()) {
        QStringList lines;
        AddRazaVodaSection(lines);
        lines << QStringLiteral("[Parameters]") << QStringLiteral("GeneratorName=") + GeneratorName
              << QStringLiteral("Increment=") + QString::number(Increment);
        Value = m_connection->ExecuteProcedure(QStringLiteral("GenerateUniqueID"), Variant::null(),
                                               ParamLinesToArray(lines));
    } else {
        Value = m_connection->GenerateUniqueID(GeneratorName, Increment);
    }
}

// Any std::exception, including a failed connect, is shown in an information dialog and turned
// into false; other exception types propagate. When routed, the SQL text is the procedure's input
// argument.
bool TdmZRMB::ExecuteSQL(const QString& ConnectionName, const QString& SQL) {
    try {
        EnsureConnected();
        if (AliasRouted()) {
            QStringList lines;
            AddRazaVodaSection(lines);
            lines << QStringLiteral("[Parameters]")
                  << QStringLiteral("ConnectionName=") + ConnectionName;
            m_connection->ExecuteProcedure(QStringLiteral("ExecuteSQL"), SQL,
                                           ParamLinesToArray(lines));
        } else {
            m_connection->ExecuteSQL(ConnectionName, SQL);
        }
    } catch (const std::exception& e) {
        Dialogs::messageDlg(messageOf(e), DialogKind::Information, DialogButton::Ok);
        return false;
    }
    return true;
}

int TdmZRMB::GetRelationID(const QString& RelationName) {
    EnsureConnected();
    return m_connection->GetRelationID(RelationName);
}

// An IB server tells date and time as one number of days.
double TdmZRMB::ServerTimeIB() {
    EnsureConnected();
    // The answer is read as a number whose whole part counts days and whose fraction is the time
    // of day; the callers below split it that way.
    return m_connection
        ->ExecuteProcedure(QStringLiteral("ServerTime"), Variant::null(), Variant::null())
        .toDouble();
}

// Without FromServer this returns the local clock's date. On an IB server the value is truncated,
// so 45000.75 gives day 45000 at midnight. Other servers are asked through a GenerateUniqueID call
// named GetServerDate.
TDateTime TdmZRMB::GetServerDate(bool FromServer) {
    if (!FromServer)
        return Clock::instance().now().datePart();
    if (ServerKindIB)
        return TDateTime(std::trunc(ServerTimeIB()));
    Variant value;
    GenerateUniqueID(QStringLiteral("GetServerDate"), 1, value);
    return value.toDateTime();
}

// Calls ServerTime directly and keeps both the day and the time of day from the single value.
TDateTime TdmZRMB::GetServerDateTime() {
    return TDateTime(ServerTimeIB());
}

// On an IB server only the fraction is kept, so 45000.75 gives 0.75, which is 18:00.
TDateTime TdmZRMB::GetServerTime(bool FromServer) {
    if (!FromServer)
        return Clock::instance().now().timePart();
    if (ServerKindIB) {
        const double now = ServerTimeIB();
        return TDateTime(now - std::trunc(now));
    }
    Variant value;
    GenerateUniqueID(QStringLiteral("GetServerTime"), 1, value);
    return value.toDateTime();
}

void TdmZRMB::ReadSystemSetting(const QString& SystemName, const QString& SettingName,
                                QString& Value) {
    TemporaryDataSet setting(*this, QStringLiteral("cdsSystemSetting"));
    QString provider;
    // The names travel as parameters, never inside the command text.
    RequestProvider(setting.get(), QString(), QStringLiteral("SysUtils_ReadSystemSettingValue"),
                    QStringLiteral("select SettingValue from SysSystemSettings where "
                                   "SystemName = :SystemName and SettingName = :SettingName"),
                    kRazaVodaChannel, QString(), provider);
    setting->setProviderName(provider);
    setting->Params().CreateParam(ftString, QStringLiteral("SystemName")).setAsString(SystemName);
    setting->Params().CreateParam(ftString, QStringLiteral("SettingName")).setAsString(SettingName);
    setting->Open();
    // Value is empty when no row matches or the result has no column; otherwise it is the first
    // column of the first row as text.
    Value = setting->IsEmpty() || setting->FieldCount() == 0 ? QString()
                                                             : setting->Fields()[0]->AsString();
}

// Without withToken the token element stays as RequestContext::create left it. UserLogon sends
// that form, while ResumeLogon and the keep-alive send the one with the token.
Variant TdmZRMB::LogonArray(bool withToken) const {
    Variant array = RequestContext::create();
    array.setAt(RequestContext::UserID, UserID);
    array.setAt(RequestContext::ComputerName, ComputerName);
    array.setAt(RequestContext::EmptyText, QString());
    if (withToken)
        array.setAt(RequestContext::LogonToken, LogonToken);
    array.setAt(RequestContext::Version, 2);
    array.setAt(RequestContext::SystemName, SystemName);
    array.setAt(RequestContext::ParamLines, QString());
    array.setAt(RequestContext::Alias, Alias);
    return array;
}

void TdmZRMB::UserLogon() {
    if (DisableRemoteLogon)
        return;
    EnsureConnected();
    // The server's answer becomes the token that later keep-alives and ResumeLogon send. The timer
    // then restarts at the post-logon interval.
    LogonToken =
        m_connection
            ->ExecuteProcedure(QStringLiteral("UserLogon"), LogonArray(false), Variant::null())
            .toString();
    tmrNotify_RemoteUserActive.setInterval(KeepAliveAfterLogon);
    tmrNotify_RemoteUserActive.start();
}

void TdmZRMB::RemoteUserActive() {
    // A failing call leaves the timer off: no more keep-alives from this module.
    tmrNotify_RemoteUserActive.stop();
    EnsureConnected();
    m_connection->ExecuteProcedure(QStringLiteral("RemoteUserActive"), LogonArray(true),
                                   Variant::null());
    // Restarted only after the call returns, so keep-alive calls never overlap.
    tmrNotify_RemoteUserActive.start();
}

// Errors from the timer slot go to Globals' exception handler and are dropped without Globals. The
// timer stays stopped because the throw happened before the restart.
void TdmZRMB::tmrNotify_RemoteUserActiveTimer() {
    try {
        RemoteUserActive();
    } catch (const std::exception& e) {
        if (Globals)
            Globals->HandleException(LogSender(this), e);
    }
}

void TdmZRMB::RequestProvider(TClientDataSet* DataSet, const QString& KeyFields,
                              const QString& RelationName, const QString& CommandText,
                              const QString& ChannelName, const QString& ExtraParams,
                              QString& ProviderName) {
    if (!DataSet)
        throw Exception(QStringLiteral("RequestProvider: no dataset"));
    // A dataset keeps at most one entry: an earlier one is deleted, which also releases its
    // provider on the server.
    if (TRelationInfoItem* old = m_relationInfo->FindByDataSet(DataSet))
        DeleteEntry(old);
    TRelationInfoItem* entry = m_relationInfo->Add(-1, RelationName, DataSet);
    TClientDatasetEvents::Hook(*DataSet, m_relationInfo);
    // The tag holds the entry's handle, which is how ReleaseDataSet finds the entry again from the
    // dataset alone.
    DataSet->setTag(entry->Handle());
    const qintptr handle = entry->Handle();
    // The recovery function holds the module through a QPointer and returns empty text once the
    // module is gone, so the dataset never calls into a destroyed module.
    DataSet->setProviderRecovery([module = QPointer<TdmZRMB>(this), handle](const QString& lost) {
        return module ? module->RecreateProvider(handle, lost) : QString();
    });
    // Releases the entry when the dataset is destroyed without being released first.
    entry->DataSetGone =
        connect(DataSet, &QObject::destroyed, this, [this, handle] { ReleaseEntry(handle); });

    entry->OwnerData =
        RequestContextOf(KeyFields, RelationName, CommandText, ChannelName, ExtraParams);
    EnsureConnected();
    Variant ownerData = entry->OwnerData;
    // The server may return revised owner data through ownerData. It replaces the stored context
    // only if it is still a request context, so RecreateProvider later resends the same request.
    ProviderName =
        m_connection->RequestProvider(RelationName, CommandText, ChannelName,
                                      entry->OwnerData.at(RequestContext::ParamLines), ownerData);
    entry->ProviderName = ProviderName;
    if (RequestContext::isRequestContext(ownerData))
        entry->OwnerData = ownerData;
}

// KeyFields is set only when non-empty. For alias A and ExtraParams "[X]\r\nk=v", ParamLines
// becomes: [RazaVoda], Alias=A, an empty line, [X], k=v.
Variant TdmZRMB::RequestContextOf(const QString& KeyFields, const QString& RelationName,
                                  const QString& CommandText, const QString& ChannelName,
                                  const QString& ExtraParams) const {
    Variant context = RequestContext::create();
    context.setAt(RequestContext::ChannelName, ChannelName);
    context.setAt(RequestContext::RelationName, RelationName);
    context.setAt(RequestContext::Alias, Alias);
    if (!KeyFields.isEmpty())
        context.setAt(RequestContext::KeyFields, KeyFields);
    context.setAt(RequestContext::Version, 2);
    context.setAt(RequestContext::CommandText, CommandText);
    QStringList lines;
    AddRazaVodaSection(lines);
    // An empty line parts the extra sections from the alias section.
    if (!ExtraParams.trimmed().isEmpty())
        lines << QString() << textLines(ExtraParams);
    context.setAt(RequestContext::ParamLines, ParamLinesToArray(lines));
    return context;
}

void TdmZRMB::ReadOnce(TClientDataSet* DataSet, const QString& KeyFields,
                       const QString& RelationName, const QString& CommandText,
                       const QString& ChannelName, const QString& ExtraParams, int Count) {
    ReadTogether(
        {{DataSet, KeyFields, RelationName, CommandText, ChannelName, ExtraParams, Count}});
}

// First prepares every request: it closes the dataset, frees its provider, unhooks its events and
// recovery, and packs its parameters into the context. The datasets end up holding only the
// fetched rows. Reads are then sent in parts of at most MaxReadsTogether.
void TdmZRMB::ReadTogether(const QList<ReadOnceRequest>& Requests) {
    QList<ReadRequest> reads;
    for (const ReadOnceRequest& r : Requests) {
        TClientDataSet* dataSet = r.DataSet;
        if (!dataSet)
            throw Exception(QStringLiteral("ReadTogether: no dataset"));
        dataSet->Close();
        // A provider it had before is freed: the rows read once need none.
        ReleaseDataSet(dataSet);
        TClientDatasetEvents::Unhook(*dataSet);
        dataSet->setProviderName(QString());
        dataSet->setProviderRecovery({});
        Variant context = RequestContextOf(r.KeyFields, r.RelationName, r.CommandText,
                                           r.ChannelName, r.ExtraParams);
        TClientDatasetEvents::ClearEmptyTexts(dataSet->Params());
        const Variant params = dataSet->Params().pack();
        context.setAt(RequestContext::PackedParams, params);
        reads.append({r.RelationName, r.CommandText, r.ChannelName,
                      context.at(RequestContext::ParamLines), context, params, r.Count});
    }
    EnsureConnected();
    for (qsizetype first = 0; first < reads.size();) {
        // If a part of three reads comes back with only two results, first moves on by two, so the
        // third read is sent again at the head of the next part.
        QList<ReadRequest> part = reads.mid(first, IAppServerCalls::MaxReadsTogether);
        QList<FetchResult> results = m_connection->RequestRecordsTogether(part);
        if (results.isEmpty())
            throw Exception(QStringLiteral("The server answered none of the reads"));
        for (qsizetype i = 0; i < results.size(); ++i) {
            // A read of several cut short is read again alone, for all its rows.
            const int count = part[i].Count;
            // A read counts as cut short only when the server reports more rows and fewer than
            // wanted arrived. Count 100 with 40 rows is read again alone; Count 40 with 40 rows is
            // kept. A part of one read is never repeated.
            if (part.size() > 1 && results[i].MoreData &&
                (count < 0 || count > results[i].Packet.rowCount())) {
                QList<ReadRequest> alone = {reads[first + i]};
                results[i] = std::move(m_connection->RequestRecordsTogether(alone).first());
            }
            // Requests and reads share their order, one read per request, so first + i selects the
            // matching dataset.
            Requests[first + i].DataSet->setData(std::move(results[i].Packet));
        }
        // The server answers the first ones when they fill its answer: the rest go again.
        first += results.size();
    }
}

// Finds the entry through the tag set by RequestProvider. The tag is reset to 0 whether or not an
// entry was found.
void TdmZRMB::ReleaseDataSet(TClientDataSet* DataSet) {
    if (!DataSet)
        return;
    if (m_relationInfo)
        if (TRelationInfoItem* entry = m_relationInfo->FindByHandle(DataSet->Tag()))
            DeleteEntry(entry);
    DataSet->setTag(0);
}

QString TdmZRMB::RecreateProvider(qintptr handle, const QString& lostProvider) {
    TRelationInfoItem* entry = m_relationInfo ? m_relationInfo->FindByHandle(handle) : nullptr;
    // A provider the dataset was given some other way is not the entry's to make again.
    if (!entry || entry->ProviderName.isEmpty() || entry->ProviderName != lostProvider)
        return QString();
    // Elements with no value give empty text instead of whatever the Variant would convert to.
    const auto textAt = [&entry](int element) {
        const Variant value = entry->OwnerData.at(element);
        return value.hasValue() ? value.toString() : QString();
    };
    Variant ownerData = entry->OwnerData;
    // Asks again with the stored relation, command text, channel and parameter lines. The new name
    // is returned so the dataset can switch to it.
    entry->ProviderName =
        m_connection->RequestProvider(entry->RelationName, textAt(RequestContext::CommandText),
                                      textAt(RequestContext::ChannelName),
                                      entry->OwnerData.at(RequestContext::ParamLines), ownerData);
    if (RequestContext::isRequestContext(ownerData))
        entry->OwnerData = ownerData;
    return entry->ProviderName;
}

void TdmZRMB::ReleaseEntry(qintptr handle) {
    // Called while a dataset is destroyed: nothing may escape.
    try {
        if (TRelationInfoItem* entry =
                m_relationInfo ? m_relationInfo->FindByHandle(handle) : nullptr)
            DeleteEntry(entry);
    } catch (const std::exception&) {
        // Freeing is a courtesy to the server; the session frees the provider at its end anyway.
    }
}

void TdmZRMB::DeleteEntry(TRelationInfoItem* entry) {
    // The server would otherwise keep every provider a request ever made until the session ends.
    if (!entry->ProviderName.isEmpty() && m_connection->Connected())
        m_connection->ReleaseProvider(entry->ProviderName);
    // The entry is removed whether or not a release was sent; on a closed connection nothing
    // reaches the server.
    m_relationInfo->Delete(entry);
}

// Blank text becomes a new General section holding only this key. Other text is parsed as INI, the
// key is added or replaced in General, and the rest is written back as IniFile::text gives it.
void TdmZRMB::SetUseKeyFieldsOnUpdate(bool UseKeyFields, const QString& ParamText,
                                      QString& Result) {
    const QString value = UseKeyFields ? QStringLiteral("1") : QStringLiteral("0");
    if (ParamText.trimmed().isEmpty()) {
        Result = QStringLiteral("[General]\r\nUseKeyFieldsOnUpdate=") + value;
        return;
    }
    IniFile ini = IniFile::fromText(ParamText);
    ini.WriteString(QStringLiteral("General"), QStringLiteral("UseKeyFieldsOnUpdate"), value);
    Result = ini.text();
}

// Every security method below goes through this, so each of them throws when no security module
// was made.
Izrmb_security& TdmZRMB::security() const {
    if (!m_security)
        throw Exception(QStringLiteral("TdmZRMB: the security module is not available"));
    return *m_security;
}

bool TdmZRMB::AuthenticateUser(const QString& Application, const QString& UserID,
                               const QString& Password, bool CaseSensitive) {
    return security().AuthenticateUser(Application, UserID, Password, CaseSensitive);
}

bool TdmZRMB::HasPermission(const QString& PermissionCode) {
    return security().HasPermission(PermissionCode);
}

TClientDataSet* TdmZRMB::GetUserPermissions(QObject* Owner) {
    return security().GetUserPermissions(Owner);
}

bool TdmZRMB::CanAdministerUsers() {
    return security().CanAdministerUsers();
}

void TdmZRMB::RegisterPermission(const QString& Application, const QString& PermissionCode,
                                 const QString& PermissionUserName,
                                 const QString& PermissionDescription,
                                 const QString& PermissionDisplayGroup, bool Overwrite) {
    security().RegisterPermission(Application, PermissionCode, PermissionUserName,
                                  PermissionDescription, PermissionDisplayGroup, Overwrite);
}

bool TdmZRMB::UserRegistered(const QString& UserID) {
    return security().UserRegistered(UserID);
}

int TdmZRMB::UserApplicationCount(const QString& UserID) {
    return security().UserApplicationCount(UserID);
}

bool TdmZRMB::UserApplicationRegistered(const QString& UserID, const QString& Application) {
    return security().UserApplicationRegistered(UserID, Application);
}

void TdmZRMB::AddUserApplication(const QString& UserID, const QString& Application) {
    security().AddUserApplication(UserID, Application);
}

void TdmZRMB::RemoveUserApplication(const QString& UserID, const QString& Application) {
    security().RemoveUserApplication(UserID, Application);
}

void TdmZRMB::CreateNewUser(const QString& UserID, const QString& Surname, const QString& FirstName,
                            const QString& InitialPassword) {
    security().CreateNewUser(UserID, Surname, FirstName, InitialPassword);
}

void TdmZRMB::UpdateUserDetails(const QString& UserID, const QString& Surname,
                                const QString& FirstName, const QString& OldPassword,
                                const QString& NewPassword) {
    security().UpdateUserDetails(UserID, Surname, FirstName, OldPassword, NewPassword);
}

void TdmZRMB::ResetUserPassword(const QString& UserID, const QString& NewPassword) {
    security().ResetUserPassword(UserID, NewPassword);
}

void TdmZRMB::DeleteUser(const QString& UserID) {
    security().DeleteUser(UserID);
}

void TdmZRMB::RenameUser(const QString& UserID, const QString& NewUserID) {
    security().RenameUser(UserID, NewUserID);
}

bool TdmZRMB::GroupCodeRegistered(int GroupCode, const QString& Application) {
    return security().GroupCodeRegistered(GroupCode, Application);
}

int TdmZRMB::CreateNewGroup(const QString& Application, const QString& GroupName,
                            const QString& GroupDescription) {
    return security().CreateNewGroup(Application, GroupName, GroupDescription);
}

void TdmZRMB::UpdateGroupDetails(int GroupCode, const QString& GroupName,
                                 const QString& GroupDescription) {
    security().UpdateGroupDetails(GroupCode, GroupName, GroupDescription);
}

void TdmZRMB::DeleteGroup(int GroupCode) {
    security().DeleteGroup(GroupCode);
}

void TdmZRMB::AddGroupPermission(int GroupCode, const QString& PermissionCode) {
    security().AddGroupPermission(GroupCode, PermissionCode);
}

void TdmZRMB::RemoveGroupPermission(int GroupCode, const QString& Application,
                                    const QString& PermissionCode) {
    security().RemoveGroupPermission(GroupCode, Application, PermissionCode);
}

void TdmZRMB::AddUserGroup(const QString& UserID, int GroupCode) {
    security().AddUserGroup(UserID, GroupCode);
}

void TdmZRMB::RemoveUserGroup(const QString& UserID, int GroupCode) {
    security().RemoveUserGroup(UserID, GroupCode);
}

namespace {

// The field type a sysrelationfields type makes a field of; none for the others.
std::optional<TFieldType> fieldTypeOfClass(TFieldType type) {
    // Wide strings map to ftString and formatted memos to ftMemo; the other listed types map to
    // themselves. Any unlisted type, such as ftFixedChar, gives none, and callers then add no
    // field.
    switch (type) {
    case ftString:
    case ftWideString:
        return ftString;
    case ftMemo:
    case ftFmtMemo:
        return ftMemo;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftBoolean:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftBytes:
    case ftVarBytes:
    case ftAutoInc:
    case ftBlob:
    case ftGraphic:
    case ftLargeint:
        return type;
    default:
        return std::nullopt;
    }
}

// Only string and memo types keep a declared size; AddVirtualFields gives every other type size 0.
bool takesSize(TFieldType type) {
    return type == ftString || type == ftMemo || type == ftFmtMemo || type == ftFixedChar ||
           type == ftWideString;
}

// Gives every data column of the dataset a persistent field, so that virtual fields can join
// them: a dataset with persistent fields creates none of its own when it opens. The columns are
// those of its rows when it is open, else its field definitions. Leaves it closed.
void keepDataFields(TClientDataSet& dataSet, bool dropAggregates) {
    struct Column {
        QString name;
        TFieldType type;
        int size;
    };
    QList<Column> columns;
    // Persistent fields already exist, so only fields created automatically are recorded. The list
    // is taken before Close, which ends the active state it is read from.
    if (dataSet.Active()) {
        for (const auto& f : dataSet.Fields())
            if (!f->isPersistent())
                columns.append({f->FieldName(), f->DataType(), f->Size()});
    } else {
        for (const TFieldDef& d : dataSet.FieldDefs())
            columns.append({d.Name, d.DataType, d.Size});
    }
    dataSet.Close();
    dataSet.FieldDefs().clear();
    // Aggregate fields are removed only on request. Existing virtual fields stay, and FindField
    // below skips columns that already have a field of that name.
    if (dropAggregates) {
        QList<TField*> aggregates;
        for (const auto& f : dataSet.Fields())
            if (f->FieldKind() == fkAggregate)
                aggregates.append(f.get());
        for (TField* f : aggregates)
            dataSet.RemoveField(f);
    }
    for (const Column& c : columns)
        if (!dataSet.FindField(c.name))
            dataSet.AddField(c.name, c.type, c.size);
}

} // namespace

// Removing the old handler first puts back the dataset's original event. The new handler therefore
// saves that event, not the old mask handler's, keeping one handler per dataset.
TCalcEventHandler* TdmZRMB::RegisterCalcHandler(TClientDataSet* DataSet, int ID) {
    RemoveCalcHandler(DataSet);
    auto handler = std::make_unique<TCalcEventHandler>(ID, DataSet);
    return m_calcMaskInfo.Add(std::move(handler), ID, DataSet)->Handler.get();
}

// A dataset without a handler gives null, which Delete ignores.
void TdmZRMB::RemoveCalcHandler(TClientDataSet* DataSet) {
    if (DataSet)
        m_calcMaskInfo.Delete(m_calcMaskInfo.FindByDataSet(DataSet));
}

// Copies name, type, size and kind. Lookup settings are copied only for lookup fields, and the
// copy points at the same lookup dataset as the source.
TField* TdmZRMB::CopyField(const TField& Field, TClientDataSet* DataSet) {
    TField* copy =
        DataSet->AddField(Field.FieldName(), Field.DataType(), Field.Size(), Field.FieldKind());
    if (Field.FieldKind() == fkLookup) {
        copy->LookupDataSet = Field.LookupDataSet;
        copy->KeyFields = Field.KeyFields;
        copy->LookupKeyFields = Field.LookupKeyFields;
        copy->LookupResultField = Field.LookupResultField;
    }
    return copy;
}

// Returns null for a type fieldTypeOfClass rejects or for a missing dataset. Size and display
// width come from the lookup's result field when it is found; otherwise the size is 0 and the
// width stays as AddField made it.
TField* TdmZRMB::CreateLookupField(const QString& FieldName, const QString& KeyFields,
                                   TFieldType FieldType, TClientDataSet* LookupDataSet,
                                   TClientDataSet* DataSet, const QString& LookupResultField,
                                   const QString& LookupKeyFields) {
    const std::optional<TFieldType> type = fieldTypeOfClass(FieldType);
    if (!type || !DataSet)
        return nullptr;
    const TField* result = LookupDataSet ? LookupDataSet->FindField(LookupResultField) : nullptr;
    TField* field = DataSet->AddField(FieldName, *type, result ? result->Size() : 0, fkLookup);
    field->KeyFields = KeyFields;
    field->LookupDataSet = LookupDataSet;
    field->LookupKeyFields = LookupKeyFields;
    field->LookupResultField = LookupResultField;
    if (result)
        field->setDisplayWidth(result->Size());
    return field;
}

TClientDataSet* TdmZRMB::OpenLookupRelation(const QString& RelationName, const QString& Channel,
                                            bool WithVirtualFields, int PacketRecords) {
    // A cached entry whose dataset has been destroyed reads null through its QPointer, so it is
    // built again.
    if (TRelationInfoItem* cached = m_lookupDataSets->FindByName(RelationName))
        if (cached->DataSet)
            return cached->DataSet;
    // The module owns the new dataset. It ends up in two tables: m_relationInfo through
    // RequestProvider for its provider, and m_lookupDataSets by name for reuse.
    auto* lookup = new TClientDataSet(this, RelationName);
    lookup->setRemoteServer(m_connection.get());
    lookup->setPacketRecords(PacketRecords);
    QString provider;
    RequestProvider(lookup, QStringLiteral("#"), RelationName, QString(), Channel, QString(),
                    provider);
    lookup->setProviderName(provider);
    // In the cache before it opens, so a relation that looks itself up finds itself.
    m_lookupDataSets->Add(-1, RelationName, lookup);
    if (WithVirtualFields)
        AddVirtualFields(lookup, RelationName, kRazaVodaChannel, true, Channel);
    else
        lookup->Open();
    return lookup;
}

void TdmZRMB::AddVirtualFields(TClientDataSet* DataSet, const QString& RelationName,
                               const QString& MetaChannel, bool Reopen,
                               const QString& DataChannel) {
    if (!DataSet)
        return;
    // Opened first so that keepDataFields sees the real columns. Aggregates are dropped because
    // this call adds them again from the metadata.
    if (!DataSet->Active())
        DataSet->Open();
    keepDataFields(*DataSet, true);

    TemporaryDataSet fields(*this, QStringLiteral("cdsVirtualFields"));
    // The relation name is a parameter of the server's query, never part of its text.
    fields.request(QString(), QStringLiteral("UTILS_GETVIRTUALFIELDS"), QString(), MetaChannel);
    fields.setParam(QStringLiteral("RelationName"), RelationName);
    fields->Open();
    const auto text = [&](const char* column) {
        return fields->FieldByName(QLatin1String(column))->AsString();
    };
    TCalcEventHandler* handler = nullptr;
    for (fields->First(); !fields->Eof(); fields->Next()) {
        const QString kind = text("FieldKind");
        TField* field = nullptr;
        if (kind == QLatin1String("fkCalculated") || kind == QLatin1String("fkInternalCalc")) {
            // A type name fieldTypeNamed does not know, or one fieldTypeOfClass rejects, skips the
            // row; continue still runs fields->Next().
            const std::optional<TFieldType> named = fieldTypeNamed(text("FieldType"));
            const std::optional<TFieldType> type = named ? fieldTypeOfClass(*named) : std::nullopt;
            if (!type)
                continue;
            // For example, FieldType ftString with FieldSize 30 gives size 30, while ftInteger
            // gives 0 whatever FieldSize holds.
            const int size = takesSize(*named)
                                 ? fields->FieldByName(QStringLiteral("FieldSize"))->AsInteger()
                                 : 0;
            field = DataSet->AddField(text("FieldName"), *type, size,
                                      kind == QLatin1String("fkCalculated") ? fkCalculated
                                                                            : fkInternalCalc);
            if (!fields->FieldByName(QStringLiteral("CalcFieldDetails"))->IsNull()) {
                // The first row with a mask registers one handler, replacing any earlier one for
                // the dataset, and uses that row's RelationID. Later rows add their masks to the
                // same handler.
                if (!handler)
                    handler = RegisterCalcHandler(
                        DataSet, fields->FieldByName(QStringLiteral("RelationID"))->AsInteger());
                handler->SetMask(field->FieldName(), text("CalcFieldDetails"));
            }
        } else if (kind == QLatin1String("fkLookup")) {
            // The nested lookup relation fetches its rows 10 at a time, and the field type comes
            // from the numeric FieldTypeValue column.
            TClientDataSet* lookup =
                OpenLookupRelation(text("LookupRelationName"), DataChannel, true, 10);
            field = CreateLookupField(
                text("FieldName"), text("KeyFields"),
                TFieldType(fields->FieldByName(QStringLiteral("FieldTypeValue"))->AsInteger()),
                lookup, DataSet, text("LookUpResultField"), text("LookupKeyFields"));
        } else if (kind == QLatin1String("fkAggregate")) {
            field = DataSet->AddField(text("FieldName"), ftFloat, 0, fkAggregate);
            field->Expression = text("CalcFieldDetails");
        }
        if (field)
            field->setDisplayLabel(text("DisplayLabel"));
    }
    // Without Reopen the dataset stays closed, as keepDataFields left it.
    if (Reopen)
        DataSet->Open();
}

void TdmZRMB::AddLookupField(TClientDataSet* DataSet, const QString& FieldName,
                             const QString& KeyFields, const QString& LookupKeyFields,
                             const QString& LookupResultField, const QString& LookupName,
                             const QString& LookupCommand, const QString& LookupChannel,
                             int PacketRecords, TClientDataSet* LookupDataSet,
                             const QString& LookupProviderKeyFields) {
    if (!DataSet)
        return;
    // A dataset with a provider counts as remote: it is opened so its columns are known and its
    // aggregates are dropped. A local one keeps its aggregates.
    const bool remote = !DataSet->ProviderName().isEmpty();
    if (remote && !DataSet->Active())
        DataSet->Open();
    keepDataFields(*DataSet, remote);
    TClientDataSet* lookup = LookupDataSet;
    // A given LookupDataSet is used only when LookupCommand is empty. Otherwise the dataset cached
    // under LookupName is used, or a new one is made, registered and opened; unlike
    // OpenLookupRelation, it gets no virtual fields.
    if (!LookupCommand.isEmpty() || !lookup) {
        TRelationInfoItem* cached = m_lookupDataSets->FindByName(LookupName);
        lookup = cached ? cached->DataSet.data() : nullptr;
        if (!lookup) {
            lookup = new TClientDataSet(this, LookupName);
            lookup->setRemoteServer(m_connection.get());
            lookup->setPacketRecords(PacketRecords);
            QString provider;
            RequestProvider(lookup, LookupProviderKeyFields, LookupName, LookupCommand,
                            LookupChannel, QString(), provider);
            lookup->setProviderName(provider);
            m_lookupDataSets->Add(-1, LookupName, lookup);
            lookup->Open();
        }
    }
    // The lookup field is always created as a string field.
    CreateLookupField(FieldName, KeyFields, ftString, lookup, DataSet, LookupResultField,
                      LookupKeyFields);
    // A remote dataset is opened again from its provider, while a local one is built anew with
    // CreateDataSet from its fields.
    if (remote)
        DataSet->Open();
    else
        DataSet->CreateDataSet();
}

TField* TdmZRMB::AddCalculatedField(const QString& FieldName, TFieldType FieldType,
                                    bool InternalCalc, TClientDataSet* DataSet, int Size) {
    if (!DataSet)
        return nullptr;
    // Runs before the type check, so a rejected type still leaves the dataset closed with
    // persistent data fields. Aggregates are kept, and the dataset is not reopened here.
    keepDataFields(*DataSet, false);
    const std::optional<TFieldType> type = fieldTypeOfClass(FieldType);
    if (!type)
        return nullptr;
    return DataSet->AddField(FieldName, *type, Size, InternalCalc ? fkInternalCalc : fkCalculated);
}
