#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// The automation objects a script may reach, by ProgID. Linux has no COM: the program compiles
// in every object it offers and registers it here; nothing is ever loaded or launched by name.
// An object's invokable methods are the names a script may call.
class ComObjectRegistry {
public:
    using Factory = std::function<std::unique_ptr<QObject>()>;

    // ProgIDs compare without regard to case, as the Windows registry compares them.
    static void Register(const QString& ProgID, Factory factory);
    static void Unregister(const QString& ProgID);
    static bool IsRegistered(const QString& ProgID);
    // A new object; null for a ProgID that is not registered.
    static std::unique_ptr<QObject> Create(const QString& ProgID);
};
