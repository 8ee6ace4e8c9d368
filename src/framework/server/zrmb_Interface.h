#pragma once

#include "framework/server/IAppServerConnection.h"
#include "framework/server/Izrmb_security.h"
#include "framework/server/zrmb_CalcMaskInfo.h"
#include "framework/server/zrmb_RelationInfo.h"
#include "platform/data/TDateTime.h"
#include "platform/data/Variant.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class TClientDataSet;
class TField;

// The one connection of the client to the application server. Every other part reaches the server
// through it: provider requests for client datasets, generators, SQL commands, procedures,
// relation ids, the server's date and time, the log-on and its keep-alive, and the rights checks
// of the security module it owns. Every call is synchronous on the main thread.
class TdmZRMB : public QObject {
    Q_OBJECT
public:
    static constexpr int KeepAliveBeforeLogon = 3600000;
    static constexpr int KeepAliveAfterLogon = 10800000;
    static constexpr int DefaultPollInterval = 120000;

    // The module belongs to Owner, or to the caller when Owner is null. Construction runs the
    // set-up, whose first request opens the connection; it raises what that raises.
    //
    // TCP to zrmbsrv ("socket"): an address whose trimmed text ends in a character other than a
    // digit is used as a host name. The port is zrmb.ini [Socket_Configuration]
    // zrRazavodaServerPort, 211 when unset; TLS and how the server is verified come from the same
    // section (SocketTlsSettings).
    static TdmZRMB* CreateSocket(QObject* Owner, const QString& ServerAddress,
                                 const QString& Alias);
    // The in-process server ("dcom"); the computer name is kept as configuration only.
    static TdmZRMB* CreateDCOM(QObject* Owner, const QString& ComputerName, const QString& Alias);
    TdmZRMB(QObject* Owner, std::unique_ptr<IAppServerConnection> Connection, const QString& Alias);
    ~TdmZRMB() override;

    using SecurityFactory = std::function<std::unique_ptr<Izrmb_security>(TdmZRMB& Module)>;
    // How the set-up creates Security (Tdmzrmb_security unless replaced); with a null factory the
    // forwarded operations raise.
    static void setSecurityFactory(SecurityFactory factory);

    IAppServerConnection* Connection() const { return m_connection.get(); }
    bool Connected() const { return m_connected; }
    // False closes an open connection.
    void setConnected(bool connected);
    void EnsureConnected();

    TRelationInfo& RelationInfo() const { return *m_relationInfo; }
    TRelationInfo& LookupDataSets() const { return *m_lookupDataSets; }
    Izrmb_security* Security() const { return m_security.get(); }

    // Server calls.
    void GenerateUniqueID(const QString& GeneratorName, int Increment, Variant& Value);
    // Shows the error in an information box and returns false when the command fails.
    bool ExecuteSQL(const QString& ConnectionName, const QString& SQL);
    int GetRelationID(const QString& RelationName);
    TDateTime GetServerDate(bool FromServer);
    TDateTime GetServerTime(bool FromServer);
    // The server's date and time of day of one moment, in one call.
    TDateTime GetServerDateTime();
    void ReadSystemSetting(const QString& SystemName, const QString& SettingName, QString& Value);
    void UserLogon();
    void RemoteUserActive();

    // Provider requests. A dataset's provider that the server no longer has (dropped for newer
    // ones, or lost with a new session) is requested again from the entry at the dataset's next
    // call; the provider is freed when the dataset is released, requested anew or destroyed.
    void RequestProvider(TClientDataSet* DataSet, const QString& KeyFields,
                         const QString& RelationName, const QString& CommandText,
                         const QString& ChannelName, const QString& ExtraParams,
                         QString& ProviderName);
    void ReleaseDataSet(TClientDataSet* DataSet);
    // A request read once into its dataset (see ReadTogether).
    struct ReadOnceRequest {
        TClientDataSet* DataSet;
        QString KeyFields;
        QString RelationName;
        QString CommandText;
        QString ChannelName;
        QString ExtraParams;
        int Count = -1; // -1: all rows
    };
    // The first Count rows of each request read into its dataset, with the dataset's parameters,
    // in as few calls to the server as its bounds allow; the server keeps no provider for them,
    // so a dataset holds its rows and can neither fetch more nor apply changes.
    void ReadTogether(const QList<ReadOnceRequest>& Requests);
    void ReadOnce(TClientDataSet* DataSet, const QString& KeyFields, const QString& RelationName,
                  const QString& CommandText, const QString& ChannelName,
                  const QString& ExtraParams, int Count);
    static void SetUseKeyFieldsOnUpdate(bool UseKeyFields, const QString& ParamText,
                                        QString& Result);

    // Parameter lines: the "[RazaVoda]" section with the alias, and their array form (an empty
    // list gives one unassigned element).
    void AddRazaVodaSection(QStringList& Lines) const;
    static Variant ParamLinesToArray(const QStringList& Lines);

    // Virtual fields: the calculated, lookup and aggregate fields of a relation held in
    // sysrelationfields, added to a dataset after its provider was requested.
    TCalcMaskInfo& CalcMaskInfo() { return m_calcMaskInfo; }
    void AddVirtualFields(TClientDataSet* DataSet, const QString& RelationName,
                          const QString& MetaChannel, bool Reopen, const QString& DataChannel);
    void AddLookupField(TClientDataSet* DataSet, const QString& FieldName, const QString& KeyFields,
                        const QString& LookupKeyFields, const QString& LookupResultField,
                        const QString& LookupName, const QString& LookupCommand,
                        const QString& LookupChannel, int PacketRecords,
                        TClientDataSet* LookupDataSet, const QString& LookupProviderKeyFields);
    // Null when the type makes no field.
    TField* AddCalculatedField(const QString& FieldName, TFieldType FieldType, bool InternalCalc,
                               TClientDataSet* DataSet, int Size);
    void RemoveCalcHandler(TClientDataSet* DataSet);
    // Replaces the dataset's mask handler by a new one.
    TCalcEventHandler* RegisterCalcHandler(TClientDataSet* DataSet, int ID);
    // The module's dataset on the relation, shared by every lookup that names it; opened, with
    // its own virtual fields when asked, the first time.
    TClientDataSet* OpenLookupRelation(const QString& RelationName, const QString& Channel,
                                       bool WithVirtualFields, int PacketRecords);
    static TField* CreateLookupField(const QString& FieldName, const QString& KeyFields,
                                     TFieldType FieldType, TClientDataSet* LookupDataSet,
                                     TClientDataSet* DataSet, const QString& LookupResultField,
                                     const QString& LookupKeyFields);
    static TField* CopyField(const TField& Field, TClientDataSet* DataSet);

    // Forwarded to Security.
    bool AuthenticateUser(const QString& Application, const QString& UserID,
                          const QString& Password, bool CaseSensitive);
    bool HasPermission(const QString& PermissionCode);
    TClientDataSet* GetUserPermissions(QObject* Owner);
    bool CanAdministerUsers();
    void RegisterPermission(const QString& Application, const QString& PermissionCode,
                            const QString& PermissionUserName, const QString& PermissionDescription,
                            const QString& PermissionDisplayGroup, bool Overwrite);
    bool UserRegistered(const QString& UserID);
    int UserApplicationCount(const QString& UserID);
    bool UserApplicationRegistered(const QString& UserID, const QString& Application);
    void AddUserApplication(const QString& UserID, const QString& Application);
    void RemoveUserApplication(const QString& UserID, const QString& Application);
    void CreateNewUser(const QString& UserID, const QString& Surname, const QString& FirstName,
                       const QString& InitialPassword);
    void UpdateUserDetails(const QString& UserID, const QString& Surname, const QString& FirstName,
                           const QString& OldPassword, const QString& NewPassword);
    void ResetUserPassword(const QString& UserID, const QString& NewPassword);
    void DeleteUser(const QString& UserID);
    void RenameUser(const QString& UserID, const QString& NewUserID);
    bool GroupCodeRegistered(int GroupCode, const QString& Application);
    int CreateNewGroup(const QString& Application, const QString& GroupName,
                       const QString& GroupDescription);
    void UpdateGroupDetails(int GroupCode, const QString& GroupName,
                            const QString& GroupDescription);
    void DeleteGroup(int GroupCode);
    void AddGroupPermission(int GroupCode, const QString& PermissionCode);
    void RemoveGroupPermission(int GroupCode, const QString& Application,
                               const QString& PermissionCode);
    void AddUserGroup(const QString& UserID, int GroupCode);
    void RemoveUserGroup(const QString& UserID, int GroupCode);

    // State.
    QString UserID;
    QString LogonToken;
    QString ComputerName;
    QString SystemStatus;
    QString SystemName;
    int PollInterval = DefaultPollInterval;
    QString Alias;
    bool DisableRemoteLogon = false;
    bool ServerKindIB = false;

    // The system-status check stays off; the keep-alive runs from creation.
    QTimer tmrCheck_RemoteSystemStatus;
    QTimer tmrNotify_RemoteUserActive;

private:
    void Initialise();
    void CheckDatabaseVersion();
    void ResumeLogon();
    bool AliasRouted() const;
    double ServerTimeIB();
    Variant LogonArray(bool withToken) const;
    Izrmb_security& security() const;
    void DeleteEntry(TRelationInfoItem* entry);
    // What the server is told of a request: its channel, relation, alias, key fields, command
    // and parameter lines.
    Variant RequestContextOf(const QString& KeyFields, const QString& RelationName,
                             const QString& CommandText, const QString& ChannelName,
                             const QString& ExtraParams) const;
    // The entry's request made again for a provider the server lost; empty when the entry is
    // gone or holds another provider.
    QString RecreateProvider(qintptr handle, const QString& lostProvider);
    // The entry of a destroyed dataset, its provider freed; raises nothing.
    void ReleaseEntry(qintptr handle);
    void tmrNotify_RemoteUserActiveTimer();

    std::unique_ptr<IAppServerConnection> m_connection;
    bool m_connected = false;
    std::shared_ptr<TRelationInfo> m_relationInfo;
    std::shared_ptr<TRelationInfo> m_lookupDataSets;
    std::unique_ptr<Izrmb_security> m_security;
    TCalcMaskInfo m_calcMaskInfo;
};

// The module of the current log-in attempt; null while none exists.
extern TdmZRMB* dmZRMB;
