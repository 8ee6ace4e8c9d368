#pragma once

#include <QApplication>

// The application object. Exceptions must not travel through Qt's event loop: whatever an event
// handler raises ends here and goes to the global exception handler.
class TzrApplication : public QApplication {
    Q_OBJECT
public:
    TzrApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
