#pragma once

#include "TDateTime.h"
#include "zrShell_BaseNode.h"

class HoverIconList;
class QAction;
class QGroupBox;
class QLabel;
class QListWidgetItem;

// The start page: a shortcut to every node screen the user may open, with the description of
// the one under the mouse; the year wizards, which it also opens by itself when they are due;
// and the help and About entries.
class TJOV_frmBrowse_Wizard : public TfrmzrShell_BaseNode {
    Q_OBJECT
public:
    TJOV_frmBrowse_Wizard(QWidget* Owner, const QString& Arguments);

    bool CanLeave() override;

    void FormShow();
    // The "ItemInfo" line of a node's arguments; empty without one.
    static QString ItemInfo(const QString& FormArguments);
    void View_DescriptionExecute(QListWidgetItem* Item);
    void Goto_NODEExecute(QListWidgetItem* Item);
    // The automatic checks: each opens its wizard, with its "detected" panel, when due.
    void Wizard_New_YearExecute();
    void Wizard_DB_MigrationExecute();

    TDateTime StartDate;
    bool MigrationPending = false;

    QGroupBox* panBase;
    QLabel* cxLabel2;
    HoverIconList* lvOptions;
    QLabel* lblInfo;
    QAction* Wizard_New_Year;
    QAction* Wizard_DB_Migration;
    QAction* ShowHelp;
    QAction* menuHelpIndex;
    QAction* TutorialOption;
    QAction* CheckForUpdates;
    QAction* act_System_Diagnostic_Report;
    QAction* menuHelpAbout;
    BarItem* dxWizards;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildMenu();
    void AddListItems(int From);
    bool MayModifyParameters() const;
    // Runs a wizard modally; Detected shows the panel telling why it opened by itself.
    template <typename TWizard> void RunWizard(bool Detected);
};
