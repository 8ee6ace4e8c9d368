#pragma once

#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <optional>

// The file behind one registry scope, read and written through QSettings in ini format. A key is
// a QSettings group, a value an entry in it, so a file reads like
//   [SOFTWARE]
//   Hovak%20Software\Shared\zrRazavoda\MBAliasConnections\prod="data source=..."
// Names are stored as given; lookups ignore case, as Windows does. A value edited by hand that
// holds ";" or "," must be in double quotes, as QSettings writes it.
// The default value of a key is the entry "@"; a key left without values or subkeys keeps an
// "@key" entry so that it persists. A key is a list of segments in their stored spelling.
class RegistryStore {
public:
    explicit RegistryStore(const QString& fileName);

    const QString& fileName() const { return m_fileName; }

    // The stored spelling of each segment; nullopt when a segment does not exist.
    std::optional<QStringList> find(const QStringList& segments);
    // The stored spelling of each existing segment, the given one for the rest.
    QStringList spell(const QStringList& segments);

    QStringList subkeys(const QStringList& key);
    QStringList valueNames(const QStringList& key);
    std::optional<QVariant> value(const QStringList& key, const QString& name);

    // The writes throw Exception naming the file when it cannot be written.
    void create(const QStringList& key);
    void setValue(const QStringList& key, const QString& name, const QVariant& value);
    bool removeValue(const QStringList& key, const QString& name);
    bool removeKey(const QStringList& key);

    // Whether a write could reach the file (or create it and its folders).
    bool isWritable() const;

private:
    std::optional<QString> storedEntry(const QStringList& key, const QString& name);
    void keepIfEmpty(const QStringList& key);
    void checkWritable() const;
    void commit();

    QString m_fileName;
    QSettings m_settings;
};
