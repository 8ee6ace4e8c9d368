/*
 * Runs the screen base's life. The constructor splits the argument text into lines and parses them
 * as ini. ShowInPanel embeds the screen once and takes the shell object. The save, delete and
 * row-change questions go through TAskToSave over PendingChanges. User handlers go through Execute
 * inside Guarded. FollowRow and MayChangeRow share Following and m_mayReload, so a refused save
 * pulls the list back without asking again.
 */
#include "zrShell/zrShell_Form.h"

#include "framework/settings/LogSender.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TClientDataSet.h"
#include "platform/os/Component.h"
#include "platform/ui/BarManager.h"
#include "platform/ui/BarPopupMenu.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EditorCommit.h"
#include "platform/ui/NewRowFocus.h"
#include "zrShell/TzrShellAdvanced.h"

#include <QKeyEvent>
#include <QLayout>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The lines of a text as a string list takes them: any line break ends a line, and a break at the
// end adds no empty line.
QStringList linesOf(const QString& text) {
    if (text.isEmpty())
        return {};
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    // "a", CR LF, "b", LF splits into a, b and an empty string; the empty last entry is dropped,
    // leaving two lines.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
} // namespace

// ArgumentsIni reads this->Arguments, which works because Arguments is declared before
// ArgumentsIni and so is initialised first.
TzrShellForm::TzrShellForm(QWidget* Owner, const QString& Arguments, TDM& DataModule)
    : QWidget(Owner), Arguments(linesOf(Arguments)),
      ArgumentsIni(IniFile::fromLines(this->Arguments)), m_dm(DataModule) {
    Component::setOwnsComponents(this);
}

TzrShellForm::~TzrShellForm() = default;

void TzrShellForm::WeekChanged() {
    if (Action)
        Action->trigger();
}

void TzrShellForm::ShowInPanel(QWidget* Parent, const QString& Key) {
    // Embedding happens once: later calls only show the screen again, keeping the first parent and
    // key.
    if (!Embedded) {
        setParent(Parent, Qt::Widget);
        if (Parent) {
            // A panel without a layout gets a margin-free vertical one, so the screen fills it.
            if (!Parent->layout()) {
                auto* fill = new QVBoxLayout(Parent);
                fill->setContentsMargins(0, 0, 0, 0);
            }
            Parent->layout()->addWidget(this);
        }
        this->Key = Key;
        Embedded = true;
        // ShellAdvanced stays null if no shell object exists yet; GoToNode retries the connection.
        ConnectShell();
    }
    show();
}

BarManager* TzrShellForm::GetBarManager() {
    // Only direct children count, so a bar manager of a nested widget is not taken for the
    // screen's.
    return findChild<BarManager*>(QString(), Qt::FindDirectChildrenOnly);
}

BarPopupMenu* TzrShellForm::GetPopupMenu() {
    return findChild<BarPopupMenu*>(QString(), Qt::FindDirectChildrenOnly);
}

bool TzrShellForm::CanClose() {
    Arguments.clear();
    ArgumentsIni = IniFile::fromLines({});
    return true;
}

void TzrShellForm::ConnectShell() {
    ShellAdvanced = TzrShellAdvanced::Instance();
}

bool TzrShellForm::IsModified() const {
    const QList<TAskToSave::TPending> pending = PendingChanges();
    // One dataset the user changed is enough; what the screen filled in by itself does not count.
    return std::any_of(pending.begin(), pending.end(), &TAskToSave::UserModified);
}

bool TzrShellForm::AskToSave(TAskToSave::TCaller Caller, bool MayReload) {
    if (!EditorCommit::commitFocused())
        return false;
    // A screen that edits nothing has nothing to ask.
    const QList<TAskToSave::TPending> pending = PendingChanges();
    if (pending.isEmpty())
        return true;
    const TAskToSave ask(pending, [this] { return SaveChanges(); });
    // A row still being edited is the user's too when he leaves: it is posted before the question
    // (posting is no change of his; UserModified tells).
    if (Caller == TAskToSave::TCaller::Leave)
        for (const TAskToSave::TPending& edited : pending)
            if (IsEditing(*edited.DataSet))
                edited.DataSet->Post();
    return ask.Run(Caller, Globals->DataChanged_LeaveDetail, Globals->DataChanged_LeaveNode,
                   MayReload);
}

void TzrShellForm::DiscardChanges() {
    TAskToSave(PendingChanges(), {}).Discard();
}

bool TzrShellForm::CanLeave() {
    // Starts false, so an exception caught inside Guarded leaves the answer as no.
    bool may = false;
    Guarded([&] {
        // Stops at the first refusal: the editor's value, an earlier refused save (m_mayReload
        // false), a No or failed save, then the screen's MayLeave.
        may = EditorCommit::commitFocused() && m_mayReload &&
              AskToSave(TAskToSave::TCaller::Leave) && MayLeave();
    });
    return may;
}

bool TzrShellForm::AskSaveChanges() {
    return Dialogs::messageDlg(TAskToSave::Question(), DialogKind::Confirmation,
                               DialogButton::Yes | DialogButton::No) == DialogButton::Yes;
}

QString TzrShellForm::MandatoryMessage(const QString& FieldName) {
    return QStringLiteral("10010|%1 is a mandatory field. You may have left this field blank.\r\n"
                          "Please enter your %1 and try again.")
        .arg(FieldName);
}

const QString TzrShellForm::DeleteQuestion = QStringLiteral(
    "You are about to delete a record.\r\nAre you sure you want to delete this record?");

bool TzrShellForm::AskDeleteRecord() {
    return Dialogs::messageDlg(DeleteQuestion, DialogKind::Confirmation,
                               DialogButton::Yes | DialogButton::No) == DialogButton::Yes;
}

bool TzrShellForm::MayChangeRow(TClientDataSet& List, int Shown, bool& Following) {
    if (AskToSave(TAskToSave::TCaller::RowChange))
        return true;
    if (Shown > 0) {
        Following = false;
        // The guard turns Following back on when setRecNo returns or throws, so a FollowRow fired
        // by the move back returns at once.
        const auto follow = qScopeGuard([&Following] { Following = true; });
        List.setRecNo(Shown);
    }
    return false;
}

void TzrShellForm::FollowRow(TClientDataSet& List, int& Shown, bool& Following, QTimer& Detail,
                             const std::function<void()>& BeforeAsking) {
    // Skips moves while not Following, a list not in browse state, and a row equal to Shown, such
    // as the list after the move back.
    if (!Following || List.State() != dsBrowse || List.RecNo() == Shown)
        return;
    Guarded([&] {
        if (BeforeAsking)
            BeforeAsking();
        // When BeforeAsking or the question throws, Guarded catches it and m_mayReload keeps its
        // previous value.
        m_mayReload = MayChangeRow(List, Shown, Following);
    });
    if (!m_mayReload)
        return;
    Shown = List.RecNo();
    // Restarts the detail timer's full interval even when it was already running.
    Detail.stop();
    Detail.start();
}

bool TzrShellForm::MayDelete(const TClientDataSet& DataSet) {
    // With the RecordDeleted switch off, the row goes without a question.
    if (!Globals->RecordDeleted)
        return true;
    if (!HasChanges(DataSet))
        return AskDeleteRecord();
    return Dialogs::messageDlg(TAskToSave::Question(), DialogKind::Confirmation,
                               DialogButton::Yes | DialogButton::No) == DialogButton::Yes;
}

void TzrShellForm::Guarded(const std::function<void()>& work) {
    Globals->Guarded(this, work);
}

void TzrShellForm::Execute(const std::function<void()>& Handler) {
    Guarded([this, &Handler] {
        if (!EditorCommit::commitFocused())
            return;
        const NewRowFocus newRow(this);
        Handler();
        newRow.follow();
    });
}

void TzrShellForm::OnExecute(QAction* Action, std::function<void()> Handler) {
    // The connection is tied to this form as context, so it ends when the form is destroyed.
    connect(Action, &QAction::triggered, this,
            [this, Handler = std::move(Handler)] { Execute(Handler); });
}

bool TzrShellForm::GoToNode(const QString& NodeName) {
    if (!ShellAdvanced)
        ConnectShell();
    if (!ShellAdvanced)
        return false;
    ShellAdvanced->BeginUpdate();
    // The scope guard calls EndUpdate even when GoToNodeByKey throws, so the update batch is
    // always closed.
    const auto done = qScopeGuard([this] { ShellAdvanced->EndUpdate(); });
    return ShellAdvanced->GoToNodeByKey(NodeName, 0);
}

void TzrShellForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window, and do
    // not rerun FormShow.
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TzrShellForm::keyPressEvent(QKeyEvent* event) {
    // An embedded screen hears its keys from the shell, before its controls do.
    if (OnKeyDown && !Embedded)
        OnKeyDown(*event);
    else
        QWidget::keyPressEvent(event);
}
