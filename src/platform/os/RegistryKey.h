#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// An open registry key. Reads give nullopt for a missing value (or one of another kind: a text
// that is not a number, a text where bytes are asked for). The empty name is the key's default
// value. Writes throw Exception naming the registry file when it cannot be written.
class RegistryKey {
public:
    // The key's path in its scope, in its stored spelling, segments joined by backslashes.
    QString path() const { return m_segments.join(u'\\'); }

    std::optional<QString> readString(const QString& name) const;
    std::optional<int> readInteger(const QString& name) const;
    std::optional<bool> readBool(const QString& name) const; // any non-zero integer is true
    std::optional<QByteArray> readBinary(const QString& name) const;
    bool valueExists(const QString& name) const;
    QStringList valueNames() const;
    QStringList keyNames() const;

    void writeString(const QString& name, const QString& value);
    void writeInteger(const QString& name, int value);
    void writeBool(const QString& name, bool value);
    void writeBinary(const QString& name, const QByteArray& value);
    // False when there was no such value.
    bool deleteValue(const QString& name);

private:
    friend class Registry;
    RegistryKey(QString fileName, QStringList segments)
        : m_fileName(std::move(fileName)), m_segments(std::move(segments)) {}

    QString m_fileName;
    QStringList m_segments;
};
