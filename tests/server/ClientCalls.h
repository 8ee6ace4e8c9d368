#pragma once

#include "TestRequestContext.h"
#include "platform/data/Exception.h"
#include "platform/data/RequestContext.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TParams.h"
#include "platform/wire/IAppServerCalls.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

// What the server tests send as a client would, and how they read its refusals.
namespace ClientCalls {

// The error text of a call the server must refuse; empty when it ran.
inline QString refusal(const std::function<void()>& run) {
    try {
        run();
    } catch (const Exception& e) {
        return e.message().isEmpty() ? QStringLiteral("(refused without a message)") : e.message();
    }
    return {};
}

// Every row of the query, fetched through a provider for it.
inline TDataPacket fetch(IAppServerCalls& c, const QString& sql,
                         const QString& channel = QStringLiteral("dbJOV")) {
    Variant ownerData = requestContext();
    const QString provider = c.RequestProvider({}, sql, channel, Variant(), ownerData);
    const FetchResult result = c.getRecords(provider, -1, true, Variant(), ownerData);
    c.ReleaseProvider(provider);
    return result.Packet;
}

// The refusals of a statement sent both ways a client may send one: ExecuteSQL, and a provider
// for it (RequestProvider) executed.
inline QStringList refusals(IAppServerCalls& c, const QString& sql,
                            const QString& channel = QStringLiteral("dbJOV")) {
    return {refusal([&] { c.ExecuteSQL(channel, sql); }), refusal([&] {
                Variant ownerData = requestContext();
                const QString provider = c.RequestProvider({}, sql, channel, Variant(), ownerData);
                c.execute(provider, Variant(), ownerData);
            })};
}

// The refusal of an apply that sets one field of the one row `sql` reads (with these text
// parameters), as a screen's dataset makes it; empty when it was written.
inline QString applyRefusal(IAppServerCalls& c, const QString& sql, const QString& keyFields,
                            const QString& field, const QString& value,
                            const QList<QPair<QString, QString>>& params = {},
                            const QString& channel = QStringLiteral("dbJOV")) {
    TClientDataSet ds;
    ds.setRemoteServer(&c);
    Variant ownerData = requestContext();
    ownerData.setAt(RequestContext::KeyFields, keyFields);
    ds.setProviderName(c.RequestProvider("Rows", sql, channel, Variant(), ownerData));
    for (const auto& [name, text] : params)
        ds.Params().CreateParam(ftString, name).setAsString(text);
    ds.Open();
    if (ds.RecordCount() != 1)
        return QStringLiteral("no row");
    ds.Edit();
    ds.FieldByName(field)->setAsString(value);
    ds.Post();
    return refusal([&] {
        if (ds.ApplyUpdates(0) != 0)
            throw Exception(QStringLiteral("the row was not written"));
    });
}

} // namespace ClientCalls
