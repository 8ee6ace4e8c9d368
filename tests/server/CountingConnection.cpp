/*
 * Each override tallies its call under a fixed name and forwards it unchanged to the wrapped
 * connection, returning that connection's result. The tally comes before the forward, so a call
 * that throws is still counted. Lower-case methods are counted under capitalised names;
 * getRecords, for example, counts as "GetRecords". RequestRecordsTogether counts once as
 * "RequestRecords", however many requests it carries.
 */
#include "CountingConnection.h"

#include <numeric>

// Sum of every name's count since the last reset; 0 after reset.
int CountingConnection::total() const {
    return std::accumulate(m_calls.cbegin(), m_calls.cend(), 0);
}

QString CountingConnection::RequestProvider(const QString& RelationName, const QString& CommandText,
                                            const QString& ChannelName, const Variant& ParamLines,
                                            Variant& OwnerData) {
    count("RequestProvider");
    return m_inner->RequestProvider(RelationName, CommandText, ChannelName, ParamLines, OwnerData);
}

Variant CountingConnection::GenerateUniqueID(const QString& GeneratorName, int Increment) {
    count("GenerateUniqueID");
    return m_inner->GenerateUniqueID(GeneratorName, Increment);
}

void CountingConnection::ExecuteSQL(const QString& ChannelName, const QString& SQL) {
    count("ExecuteSQL");
    m_inner->ExecuteSQL(ChannelName, SQL);
}

Variant CountingConnection::ExecuteProcedure(const QString& ProcedureName, const Variant& Param1,
                                             const Variant& Param2) {
    count("ExecuteProcedure");
    return m_inner->ExecuteProcedure(ProcedureName, Param1, Param2);
}

int CountingConnection::GetRelationID(const QString& RelationName) {
    count("GetRelationID");
    return m_inner->GetRelationID(RelationName);
}

bool CountingConnection::ReleaseProvider(const QString& ProviderName) {
    count("ReleaseProvider");
    return m_inner->ReleaseProvider(ProviderName);
}

// The parameter is named count_ because a parameter named count would hide the count member used
// here.
FetchResult CountingConnection::getRecords(const QString& providerName, int count_, bool reset,
                                           const Variant& params, Variant& ownerData) {
    count("GetRecords");
    return m_inner->getRecords(providerName, count_, reset, params, ownerData);
}

Variant CountingConnection::getParams(const QString& providerName, Variant& ownerData) {
    count("GetParams");
    return m_inner->getParams(providerName, ownerData);
}

Variant CountingConnection::execute(const QString& providerName, const Variant& params,
                                    Variant& ownerData) {
    count("Execute");
    return m_inner->execute(providerName, params, ownerData);
}

ApplyResult CountingConnection::applyUpdates(const QString& providerName, const TDataPacket& delta,
                                             int maxErrors, Variant& ownerData) {
    count("ApplyUpdates");
    return m_inner->applyUpdates(providerName, delta, maxErrors, ownerData);
}

TDataPacket CountingConnection::rowRequest(const QString& providerName, const TDataPacket& rows,
                                           Variant& ownerData) {
    count("RowRequest");
    return m_inner->rowRequest(providerName, rows, ownerData);
}

// A whole batch counts as one call, since it is passed on in one piece.
QList<FetchResult> CountingConnection::RequestRecordsTogether(QList<ReadRequest>& requests) {
    count("RequestRecords");
    return m_inner->RequestRecordsTogether(requests);
}

// One count per batch of applies, whatever the number of requests in it.
QList<ApplyResult> CountingConnection::applyUpdatesTogether(QList<ApplyRequest>& requests) {
    count("ApplyUpdatesTogether");
    return m_inner->applyUpdatesTogether(requests);
}
