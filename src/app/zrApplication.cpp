/*
 * Names the application object and sends any exception that escapes an event handler to the global
 * handler instead of into Qt.
 */
#include "app/zrApplication.h"

#include "framework/settings/zrGlobals.h"
#include "platform/data/Exception.h"
#include "platform/os/Component.h"

TzrApplication::TzrApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setObjectName(QStringLiteral("Application"));
    Component::setOwnsComponents(this);
}

bool TzrApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        if (Globals)
            Globals->HandleException(receiver, e);
    } catch (...) {
        if (Globals)
            Globals->HandleException(receiver, Exception(QStringLiteral("Unknown error")));
    }
    // When Globals does not exist the exception is dropped; false tells Qt the event went
    // unhandled.
    return false;
}
