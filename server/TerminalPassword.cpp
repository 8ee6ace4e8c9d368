/*
 * Reads an administrator password twice from the terminal with echo off, refusing input that is
 * not a terminal, an empty password, or two entries that differ.
 */
#include "server/TerminalPassword.h"

#include "platform/data/Exception.h"

#include <QTextStream>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

QString readHidden(const QString& prompt) {
    QTextStream err(stderr);
    err << prompt << Qt::flush;
    termios old{};
    tcgetattr(STDIN_FILENO, &old);
    termios hidden = old;
    // Only ECHO is cleared. TCSAFLUSH also drops input typed before the prompt, and the saved
    // settings come back after the line.
    hidden.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    QTextStream in(stdin);
    const QString line = in.readLine();
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
    // The Enter key was not echoed, so the newline is written here.
    err << Qt::endl;
    return line;
}

} // namespace

QString TerminalPassword::read(const QString& prompt) {
    if (!isatty(STDIN_FILENO))
        throw Exception(QStringLiteral(
            "No terminal to read the password from; set JOV_ADMIN_PASSWORD instead"));
    const QString password = readHidden(prompt);
    if (password.isEmpty())
        throw Exception(QStringLiteral("The password must not be empty"));
    if (readHidden(QStringLiteral("Repeat it: ")) != password)
        throw Exception(QStringLiteral("The two passwords differ"));
    return password;
}
