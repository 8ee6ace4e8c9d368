#pragma once

#include <QString>
#include <QStringList>

// Statement kinds the server keeps to itself: transaction control, ATTACH and DETACH, VACUUM,
// writing PRAGMAs, extension loading, COPY, SET and RESET of settings, the server-file functions,
// what would run code of a client's (triggers, functions, procedures, rules, DO blocks), role,
// database and system administration with GRANT and REVOKE, the functions that signal or
// reconfigure the database server, advisory locks, and the views and functions that show other
// sessions' statements. A client's statement of one of them is
// refused before anything runs. A quoted name counts as the name; the engines refuse the same on
// their own (SqliteSeal, PostgresSeal), so a name spelled past this scanner gets no further.
class RefusedStatements {
public:
    // The kind the statement is refused as; empty when it may run.
    static QString refusedKind(const QString& statement);
    // Throws Exception naming the kind.
    static void check(const QString& statement);
    // The words and punctuation outside comments and literals, in lower case; a literal is "'",
    // a quoted name its name.
    static QStringList tokensOf(const QString& sql);
    // The functions that signal other backends or change the database server's settings.
    static const QStringList& serverControlFunctions();
    // The functions that take or give back advisory locks.
    static const QStringList& advisoryLockFunctions();
    // The view and the functions that show other sessions' statements.
    static const QStringList& activityReaders();
    // Any of them: what the client login may not run at all (PostgresSeal withholds them).
    static bool isWithheldFunction(const QString& name);
};
