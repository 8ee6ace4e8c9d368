#include "zrLogFile.h"

#include "DelphiFormat.h"
#include "Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TzrLogFile::TzrLogFile(Kind kind, QString homeFolder, QString configuredName)
    : m_kind(kind), m_homeFolder(std::move(homeFolder)),
      m_configuredName(std::move(configuredName)) {}

QString TzrLogFile::PathFor(TDateTime day) const {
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

void TzrLogFile::Append(const QString& text, TDateTime now) const {
    const QString path = PathFor(now);
    const bool isNew = !QFileInfo::exists(path);
    if (isNew)
        QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        throw EInOutError(
            QStringLiteral("Cannot write the log file %1: %2").arg(path, file.errorString()));
    const QByteArray bytes = ((isNew ? Banner(m_kind, now) : QString()) + text).toUtf8();
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw EInOutError(
            QStringLiteral("Cannot write the log file %1: %2").arg(path, file.errorString()));
}
