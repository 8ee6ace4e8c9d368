/*
 * Builds the shell's navigation nodes from the SysNodeList table. LoadNodeList reads the rows of
 * one application's system group and keeps them in FormRecList in NodeID order; for users who may
 * not administer users, FilterRecord first narrows them to the rows they hold permission for.
 * CreateShellNodes asks for the shell-service singleton to be created, loads the list and passes
 * each row to RegisterShellNode, which brackets its single AddNode call in BeginUpdate and
 * EndUpdate. Rows that raise are logged and gathered into one warning, so the remaining rows still
 * register. CreateInterface turns a node's form class name into a new screen through the screen
 * registry.
 */
#include "zrShell/zrShell_NodeList.h"

#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/server/TemporaryDataSet.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/Exception.h"
#include "platform/ui/Dialogs.h"
#include "zrShell/TzrScreenRegistry.h"
#include "zrShell/TzrShellAdvanced.h"
#include "zrShell/TzrShellAdvancedIMPLEMENTED.h"
#include "zrShell/zrShell_Form.h"

// The one definition of the list; CreateShellNodes walks it right after LoadNodeList has refreshed
// it.
QList<FormRec> FormRecList;

namespace {

// The data channel that the node-list request is made on.
const QString kChannel = QStringLiteral("dbRazaVoda");

// Brackets the shell's tree updates, also when adding a node raises.
class ShellUpdate {
public:
    // The begin call here pairs with the end call in the destructor, so the shell's update bracket
    // closes whether AddNode returns or throws.
    explicit ShellUpdate(TzrShellAdvanced& shell) : m_shell(shell) { m_shell.BeginUpdate(); }
    ~ShellUpdate() { m_shell.EndUpdate(); }
    ShellUpdate(const ShellUpdate&) = delete;
    ShellUpdate& operator=(const ShellUpdate&) = delete;

private:
    TzrShellAdvanced& m_shell;
};

// Tells the user which nodes the tree goes without.
void reportLeftOut(const QStringList& reasons) {
    // One reason gets the singular heading; three reasons give "3 nodes are left out of the
    // navigation tree:", with each reason on its own line below it.
    const QString heading =
        reasons.size() == 1
            ? QStringLiteral("A node is left out of the navigation tree:")
            : QStringLiteral("%1 nodes are left out of the navigation tree:").arg(reasons.size());
    Dialogs::messageDlg(heading + QStringLiteral("\r\n") + reasons.join(QStringLiteral("\r\n")),
                        DialogKind::Warning, DialogButton::Ok);
}

// Every caller gets a reference; with no shell created yet, this throws instead of handing back
// null.
TzrShellAdvanced& shell() {
    TzrShellAdvanced* shell = TzrShellAdvanced::Instance();
    if (!shell)
        throw Exception(QStringLiteral("The shell has not been created"));
    return *shell;
}

} // namespace

void LoadNodeList(TdmZRMB& Module, const QString& ApplicationName) {
    // An empty name returns before any request is made, so FormRecList keeps whatever it held.
    if (ApplicationName.isEmpty())
        return;
    TemporaryDataSet nodes(Module, QStringLiteral("cdsNodeList"));
    nodes.request(QStringLiteral("UniqueID"), QStringLiteral("UTILS_NODELIST"),
                  QStringLiteral("SELECT * FROM SysNodeList WHERE SystemGroup = :SystemGroup "
                                 "ORDER BY NodeID"),
                  kChannel);
    nodes->setPacketRecords(-1);
    nodes.setParam(QStringLiteral("SystemGroup"), ApplicationName);
    // Users who may administer users see every row; everyone else gets a filter that runs
    // FilterRecord on each row.
    if (!Module.CanAdministerUsers()) {
        // The lambda holds Module by reference, and the dataset that uses it lives only inside
        // this function.
        nodes->OnFilterRecord = [&Module](TClientDataSet& DataSet, bool& Accept) {
            FilterRecord(Module, DataSet, Accept);
        };
        nodes->setFiltered(true);
    }
    nodes->Open();

    // Rows go into a local list first, so FormRecList changes only once the whole walk has
    // succeeded.
    QList<FormRec> permitted;
    permitted.reserve(nodes->RecordCount());
    for (nodes->First(); !nodes->Eof(); nodes->Next()) {
        FormRec node;
        node.ParentNode = nodes->FieldByName(QStringLiteral("ParentNode"))->AsInteger();
        node.NodeName = nodes->FieldByName(QStringLiteral("NodeName"))->AsString();
        node.FormClass = nodes->FieldByName(QStringLiteral("FormClass"))->AsString();
        node.NodeImageIndex = nodes->FieldByName(QStringLiteral("NodeImageIndex"))->AsInteger();
        node.FormArguments = nodes->FieldByName(QStringLiteral("FormArguments"))->AsString();
        node.NodeID = nodes->FieldByName(QStringLiteral("NodeID"))->AsInteger();
        permitted.append(node);
    }
    FormRecList = permitted;
}

void FilterRecord(TdmZRMB& Module, TClientDataSet& DataSet, bool& Accept) {
    const TField* code = DataSet.FindField(QStringLiteral("PermissionCode"));
    // The null check on code comes first, so a dataset without the column is never dereferenced.
    Accept = code && (code->IsNull() || Module.HasPermission(code->AsString()));
}

void CreateShellNodes(TdmZRMB& Module, const QString& ApplicationName) {
    // The shell is made before the list is read, so it exists even when the list comes back empty
    // or the request raises.
    TzrShellAdvanced::Create<TzrShellAdvancedIMPLEMENTED>();
    LoadNodeList(Module, ApplicationName);
    QStringList leftOut;
    // The const view keeps the loop from detaching FormRecList's shared data.
    for (const FormRec& node : std::as_const(FormRecList)) {
        // One bad row must not keep the user from every other node.
        try {
            RegisterShellNode(node.ParentNode, node.NodeName, node.FormClass, node.NodeID,
                              QString(), node.FormArguments, node.NodeImageIndex);
        } catch (const std::exception& e) {
            // With no Globals, nothing is logged, but the reason is still collected for the
            // warning.
            if (Globals)
                Globals->LogException(&Module, e);
            leftOut << messageOf(e);
        }
    }
    if (!leftOut.isEmpty())
        reportLeftOut(leftOut);
}

void RegisterShellNode(int ParentID, const QString& NodeName, const QString& FormClass, int NodeID,
                       const QString& Keyfield, const QString& FormArguments, int ImageIndex) {
    // The check looks at the name alone, before any record is built or the shell is touched.
    if (NodeName == DoNotInstantiateThisNode)
        return;
    TNodeRecord node;
    node.ParentID = ParentID;
    node.NodeName = NodeName;
    node.FormClass = FormClass;
    node.NodeID = NodeID;
    node.Keyfield = Keyfield;
    node.FormArguments = FormArguments;
    node.ImageIndex = ImageIndex;
    // The shell is resolved before the update bracket opens, so a throw here leaves no BeginUpdate
    // without its EndUpdate.
    TzrShellAdvanced& target = shell();
    ShellUpdate update(target);
    // Passing true makes AddNode check for the node first, so registering the same node twice adds
    // it once.
    target.AddNode(node, true);
}

IzrShell* CreateInterface(const QString& FormClass, const QString& Arguments) {
    // A class name made only of blanks counts as blank.
    if (FormClass.trimmed().isEmpty())
        return nullptr;
    // The factory gets no parent, the arguments, and the global data module DM.
    if (const TzrScreenRegistry::Factory* create = TzrScreenRegistry::Find(FormClass))
        return (*create)(nullptr, Arguments, *DM);
    // An unknown name beeps and shows an error, then gives null just as a blank name does.
    Dialogs::instance().beep();
    Dialogs::messageDlg(QStringLiteral("CreateInterface - UNKNOWN form type: ") + FormClass,
                        DialogKind::Error, DialogButton::Ok);
    return nullptr;
}
