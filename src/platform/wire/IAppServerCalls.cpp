#include "IAppServerCalls.h"

#include "Exception.h"

#include <QScopeGuard>

FetchResult IAppServerCalls::RequestRecords(const QString& RelationName, const QString& CommandText,
                                            const QString& ChannelName, const Variant& ParamLines,
                                            Variant& OwnerData, const Variant& Params, int Count) {
    const QString provider =
        RequestProvider(RelationName, CommandText, ChannelName, ParamLines, OwnerData);
    const auto release = qScopeGuard([&] {
        try {
            ReleaseProvider(provider);
        } catch (const Exception&) {
            // The rows or the error of the fetch are what counts; the session frees it at its end.
        }
    });
    return getRecords(provider, Count, true, Params, OwnerData);
}
