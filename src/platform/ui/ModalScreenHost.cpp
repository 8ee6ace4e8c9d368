/*
 * Wraps a screen made for the content panel in a modal dialog. The constructor stacks one tool bar
 * for each visible bar after the first, copying each bar's entries as actions or drop-down
 * buttons, then reparents the screen below them so it takes the rest of the height.
 * showModalCentred centres the dialog and runs it through the dialogs seam. closeWith lets code
 * deep inside the screen end the dialog by walking up its parents.
 */
#include "platform/ui/ModalScreenHost.h"

#include "platform/ui/BarManager.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowPlacement.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Only two levels are copied: a sub-menu inside a sub-menu is skipped by the inner loop and never
// appears.
void addEntries(QToolBar& toolBar, const BarItem& parent) {
    for (const auto& entry : parent.items) {
        if (entry->kind != BarItem::Kind::SubMenu) {
            toolBar.addAction(entry->action);
            continue;
        }
        auto* menu = new QMenu(entry->action->text(), &toolBar);
        for (const auto& inner : entry->items)
            if (inner->kind != BarItem::Kind::SubMenu)
                menu->addAction(inner->action);
        auto* button = new QToolButton(&toolBar);
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        button->setText(entry->action->text());
        toolBar.addWidget(button);
    }
}

} // namespace

ModalScreenHost::ModalScreenHost(QWidget* screen, BarManager* bars, QWidget* parent)
    : QDialog(parent), m_screen(screen) {
    setWindowTitle(screen->windowTitle());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (bars)
        for (size_t i = 1; i < bars->bars().size(); ++i) {
            const Bar& bar = *bars->bars()[i];
            if (!bar.visible)
                continue;
            auto* toolBar = new QToolBar(bar.name, this);
            toolBar->setObjectName(bar.name);
            toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            addEntries(*toolBar, bar.root);
            layout->addWidget(toolBar);
        }
    screen->setParent(this);
    // Qt::Widget makes the screen a plain child again if it had been a window, so the layout can
    // place it.
    screen->setWindowFlags(Qt::Widget);
    layout->addWidget(screen, 1);
    screen->show();
    // Wide enough for every tool bar entry, tall enough for the screen.
    resize(sizeHint().expandedTo(screen->size()));
}

int ModalScreenHost::showModalCentred() {
    centreOnScreen(*this);
    return Dialogs::modal(*this);
}

bool ModalScreenHost::closeWith(QWidget* inside, int result) {
    // The nearest host above `inside` is ended; `inside` itself counts when it is a host.
    for (QWidget* w = inside; w; w = w->parentWidget())
        if (auto* host = qobject_cast<ModalScreenHost*>(w)) {
            host->done(result);
            return true;
        }
    return false;
}
