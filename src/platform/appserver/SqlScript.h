#pragma once

#include <QList>
#include <QString>

// An SQL script cut into its statements. Statements end with ";" outside string literals, quoted
// identifiers and comments; comments are dropped, the text between stays as written.
class SqlScript {
public:
    struct Statement {
        QString text;
        int line = 0; // where the statement starts, counted from 1
    };

    static QList<Statement> split(const QString& script);
};
