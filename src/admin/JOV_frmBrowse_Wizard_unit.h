#pragma once

#include "platform/data/TDateTime.h"
#include "zrShell/zrShell_BaseNode.h"

class HoverIconList;
class QAction;
class QGroupBox;
class QLabel;
class QListWidgetItem;

// The start page: a shortcut to every node screen the user may open, with the description of
// the one under the mouse; a log-on as another user, which the previous user's screens do not
// survive; the year wizards, which it also opens by itself when they are due; and the help and
// About entries.
class TJOV_frmBrowse_Wizard : public TfrmzrShell_BaseNode {
    Q_OBJECT
public:
    TJOV_frmBrowse_Wizard(QWidget* Owner, const QString& Arguments, TDM& DataModule);

    bool CanLeave() override;

    void FormShow() override;
    // The "ItemInfo" line of a node's arguments; empty without one.
    static QString ItemInfo(const QString& FormArguments);
    void View_DescriptionExecute(QListWidgetItem* Item);
    void Goto_NODEExecute(QListWidgetItem* Item);
    // Asks for a user and password until they are valid or the user cancels; only valid ones
    // switch the session, the context and the nodes. Each failed attempt is audited.
    void Log_OnExecute();
    // The data-provider test window, modally.
    void act_sql_explorerExecute();
    // Help's Contents and Index: the user guide's page in the help window, or a warning when no
    // copy of the guide is found.
    void ShowGuidePage(const QString& Page);
    // The automatic checks: each opens its wizard, with its "detected" panel, when due.
    void Wizard_New_YearExecute();
    void Wizard_DB_MigrationExecute();

    TDateTime StartDate;
    bool MigrationPending = false;

    QGroupBox* panBase;
    QLabel* cxLabel2;
    HoverIconList* lvOptions;
    QLabel* lblInfo;
    QAction* Log_On;
    QAction* Wizard_New_Year;
    QAction* Wizard_DB_Migration;
    QAction* ShowHelp;
    QAction* menuHelpIndex;
    QAction* TutorialOption;
    QAction* CheckForUpdates;
    QAction* act_System_Diagnostic_Report;
    QAction* menuHelpAbout;
    QAction* act_sql_explorer; // never shown
    BarItem* dxWizards;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildMenu();
    void AddListItems(int From);
    // Closes and frees every screen of the nodes after the first, then builds the nodes and
    // shortcuts of the user now logged on.
    void RebuildNodes();
    void LoggedOnAs(const QString& UserID);
    bool MayModifyParameters() const;
    // Runs a wizard modally; Detected shows the panel telling why it opened by itself.
    template <typename TWizard> void RunWizard(bool Detected);
};
