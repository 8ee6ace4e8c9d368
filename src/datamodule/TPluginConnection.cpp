/*
 * Builds the plug-in connection description from the global settings, testing the connection type
 * against "dcom" case-insensitively.
 */
#include "datamodule/TPluginConnection.h"

#include "framework/settings/zrGlobals.h"

TPluginConnection TPluginConnection::FromGlobals(const TGlobals& globals) {
    return {globals.ConnectionType.toLower() == QStringLiteral("dcom"), globals.ServerAddress,
            globals.Alias, globals.ConnectionName};
}
