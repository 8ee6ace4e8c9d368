#pragma once

#include "platform/appserver/Provider.h"
#include "platform/appserver/SqlProvider.h"

#include <memory>
#include <vector>

class DbConnection;

// A relation held by the server whose SQL is several statements: running it runs them all, in
// order and with the same parameters, in one transaction, so that a change spanning several
// tables is made whole or not at all. It returns no rows and takes no deltas.
class ScriptProvider : public Provider {
public:
    ScriptProvider(QString name, const SqlProviderContext& context, const QStringList& statements,
                   const ProviderSettings& settings);

    TParams getParams() override;
    TParams execute(const TParams& params) override;
    ApplyResult applyUpdates(const TDataPacket& delta, int maxErrors) override;

protected:
    std::unique_ptr<DbCursor> open(const TParams& params) override;

private:
    QString m_name;
    DbConnection& m_db;
    std::vector<std::unique_ptr<SqlProvider>> m_statements;
};
