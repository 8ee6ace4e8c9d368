/*
 * Builds and searches a tree of bar entries, each owning its children through unique_ptr. The add
 * methods append a child and return it, so callers can fill it in or nest further entries under
 * it.
 */
#include "platform/ui/BarItem.h"

#include <QAction>

namespace {
BarItem& add(std::vector<std::unique_ptr<BarItem>>& items, BarItem::Kind kind, QAction* action,
             const QString& name, const QString& category) {
    auto item = std::make_unique<BarItem>();
    item->kind = kind;
    item->name = name;
    item->category = category;
    item->action = action;
    items.push_back(std::move(item));
    // The reference stays valid when the vector grows, since the item itself lives on the heap.
    return *items.back();
}
} // namespace

bool BarItem::visible() const {
    // An item without an action counts as hidden.
    return action && action->isVisible();
}

BarItem& BarItem::addButton(QAction* action, const QString& name, const QString& category) {
    return add(items, Kind::Button, action, name, category);
}

BarItem& BarItem::addSubMenu(QAction* action, const QString& name, const QString& category) {
    return add(items, Kind::SubMenu, action, name, category);
}

BarItem& BarItem::addControl(QAction* action, const QString& name, const QString& category) {
    return add(items, Kind::Control, action, name, category);
}

BarItem* BarItem::find(const QString& name) {
    // Searches depth first, this item before its children; the first match wins among duplicates.
    if (this->name == name)
        return this;
    for (const auto& item : items)
        if (BarItem* found = item->find(name))
            return found;
    return nullptr;
}
