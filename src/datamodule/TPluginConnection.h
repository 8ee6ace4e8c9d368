#pragma once

#include <QString>

class TGlobals;

// What a plug-in module's initialise entry is told about the server connection.
struct TPluginConnection {
    bool IsDcom = false;
    QString ServerAddress;
    QString Alias;
    QString ConnectionName;

    static TPluginConnection FromGlobals(const TGlobals& globals);
};
