/*
 * Maps registry keys onto a QSettings ini file, with each key's segments encoded into a group path
 * and each value stored as an entry in that group. "@" holds the default value and "@key" is a
 * placeholder that keeps an otherwise empty group in the file. find and spell turn a caller's
 * spelling into the stored one by comparing without regard to case. GroupScope enters a group for
 * one call only, so each method starts at the root. Writes check that the file is writable, change
 * the settings and then commit.
 */
#include "platform/os/RegistryStore.h"

#include "platform/data/Exception.h"

#include <QFileInfo>
#include <algorithm>

namespace {

const QString DefaultEntry = QStringLiteral("@");
const QString KeepEntry = QStringLiteral("@key");

// QSettings splits at "/" and "\"; a leading "@" is kept free for the two reserved entries.
QString encode(const QString& name) {
    QString encoded = name;
    // '%' is escaped first, or the '%' of "%2F" would be escaped again; example: "a/b%" becomes
    // "a%2Fb%25".
    encoded.replace(u'%', QLatin1String("%25"))
        .replace(u'/', QLatin1String("%2F"))
        .replace(u'\\', QLatin1String("%5C"));
    // Only a leading '@' is escaped ("@x" is stored as "%40x"), so no caller's name can equal a
    // reserved entry.
    if (encoded.startsWith(u'@'))
        encoded.replace(0, 1, QLatin1String("%40"));
    return encoded;
}

QString decode(const QString& stored) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(stored.toUtf8()));
}

QString groupPath(const QStringList& key) {
    QStringList parts;
    for (const QString& segment : key)
        parts.append(encode(segment));
    return parts.join(u'/');
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

class GroupScope {
public:
    // An empty key is the file's root and needs no group; m_entered tells the destructor whether
    // to end one.
    GroupScope(QSettings& settings, const QStringList& key) : m_settings(settings) {
        if (!key.isEmpty()) {
            m_settings.beginGroup(groupPath(key));
            m_entered = true;
        }
    }
    ~GroupScope() {
        if (m_entered)
            m_settings.endGroup();
    }
    GroupScope(const GroupScope&) = delete;
    GroupScope& operator=(const GroupScope&) = delete;

private:
    QSettings& m_settings;
    bool m_entered = false;
};

} // namespace

RegistryStore::RegistryStore(const QString& fileName)
    : m_fileName(fileName), m_settings(fileName, QSettings::IniFormat) {}

// At each level the first stored child matching without regard to case is taken; example:
// ["software"] against a stored "SOFTWARE" gives ["SOFTWARE"], and an empty list gives the root.
std::optional<QStringList> RegistryStore::find(const QStringList& segments) {
    QStringList stored;
    for (const QString& segment : segments) {
        const QStringList children = subkeys(stored);
        const auto match = std::find_if(children.begin(), children.end(),
                                        [&](const QString& c) { return sameName(c, segment); });
        if (match == children.end())
            return std::nullopt;
        stored.append(*match);
    }
    return stored;
}

// Once a segment is missing its descendants cannot exist, so the rest are kept as given without
// lookups; example: ["software","New"] gives ["SOFTWARE","New"].
QStringList RegistryStore::spell(const QStringList& segments) {
    QStringList stored;
    bool existing = true;
    for (const QString& segment : segments) {
        if (existing) {
            const QStringList children = subkeys(stored);
            const auto match = std::find_if(children.begin(), children.end(),
                                            [&](const QString& c) { return sameName(c, segment); });
            existing = match != children.end();
            stored.append(existing ? *match : segment);
        } else {
            stored.append(segment);
        }
    }
    return stored;
}

QStringList RegistryStore::subkeys(const QStringList& key) {
    GroupScope scope(m_settings, key);
    QStringList names;
    for (const QString& group : m_settings.childGroups())
        names.append(decode(group));
    return names;
}

QStringList RegistryStore::valueNames(const QStringList& key) {
    GroupScope scope(m_settings, key);
    QStringList names;
    for (const QString& entry : m_settings.childKeys()) {
        if (entry == KeepEntry)
            continue;
        names.append(entry == DefaultEntry ? QString() : decode(entry));
    }
    return names;
}

// Returns the entry as stored (encoded), so a later write or remove hits the same entry whatever
// the caller's casing; the empty name matches only "@".
std::optional<QString> RegistryStore::storedEntry(const QStringList& key, const QString& name) {
    GroupScope scope(m_settings, key);
    for (const QString& entry : m_settings.childKeys()) {
        if (entry == KeepEntry)
            continue;
        if (entry == DefaultEntry ? name.isEmpty() : sameName(decode(entry), name))
            return entry;
    }
    return std::nullopt;
}

std::optional<QVariant> RegistryStore::value(const QStringList& key, const QString& name) {
    const auto entry = storedEntry(key, name);
    if (!entry)
        return std::nullopt;
    GroupScope scope(m_settings, key);
    return m_settings.value(*entry);
}

void RegistryStore::create(const QStringList& key) {
    // An existing key or the root writes nothing, so even a read-only file does not throw here.
    if (key.isEmpty() || find(key))
        return;
    checkWritable();
    {
        GroupScope scope(m_settings, key);
        // The placeholder is what makes QSettings keep the new group and its missing parents in
        // the file.
        m_settings.setValue(KeepEntry, 1);
    }
    commit();
}

void RegistryStore::setValue(const QStringList& key, const QString& name, const QVariant& value) {
    checkWritable();
    // An existing entry keeps its stored spelling, so writing "Name" over a stored "name" leaves
    // one entry.
    const QString entry =
        storedEntry(key, name).value_or(name.isEmpty() ? DefaultEntry : encode(name));
    {
        GroupScope scope(m_settings, key);
        m_settings.setValue(entry, value);
        m_settings.remove(KeepEntry);
    }
    commit();
}

bool RegistryStore::removeValue(const QStringList& key, const QString& name) {
    const auto entry = storedEntry(key, name);
    if (!entry)
        return false;
    checkWritable();
    {
        GroupScope scope(m_settings, key);
        m_settings.remove(*entry);
    }
    // Removing the last value would drop the group from the file, so the placeholder is put back.
    keepIfEmpty(key);
    commit();
    return true;
}

bool RegistryStore::removeKey(const QStringList& key) {
    if (key.isEmpty() || !find(key))
        return false;
    checkWritable();
    m_settings.remove(groupPath(key));
    // The parent may have lost its only child; for a top-level key the parent path is empty and
    // skipped.
    keepIfEmpty(key.first(key.size() - 1));
    commit();
    return true;
}

// A key without entries or subkeys would vanish from the file, unlike a Windows key.
void RegistryStore::keepIfEmpty(const QStringList& key) {
    if (key.isEmpty())
        return;
    GroupScope scope(m_settings, key);
    if (m_settings.childKeys().isEmpty() && m_settings.childGroups().isEmpty())
        m_settings.setValue(KeepEntry, 1);
}

bool RegistryStore::isWritable() const {
    QFileInfo file(m_fileName);
    if (file.exists())
        return file.isWritable();
    // QSettings creates the missing folders: the nearest existing one must take a new entry.
    QString folder = file.absolutePath();
    // Climbs to the nearest existing folder; reaching the root without one (its absolutePath is
    // itself) gives false.
    while (!QFileInfo::exists(folder)) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            return false;
        folder = parent;
    }
    return QFileInfo(folder).isWritable();
}

void RegistryStore::checkWritable() const {
    if (!isWritable())
        throw Exception(
            QStringLiteral("The registry file \"%1\" cannot be written").arg(m_fileName));
}

void RegistryStore::commit() {
    // A failed write shows only in status after sync, so it is turned into Exception here.
    m_settings.sync();
    if (m_settings.status() != QSettings::NoError)
        throw Exception(QStringLiteral("Cannot write the registry file \"%1\"").arg(m_fileName));
}
