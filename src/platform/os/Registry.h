#pragma once

#include "platform/os/RegistryKey.h"

#include <QString>
#include <optional>

// The stand-in for the Windows registry: each scope is one file (see RegistryStore). Paths are
// given as the product gives them, segments separated by backslashes, a leading one allowed
// ("\SOFTWARE\Hovak Software\..."); segments and value names compare without regard to case.
// The current user's file is GenericConfigLocation/JOV/registry-user.ini, the machine's
// /etc/JOV/registry-machine.ini; JOV_REGISTRY_USER and JOV_REGISTRY_MACHINE name others.
class Registry {
public:
    enum class Scope {
        CurrentUser,  // HKEY_CURRENT_USER
        LocalMachine, // HKEY_LOCAL_MACHINE
        ClassesRoot,  // HKEY_CLASSES_ROOT: the machine's "SOFTWARE\Classes"
    };

    // Never creates anything; nullopt when the key does not exist.
    static std::optional<RegistryKey> openKey(Scope scope, const QString& path);
    // Opens the key, creating it and its missing parents. Throws Exception naming the file when
    // the key had to be created and the scope's file cannot be written.
    static RegistryKey createKey(Scope scope, const QString& path);
    static bool keyExists(Scope scope, const QString& path);
    // Removes the key with all its subkeys; false when it did not exist. Throws Exception when
    // the file cannot be written.
    static bool deleteKey(Scope scope, const QString& path);

    static QString scopeFile(Scope scope);
    // For tests: a file used in place of the default and the environment; an empty name undoes
    // it. The classes root shares the machine's file.
    static void setScopeFile(Scope scope, const QString& fileName);
};
