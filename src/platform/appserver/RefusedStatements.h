#pragma once

#include <QString>

// Statement kinds the server keeps to itself: transaction control, ATTACH and DETACH, VACUUM,
// writing PRAGMAs, extension loading, COPY, SET and RESET of settings and the server-file
// functions. A client's statement of one of them is refused before anything runs.
class RefusedStatements {
public:
    // The kind the statement is refused as; empty when it may run.
    static QString refusedKind(const QString& statement);
    // Throws Exception naming the kind.
    static void check(const QString& statement);
};
