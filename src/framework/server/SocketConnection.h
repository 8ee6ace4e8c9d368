#pragma once

#include "framework/server/IAppServerConnection.h"
#include "framework/server/SocketTlsSettings.h"
#include "platform/wire/AppServerFrame.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class AppServerFrameReader;
class AppServerFrameWriter;
class QSslConfiguration;
class QTcpSocket;
struct WireCall;

// The application server over TCP (zrmbsrv), where the product's socket connection stood. Each
// call sends one frame and waits for its answer on the calling thread. The server is named by an
// address or, when set, a host name; losing it during a call closes the connection and raises
// EAppServerConnectionError, so nothing of the caller's own data is touched. With TLS, a server
// that fails verification is refused before anything is sent to it.
class SocketConnection : public IAppServerConnection {
public:
    SocketConnection();
    ~SocketConnection() override;

    const QString& Address() const { return m_address; }
    void setAddress(const QString& address) { m_address = address; }
    const QString& Host() const { return m_host; }
    void setHost(const QString& host) { m_host = host; }
    quint16 Port() const { return m_port; }
    void setPort(quint16 port) { m_port = port; }
    const SocketTlsSettings& Tls() const { return m_tls; }
    void setTls(const SocketTlsSettings& tls) { m_tls = tls; }
    // Milliseconds to wait for the connection (with TLS, its handshake too), and for each answer.
    void setTimeouts(int connectMSecs, int answerMSecs);

    void Open() override;
    void Close() override;
    bool Connected() const override;

    QString RequestProvider(const QString& RelationName, const QString& CommandText,
                            const QString& ChannelName, const Variant& ParamLines,
                            Variant& OwnerData) override;
    Variant GenerateUniqueID(const QString& GeneratorName, int Increment) override;
    void ExecuteSQL(const QString& ChannelName, const QString& SQL) override;
    Variant ExecuteProcedure(const QString& ProcedureName, const Variant& Param1,
                             const Variant& Param2) override;
    int GetRelationID(const QString& RelationName) override;
    bool ReleaseProvider(const QString& ProviderName) override;
    // One request streams its rows as a fetch does; several come whole in one answer, which may
    // answer the first ones only.
    QList<FetchResult> RequestRecordsTogether(QList<ReadRequest>& requests) override;

    FetchResult getRecords(const QString& providerName, int count, bool reset,
                           const Variant& params, Variant& ownerData) override;
    Variant getParams(const QString& providerName, Variant& ownerData) override;
    Variant execute(const QString& providerName, const Variant& params,
                    Variant& ownerData) override;
    ApplyResult applyUpdates(const QString& providerName, const TDataPacket& delta, int maxErrors,
                             Variant& ownerData) override;
    QList<ApplyResult> applyUpdatesTogether(QList<ApplyRequest>& requests) override;
    TDataPacket rowRequest(const QString& providerName, const TDataPacket& rows,
                           Variant& ownerData) override;

private:
    QString serverName() const;
    void connectPlain(const QString& target);
    void connectEncrypted(const QString& target);
    QSslConfiguration tlsConfiguration() const;
    // Sends the request of `shape` and hands its "ok" answer to `read`; an "error" answer raises
    // the server's message as EAppServerError under the server's class name (EProviderNotFound as
    // itself). A large fetch comes as "part" frames before its answer; `part` reads
    // each.
    template <typename Read>
    auto call(const WireCall& shape, AppServerFrameWriter& request, Read read,
              const std::function<void(AppServerFrameReader&)>& part = {});
    // A call answered by rows, in parts when they are many, and the provider's OwnerData.
    FetchResult fetch(const WireCall& shape, AppServerFrameWriter& request, Variant& ownerData);
    template <typename Read> static auto withOwnerData(Variant& ownerData, Read read);
    template <typename Read>
    auto readAnswer(AppServerFrameReader& answer, const WireCall& shape, Read read);
    void sendRequest(const QByteArray& request);
    QByteArray receiveAnswer();
    void receiveAvailable();
    [[noreturn]] void lost(const QString& reason);

    QString m_address;
    QString m_host;
    quint16 m_port = AppServerFrame::DefaultPort;
    SocketTlsSettings m_tls;
    int m_connectMSecs = 10000;
    int m_answerMSecs = 600000;
    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_buffer;
};
