/*
 * Reads datasets from the server through the connection module. Load opens one dataset on a
 * provider, through Prepare and then OpenOnProvider, or it passes a read-once query on to
 * LoadTogether. LoadTogether prepares every dataset, makes its parameters from the given values,
 * and passes all the requests to ReadTogether in a single call. Timed wraps both paths in the
 * global stopwatch and writes one debug line.
 */
#include "datamodule/TProviderLoader.h"

#include "framework/server/zrmb_Interface.h"
#include "framework/settings/zrGlobals.h"

#include <atomic>

namespace {

// The setter is chosen by the value's type, so the parameter takes that type; any other type is
// passed unchanged to setValue.
void setTyped(TParam& param, const Variant& value) {
    switch (value.type()) {
    case Variant::Type::Integer:
        param.setAsInteger(value.toInt());
        break;
    case Variant::Type::Double:
        param.setAsFloat(value.toDouble());
        break;
    case Variant::Type::DateTime:
        param.setAsDateTime(value.toDateTime());
        break;
    case Variant::Type::Boolean:
        param.setAsBoolean(value.toBool());
        break;
    case Variant::Type::String:
        param.setAsString(value.toString());
        break;
    default:
        param.setValue(value);
        break;
    }
}

} // namespace

// Every loader shares the single global stopwatch; an empty label times the work but writes
// nothing.
template <typename Work> void TProviderLoader::Timed(const QString& label, Work work) const {
    TzrStopWatch& watch = Globals->StopWatch;
    watch.Start();
    work();
    watch.Stop();
    if (!label.isEmpty())
        Globals->DebugLog({m_logSender}, label, watch.ElapsedText());
}

void TProviderLoader::Prepare(TClientDataSet& DataSet) const {
    // Closing first lets the parameters and server be replaced; clearing drops the previous
    // request's parameters.
    DataSet.Close();
    DataSet.Params().Clear();
    DataSet.setRemoteServer(m_zrmb.Connection());
}

void TProviderLoader::Load(TClientDataSet& DataSet, const TRequest& request,
                           const QString& label) const {
    // A read-once command (execute also set) still goes through a provider, because ReadTogether
    // only reads rows.
    if (request.once && !request.execute) {
        LoadTogether({{&DataSet, request}}, label);
        return;
    }
    Timed(label, [&] {
        Prepare(DataSet);
        OpenOnProvider(DataSet, request);
    });
}

void TProviderLoader::LoadTogether(const QList<TRead>& reads, const QString& label) const {
    Timed(label, [&] {
        QList<TdmZRMB::ReadOnceRequest> requests;
        for (const auto& [dataSet, request] : reads) {
            Prepare(*dataSet);
            // No provider names the parameters first: they are made from the values given.
            for (const auto& [name, value] : request.params)
                setTyped(dataSet->Params().CreateParam(ftUnknown, name), value);
            // The channel is resolved here, so ReadTogether receives the product connection in
            // place of an empty one.
            requests.append({dataSet, request.keyFields, request.requestName, request.sql,
                             ChannelOf(request), request.extraParams, request.packetRecords});
        }
        m_zrmb.ReadTogether(requests);
    });
}

QString TProviderLoader::ChannelOf(const TRequest& request) {
    return request.channel.isEmpty() ? Globals->ConnectionName : request.channel;
}

void TProviderLoader::OpenOnProvider(TClientDataSet& DataSet, const TRequest& request) const {
    QString provider;
    // RequestProvider returns the provider's name through its last argument.
    m_zrmb.RequestProvider(&DataSet, request.keyFields, request.requestName, request.sql,
                           ChannelOf(request), request.extraParams, provider);
    DataSet.setProviderName(provider);
    // FetchParams brings the provider's parameter list, so that ParamByName finds the names; it is
    // skipped when no values are given.
    if (!request.params.isEmpty()) {
        DataSet.FetchParams();
        for (const auto& [name, value] : request.params)
            setTyped(DataSet.Params().ParamByName(name), value);
    }
    DataSet.setPacketRecords(request.packetRecords);
    if (request.execute)
        DataSet.Execute();
    else
        DataSet.Open();
}

QString TProviderLoader::UniqueSuffix() {
    // A counter for the whole run: names stay distinct across modules and however fast requests
    // follow each other.
    static std::atomic<quint64> counter{0};
    // Base 36, seven characters and zero-padded. The first call gives "0000001", the tenth gives
    // "000000a" and the thirty-sixth gives "0000010".
    return QStringLiteral("%1").arg(++counter, 7, 36, QLatin1Char('0'));
}
