/*
 * Forwards SIGTERM and SIGINT to the event loop through a pipe. The handler writes the signal
 * number as one byte, and a QSocketNotifier on the read end emits received for each byte. The pipe
 * is a file-scope global because the handler has no object.
 */
#include "platform/os/ShutdownSignal.h"

#include "platform/data/Exception.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Only a write to a pipe is safe in a signal handler; the notifier reads it on the Qt side.
int signalPipe[2] = {-1, -1};
} // namespace

ShutdownSignal::ShutdownSignal(QObject* parent) : QObject(parent) {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw Exception(QStringLiteral("Cannot watch for the stop signals"));
    m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char number = 0;
        // The read end is non-blocking, so this drains every pending byte and stops when the pipe
        // is empty.
        while (::read(signalPipe[0], &number, 1) == 1)
            emit received(number);
    });
    struct sigaction action = {};
    action.sa_handler = &ShutdownSignal::onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

ShutdownSignal::~ShutdownSignal() {
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    delete m_notifier;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void ShutdownSignal::onSignal(int signalNumber) {
    // errno is restored because the write may change it under the interrupted code.
    const int saved = errno;
    const auto number = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &number, 1);
    errno = saved;
}
