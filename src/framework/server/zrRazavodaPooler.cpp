/*
 * Exposes the module's server time, relation IDs and relation rows to scripts, each call forwarded
 * to the module given at construction. RegisterComObjects installs a factory that builds one over
 * the module present when an object is made.
 */
#include "framework/server/zrRazavodaPooler.h"

#include "framework/server/TemporaryDataSet.h"
#include "framework/server/zrTransport.h"
#include "framework/server/zrmb_Interface.h"
#include "platform/os/ComObjectRegistry.h"

TzrRazavodaPooler::TzrRazavodaPooler(TdmZRMB& Module) : m_module(Module) {}

QDateTime TzrRazavodaPooler::ServerTime() {
    return m_module.GetServerTime(true).toDateTime();
}

int TzrRazavodaPooler::GetRelationID(const QString& RelationName) {
    return m_module.GetRelationID(RelationName);
}

QByteArray TzrRazavodaPooler::GetRelationData(const QString& RelationName,
                                              const QString& ChannelName) {
    // The temporary dataset releases its provider entry when this returns, and also when Open
    // throws.
    TemporaryDataSet data(m_module, RelationName);
    data.request(QString(), RelationName, QString(),
                 ChannelName.isEmpty() ? QStringLiteral("dbRazaVoda") : ChannelName);
    data->Open();
    // The package holds a single item, made from this one dataset.
    TzrTransportPackage package;
    package.Packages.append(DataSetToItem(*data.get()));
    return package.toBytes();
}

void RegisterComObjects() {
    ComObjectRegistry::Register(QString::fromLatin1(TzrRazavodaPooler::ProgID),
                                []() -> std::unique_ptr<QObject> {
                                    if (!dmZRMB)
                                        return nullptr;
                                    return std::make_unique<TzrRazavodaPooler>(*dmZRMB);
                                });
}
