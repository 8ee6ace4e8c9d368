#pragma once

#include <QString>
#include <memory>
#include <vector>

class QAction;

// One entry of a bar: a button, a sub-menu holding entries of its own, or a control (a widget
// carried by a QWidgetAction). Caption, shortcut, visibility and the triggered signal live on the
// action, so a shell merges the entry into its own menus and tool bars by adding the action.
struct BarItem {
    enum class Kind { Button, SubMenu, Control };

    Kind kind = Kind::Button;
    QString name;
    QString category;
    int imageIndex = -1;
    QAction* action = nullptr; // owned by the bar manager
    std::vector<std::unique_ptr<BarItem>> items;

    bool visible() const;
    BarItem& addButton(QAction* action, const QString& name, const QString& category);
    BarItem& addSubMenu(QAction* action, const QString& name, const QString& category);
    BarItem& addControl(QAction* action, const QString& name, const QString& category);
    // This entry or the first one below it with the name.
    BarItem* find(const QString& name);
};
