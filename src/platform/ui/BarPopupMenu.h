#pragma once

#include "platform/ui/BarItem.h"

#include <QObject>

class BarManager;

// A context menu whose entries are entries of a bar manager's kind.
class BarPopupMenu : public QObject {
    Q_OBJECT
public:
    BarPopupMenu(QObject* owner, BarManager* manager, const QString& name = {})
        : QObject(owner), m_manager(manager) {
        setObjectName(name);
    }

    BarManager* barManager() const { return m_manager; }
    BarItem root;

private:
    BarManager* m_manager;
};
