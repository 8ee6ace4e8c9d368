/*
 * Finds, loads and queries one plug-in library. The constructor fixes its path. Load loads the
 * library and resolves the count and info entries. ModuleCount and Module call Load themselves, so
 * callers need no particular order. Module asks the info entry only for indexes within the
 * reported count, and it passes on only records that have both an initialise and a finalise entry.
 */
#include "datamodule/TPluginLibrary.h"

#include "datamodule/EPluginError.h"
#include "framework/settings/ProgramFolders.h"
#include "framework/settings/zrGlobals.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The library in the first of the program's plug-in folders that holds it; in the first folder
// when none does, so that the error names where it was looked for first.
QString programLibrary(const QString& baseName) {
    const QStringList folders = ProgramFolders::ofThisProgram().pluginFolders();
    // The existence test uses the full "lib<name>.so" file name, but the returned path is the bare
    // base name, leaving QLibrary to add the prefix and suffix when it loads.
    for (const QString& folder : folders)
        if (QFileInfo::exists(QDir(folder).filePath(QStringLiteral("lib%1.so").arg(baseName))))
            return QDir(folder).absoluteFilePath(baseName);
    return QDir(folders.first()).absoluteFilePath(baseName);
}

} // namespace

TPluginLibrary::TPluginLibrary(const QString& baseName, const QString& folder)
    : m_library(folder.isEmpty() ? programLibrary(baseName)
                                 : QDir(folder).absoluteFilePath(baseName)) {}

void TPluginLibrary::Load() {
    // IsLoaded tests the info entry, and that entry is stored only once both entries have
    // resolved.
    if (IsLoaded())
        return;
    if (!m_library.load())
        throw EPluginError(QStringLiteral("The plug-in library %1 cannot be loaded: %2")
                               .arg(m_library.fileName(), m_library.errorString()));
    // Both entries are resolved before either is stored. A missing GetModuleInfo therefore leaves
    // both members unset, and a later Load tries again.
    const auto count = Resolve<TGetModuleCountEntry>("GetModuleCount");
    m_moduleInfo = Resolve<TGetModuleInfoEntry>("GetModuleInfo");
    m_moduleCount = count;
}

template <class Entry> Entry TPluginLibrary::Resolve(const char* name) {
    // QLibrary::resolve gives null for a symbol the library does not export, and that becomes an
    // EPluginError naming the file and the entry.
    const auto entry = reinterpret_cast<Entry>(m_library.resolve(name));
    if (!entry)
        throw EPluginError(QStringLiteral("The plug-in library %1 has no entry %2.")
                               .arg(m_library.fileName(), QString::fromLatin1(name)));
    return entry;
}

int TPluginLibrary::ModuleCount() {
    Load();
    return m_moduleCount();
}

const TPluginModuleRecord* TPluginLibrary::Module(int index) {
    // The count is asked of the library on every call, not kept.
    const int count = ModuleCount();
    if (index < 0 || index >= count) {
        LogRefused(index, count);
        return nullptr;
    }
    const TPluginModuleRecord* record = m_moduleInfo(index);
    // A null or incomplete record gives null without a log line; only an index out of range is
    // logged.
    return record && record->Initialise && record->Finalise ? record : nullptr;
}

void TPluginLibrary::LogRefused(int index, int count) const {
    // Without Globals the refusal is not logged.
    if (Globals)
        Globals->DebugLog({LogSender(this)}, QStringLiteral(" TPluginLibrary.Module "),
                          QStringLiteral("module %1 refused: %2 has %3")
                              .arg(index)
                              .arg(m_library.fileName())
                              .arg(count));
}
