#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a Qt signal on the thread that made it, so that a program shuts
// down in order (zrmbsrv not in the middle of a request, JOV saving its settings) instead of
// dying. One at a time per process.
class ShutdownSignal : public QObject {
    Q_OBJECT
public:
    explicit ShutdownSignal(QObject* parent = nullptr);
    ~ShutdownSignal() override;

signals:
    void received(int signalNumber);

private:
    static void onSignal(int signalNumber);

    QSocketNotifier* m_notifier;
};
