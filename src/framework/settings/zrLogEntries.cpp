/*
 * Builds the text of exception-log and debug-log entries, each starting with a minute-precision
 * time stamp that is cached per thread. An exception entry names the sender, then lists its owner
 * chain from the outermost owner down. A debug entry joins the given objects into one line. Both
 * return the text and write nothing.
 */
#include "framework/settings/zrLogEntries.h"

#include "platform/data/DelphiFormat.h"
#include "platform/os/Component.h"

#include <algorithm>
#include <cmath>

namespace zrLogEntries {

namespace {
QString timeText(TDateTime now) {
    // Every debug entry starts with it, and it changes once a minute.
    struct Shown {
        qint64 minute = -1;
        QChar dateSeparator;
        QChar timeSeparator;
        QString text;
    };
    // thread_local gives each thread its own cache, so no lock is needed and threads never share a
    // cached text.
    thread_local Shown last;
    const qint64 msecs = std::llround(now.days() * 86'400'000.0);
    // Floor division keeps minutes consistent before day zero: msecs of -1 gives (-1 - 59999) /
    // 60000 = -1 rather than 0, so it does not share minute 0 with the first minute after.
    const qint64 minute = msecs >= 0 ? msecs / 60'000 : (msecs - 59'999) / 60'000;
    const DelphiFormat::FormatSettings& settings = DelphiFormat::formatSettings();
    // The separators are compared as well, so changing the format settings rebuilds the text even
    // within the same minute.
    if (minute != last.minute || settings.dateSeparator != last.dateSeparator ||
        settings.timeSeparator != last.timeSeparator)
        last = {minute, settings.dateSeparator, settings.timeSeparator,
                DelphiFormat::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), now)};
    return last.text;
}

struct Named {
    QString className;
    QString name;
};

// The sender first, then its owner, that owner's owner and so on.
QList<Named> ownerChain(const LogSender& sender) {
    switch (sender.kind()) {
    case LogSender::Kind::Missing:
        // The kinds that are not components give a single placeholder entry, so the caller can
        // read the chain's first element.
        return {{QStringLiteral("N/A"), QStringLiteral("N/A")}};
    case LogSender::Kind::NotComponent:
        return {{QStringLiteral("Not Component"), QStringLiteral("Not Component")}};
    case LogSender::Kind::Component:
        break;
    }
    QList<Named> chain;
    // A cycle of explicit owners must not hang the logger.
    constexpr int kMaxDepth = 64;
    // The walk stops at a null owner or after 64 entries, whichever comes first.
    for (const QObject* o = sender.component(); o && chain.size() < kMaxDepth;
         o = Component::owner(o))
        chain.append({Component::className(o), o->objectName()});
    return chain;
}
} // namespace

QString ExceptionEntry(const LogSender& sender, const QString& message, TDateTime now) {
    const QList<Named> chain = ownerChain(sender);
    QString text = u'\n' + timeText(now) + u'\t' + chain.first().className + QStringLiteral("\t(") +
                   chain.first().name + QStringLiteral(") ") + message + u'\n';
    // For a chain [button, panel, form], the first line names the button, followed by "+- form",
    // then "|- panel" and "|- button". rbegin() + 1 skips the outermost owner, which has already
    // been written.
    if (chain.size() > 1) {
        const Named& outermost = chain.last();
        text += QStringLiteral("\t\t\t+- ") + outermost.className + QStringLiteral("\t(") +
                outermost.name + QStringLiteral(")\n");
        for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it)
            text += QStringLiteral("\t\t\t|- ") + it->className + QStringLiteral("\t(") + it->name +
                    QStringLiteral(")\n");
    }
    return text;
}

QString DebugEntry(const QList<LogSender>& objects, const QString& caption, const QString& detail,
                   TDateTime now) {
    // all_of is true for an empty list, so no objects at all also gives the time line alone.
    const bool allMissing = std::all_of(objects.begin(), objects.end(), [](const LogSender& o) {
        return o.kind() == LogSender::Kind::Missing;
    });
    if (allMissing)
        return timeText(now) + u'\n';
    QString chain;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        const LogSender& o = objects[i];
        if (o.kind() == LogSender::Kind::Missing)
            continue;
        chain += u'|' + o.className();
        if (o.kind() == LogSender::Kind::Component)
            chain += u'(' + o.component()->objectName() + QStringLiteral(") ");
        if (i != objects.size() - 1)
            chain += QStringLiteral(" --> ");
    }
    // Fields are ordered time, detail, object chain, caption.
    return timeText(now) + QStringLiteral("\t|") + detail + u'\t' + chain + u'|' + caption + u'\n';
}

} // namespace zrLogEntries
