#pragma once

class DbConnection;
class PasswordColumns;
class SecurityChangeRule;

// What the SQL providers of a session work with: the connection their statements run on (on
// PostgreSQL the login for client statements), the server's own connection that applies their
// deltas, the password columns, and who may change the administrators' tables.
struct SqlProviderContext {
    DbConnection& statements;
    DbConnection& server;
    const PasswordColumns& passwords;
    const SecurityChangeRule& securityChanges;
};
