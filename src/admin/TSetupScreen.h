#pragma once

#include "zrShell/zrShell_BaseNode.h"

#include <QKeySequence>
#include <functional>

class DataSetModel;
class MandatoryStyle;
class QAction;
class QTimer;
class TClientDataSet;

// What the set-up screens share: their bar buttons, their detail timers, and the delete question
// under the [Message] switch.
class TSetupScreen : public TfrmzrShell_BaseNode {
    Q_OBJECT
public:
    TSetupScreen(QWidget* Owner, const QString& Arguments, TDM& DataModule);

    // Runs each time the screen is shown by the program.
    void FormShow() override = 0;

    static void PostIfEditing(TClientDataSet& DataSet);
    // True when a row may go: at once without the switch, otherwise when the user says yes.
    static bool ConfirmDelete();

protected:
    // The editors' plain and mandatory styles of the image module (the kit's own without it).
    MandatoryStyle* NewMandatoryStyle(const QString& styleName);
    // Reads the list again behind the save question: Read runs with the sources unbound; bound
    // again, the list stands on its first row when none is current, Shown on it and Detail
    // started again. m_mayReload holds the answer.
    void RefreshList(DataSetModel& Model, TClientDataSet& List, int& Shown, QTimer& Detail,
                     const std::function<void()>& Read);
    // A single-shot detail timer whose timeout runs `show` guarded.
    QTimer* DetailTimer(int interval, std::function<void()> show);
    // A button of the "Standard" bar whose handler runs guarded.
    QAction* BarButton(const char* name, const QString& caption, std::function<void()> handler,
                       const QKeySequence& key = {});
};
