/*
 * Keeps a process-wide atomic end flag and also quits the event loop when the request arrives
 * while one runs.
 */
#include "framework/server/TerminateRequest.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>

namespace {
std::atomic<bool> requested{false};
}

void TerminateRequest::Request() {
    requested = true;
    if (QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::quit();
}

bool TerminateRequest::Requested() {
    return requested;
}

void TerminateRequest::Clear() {
    requested = false;
}
