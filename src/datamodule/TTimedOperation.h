#pragma once

#include "framework/settings/zrGlobals.h"
#include "framework/settings/zrStopWatch.h"

#include <QLatin1String>
#include <QObject>

// Writes a data operation's debug line, its own name as label and its elapsed time, when it ends,
// however it ends.
class TimedOperation {
public:
    TimedOperation(const QObject* module, const char* operation)
        : m_module(module), m_operation(operation) {
        m_watch.Start();
    }
    ~TimedOperation() {
        m_watch.Stop();
        Globals->DebugLog({m_module},
                          QLatin1Char(' ') + QLatin1String(m_operation) + QLatin1Char(' '),
                          m_watch.ElapsedText());
    }
    TimedOperation(const TimedOperation&) = delete;
    TimedOperation& operator=(const TimedOperation&) = delete;

private:
    const QObject* m_module;
    const char* m_operation;
    TzrStopWatch m_watch;
};
