#include "TPluginConnection.h"

#include "zrGlobals.h"

TPluginConnection TPluginConnection::FromGlobals(const TGlobals& globals) {
    return {globals.ConnectionType.toLower() == QStringLiteral("dcom"), globals.ServerAddress,
            globals.Alias, globals.ConnectionName};
}
