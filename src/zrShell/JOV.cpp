#include "QtDialogs.h"
#include "RegisterScreenClasses.h"
#include "zrApplication.h"
#include "zrGlobals.h"

#include <QMainWindow>
#include <memory>

int main(int argc, char** argv) {
    TzrApplication app(argc, argv);
    auto globals = std::make_unique<TGlobals>();
    Dialogs::install(std::make_unique<QtDialogs>());
    TzrApplication::setApplicationDisplayName(QStringLiteral("JOV 2005"));
    globals->DebugLog({nullptr}, QString(), QString());
    globals->DebugLog({&app}, QStringLiteral(" "), QStringLiteral(" Start "));
    RegisterScreenClasses();

    int result = 0;
    {
        QMainWindow window;
        window.setWindowTitle(QStringLiteral("JOV 2005"));
        window.resize(1024, 700);
        window.show();
        result = app.exec();
    }
    Dialogs::install(nullptr);
    return result;
}
