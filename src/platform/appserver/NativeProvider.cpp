/*
 * Serves a NativeRelation through the Provider interface. A read computes every row through the
 * relation and wraps them in a BufferedCursor; commands and updates are refused with an Exception
 * that names the relation.
 */
#include "platform/appserver/NativeProvider.h"

#include "platform/appserver/BufferedCursor.h"
#include "platform/data/Exception.h"

NativeProvider::NativeProvider(QString name, std::shared_ptr<const NativeRelation> relation,
                               NativeRelationContext context, QStringList keyFields)
    : Provider(std::move(keyFields)), m_name(std::move(name)), m_relation(std::move(relation)),
      m_context(context) {}

std::unique_ptr<DbCursor> NativeProvider::open(const TParams& params) {
    // Starts from the relation's declared parameters and assigns the request's values onto them,
    // so fetch() gets the full declared list.
    TParams values = m_relation->params();
    values.AssignValues(params);
    return std::make_unique<BufferedCursor>(m_relation->columns(),
                                            m_relation->fetch(m_context, values));
}

std::unique_ptr<DbCursor> NativeProvider::openStructure(const TParams&) {
    const ResultColumns columns = m_relation->columns();
    // Structure only: an empty packet with the columns' field definitions, built without calling
    // fetch().
    return std::make_unique<BufferedCursor>(columns, TDataPacket(fieldDefsOf(columns)));
}

TParams NativeProvider::execute(const TParams&) {
    throw Exception(QStringLiteral("The relation \"%1\" runs no command").arg(m_name));
}

ApplyResult NativeProvider::applyUpdates(const TDataPacket&, int) {
    throw Exception(QStringLiteral("The relation \"%1\" cannot be updated").arg(m_name));
}
