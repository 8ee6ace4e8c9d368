#include "TSetupScreen.h"

#include "BarManager.h"
#include "JOV_AllImages_Unit.h"
#include "MandatoryStyle.h"
#include "StyleRepository.h"
#include "TClientDataSet.h"
#include "zrGlobals.h"

#include <QAction>
#include <QTimer>

TSetupScreen::TSetupScreen(QWidget* Owner, const QString& Arguments)
    : TfrmzrShell_BaseNode(Owner, Arguments) {}

void TSetupScreen::PostIfEditing(TClientDataSet& DataSet) {
    if (IsEditing(DataSet))
        DataSet.Post();
}

bool TSetupScreen::ConfirmDelete() {
    return !Globals->RecordDeleted || AskDeleteRecord();
}

MandatoryStyle* TSetupScreen::NewMandatoryStyle(const QString& styleName) {
    const StyleRepository& styles = TdmAllImages::Styles();
    return new MandatoryStyle(styles.style(styleName).value_or(GridElementStyle{}),
                              styles.mandatoryStyle(styleName).value_or(GridElementStyle{}), this);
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
    action->setShortcut(key);
    if (handler)
        OnExecute(action, std::move(handler));
    return action;
}
