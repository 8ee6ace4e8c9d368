#include "framework/settings/zrLogFile.h"

#include "platform/data/DelphiFormat.h"
#include "platform/data/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

TzrLogFile::TzrLogFile(Kind kind, QString homeFolder, QString configuredName)
    : m_kind(kind), m_homeFolder(std::move(homeFolder)),
      m_configuredName(std::move(configuredName)) {}

QString TzrLogFile::PathFor(TDateTime day) const {
    // The debug log is written around every server request: the day's path is worked out once.
    struct Known {
        QString homeFolder;
        QString configuredName;
        int day = -1;
        QString path;
    };
    thread_local Known known[2];
    Known& last = known[m_kind == Kind::Debug];
    const int dayNumber = int(day.datePart().days());
    if (last.day == dayNumber && last.homeFolder == m_homeFolder &&
        last.configuredName == m_configuredName)
        return last.path;
    last = {m_homeFolder, m_configuredName, dayNumber, DatedPath(day)};
    return last.path;
}

QString TzrLogFile::DatedPath(TDateTime day) const {
    // Only the file name is cut, so a dot in a folder of the configured name does no harm; a name
    // without a dot gets no extension.
    const int slash = m_configuredName.lastIndexOf(u'/');
    const QString folder = m_configuredName.left(slash + 1);
    const QString name = m_configuredName.mid(slash + 1);
    const int dot = name.indexOf(u'.');
    const QString stamp = DelphiFormat::FormatDateTime(QStringLiteral("_yyyy_mm_dd"), day);
    const QString dated = dot < 0 ? name + stamp : name.left(dot) + stamp + name.mid(dot);
    return QDir(m_homeFolder).filePath(folder + dated);
}

QString TzrLogFile::Banner(Kind kind, TDateTime now) {
    const QString frame = u'+' + QString(55, u'-') + u'+';
    const QString title =
        kind == Kind::Exception
            ? QStringLiteral("|         Hovak Software Application Exception Log      |")
            : QStringLiteral("|         Hovak Software Application Debug Log          |");
    return frame + u'\n' + title + u'\n' +
           QStringLiteral("|         JOV2005  - Win. App.                          |\n") +
           QStringLiteral("| Created ") +
           DelphiFormat::FormatDateTime(QStringLiteral("ddd dd mmmm yyyy hh:nn"), now) +
           QStringLiteral("\t\t\t|\n") + frame + QStringLiteral("\n\n");
}

namespace {

// One write per entry straight to the file: QFile's set-up (a size and a seek for append mode,
// buffers) costs more than the write itself, and the debug log is written around every request.
class AppendOnlyFile {
public:
    explicit AppendOnlyFile(const QString& path) : m_path(QFile::encodeName(path)) {}
    ~AppendOnlyFile() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    AppendOnlyFile(const AppendOnlyFile&) = delete;
    AppendOnlyFile& operator=(const AppendOnlyFile&) = delete;

    // Opens the file, made when missing; true when this call made it.
    bool open() {
        m_fd = ::open(m_path.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (m_fd >= 0 || errno != ENOENT)
            return false;
        QDir().mkpath(QFileInfo(QFile::decodeName(m_path)).absolutePath());
        m_fd = ::open(m_path.constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_CREAT | O_EXCL, 0644);
        if (m_fd >= 0)
            return true;
        // Made by someone else meanwhile: it has its banner.
        m_fd = ::open(m_path.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        return false;
    }
    bool isOpen() const { return m_fd >= 0; }
    bool write(const QByteArray& bytes) {
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += n;
        }
        return true;
    }

private:
    QByteArray m_path;
    int m_fd = -1;
};

QString lastError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

void TzrLogFile::Append(const QString& text, TDateTime now) const {
    const QString path = PathFor(now);
    AppendOnlyFile file(path);
    const bool isNew = file.open();
    if (!file.isOpen())
        throw EInOutError(
            QStringLiteral("Cannot write the log file %1: %2").arg(path, lastError()));
    const QByteArray bytes = ((isNew ? Banner(m_kind, now) : QString()) + text).toUtf8();
    if (!file.write(bytes))
        throw EInOutError(
            QStringLiteral("Cannot write the log file %1: %2").arg(path, lastError()));
}
