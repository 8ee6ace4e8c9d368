/*
 * Splits a semicolon list of key field names, trimming each and dropping blanks and a lone "#".
 */
#include "platform/appserver/ProviderSettings.h"

QStringList ProviderSettings::splitKeyFields(const QString& text) {
    QStringList fields;
    for (const QString& part : text.split(u';', Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (!name.isEmpty() && name != u"#")
            fields << name;
    }
    return fields;
}
