/*
 * Forwards each shell service to the main window in frmzrShell_Main. The window is looked up anew
 * through window() on every call, so any call made while that pointer is null raises an exception
 * rather than dereferencing it. DoAddNode is the second half of AddNode: the base class checks the
 * node id, then this hands the node to the window and returns the window's result unchanged.
 */
#include "zrShell/TzrShellAdvancedIMPLEMENTED.h"

#include "platform/data/Exception.h"
#include "zrShell/zrShell_Main.h"

TfrmzrShell_Main& TzrShellAdvancedIMPLEMENTED::window() {
    // Checked on each call and never cached, so the window in place at call time is the one used.
    if (!frmzrShell_Main)
        throw Exception(QStringLiteral("The shell's main window does not exist"));
    return *frmzrShell_Main;
}

bool TzrShellAdvancedIMPLEMENTED::GoToNodeByKey(const QString& Key, int ParentID) {
    return window().GoToNodeByKey(Key, ParentID);
}

void TzrShellAdvancedIMPLEMENTED::DeleteNode(const QString& Key, int ParentID) {
    window().DeleteNode(Key, ParentID);
}

bool TzrShellAdvancedIMPLEMENTED::GoToParentNode() {
    return window().GoToParentNode();
}

bool TzrShellAdvancedIMPLEMENTED::NodeExists(const TNodeRecord& Node) {
    return window().NodeExists(Node);
}

void TzrShellAdvancedIMPLEMENTED::RememberCurrentNode() {
    window().RememberCurrentNode();
}

void TzrShellAdvancedIMPLEMENTED::ReturnToRememberedNode() {
    window().ReturnToRememberedNode();
}

void TzrShellAdvancedIMPLEMENTED::BeginUpdate() {
    window().BeginUpdate();
}

void TzrShellAdvancedIMPLEMENTED::EndUpdate() {
    window().EndUpdate();
}

void TzrShellAdvancedIMPLEMENTED::SetStatusText(const QString& Text) {
    window().SetStatusText(Text);
}

void TzrShellAdvancedIMPLEMENTED::ShowMainMenus(bool Visible) {
    window().ShowMainMenus(Visible);
}

void TzrShellAdvancedIMPLEMENTED::ShowFileMenu(bool Visible) {
    window().ShowFileMenu(Visible);
}

void TzrShellAdvancedIMPLEMENTED::ShowViewMenu(bool Visible) {
    window().ShowViewMenu(Visible);
}

void TzrShellAdvancedIMPLEMENTED::ShowSideBar(bool Visible) {
    window().ShowSideBar(Visible);
}

void TzrShellAdvancedIMPLEMENTED::ShowNodeTree(bool Visible) {
    window().ShowNodeTree(Visible);
}

void TzrShellAdvancedIMPLEMENTED::ShowNodesMenu(bool Visible) {
    window().ShowNodesMenu(Visible);
}

QProgressBar* TzrShellAdvancedIMPLEMENTED::ProgressBar() {
    return window().ProgressBar();
}

void TzrShellAdvancedIMPLEMENTED::CloseShell(bool Force) {
    window().CloseShell(Force);
}

// Called by the base AddNode once the id range check passed.
int TzrShellAdvancedIMPLEMENTED::DoAddNode(const TNodeRecord& Node, bool CheckExists) {
    return window().AddNode(Node, CheckExists);
}
