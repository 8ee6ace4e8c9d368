#pragma once

#include <QString>

// Reads a password from the terminal without showing it: asked twice, it must match and not be
// empty. Throws Exception when standard input is not a terminal.
class TerminalPassword {
public:
    static QString read(const QString& prompt);
};
