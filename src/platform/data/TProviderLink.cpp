/*
 * Makes the dataset's calls to its provider. Each public call hands a lambda to call, which runs
 * the before event, then the lambda through recovering, then the after event, all on one
 * OwnerData. The lambdas read m_providerName when run, so a retry reaches the recovered provider.
 * applyRequest and applied split the same event pair around a request sent elsewhere, with no
 * retry.
 */
#include "platform/data/TProviderLink.h"

#include "platform/data/EDatabaseError.h"
#include "platform/data/EProviderNotFound.h"
#include "platform/data/TClientDataSet.h"

void TProviderLink::checkAssigned() const {
    if (!assigned())
        throw EDatabaseError(
            QStringLiteral("%1: Missing data provider or data packet").arg(m_dataSet.Name()));
}

template <typename Call>
auto TProviderLink::call(const TRemoteEvent& before, const TRemoteEvent& after, Call call) {
    Variant ownerData;
    if (before)
        before(m_dataSet, ownerData);
    // If the call throws, the after event is not run.
    auto result = recovering(call, ownerData);
    if (after)
        after(m_dataSet, ownerData);
    return result;
}

// Once only: a provider lost again at once would be lost every time.
template <typename Call> auto TProviderLink::recovering(Call call, Variant& ownerData) {
    try {
        // On a retry the same ownerData is passed again, as the first attempt left it.
        return call(ownerData);
    } catch (const EProviderNotFound&) {
        const QString recovered = m_recovery ? m_recovery(m_providerName) : QString();
        // With no recovery, or an empty name from it, the original EProviderNotFound goes on to
        // the caller.
        if (recovered.isEmpty())
            throw;
        m_providerName = recovered;
    }
    return call(ownerData);
}

FetchResult TProviderLink::getRecords(bool reset, const TParams& params) {
    return call(m_dataSet.BeforeGetRecords, m_dataSet.AfterGetRecords, [&](Variant& ownerData) {
        return m_server->getRecords(m_providerName, m_packetRecords, reset, params.pack(),
                                    ownerData);
    });
}

TParams TProviderLink::getParams() {
    return TParams::unpack(
        call(m_dataSet.BeforeGetParams, m_dataSet.AfterGetParams,
             [&](Variant& ownerData) { return m_server->getParams(m_providerName, ownerData); }));
}

TParams TProviderLink::execute(const TParams& params) {
    return TParams::unpack(
        call(m_dataSet.BeforeExecute, m_dataSet.AfterExecute, [&](Variant& ownerData) {
            return m_server->execute(m_providerName, params.pack(), ownerData);
        }));
}

ApplyResult TProviderLink::applyUpdates(const std::function<TDataPacket()>& delta, int maxErrors) {
    return call(m_dataSet.BeforeApplyUpdates, m_dataSet.AfterApplyUpdates, [&](Variant& ownerData) {
        // delta runs inside the lambda, after BeforeApplyUpdates, and runs again on a retry.
        return m_server->applyUpdates(m_providerName, delta(), maxErrors, ownerData);
    });
}

ApplyRequest TProviderLink::applyRequest(const std::function<TDataPacket()>& delta, int maxErrors) {
    ApplyRequest request;
    // The request records the provider name as it is now; a lost provider is not recovered on this
    // path.
    request.ProviderName = m_providerName;
    request.MaxErrors = maxErrors;
    if (m_dataSet.BeforeApplyUpdates)
        m_dataSet.BeforeApplyUpdates(m_dataSet, request.OwnerData);
    request.Delta = delta();
    return request;
}

void TProviderLink::applied(ApplyRequest& request) {
    if (m_dataSet.AfterApplyUpdates)
        m_dataSet.AfterApplyUpdates(m_dataSet, request.OwnerData);
}

TDataPacket TProviderLink::rowRequest(const TDataPacket& rows) {
    return call(m_dataSet.BeforeRowRequest, m_dataSet.AfterRowRequest, [&](Variant& ownerData) {
        return m_server->rowRequest(m_providerName, rows, ownerData);
    });
}
