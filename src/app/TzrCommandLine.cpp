/*
 * Reads the start-up arguments by fixed position. A leading -login takes the user, an optional
 * password and an -alias pair, while a leading -clockin only sets its flag. OverwritePassword then
 * blanks the password in argv at the position parse recorded.
 */
#include "app/TzrCommandLine.h"

#include <cstring>

namespace {

// Gives false for an index past the end rather than reading out of range, so a missing argument
// simply counts as no switch.
bool isSwitch(const QStringList& arguments, qsizetype index, QLatin1StringView name) {
    return index < arguments.size() && arguments[index].compare(name, Qt::CaseInsensitive) == 0;
}

} // namespace

TzrCommandLine TzrCommandLine::parse(const QStringList& arguments,
                                     const QString& environmentPassword) {
    TzrCommandLine line;
    if (isSwitch(arguments, 0, QLatin1StringView("-login"))) {
        line.Login = true;
        line.UserID = arguments.value(1);
        if (arguments.size() > 2) {
            line.Password = arguments[2];
            // Recorded only when the password came from the arguments; an environment password
            // leaves -1, so OverwritePassword does nothing.
            line.PasswordArgument = 2;
        } else {
            line.Password = environmentPassword;
        }
        if (isSwitch(arguments, 3, QLatin1StringView("-alias")) && arguments.size() > 4)
            line.Alias = arguments[4];
    } else if (isSwitch(arguments, 0, QLatin1StringView("-clockin"))) {
        line.ClockIn = true;
    }
    return line;
}

void TzrCommandLine::OverwritePassword(int argc, char** argv) const {
    // Positions count from the first argument after the program, while argv[0] is the program
    // itself; for example, position 2 is argv[3].
    const int index = PasswordArgument + 1;
    if (PasswordArgument >= 0 && index < argc)
        std::memset(argv[index], 0, std::strlen(argv[index]));
}
