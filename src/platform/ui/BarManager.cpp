/*
 * Keeps a form's bars in the order they were added and builds their entries. Each new entry gets
 * an action parented to the manager, so its actions outlive removeBar and clearBars and go only
 * with the manager. Lookups by name scan the bars in order and return the first match. An icon
 * list set with setImages is drawn onto the action of every entry that has an image index, and
 * setImageIndex redraws one entry as soon as its index changes.
 */
#include "platform/ui/BarManager.h"

#include "platform/data/Exception.h"
#include "platform/ui/IconList.h"

#include <QAction>
#include <QWidgetAction>

BarManager::BarManager(QObject* owner, const QString& name) : QObject(owner) {
    setObjectName(name);
}

BarManager::~BarManager() = default;

Bar& BarManager::addBar(const QString& name, Bar::Kind kind, int dockRow) {
    // Bar names are unique: asking for a second bar with a name already taken throws instead of
    // adding it.
    if (bar(name))
        throw Exception(QStringLiteral("The bar manager already has a bar \"%1\"").arg(name));
    auto added = std::make_unique<Bar>();
    added->name = name;
    added->kind = kind;
    added->dockRow = dockRow;
    m_bars.push_back(std::move(added));
    return *m_bars.back();
}

Bar* BarManager::bar(const QString& name) const {
    for (const auto& b : m_bars)
        if (b->name == name)
            return b.get();
    return nullptr;
}

Bar* BarManager::mainMenuBar() const {
    for (const auto& b : m_bars)
        if (b->kind == Bar::Kind::MainMenu)
            return b.get();
    return nullptr;
}

BarItem& BarManager::addButton(BarItem& parent, const QString& name, const QString& caption,
                               const QString& category) {
    return parent.addButton(newAction(name, caption), name, category);
}

BarItem& BarManager::addSubMenu(BarItem& parent, const QString& name, const QString& caption,
                                const QString& category) {
    return parent.addSubMenu(newAction(name, caption), name, category);
}

BarItem& BarManager::addControl(BarItem& parent, const QString& name, QWidget* control,
                                const QString& category) {
    // The action is parented to the manager, and setDefaultWidget hands the widget to the action,
    // which is how the manager comes to own the control.
    auto* action = new QWidgetAction(this);
    action->setObjectName(name);
    action->setDefaultWidget(control);
    return parent.addControl(action, name, category);
}

BarItem* BarManager::item(const QString& name) const {
    // Bars are searched in order, and each top entry depth-first through find, so a name used
    // twice resolves to the first one met.
    for (const auto& b : m_bars)
        for (const auto& entry : b->items())
            if (BarItem* found = entry->find(name))
                return found;
    return nullptr;
}

QAction* BarManager::newAction(const QString& name, const QString& caption) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    return action;
}

void BarManager::setImages(const IconList* images) {
    m_images = images;
    for (const auto& b : m_bars)
        drawImage(b->root);
}

void BarManager::setImageIndex(BarItem& item, int index) {
    item.imageIndex = index;
    drawImage(item);
}

// An entry without an image index keeps whatever icon its action was given.
void BarManager::drawImage(BarItem& item) const {
    // With no list set, an indexed entry gets an empty icon, which clears what was drawn on it
    // before.
    if (item.action && item.imageIndex >= 0)
        item.action->setIcon(m_images ? m_images->icon(item.imageIndex) : QIcon());
    for (const auto& entry : item.items)
        drawImage(*entry);
}

void BarManager::removeBar(const Bar& bar) {
    std::erase_if(m_bars, [&bar](const std::unique_ptr<Bar>& b) { return b.get() == &bar; });
}

void BarManager::clearBars() {
    while (!m_bars.empty())
        m_bars.pop_back();
}
