#pragma once

#include "platform/data/Variant.h"
#include "platform/os/IniFile.h"

#include <QStringList>

// The ini-style lines a client sends with a request or a procedure ("[RazaVoda]", "Alias=...",
// "[General]", "UseKeyFieldsOnUpdate=1", "[Parameters]" ...), as an array of texts.
class ParameterLines {
public:
    // An array of texts; anything else (unassigned, null, empty elements) reads as no lines.
    explicit ParameterLines(const Variant& lines);

    QString value(const QString& section, const QString& key,
                  const QString& defaultValue = {}) const;
    int intValue(const QString& section, const QString& key, int defaultValue) const;
    bool boolValue(const QString& section, const QString& key, bool defaultValue) const;

private:
    IniFile m_ini;
};
