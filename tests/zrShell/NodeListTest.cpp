/*
 * Tests loading the node list and creating shell navigation nodes against a real server database,
 * once per engine; an engine that is unavailable is skipped. SetUp creates an administrator and
 * two application users, registers two permission codes, grants one of them, and replaces the node
 * table with a fixed set. Each test then logs a user on and loads or creates nodes. The loaded
 * list lives in the global FormRecList and the created nodes in the recording shell's singleton,
 * so SetUp clears both and TearDown clears the list again.
 */
#include "RecordingShell.h"
#include "ServerTestDatabase.h"
#include "db/AppServerEngineFactory.h"
#include "framework/server/InProcessConnection.h"
#include "framework/server/TerminateRequest.h"
#include "framework/server/zrmb_Interface.h"
#include "platform/appserver/AppServerEngine.h"
#include "platform/data/Exception.h"
#include "platform/data/TClientDataSet.h"
#include "platform/ui/ScriptedDialogs.h"
#include "zrShell/zrShell_NodeList.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kAdminPassword = QStringLiteral("Adm1n-Secret");
const QString kUserPassword = QStringLiteral("Us3r-Secret");

// Both overloads reduce a list to its ids, so order and membership can be compared in one check.
QList<int> idsOf(const QList<FormRec>& nodes) {
    QList<int> ids;
    for (const FormRec& node : nodes)
        ids << node.NodeID;
    return ids;
}

QList<int> idsOf(const QList<TNodeRecord>& nodes) {
    QList<int> ids;
    for (const TNodeRecord& node : nodes)
        ids << node.NodeID;
    return ids;
}

} // namespace

// The node list of the application "JOV" read from the real server over a fresh demo database,
// whose own nodes are replaced by a small tree: "admin" administers users, "alice" and "bob" are
// JOV users.
class NodeList : public ::testing::TestWithParam<ServerTestDatabase::Engine> {
protected:
    void SetUp() override {
        const QString reason = ServerTestDatabase::unavailableReason(GetParam());
        if (!reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        // Dialogs are scripted, so warnings are recorded instead of shown.
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        Dialogs::install(std::move(scripted));
        db = std::make_unique<ServerTestDatabase>(GetParam());
        // The administrator is created through the engine itself before the module's connection
        // exists.
        AppServerEngineFactory::create(db->location())
            ->createAdministrator("admin", kAdminPassword);
        module = std::make_unique<TdmZRMB>(
            nullptr, std::make_unique<InProcessConnection>(db->location()), QString());
        for (const char* user : {"alice", "bob"}) {
            module->CreateNewUser(user, "Smith", user, kUserPassword);
            module->AddUserApplication(user, "JOV");
        }
        for (const char* code : {"JOV_AUDIT", "JOV_OTHER"})
            module->RegisterPermission("JOV", code, code, code, "JOV", true);
        // The grant is stored in lower case, and the first list case expects it to match the
        // upper-case code.
        grant("alice", "jov_audit");

        // Only the rows below remain: ids 1 to 7 belong to the application and 8 to another one.
        // Node 4 has an empty code, node 5 has the hidden name, and node 6 repeats node 1's name
        // at the top level.
        db->exec("delete from SysNodeList");
        addNode("JOV", 1, 0, "Home", "TJOV_frmBrowse_Wizard", QVariant());
        addNode("JOV", 2, 0, "Audit", "TJOV_frmAudit", "JOV_AUDIT");
        addNode("JOV", 3, 2, "Audit Detail", "TJOV_frmAudit", "JOV_AUDIT");
        addNode("JOV", 4, 0, "Blank Code", "TJOV_frmBlank", "");
        addNode("JOV", 5, 0, DoNotInstantiateThisNode, "TJOV_frmHidden", QVariant());
        addNode("JOV", 6, 0, "Home", "TJOV_frmSecondHome", QVariant());
        addNode("JOV", 7, 0, "Other", "TJOV_frmOther", "JOV_OTHER");
        addNode("OtherApp", 8, 0, "Elsewhere", "TJOV_frmElsewhere", QVariant());
        FormRecList.clear();
        RecordingShell::instance().reset();
    }
    void TearDown() override {
        FormRecList.clear();
        module.reset();
        db.reset();
        Dialogs::install(nullptr);
        TerminateRequest::Clear();
    }

    void addNode(const QString& group, int id, int parent, const QString& name,
                 const QString& formClass, const QVariant& code) {
        // Each row's image index is its id plus 10 and its arguments carry its name as caption, so
        // every column can be checked from the id; node 3, for example, gets image index 13.
        db->exec("insert into SysNodeList (SystemGroup, NodeID, ParentNode, NodeName, FormClass, "
                 "NodeImageIndex, FormArguments, PermissionCode) values (?, ?, ?, ?, ?, ?, ?, ?)",
                 {group, id, parent, name, formClass, id + 10,
                  QStringLiteral("[Options]\r\nCaption=%1").arg(name), code});
    }
    void grant(const QString& user, const QString& code) {
        db->exec("insert into SysSecUserAccess (UserID, Application, PermissionCode, Deny) "
                 "values (?, 'JOV', ?, 'F')",
                 {user, code});
    }
    void logOn(const QString& user) {
        // "admin" gets the administrator's password and every other user gets the shared user
        // password.
        const QString& password = user == "admin" ? kAdminPassword : kUserPassword;
        ASSERT_TRUE(module->AuthenticateUser("JOV", user, password, false)) << user.toStdString();
    }

    std::unique_ptr<ServerTestDatabase> db;
    std::unique_ptr<TdmZRMB> module;
    ScriptedDialogs* dialogs = nullptr;
};

TEST_P(NodeList, KeepsTheNodesTheUserMayOpenInNodeIdOrder) {
    struct Case {
        const char* user;
        QList<int> ids;
    };
    const QList<Case> cases = {
        {"admin", {1, 2, 3, 4, 5, 6, 7}}, // every node of the application, a blank code too
        {"alice", {1, 2, 3, 5, 6}},       // holds "JOV_AUDIT" by a grant in lower case
        {"bob", {1, 5, 6}},               // only the nodes without a code
    };
    // The users log on in turn and each reload replaces the list, so each case's ids stand on
    // their own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        logOn(c.user);
        LoadNodeList(*module, "JOV");
        EXPECT_EQ(idsOf(FormRecList), c.ids);
    }
}

TEST_P(NodeList, CopiesEveryColumnOfARow) {
    logOn("alice");
    LoadNodeList(*module, "JOV");
    ASSERT_GE(FormRecList.size(), 3);
    const FormRec& detail = FormRecList[2];
    EXPECT_EQ(detail.NodeID, 3);
    EXPECT_EQ(detail.ParentNode, 2);
    EXPECT_EQ(detail.NodeName, QStringLiteral("Audit Detail"));
    EXPECT_EQ(detail.FormClass, QStringLiteral("TJOV_frmAudit"));
    // The image index is 3 + 10, from addNode.
    EXPECT_EQ(detail.NodeImageIndex, 13);
    EXPECT_EQ(detail.FormArguments, QStringLiteral("[Options]\r\nCaption=Audit Detail"));
}

TEST_P(NodeList, AnEmptyApplicationNameKeepsTheListItHad) {
    logOn("bob");
    LoadNodeList(*module, "JOV");
    const QList<int> before = idsOf(FormRecList);
    // An empty application name leaves the list untouched, whether it held nodes or was empty.
    LoadNodeList(*module, QString());
    EXPECT_EQ(idsOf(FormRecList), before);
    FormRecList.clear();
    LoadNodeList(*module, QString());
    EXPECT_TRUE(FormRecList.isEmpty());
}

TEST_P(NodeList, AddsEachPermittedNodeOnceAndNeverTheHiddenOne) {
    RecordingShell& shell = RecordingShell::instance();
    logOn("alice");
    CreateShellNodes(*module, "JOV");
    EXPECT_EQ(idsOf(FormRecList), QList<int>({1, 2, 3, 5, 6}));
    // Node 6 is a second "Home" at the top: the shell has one already.
    EXPECT_EQ(idsOf(shell.nodes), QList<int>({1, 2, 3}));
    // Every begin-update call is paired with an end-update call.
    EXPECT_EQ(shell.beginUpdates, shell.endUpdates);
    const TNodeRecord& detail = shell.nodes[2];
    EXPECT_EQ(detail.ParentID, 2);
    EXPECT_EQ(detail.NodeName, QStringLiteral("Audit Detail"));
    EXPECT_EQ(detail.FormClass, QStringLiteral("TJOV_frmAudit"));
    EXPECT_EQ(detail.ImageIndex, 13);
    // The key field is left empty.
    EXPECT_TRUE(detail.Keyfield.isEmpty());
    EXPECT_EQ(detail.FormArguments, QStringLiteral("[Options]\r\nCaption=Audit Detail"));
}

TEST_P(NodeList, ANewLogOnAddsTheNewlyPermittedNodesAndRemovesNone) {
    RecordingShell& shell = RecordingShell::instance();
    logOn("alice");
    CreateShellNodes(*module, "JOV");
    grant("bob", "JOV_OTHER");
    logOn("bob");
    // The list is replaced by the second user's nodes, but the shell only gains node 7 and keeps
    // nodes 2 and 3.
    CreateShellNodes(*module, "JOV");
    EXPECT_EQ(idsOf(FormRecList), QList<int>({1, 5, 6, 7}));
    EXPECT_EQ(idsOf(shell.nodes), QList<int>({1, 2, 3, 7}));
}

TEST_P(NodeList, ANodeIdOutsideOneToAHundredIsLeftOutAndReportedOnce) {
    // Ids 0 and 101 stay in the loaded list but are kept out of the shell. One warning names both
    // nodes in ascending id order. Node 5 is hidden and node 6 repeats the first "Home", so only
    // node 1 reaches the shell.
    addNode("JOV", 101, 0, "Too Far", "TJOV_frmTooFar", QVariant());
    addNode("JOV", 0, 0, "Too Near", "TJOV_frmTooNear", QVariant());
    logOn("bob");
    CreateShellNodes(*module, "JOV");
    EXPECT_EQ(idsOf(FormRecList), QList<int>({0, 1, 5, 6, 101}));
    EXPECT_EQ(idsOf(RecordingShell::instance().nodes), QList<int>({1}));
    EXPECT_EQ(RecordingShell::instance().beginUpdates, RecordingShell::instance().endUpdates);
    ASSERT_EQ(dialogs->asked().size(), 1);
    EXPECT_EQ(dialogs->asked()[0].kind, DialogKind::Warning);
    EXPECT_EQ(dialogs->asked()[0].text,
              QStringLiteral("2 nodes are left out of the navigation tree:\r\n"
                             "The node \"Too Near\" has the id 0; node ids run from 1 to 100\r\n"
                             "The node \"Too Far\" has the id 101; node ids run from 1 to 100"));
}

TEST_P(NodeList, ADataSetWithoutThePermissionCodeColumnPassesNothing) {
    logOn("admin");
    // A data set with only a NodeID column has no permission code, and the filter rejects the row
    // even for the administrator.
    TClientDataSet rows;
    rows.AddField("NodeID", ftInteger);
    rows.CreateDataSet();
    rows.Append();
    rows.FieldByName("NodeID")->setAsInteger(1);
    rows.Post();
    bool accept = true;
    FilterRecord(*module, rows, accept);
    EXPECT_FALSE(accept);
}

// Every test runs once per engine, and each instance is named after its engine.
INSTANTIATE_TEST_SUITE_P(Engines, NodeList,
                         ::testing::Values(ServerTestDatabase::Engine::SQLite,
                                           ServerTestDatabase::Engine::PostgreSQL),
                         [](const auto& info) { return std::string(engineName(info.param)); });
