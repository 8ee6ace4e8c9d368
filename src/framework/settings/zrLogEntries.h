#pragma once

#include "framework/settings/LogSender.h"
#include "platform/data/TDateTime.h"

#include <QList>
#include <QString>

// The texts of exception-log and debug-log entries.
namespace zrLogEntries {

// An empty line, the time, the sender and the message, then the sender's owner chain from the
// outermost owner down to the sender.
QString ExceptionEntry(const LogSender& sender, const QString& message, TDateTime now);

// One line: the time alone when no object is given, else time, detail, object chain and caption.
QString DebugEntry(const QList<LogSender>& objects, const QString& caption, const QString& detail,
                   TDateTime now);

} // namespace zrLogEntries
