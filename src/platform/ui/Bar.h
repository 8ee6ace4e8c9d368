#pragma once

#include "platform/ui/BarItem.h"

#include <QString>

// A bar of a bar manager: the main-menu bar or a tool bar, docked at the top in its row. Its
// entries sit in the root item, which itself is never shown.
struct Bar {
    enum class Kind { MainMenu, ToolBar };

    QString name;
    Kind kind = Kind::ToolBar;
    int dockRow = 0;
    bool visible = true;
    BarItem root;

    const std::vector<std::unique_ptr<BarItem>>& items() const { return root.items; }
};
