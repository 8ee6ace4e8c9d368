/*
 * Shows every rights profile of the application as an editable grid over a local copy of the
 * permission data the COM module returns, and writes changed rows back one profile at a time.
 * LoadMatrix fills cDS_UserProf, takes its boolean fields as the permission columns and records
 * each profile's loaded name by code, then binds the grid and builds its columns. Every row move
 * fires BeforeScroll, which asks to save unless m_rowChangeSuspended is set by the screen's own
 * cursor walks or m_reloadPending shows a reload is queued. A save sends the grant list, the
 * revoke list and the old name to the store; a new profile forces a reload to pick up its code.
 */
#include "admin/JOV_frmSec_User_Profiles_Unit.h"

#include "admin/TSecurityStoreFailure.h"
#include "datamodule/JOV_DM_COM_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "datamodule/TOwnedDataSet.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TField.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridPostsAtOnce.h"
#include "platform/ui/GridRowKeys.h"
#include "platform/ui/GridTreeView.h"
#include "platform/ui/HourGlass.h"
#include "zrShell/TAskToSave.h"

#include <QAction>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kGroupCode = QStringLiteral("GroupCode");
const QString kGroupName = QStringLiteral("GroupName");
// Source name written into every audit entry this screen makes.
const QString kMatrixSource = QStringLiteral("virtual cDS_UserProf");

} // namespace

TJOV_frmSec_User_Profiles::TJOV_frmSec_User_Profiles(QWidget* Owner, const QString& Arguments,
                                                     TDM& DataModule)
    : TSetupScreen(Owner, Arguments, DataModule), m_model(new DataSetModel(nullptr, this)) {
    setObjectName(QStringLiteral("JOV_frmSec_User_Profiles"));
    setWindowTitle(QStringLiteral("Rights Profiles"));
    setMinimumSize(600, 477);
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    dbUserProfiles2 = new Grid(this);
    dbUserProfiles2->setObjectName(QStringLiteral("dbUserProfiles2"));
    dbUserProfiles2->setModel(m_model);
    body->addWidget(dbUserProfiles2);
    // The grid's row keys add or delete a profile, each call run through Guarded like the timer
    // and row-change paths.
    GridRowKeys::Watch(
        *dbUserProfiles2, [this] { Guarded([this] { Add_zrSecGroupExecute(); }); },
        [this] { Guarded([this] { DeleteProfile(); }); });
    BuildBars();
    // Every row move of the matrix, whether by the user or by code, comes through BeforeRowChange.
    cDS_UserProf.BeforeScroll = [this](TClientDataSet&) { BeforeRowChange(); };
}

TJOV_frmSec_User_Profiles::~TJOV_frmSec_User_Profiles() {
    // The hook is dropped first so teardown cannot reach BeforeRowChange on an object being
    // destroyed.
    cDS_UserProf.BeforeScroll = nullptr;
    UnbindSources();
}

void TJOV_frmSec_User_Profiles::BuildBars() {
    Add_zrSecGroup = BarButton("Add_zrSecGroup", QStringLiteral("&Add Profile"),
                               [this] { Add_zrSecGroupExecute(); });
    Add_zrSecGroup->setToolTip(QStringLiteral("add Profile"));
    Delete_zrSecGroup = BarButton("Delete_zrSecGroup", QStringLiteral("&Delete Profile"),
                                  [this] { Delete_zrSecGroupExecute(); });
    Save_Profile =
        BarButton("Save_Profile", QStringLiteral("&Save"), [this] { Save_ProfileExecute(); });
    Refresh_ALL = BarButton(
        "Refresh_ALL", QStringLiteral("&Refresh"), [this] { Refresh_ALLExecute(); },
        QKeySequence(Qt::Key_F5));
}

// The matrix's own columns: a hidden code, the name, and a centred check box per permission
// under its user name, on two header lines.
void TJOV_frmSec_User_Profiles::BuildColumns() {
    GridView matrix(QStringLiteral("dbUserProfiles2DBTableView1"));
    // Room for two lines of header text plus 8 pixels, since permission labels sit on two lines.
    matrix.headerHeight = 2 * fontMetrics().height() + 8;
    GridColumn code(kGroupCode, kGroupCode);
    code.visible = false;
    GridColumn name(kGroupName, kGroupName);
    name.width = 250;
    matrix.columns << code << name;
    // One check column per boolean field, in the order LoadMatrix found them, headed by that
    // field's display label.
    for (const QString& permission : m_permissions) {
        GridColumn check(permission, cDS_UserProf.FieldByName(permission)->DisplayLabel(),
                         GridColumnKind::CheckBox);
        check.alignment = Qt::AlignCenter;
        matrix.columns << check;
    }
    dbUserProfiles2->addView(std::move(matrix));
    dbUserProfiles2->fitColumnsToContent();
    for (const QString& permission : m_permissions)
        dbUserProfiles2->fitColumnToContent(permission);
    // Fitting to content resizes the name column too, so its 250-pixel width is set again
    // afterwards.
    dbUserProfiles2->view()->setColumnWidth(m_model->columnOf(kGroupName), 250);
    dbUserProfiles2->view()->header()->setMinimumSectionSize(80);
    GridPostsAtOnce::Watch(*dbUserProfiles2, m_permissions);
}

void TJOV_frmSec_User_Profiles::UnbindSources() {
    m_dm.dsUserProf_COM.setEnabled(false);
    m_dm.dsUserProf_COM.setDataSet(nullptr);
    m_model->setDataSet(nullptr);
}

// ---- loading -----------------------------------------------------------------------------------

void TJOV_frmSec_User_Profiles::FormShow() {
    Refresh_ALLExecute();
}

void TJOV_frmSec_User_Profiles::Refresh_ALLExecute() {
    if (AskToSave(TAskToSave::TCaller::Refresh))
        LoadMatrix();
}

void TJOV_frmSec_User_Profiles::LoadMatrix() {
    HourGlass hourglass;
    // Clearing the flag cancels any deferred reload, since this load does the work now.
    m_reloadPending = false;
    // The close and the walk below would otherwise fire BeforeRowChange on each row; the guard
    // lifts the suspension on every exit, exceptions included.
    m_rowChangeSuspended = true;
    const auto resume = qScopeGuard([this] { m_rowChangeSuspended = false; });
    UnbindSources();
    cDS_UserProf.Close();
    // The loaded set is held by TOwnedDataSet, so only its data and its field labels outlive this
    // method.
    TOwnedDataSet<TDM_COM> loaded(*DM_COM,
                                  DM_COM->Get_App_Group_Permissions(Globals->ApplicationName, -1));
    cDS_UserProf.setData(loaded->Data());
    m_permissions.clear();
    // Each label is copied onto the matrix field of the same name; only boolean fields count as
    // permissions, so the code and name columns never do.
    for (const auto& field : loaded->Fields()) {
        TField* copy = cDS_UserProf.FieldByName(field->FieldName());
        copy->setDisplayLabel(field->DisplayLabel());
        if (field->DataType() == ftBoolean)
            m_permissions << field->FieldName();
    }
    // The name each profile had when loaded, keyed by GroupCode (e.g. 5 to "Clerks"), is what
    // OldName later hands to the store for a rename.
    m_loadedNames.clear();
    for (cDS_UserProf.First(); !cDS_UserProf.Eof(); cDS_UserProf.Next())
        m_loadedNames.insert(cDS_UserProf.FieldByName(kGroupCode)->AsInteger(),
                             cDS_UserProf.FieldByName(kGroupName)->AsString());
    cDS_UserProf.First();
    m_dm.dsUserProf_COM.setDataSet(&cDS_UserProf);
    m_dm.dsUserProf_COM.setEnabled(true);
    m_model->setDataSet(&cDS_UserProf);
    BuildColumns();
}

// A reload while the matrix is moving would pull its rows from under the move: it waits for the
// move to end.
void TJOV_frmSec_User_Profiles::ReloadAfterMove() {
    // Only one reload is ever queued, however many rows are discarded before it runs.
    if (m_reloadPending)
        return;
    m_reloadPending = true;
    // A zero-delay timer runs after the current event, once the row move is over; the flag is
    // checked again because LoadMatrix or MayLeave may have cleared it meanwhile.
    QTimer::singleShot(0, this, [this] {
        if (m_reloadPending)
            Guarded([this] { LoadMatrix(); });
    });
}

void TJOV_frmSec_User_Profiles::BeforeRowChange() {
    // Cursor walks by this screen's own code ask nothing, and neither does a move whose edits a
    // queued reload is about to drop.
    if (m_rowChangeSuspended || m_reloadPending)
        return;
    Guarded([this] { AskToSave(TAskToSave::TCaller::RowChange); });
}

// No reads the matrix again, once a move under way is over.
QList<TAskToSave::TPending> TJOV_frmSec_User_Profiles::PendingChanges() const {
    // The cast gives the pending entry a writable data set and a discard callback that changes
    // screen state.
    auto* self = const_cast<TJOV_frmSec_User_Profiles*>(this);
    TAskToSave::TPending matrix{&self->cDS_UserProf, {}};
    matrix.Discard = [self] { self->ReloadAfterMove(); };
    return {matrix};
}

// Each profile goes to the store on its own. The question before the user leaves a profile
// leaves only the focused one changed; without it, every profile he changed is saved.
bool TJOV_frmSec_User_Profiles::SaveChanges() {
    HourGlass hourglass;
    PostIfEditing(cDS_UserProf);
    bool saved = true;
    // One change, on the focused row: only that row is saved and the cursor does not move.
    if (cDS_UserProf.ChangeCount() == 1 && cDS_UserProf.UpdateStatus() != usUnmodified) {
        saved = SaveProfile();
    } else {
        // The walk moves the cursor over every row, so row-change questions are held off and the
        // earlier suspension is restored rather than cleared, because this may run inside an
        // already suspended call.
        const bool suspended = std::exchange(m_rowChangeSuspended, true);
        const auto resume = qScopeGuard([this, suspended] { m_rowChangeSuspended = suspended; });
        const TBookmark focused = cDS_UserProf.Bookmark();
        for (cDS_UserProf.First(); !cDS_UserProf.Eof(); cDS_UserProf.Next())
            if (cDS_UserProf.UpdateStatus() != usUnmodified)
                saved = SaveProfile() && saved;
        cDS_UserProf.setBookmark(focused);
    }
    // Any refusal leaves the whole change log unmerged, saved rows included, so the refused row
    // still shows as changed.
    if (saved)
        cDS_UserProf.MergeChangeLog();
    return saved;
}

// ---- saving ------------------------------------------------------------------------------------

QString TJOV_frmSec_User_Profiles::CodesOf(bool granted) const {
    // E.g. permissions A, B and C with A and C checked: the grant list is "A,C," and the revoke
    // list "B,"; with no permissions both are empty.
    QString codes;
    for (const QString& permission : m_permissions)
        if (cDS_UserProf.FieldByName(permission)->AsBoolean() == granted)
            codes += permission + QLatin1Char(',');
    return codes;
}

QString TJOV_frmSec_User_Profiles::GrantList() const {
    return CodesOf(true);
}

QString TJOV_frmSec_User_Profiles::RevokeList() const {
    return CodesOf(false);
}

QString TJOV_frmSec_User_Profiles::OldName() {
    // A pending edit is posted first so the current name is the one typed in.
    PostIfEditing(cDS_UserProf);
    const QString current = cDS_UserProf.FieldByName(kGroupName)->AsString();
    // A profile missing from the map, such as a new one with code 0, gives its current name as the
    // old one.
    return m_loadedNames.value(cDS_UserProf.FieldByName(kGroupCode)->AsInteger(), current);
}

bool TJOV_frmSec_User_Profiles::SaveProfile() {
    // Nothing to send when the matrix is closed, or has no row and none being added.
    if (!cDS_UserProf.Active() || (cDS_UserProf.IsEmpty() && !IsEditing(cDS_UserProf)))
        return true;
    const bool suspended = std::exchange(m_rowChangeSuspended, true);
    const auto resume = qScopeGuard([this, suspended] { m_rowChangeSuspended = suspended; });
    // OldName posts the edit, so the modified check below has to come after it.
    const QString oldName = OldName();
    if (cDS_UserProf.UpdateStatus() == usUnmodified)
        return true;
    const int code = cDS_UserProf.FieldByName(kGroupCode)->AsInteger();
    const QString name = cDS_UserProf.FieldByName(kGroupName)->AsString();
    QString refusal;
    if (!DM_COM->Save_Security_Group(code, Globals->ApplicationName, name, oldName, GrantList(),
                                     RevokeList(), &refusal)) {
        TSecurityStoreFailure::Report(m_dm, QStringLiteral("Update Group"), refusal);
        return false;
    }
    m_dm.Audit_Message(QStringLiteral("I"), m_dm.Current_FullName,
                       QStringLiteral("Update Security Group"), kMatrixSource,
                       QStringLiteral("Update group"));
    // The saved name becomes the old name for any later rename of this profile.
    m_loadedNames.insert(code, name);
    // The store gave a new profile its code; a second save of the row would make another.
    if (code <= 0)
        ReloadAfterMove();
    return true;
}

void TJOV_frmSec_User_Profiles::Save_ProfileExecute() {
    // A refused profile stays as the user edited it.
    if (SaveChanges())
        LoadMatrix();
}

// ---- adding and deleting -----------------------------------------------------------------------

void TJOV_frmSec_User_Profiles::Add_zrSecGroupExecute() {
    if (!cDS_UserProf.Active())
        return;
    // The profile left for the new one is asked about; a yes that could not save keeps the user
    // on it.
    if (!AskToSave(TAskToSave::TCaller::RowChange))
        return;
    // Answering No queued a reload; running it now keeps that reload from wiping out the row
    // appended below.
    if (m_reloadPending)
        LoadMatrix();
    m_rowChangeSuspended = true;
    const auto resume = qScopeGuard([this] { m_rowChangeSuspended = false; });
    // Append moves the cursor, hence the suspension; code 0 marks the row as not yet in the store,
    // and every permission starts unchecked, so its first save revokes all of them.
    cDS_UserProf.Append();
    cDS_UserProf.FieldByName(kGroupCode)->setAsInteger(0);
    for (const QString& permission : m_permissions)
        cDS_UserProf.FieldByName(permission)->setAsBoolean(false);
    // Focus goes to the name cell of the new row so the name can be typed at once.
    dbUserProfiles2->view()->setCurrentIndex(
        dbUserProfiles2->cell(m_model->currentRow(), kGroupName));
}

void TJOV_frmSec_User_Profiles::Delete_zrSecGroupExecute() {
    if (!cDS_UserProf.Active() || cDS_UserProf.IsEmpty() || !ConfirmDelete())
        return;
    const int code = cDS_UserProf.FieldByName(kGroupCode)->AsInteger();
    // Only a profile that has a stored code goes on to DeleteProfile from here.
    if (code > 0)
        DeleteProfile();
}

void TJOV_frmSec_User_Profiles::DeleteProfile() {
    if (!cDS_UserProf.Active() || (cDS_UserProf.IsEmpty() && !IsEditing(cDS_UserProf)))
        return;
    m_rowChangeSuspended = true;
    const auto resume = qScopeGuard([this] { m_rowChangeSuspended = false; });
    const int code = cDS_UserProf.FieldByName(kGroupCode)->AsInteger();
    if (code <= 0) {
        // Never saved: the store has nothing of it.
        if (cDS_UserProf.State() == dsInsert)
            cDS_UserProf.Cancel();
        else
            cDS_UserProf.Delete();
        return;
    }
    QString refusal;
    // On a refusal the failure is reported and the row stays in the matrix.
    if (!m_dm.DeleteGroupSecurity(code, &refusal)) {
        TSecurityStoreFailure::Report(m_dm, QStringLiteral("Delete Group"), refusal);
        return;
    }
    cDS_UserProf.Delete();
    // The store has let it go already: the matrix holds what the store holds, unless the user
    // left other profiles changed.
    if (cDS_UserProf.ChangeCount() == 1)
        cDS_UserProf.MergeChangeLog();
    // The name is dropped so a later profile with this code does not inherit it as its old name.
    m_loadedNames.remove(code);
    m_dm.Audit_Message(QStringLiteral("I"), m_dm.Current_FullName,
                       QStringLiteral("Delete Security Group"), kMatrixSource,
                       QStringLiteral("Delete group"));
}

bool TJOV_frmSec_User_Profiles::MayLeave() {
    // Cancelling a queued reload stops it from refilling the matrix after the screen is left;
    // leaving is always allowed.
    m_reloadPending = false;
    UnbindSources();
    cDS_UserProf.Close();
    return true;
}
