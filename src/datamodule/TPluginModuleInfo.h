#pragma once

#include <QString>

// What the settings screen lists of one module of the absence library.
struct TPluginModuleInfo {
    int Index = -1;
    QString Name;
    int Version = 0;
    QString Description;
};
