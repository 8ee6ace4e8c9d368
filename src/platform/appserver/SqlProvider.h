#pragma once

#include "platform/appserver/Provider.h"
#include "platform/appserver/ProviderSettings.h"
#include "platform/appserver/SqlCommand.h"
#include "platform/appserver/SqlProviderContext.h"
#include "platform/appserver/UpdateTarget.h"

#include <optional>

// A provider for SQL text with ":name" parameters: a command sent by the client or the SQL of a
// relation held by the server. Parameter values are bound by name; one the client did not send
// is null. Its statements are the client's (see DbConnection::Scope); its deltas are written by
// the server.
class SqlProvider : public Provider {
public:
    SqlProvider(const SqlProviderContext& context, const QString& sql, ProviderSettings settings);

    TParams getParams() override;
    TParams execute(const TParams& params) override;
    ApplyResult applyUpdates(const TDataPacket& delta, int maxErrors) override;

protected:
    std::unique_ptr<DbCursor> open(const TParams& params) override;
    std::unique_ptr<DbCursor> openStructure(const TParams& params) override;
    QList<int> maskedColumns(const ResultColumns& columns) const override;

private:
    QVariantList values(const TParams& params) const;
    QString castType(const TParams& params, int placeholder) const;
    template <typename Run> auto typed(const TParams& params, Run run);
    const UpdateTarget& target();
    bool isPassword(const ResultColumn& column) const;

    SqlProviderContext m_context;
    DbConnection& m_db;
    const PasswordColumns& m_passwords;
    SqlCommand m_command;
    ProviderSettings m_settings;
    QHash<int, QString> m_casts;
    std::optional<ResultColumns> m_columns;
    std::optional<UpdateTarget> m_target;
};
