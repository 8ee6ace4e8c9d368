#pragma once

#include <QString>
#include <functional>

class QWidget;
class TDM;
class TzrShellForm;

// The screen classes by name, so that a node row needs only its screen's class name. The program
// registers every screen from one function at start-up: objects that register themselves from a
// static library would be dropped by the linker. A screen is handed the data module it reads and
// saves through.
class TzrScreenRegistry {
public:
    using Factory =
        std::function<TzrShellForm*(QWidget* Owner, const QString& Arguments, TDM& DataModule)>;

    static void Register(const QString& ClassName, Factory factory);
    template <typename T> static void Register(const QString& ClassName) {
        Register(ClassName,
                 [](QWidget* Owner, const QString& Arguments, TDM& DataModule) -> TzrShellForm* {
                     return new T(Owner, Arguments, DataModule);
                 });
    }
    static void Unregister(const QString& ClassName);
    // Null when no class has exactly that name.
    static const Factory* Find(const QString& ClassName);
};
