#include "zrShell_Form.h"

#include "BarManager.h"
#include "BarPopupMenu.h"
#include "Component.h"
#include "Dialogs.h"
#include "EditorCommit.h"
#include "LogSender.h"
#include "TzrShellAdvanced.h"
#include "zrGlobals.h"

#include <QKeyEvent>
#include <QLayout>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {
// The lines of a text as a string list takes them: any line break ends a line, and a break at the
// end adds no empty line.
QStringList linesOf(const QString& text) {
    if (text.isEmpty())
        return {};
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
} // namespace

TzrShellForm::TzrShellForm(QWidget* Owner, const QString& Arguments)
    : QWidget(Owner), Arguments(linesOf(Arguments)),
      ArgumentsIni(IniFile::fromLines(this->Arguments)) {
    Component::setOwnsComponents(this);
}

TzrShellForm::~TzrShellForm() = default;

void TzrShellForm::WeekChanged() {
    if (Action)
        Action->trigger();
}

void TzrShellForm::ShowInPanel(QWidget* Parent, const QString& Key) {
    if (!Embedded) {
        setParent(Parent, Qt::Widget);
        if (Parent) {
            if (!Parent->layout()) {
                auto* fill = new QVBoxLayout(Parent);
                fill->setContentsMargins(0, 0, 0, 0);
            }
            Parent->layout()->addWidget(this);
        }
        this->Key = Key;
        Embedded = true;
        ConnectShell();
    }
    show();
}

BarManager* TzrShellForm::GetBarManager() {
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

bool TzrShellForm::AskSaveChanges() {
    return Dialogs::messageDlg(QStringLiteral("Would you like to save changes?"),
                               DialogKind::Confirmation,
                               DialogButton::Yes | DialogButton::No) == DialogButton::Yes;
}

bool TzrShellForm::AskDeleteRecord() {
    return Dialogs::messageDlg(QStringLiteral("You are about to delete a record.\r\nAre you sure "
                                              "you want to delete this record?"),
                               DialogKind::Confirmation,
                               DialogButton::Yes | DialogButton::No) == DialogButton::Yes;
}

void TzrShellForm::Guarded(const std::function<void()>& work) {
    Globals->Guarded(this, work);
}

void TzrShellForm::Execute(const std::function<void()>& Handler) {
    Guarded([&Handler] {
        if (EditorCommit::commitFocused())
            Handler();
    });
}

void TzrShellForm::OnExecute(QAction* Action, std::function<void()> Handler) {
    connect(Action, &QAction::triggered, this,
            [this, Handler = std::move(Handler)] { Execute(Handler); });
}

bool TzrShellForm::GoToNode(const QString& NodeName) {
    if (!ShellAdvanced)
        ConnectShell();
    if (!ShellAdvanced)
        return false;
    ShellAdvanced->BeginUpdate();
    const auto done = qScopeGuard([this] { ShellAdvanced->EndUpdate(); });
    return ShellAdvanced->GoToNodeByKey(NodeName, 0);
}

void TzrShellForm::keyPressEvent(QKeyEvent* event) {
    // An embedded screen hears its keys from the shell, before its controls do.
    if (OnKeyDown && !Embedded)
        OnKeyDown(*event);
    else
        QWidget::keyPressEvent(event);
}
