#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

// A fresh folder for one test, removed afterwards, with helpers to write and read files in it.
class TempFolder {
public:
    TempFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    bool exists(const QString& name) const { return QFileInfo::exists(file(name)); }

private:
    QTemporaryDir m_dir;
};

// Makes a folder the process's current directory for one scope.
class CurrentDirGuard {
public:
    explicit CurrentDirGuard(const QString& path);
    ~CurrentDirGuard();
    CurrentDirGuard(const CurrentDirGuard&) = delete;
    CurrentDirGuard& operator=(const CurrentDirGuard&) = delete;

private:
    QString m_previous;
};
