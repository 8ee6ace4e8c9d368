/*
 * Wraps one SqlProvider per statement, all built with the same context and settings. The
 * parameters are the union of theirs. Execution runs the statements in order inside one
 * DbTransaction, committed only after the last has run. Updates and row cursors throw, naming the
 * relation.
 */
#include "platform/appserver/ScriptProvider.h"

#include "platform/appserver/DbTransaction.h"
#include "platform/data/Exception.h"

ScriptProvider::ScriptProvider(QString name, const SqlProviderContext& context,
                               const QStringList& statements, const ProviderSettings& settings)
    : Provider(settings.keyFields), m_name(std::move(name)), m_db(context.statements) {
    for (const QString& statement : statements)
        m_statements.push_back(std::make_unique<SqlProvider>(context, statement, settings));
}

// Merged by name. A parameter used by several statements appears once, with the data type of the
// first statement that declares it.
TParams ScriptProvider::getParams() {
    TParams params;
    for (const auto& statement : m_statements)
        for (const TParam& p : statement->getParams())
            if (!params.FindParam(p.Name()))
                params.CreateParam(p.DataType(), p.Name());
    return params;
}

TParams ScriptProvider::execute(const TParams& params) {
    DbTransaction transaction(m_db);
    for (const auto& statement : m_statements)
        statement->execute(params);
    transaction.commit();
    // The input values come back as given; whatever the statements return is dropped.
    return params;
}

ApplyResult ScriptProvider::applyUpdates(const TDataPacket&, int) {
    throw Exception(QStringLiteral("The relation \"%1\" cannot be updated").arg(m_name));
}

std::unique_ptr<DbCursor> ScriptProvider::open(const TParams&) {
    throw Exception(QStringLiteral("The relation \"%1\" returns no rows").arg(m_name));
}
