#pragma once

#include <QMainWindow>

// The shell's main window: the navigation tree and side bar of the permitted nodes beside the
// content panel that shows the selected node's screen.
class TfrmzrShell_Main : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmzrShell_Main(QWidget* parent = nullptr);
    ~TfrmzrShell_Main() override;
};

// The main window while it exists.
extern TfrmzrShell_Main* frmzrShell_Main;
