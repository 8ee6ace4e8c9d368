/*
 * Reads a client's ini-style parameter lines once, at construction, into an IniFile. Each later
 * lookup is by section and key, returns the stored text, integer or boolean, and falls back to the
 * caller's default when nothing is found.
 */
#include "platform/appserver/ParameterLines.h"

namespace {

// A single string is split at every newline. An array keeps only its string elements, in order,
// and skips the rest. Any other type gives no lines.
QStringList textsOf(const Variant& lines) {
    QStringList texts;
    if (lines.type() == Variant::Type::String)
        return lines.toString().split(u'\n');
    for (const Variant& line : lines.toArray())
        if (line.type() == Variant::Type::String)
            texts << line.toString();
    return texts;
}

} // namespace

ParameterLines::ParameterLines(const Variant& lines) : m_ini(IniFile::fromLines(textsOf(lines))) {}

QString ParameterLines::value(const QString& section, const QString& key,
                              const QString& defaultValue) const {
    return m_ini.ReadString(section, key, defaultValue);
}

int ParameterLines::intValue(const QString& section, const QString& key, int defaultValue) const {
    return m_ini.ReadInteger(section, key, defaultValue);
}

bool ParameterLines::boolValue(const QString& section, const QString& key,
                               bool defaultValue) const {
    return m_ini.ReadBool(section, key, defaultValue);
}
