#pragma once

#include "zrShell/TzrShellAdvanced.h"

#include <QList>

// The shell-service singleton of the tests: a tree of nodes in memory that refuses a second node
// of the same key under one parent, as the main window does, and counts its update brackets.
class RecordingShell : public TzrShellAdvanced {
public:
    // The process's singleton, made as a RecordingShell by whichever test asks first.
    static RecordingShell& instance();

    void reset() {
        nodes.clear();
        wentTo.clear();
        beginUpdates = endUpdates = 0;
    }

    QList<TNodeRecord> nodes;
    // The keys asked for by GoToNodeByKey, with the update brackets open at the time.
    QList<std::pair<QString, int>> wentTo;
    int beginUpdates = 0;
    int endUpdates = 0;

    bool GoToNodeByKey(const QString& Key, int ParentID) override {
        wentTo.append({Key, beginUpdates - endUpdates});
        for (const TNodeRecord& n : std::as_const(nodes))
            if (n.ParentID == ParentID && n.Key() == Key)
                return true;
        return false;
    }
    void DeleteNode(const QString&, int) override {}
    bool GoToParentNode() override { return false; }
    bool NodeExists(const TNodeRecord& Node) override {
        for (const TNodeRecord& n : std::as_const(nodes))
            if (n.ParentID == Node.ParentID && n.Key() == Node.Key())
                return true;
        return false;
    }
    void RememberCurrentNode() override {}
    void ReturnToRememberedNode() override {}
    void BeginUpdate() override { ++beginUpdates; }
    void EndUpdate() override { ++endUpdates; }
    void SetStatusText(const QString&) override {}
    void ShowMainMenus(bool) override {}
    void ShowFileMenu(bool) override {}
    void ShowViewMenu(bool) override {}
    void ShowSideBar(bool) override {}
    void ShowNodeTree(bool) override {}
    void ShowNodesMenu(bool) override {}
    QProgressBar* ProgressBar() override { return nullptr; }
    void CloseShell(bool) override {}

protected:
    int DoAddNode(const TNodeRecord& Node, bool CheckExists) override {
        if (CheckExists && NodeExists(Node))
            return 0;
        nodes.append(Node);
        return Node.NodeID;
    }
};

inline RecordingShell& RecordingShell::instance() {
    return dynamic_cast<RecordingShell&>(TzrShellAdvanced::Create<RecordingShell>());
}
