#pragma once

#include "platform/appserver/PasswordColumns.h"
#include "platform/appserver/TablePolicy.h"

#include <memory>

// Limits and table policies of an application server.
struct ServerOptions {
    // Providers a session may hold; the one used longest ago gives way to a new one.
    int maxProvidersPerSession = 256;
    // Clients reach the server over a network: a session may do nothing but log on until its
    // credential check has passed, and only administrators change the security tables. The
    // in-process server, whose client is the program itself, leaves this off.
    bool clientsMustLogOn = false;
    // A client statement running longer is cancelled.
    int statementSeconds = 30;
    // On SQLite, which has one writer at a time, a client's statements holding the write lock
    // longer are cancelled, so that the others wait only so long; 0: statementSeconds.
    int writeStatementSeconds = 0;
    // On PostgreSQL, the longest the engine's start waits for one lock (the start-up turn the
    // servers over one database take, a table a client writes); then the start fails.
    int startLockSeconds = 60;
    // What one session's half-read results may hold in memory (see HeldResults); 0: no limit, as
    // for the in-process server, whose results are the program's own.
    qint64 maxHeldResultBytes = 0;
    // Password columns besides the security store's own SysSecUsers.EncryptedPassword.
    PasswordColumns passwordColumns;
    // Who may read and change which rows of the product's tables, for every session that has
    // logged on; none: no rules.
    std::shared_ptr<const TablePolicy> policy;
};
