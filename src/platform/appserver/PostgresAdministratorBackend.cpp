#include "PostgresAdministratorBackend.h"

#include "DbConnection.h"
#include "Exception.h"
#include "PostgresSeal.h"

PostgresAdministratorBackend::PostgresAdministratorBackend(DbConnection& server,
                                                           DbConnection& client)
    : m_server(server) {
    // As text, so the start time compares to the microsecond.
    const QList<QVariantList> rows = client.select(
        QStringLiteral("SELECT pg_catalog.pg_backend_pid(), backend_start::text FROM"
                       " pg_catalog.pg_stat_activity WHERE pid = pg_catalog.pg_backend_pid()"));
    if (!rows.isEmpty()) {
        m_pid = rows.first().value(0).toInt();
        m_started = rows.first().value(1).toString();
    }
}

PostgresAdministratorBackend::~PostgresAdministratorBackend() {
    try {
        follow(false);
    } catch (const Exception&) {
        // The backend ends with the connection; a mark left behind matches no later backend.
    }
}

void PostgresAdministratorBackend::follow(bool administrator) {
    if (administrator == m_marked || m_pid == 0)
        return;
    if (administrator)
        m_server.execute(QStringLiteral("INSERT INTO %1 (pid, started) VALUES (?, CAST(? AS"
                                        " timestamptz)) ON CONFLICT (pid) DO UPDATE SET started"
                                        " = EXCLUDED.started")
                             .arg(PostgresSeal::BackendsTable),
                         {m_pid, m_started});
    else
        m_server.execute(
            QStringLiteral("DELETE FROM %1 WHERE pid = ?").arg(PostgresSeal::BackendsTable),
            {m_pid});
    m_marked = administrator;
}
