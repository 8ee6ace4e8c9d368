#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class TfrmzrShell_Main;

// The "Layout" dialog: which of the main window's side bar and node tree are visible.
class TfrmzrShell_Layout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmzrShell_Layout(TfrmzrShell_Main* Shell);

    QCheckBox* cbOutlookBar;
    QCheckBox* cbFolderList;
    QPushButton* btnOK;
    QPushButton* btnApply;
    QPushButton* btnCancel;

private:
    void apply();

    TfrmzrShell_Main* m_shell;
};
