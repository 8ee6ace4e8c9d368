#pragma once

#include "zrShell/TNodeRecord.h"

#include <QString>
#include <memory>

class QProgressBar;

// The shell's services to its screens: going to a node by name, adding and deleting nodes,
// batching tree updates, the status text and the main window's menus, side bar and tree. There
// is one per process: the first one created is the one every screen gets, and it lives until the
// program ends.
class TzrShellAdvanced {
public:
    static constexpr int FirstNodeID = 1;
    static constexpr int LastNodeID = 100;

    virtual ~TzrShellAdvanced() = default;
    TzrShellAdvanced(const TzrShellAdvanced&) = delete;
    TzrShellAdvanced& operator=(const TzrShellAdvanced&) = delete;

    // The singleton, made of class T when none exists yet; otherwise the existing one, of
    // whatever class it was made.
    template <typename T, typename... Args> static TzrShellAdvanced& Create(Args&&... args) {
        if (!instanceSlot())
            instanceSlot() = std::make_unique<T>(std::forward<Args>(args)...);
        return *instanceSlot();
    }
    // Null until one was created.
    static TzrShellAdvanced* Instance() { return instanceSlot().get(); }

    virtual bool GoToNodeByKey(const QString& Key, int ParentID) = 0;
    virtual void DeleteNode(const QString& Key, int ParentID) = 0;
    virtual bool GoToParentNode() = 0;
    // The new node's id, 0 when it existed. Raises for a node id outside 1..100 (other than -1,
    // none), which the shell's tables cannot hold.
    int AddNode(const TNodeRecord& Node, bool CheckExists);
    virtual bool NodeExists(const TNodeRecord& Node) = 0;
    virtual void RememberCurrentNode() = 0;
    virtual void ReturnToRememberedNode() = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void SetStatusText(const QString& Text) = 0;
    virtual void ShowMainMenus(bool Visible) = 0;
    virtual void ShowFileMenu(bool Visible) = 0;
    virtual void ShowViewMenu(bool Visible) = 0;
    virtual void ShowSideBar(bool Visible) = 0;
    virtual void ShowNodeTree(bool Visible) = 0;
    virtual void ShowNodesMenu(bool Visible) = 0;
    virtual QProgressBar* ProgressBar() = 0;
    virtual void CloseShell(bool Force) = 0;

protected:
    TzrShellAdvanced() = default;
    // Adds a node whose id was checked.
    virtual int DoAddNode(const TNodeRecord& Node, bool CheckExists) = 0;

private:
    static std::unique_ptr<TzrShellAdvanced>& instanceSlot();
};
