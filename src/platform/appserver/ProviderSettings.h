#pragma once

#include <QString>
#include <QStringList>

// What a provider request asks for besides its command.
struct ProviderSettings {
    QStringList keyFields;             // none for "#" or an empty text
    bool useKeyFieldsOnUpdate = false; // [General] UseKeyFieldsOnUpdate=1 of the parameter lines
    QString updateTable;               // empty: the first table after FROM

    // "A;B" into names; "#" and blanks give none.
    static QStringList splitKeyFields(const QString& text);
};
