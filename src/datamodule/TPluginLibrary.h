#pragma once

#include "PluginInterface.h"

#include <QLibrary>
#include <QString>

// One plug-in library, loaded from a given folder only (never searched for on the library path)
// by its name without the platform's prefix and suffix.
class TPluginLibrary {
public:
    // An empty folder stands for the program's plug-in folders (ProgramFolders): the first that
    // holds the library.
    explicit TPluginLibrary(const QString& baseName, const QString& folder = QString());

    // Loads the library and resolves its entries once; throws EPluginError when either fails.
    void Load();
    bool IsLoaded() const { return m_moduleInfo != nullptr; }
    QString FileName() const { return m_library.fileName(); }

    // Both load the library first.
    int ModuleCount();
    // Null for an index outside 0 .. count - 1, which the library is never asked for, and for an
    // index the library has no complete record for.
    const TPluginModuleRecord* Module(int index);

private:
    template <class Entry> Entry Resolve(const char* name);
    void LogRefused(int index, int count) const;

    QLibrary m_library;
    TGetModuleCountEntry m_moduleCount = nullptr;
    TGetModuleInfoEntry m_moduleInfo = nullptr;
};
