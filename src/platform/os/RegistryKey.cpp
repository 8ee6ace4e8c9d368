/*
 * Each call opens a fresh RegistryStore on the key's file and addresses the value by the key's
 * stored segments, so nothing is cached between calls and every write is synced before it returns.
 * Typed reads are built on one another: readInteger parses readString's text and readBool tests
 * readInteger's number. Binary values are kept apart by their QByteArray type. writeBool goes
 * through writeInteger, so a bool is stored as 1 or 0.
 */
#include "platform/os/RegistryKey.h"

#include "platform/data/Convert.h"
#include "platform/os/RegistryStore.h"

std::optional<QString> RegistryKey::readString(const QString& name) const {
    const auto value = RegistryStore(m_fileName).value(m_segments, name);
    // Bytes stored by writeBinary are refused here, so a binary value is never handed out as text;
    // only readBinary returns them.
    if (!value || value->typeId() == QMetaType::QByteArray)
        return std::nullopt;
    // An unquoted text with commas, edited by hand, comes back from QSettings as a list.
    if (value->typeId() == QMetaType::QStringList)
        return value->toStringList().join(u',');
    return value->toString();
}

std::optional<int> RegistryKey::readInteger(const QString& name) const {
    const auto text = readString(name);
    // Example: a stored "42" gives 42, while "abc" or a missing value gives nullopt.
    return text ? Convert::tryStrToInt(*text) : std::nullopt;
}

std::optional<bool> RegistryKey::readBool(const QString& name) const {
    const auto number = readInteger(name);
    return number ? std::optional<bool>(*number != 0) : std::nullopt;
}

std::optional<QByteArray> RegistryKey::readBinary(const QString& name) const {
    const auto value = RegistryStore(m_fileName).value(m_segments, name);
    if (!value || value->typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return value->toByteArray();
}

bool RegistryKey::valueExists(const QString& name) const {
    return RegistryStore(m_fileName).value(m_segments, name).has_value();
}

QStringList RegistryKey::valueNames() const {
    return RegistryStore(m_fileName).valueNames(m_segments);
}

QStringList RegistryKey::keyNames() const {
    return RegistryStore(m_fileName).subkeys(m_segments);
}

void RegistryKey::writeString(const QString& name, const QString& value) {
    RegistryStore(m_fileName).setValue(m_segments, name, value);
}

void RegistryKey::writeInteger(const QString& name, int value) {
    RegistryStore(m_fileName).setValue(m_segments, name, value);
}

void RegistryKey::writeBool(const QString& name, bool value) {
    writeInteger(name, value ? 1 : 0);
}

void RegistryKey::writeBinary(const QString& name, const QByteArray& value) {
    RegistryStore(m_fileName).setValue(m_segments, name, value);
}

bool RegistryKey::deleteValue(const QString& name) {
    return RegistryStore(m_fileName).removeValue(m_segments, name);
}
