#include "app/RegisterScreenClasses.h"
#include "app/TzrCommandLine.h"
#include "app/TzrStartup.h"
#include "app/zrApplication.h"
#include "framework/server/zrRazavodaPooler.h"
#include "platform/ui/QtDialogs.h"

#include <QIcon>
#include <memory>

int main(int argc, char** argv) {
    TzrApplication app(argc, argv);
    // An installed program's desktop entry and icon (jov.desktop, the theme's "jov"), for the
    // desktop to show with its windows; the build tree's program has neither.
    QGuiApplication::setDesktopFileName(QStringLiteral("jov"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("jov")));
    const QString environmentPassword = qEnvironmentVariable("JOV_PASSWORD");
    qunsetenv("JOV_PASSWORD");
    const TzrCommandLine commandLine =
        TzrCommandLine::parse(TzrApplication::arguments().mid(1), environmentPassword);
    commandLine.OverwritePassword(argc, argv);

    Dialogs::install(std::make_unique<QtDialogs>());
    RegisterScreenClasses();
    RegisterComObjects();
    const int result = TzrStartup(&app, commandLine).Run();
    Dialogs::install(nullptr);
    return result;
}
