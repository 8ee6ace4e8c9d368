/*
 * Starts the program. It reads a password from the JOV_PASSWORD environment variable and removes
 * that variable, then parses the command line with it. It wipes any password argument from argv,
 * installs the Qt dialogs and the screen classes for the run, and returns what startup's Run
 * gives.
 */
#include "QtDialogs.h"
#include "RegisterScreenClasses.h"
#include "TzrCommandLine.h"
#include "TzrStartup.h"
#include "zrApplication.h"

#include <cstring>
#include <memory>

namespace {

// A password given on the command line must not stay readable in the process's arguments.
void overwriteArgument(int argc, char** argv, int index) {
    if (index > 0 && index < argc)
        std::memset(argv[index], 0, std::strlen(argv[index]));
}

} // namespace

int main(int argc, char** argv) {
    TzrApplication app(argc, argv);
    const QString environmentPassword = qEnvironmentVariable("JOV_PASSWORD");
    // Removed as soon as it is read, so the password does not stay in the process environment or
    // pass to child processes.
    qunsetenv("JOV_PASSWORD");
    const TzrCommandLine commandLine =
        TzrCommandLine::parse(TzrApplication::arguments().mid(1), environmentPassword);
    // PasswordArgument counts within the arguments without the program name, so +1 maps it onto
    // argv. A negative value gives an index of 0 or less, which the guard skips.
    overwriteArgument(argc, argv, commandLine.PasswordArgument + 1);

    Dialogs::install(std::make_unique<QtDialogs>());
    RegisterScreenClasses();
    const int result = TzrStartup(&app, commandLine).Run();
    Dialogs::install(nullptr);
    return result;
}
