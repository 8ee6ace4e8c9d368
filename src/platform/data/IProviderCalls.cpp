/*
 * Default for applying several deltas: after checking the request count against MaxTogether, it
 * makes one applyUpdates call per request in order. It stops after the first result that is not
 * committed.
 */
#include "platform/data/IProviderCalls.h"

#include "platform/data/Exception.h"

QList<ApplyResult> IProviderCalls::applyUpdatesTogether(QList<ApplyRequest>& requests) {
    if (requests.size() > MaxTogether)
        throw Exception(QStringLiteral("At most %1 deltas are applied together, not %2")
                            .arg(MaxTogether)
                            .arg(requests.size()));
    QList<ApplyResult> results;
    for (ApplyRequest& request : requests) {
        results.append(applyUpdates(request.ProviderName, request.Delta, request.MaxErrors,
                                    request.OwnerData));
        if (!results.last().Committed)
            break;
    }
    return results;
}
