/*
 * Backs each test's folder with a QTemporaryDir and restores the process's current directory when
 * a scope ends.
 */
#include "TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

TempFolder::TempFolder() {
    EXPECT_TRUE(m_dir.isValid());
}

void TempFolder::write(const QString& name, const QByteArray& bytes) const {
    // Parent folders are made first, so "a/b/c.txt" can be written; Truncate replaces earlier
    // content.
    QDir().mkpath(QFileInfo(file(name)).absolutePath());
    QFile f(file(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
    f.write(bytes);
}

QByteArray TempFolder::read(const QString& name) const {
    QFile f(file(name));
    // A missing file reads as an empty array, like an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

CurrentDirGuard::CurrentDirGuard(const QString& path) : m_previous(QDir::currentPath()) {
    QDir::setCurrent(path);
}

CurrentDirGuard::~CurrentDirGuard() {
    QDir::setCurrent(m_previous);
}
