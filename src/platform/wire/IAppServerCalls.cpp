/*
 * Reads several requests the plain way, each with its own provider that is fetched from once and
 * then freed, and reads a single request through the same path.
 */
#include "platform/wire/IAppServerCalls.h"

#include "platform/data/Exception.h"

void IAppServerCalls::checkReadsTogether(qsizetype requests) {
    if (requests > MaxReadsTogether)
        throw Exception(QStringLiteral("At most %1 requests are read together, not %2")
                            .arg(MaxReadsTogether)
                            .arg(requests));
}

QList<FetchResult> IAppServerCalls::RequestRecordsTogether(QList<ReadRequest>& requests) {
    checkReadsTogether(requests.size());
    QList<FetchResult> results;
    for (ReadRequest& r : requests)
        results.append(withProviderOf(r, [&](const QString& provider) {
            // getRecords gets the request's OwnerData as RequestProvider left it.
            return getRecords(provider, r.Count, true, r.Params, r.OwnerData);
        }));
    return results;
}

FetchResult IAppServerCalls::RequestRecords(const QString& RelationName, const QString& CommandText,
                                            const QString& ChannelName, const Variant& ParamLines,
                                            Variant& OwnerData, const Variant& Params, int Count) {
    QList<ReadRequest> one = {
        {RelationName, CommandText, ChannelName, ParamLines, OwnerData, Params, Count}};
    FetchResult result = std::move(RequestRecordsTogether(one).first());
    // The list holds its own copy of OwnerData, so what the fetch left there is copied back to the
    // caller's.
    OwnerData = one.first().OwnerData;
    return result;
}
