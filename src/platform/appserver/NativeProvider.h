#pragma once

#include "platform/appserver/NativeRelation.h"
#include "platform/appserver/Provider.h"

#include <memory>

// A provider for a relation written in C++. Its rows are computed whole at each reset and then
// handed out in packets. It takes no deltas and runs no command.
class NativeProvider : public Provider {
public:
    NativeProvider(QString name, std::shared_ptr<const NativeRelation> relation,
                   NativeRelationContext context, QStringList keyFields);

    TParams getParams() override { return m_relation->params(); }
    TParams execute(const TParams& params) override;
    ApplyResult applyUpdates(const TDataPacket& delta, int maxErrors) override;

protected:
    std::unique_ptr<DbCursor> open(const TParams& params) override;
    std::unique_ptr<DbCursor> openStructure(const TParams& params) override;

private:
    QString m_name;
    std::shared_ptr<const NativeRelation> m_relation;
    NativeRelationContext m_context;
};
