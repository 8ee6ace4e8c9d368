/*
 * Helpers the set-up screens build on: posting a pending edit, the delete question, mandatory
 * styles, reloading a list, detail timers and bar buttons. RefreshList and DetailTimer work as a
 * pair: a reload restarts the screen's detail timer, and its timeout runs the show callback
 * through Guarded.
 */
#include "admin/TSetupScreen.h"

#include "datamodule/JOV_AllImages_Unit.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TClientDataSet.h"
#include "platform/ui/BarManager.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/MandatoryStyle.h"
#include "platform/ui/StyleRepository.h"

#include <QAction>
#include <QTimer>

TSetupScreen::TSetupScreen(QWidget* Owner, const QString& Arguments, TDM& DataModule)
    : TfrmzrShell_BaseNode(Owner, Arguments, DataModule) {}

void TSetupScreen::PostIfEditing(TClientDataSet& DataSet) {
    if (IsEditing(DataSet))
        DataSet.Post();
}

bool TSetupScreen::ConfirmDelete() {
    // Without the RecordDeleted switch the delete goes ahead without asking.
    return !Globals->RecordDeleted || AskDeleteRecord();
}

MandatoryStyle* TSetupScreen::NewMandatoryStyle(const QString& styleName) {
    const StyleRepository& styles = TdmAllImages::Styles();
    // A style missing from the repository falls back to a default GridElementStyle, so the editors
    // always get both styles.
    return new MandatoryStyle(styles.style(styleName).value_or(GridElementStyle{}),
                              styles.mandatoryStyle(styleName).value_or(GridElementStyle{}), this);
}

void TSetupScreen::RefreshList(DataSetModel& Model, TClientDataSet& List, int& Shown,
                               QTimer& Detail, const std::function<void()>& Read) {
    HourGlass hourglass;
    // The previous answer is passed back in; a refusal stops the reload and leaves the list
    // untouched.
    m_mayReload = AskToSave(TAskToSave::TCaller::Refresh, m_mayReload);
    if (!m_mayReload)
        return;
    UnbindSources();
    // Shown stays -1 while reading, so it names no row until the list is bound again.
    Shown = -1;
    Read();
    BindSources();
    if (Model.currentRow() < 0 && Model.rowCount() > 0)
        Model.setCurrentRow(0);
    Shown = List.RecNo();
    // The detail timer starts over with its full interval, so the detail shows once, after the
    // reload has settled.
    Detail.stop();
    Detail.start();
}

QTimer* TSetupScreen::DetailTimer(int interval, std::function<void()> show) {
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(interval);
    connect(timer, &QTimer::timeout, this, [this, timer, show = std::move(show)] {
        timer->stop();
        Guarded(show);
    });
    return timer;
}

QAction* TSetupScreen::BarButton(const char* name, const QString& caption,
                                 std::function<void()> handler, const QKeySequence& key) {
    QAction* action = dxBarManager1
                          ->addButton(dxBarManager1Bar2->root, QString::fromLatin1(name), caption,
                                      QStringLiteral("Options"))
                          .action;
    // An empty key sequence leaves the button without a shortcut, and a null handler leaves the
    // action unconnected.
    action->setShortcut(key);
    if (handler)
        OnExecute(action, std::move(handler));
    return action;
}
