#include "platform/appserver/PostgresAdministratorBackend.h"

#include "platform/appserver/DbConnection.h"
#include "platform/appserver/PostgresSeal.h"
#include "platform/data/Exception.h"

PostgresAdministratorBackend::PostgresAdministratorBackend(DbConnection& server,
                                                           DbConnection& client)
    : m_server(server), m_client(client) {
    identify();
}

void PostgresAdministratorBackend::identify() {
    m_generation = m_client.generation();
    m_pid = 0;
    // As text, so the start time compares to the microsecond. The function stands in the sealed
    // schema, where nobody creates anything.
    const QList<QVariantList> rows =
        m_client.select(QStringLiteral("SELECT pg_catalog.pg_backend_pid(), CAST(%1%2() AS text)")
                            .arg(m_server.policyNames(QString()).functionPrefix,
                                 PostgresSeal::BackendStartFunction));
    // A start the server's login may not see leaves the backend unmarked.
    if (!rows.isEmpty() && !rows.first().value(1).isNull()) {
        m_pid = rows.first().value(0).toInt();
        m_started = rows.first().value(1).toString();
    }
}

PostgresAdministratorBackend::~PostgresAdministratorBackend() {
    try {
        if (m_marked)
            mark({});
    } catch (const Exception&) {
        // The backend ends with the connection; a mark left behind matches no later backend.
    }
}

void PostgresAdministratorBackend::follow(const Rights& rights) {
    m_client.ensureOpen();
    if (m_client.generation() != m_generation) {
        // The backend marked before has ended: its mark goes, and the new one is marked afresh.
        if (m_marked)
            mark({});
        identify();
    }
    if (rights != m_marked.value_or(Rights()) && m_pid != 0)
        mark(rights);
}

void PostgresAdministratorBackend::mark(const Rights& rights) {
    if (rights != Rights()) {
        m_server.execute(
            QStringLiteral(
                "INSERT INTO %1 (pid, started, administrator, permissions, employee, scope) VALUES"
                " (?, CAST(? AS timestamptz), ?, COALESCE(?, ''), NULLIF(CAST(? AS integer), -1),"
                " CAST(? AS integer[])) ON CONFLICT (pid) DO UPDATE SET started ="
                " EXCLUDED.started, administrator = EXCLUDED.administrator, permissions ="
                " EXCLUDED.permissions, employee = EXCLUDED.employee, scope = EXCLUDED.scope")
                .arg(PostgresSeal::BackendsTable),
            {m_pid, m_started, rights.administrator, rights.permissions, rights.employee,
             rights.scope});
        m_marked = rights;
        return;
    }
    // By its start too: after a restart another backend may have the pid.
    m_server.execute(
        QStringLiteral("DELETE FROM %1 WHERE pid = ? AND started = CAST(? AS timestamptz)")
            .arg(PostgresSeal::BackendsTable),
        {m_pid, m_started});
    m_marked.reset();
}
