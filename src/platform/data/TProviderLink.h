#pragma once

#include "platform/data/IProviderCalls.h"
#include "platform/data/TParams.h"

#include <functional>

class TClientDataSet;

// A dataset's calls to its provider, each between the dataset's events before and after it, which
// see and change the OwnerData the call carries. A call whose provider the server no longer has
// asks the recovery for a new one and is made once more on it.
class TProviderLink {
public:
    // Given the name of the provider the server lost, returns the name of a new one made for the
    // same request, or an empty name when it cannot make one.
    using TProviderRecovery = std::function<QString(const QString& lostProvider)>;

    explicit TProviderLink(TClientDataSet& dataSet) : m_dataSet(dataSet) {}

    IProviderCalls* server() const { return m_server; }
    void setServer(IProviderCalls* server) { m_server = server; }
    const QString& providerName() const { return m_providerName; }
    void setProviderName(const QString& name) { m_providerName = name; }
    int packetRecords() const { return m_packetRecords; }
    void setPacketRecords(int count) { m_packetRecords = count; }
    void setRecovery(TProviderRecovery recovery) { m_recovery = std::move(recovery); }
    bool assigned() const { return m_server && !m_providerName.isEmpty(); }
    // Throws EDatabaseError when there is no provider to call.
    void checkAssigned() const;

    FetchResult getRecords(bool reset, const TParams& params);
    TParams getParams();
    TParams execute(const TParams& params);
    // The delta is taken after BeforeApplyUpdates, which may still change the rows.
    ApplyResult applyUpdates(const std::function<TDataPacket()>& delta, int maxErrors);
    // The same apply sent together with others': its request, after BeforeApplyUpdates, and
    // AfterApplyUpdates once the server has answered it.
    ApplyRequest applyRequest(const std::function<TDataPacket()>& delta, int maxErrors);
    void applied(ApplyRequest& request);
    TDataPacket rowRequest(const TDataPacket& rows);

private:
    using TRemoteEvent = std::function<void(TClientDataSet& DataSet, Variant& OwnerData)>;
    template <typename Call>
    auto call(const TRemoteEvent& before, const TRemoteEvent& after, Call call);
    template <typename Call> auto recovering(Call call, Variant& ownerData);

    TClientDataSet& m_dataSet;
    IProviderCalls* m_server = nullptr;
    QString m_providerName;
    int m_packetRecords = -1;
    TProviderRecovery m_recovery;
};
