#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the command line asks of start-up. Positions are fixed and switches compare without case:
//   -login USER [PASSWORD] [-alias ALIAS]   log in without showing the log-in splash first; the
//                                            alias only counts as the fourth and fifth argument
//   -clockin                                 ask for a time-clock card number first
// Without PASSWORD the password is the one the environment gives (JOV_PASSWORD).
struct TzrCommandLine {
    bool Login = false;
    bool ClockIn = false;
    QString UserID;
    QString Password;
    // Where the password stood among the arguments (0: the first after the program), -1 when it
    // came from the environment; the caller overwrites it there.
    int PasswordArgument = -1;
    std::optional<QString> Alias;

    // `arguments` without the program's name.
    static TzrCommandLine parse(const QStringList& arguments, const QString& environmentPassword);

    // Overwrites the password in the process's own arguments (argv as main() got it, after the
    // application object took its options out), so that no other process can read it there.
    void OverwritePassword(int argc, char** argv) const;
};
