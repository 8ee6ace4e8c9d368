#pragma once

#include "zrShell/TzrShellAdvanced.h"

class TfrmzrShell_Main;

// The shell services as the main window gives them: every call goes to the window that exists at
// the time, and raises when there is none.
class TzrShellAdvancedIMPLEMENTED : public TzrShellAdvanced {
public:
    bool GoToNodeByKey(const QString& Key, int ParentID) override;
    void DeleteNode(const QString& Key, int ParentID) override;
    bool GoToParentNode() override;
    bool NodeExists(const TNodeRecord& Node) override;
    void RememberCurrentNode() override;
    void ReturnToRememberedNode() override;
    void BeginUpdate() override;
    void EndUpdate() override;
    void SetStatusText(const QString& Text) override;
    void ShowMainMenus(bool Visible) override;
    void ShowFileMenu(bool Visible) override;
    void ShowViewMenu(bool Visible) override;
    void ShowSideBar(bool Visible) override;
    void ShowNodeTree(bool Visible) override;
    void ShowNodesMenu(bool Visible) override;
    QProgressBar* ProgressBar() override;
    void CloseShell(bool Force) override;

protected:
    int DoAddNode(const TNodeRecord& Node, bool CheckExists) override;

private:
    static TfrmzrShell_Main& window();
};
