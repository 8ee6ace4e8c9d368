#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class BarManager;
class BarPopupMenu;
class QKeyEvent;
class QWidget;

using TKeyEvent = std::function<void(QKeyEvent& Event)>;

// What the shell drives a screen through. It does not own the screen: the screen lives as a child
// of the main window's content panel, which frees it.
class IzrShell {
public:
    virtual void ShowInPanel(QWidget* Parent, const QString& Key) = 0;
    virtual BarManager* GetBarManager() = 0;
    virtual void SetNodeID(int NodeID) = 0;
    virtual int GetNodeID() = 0;
    virtual BarPopupMenu* GetPopupMenu() = 0;
    virtual void SetScreenVisible(bool Visible) = 0;
    virtual void RefreshData() = 0;
    virtual QStringList GetArguments() = 0;
    virtual void SetArguments(const QStringList& Arguments) = 0;
    virtual bool CanClose() = 0;
    virtual bool CanLeave() = 0;
    virtual TKeyEvent GetKeyDownHandler() = 0;

protected:
    ~IzrShell() = default;
};
