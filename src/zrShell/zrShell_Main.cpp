#include "zrShell_Main.h"

TfrmzrShell_Main* frmzrShell_Main = nullptr;

TfrmzrShell_Main::TfrmzrShell_Main(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmzrShell_Main"));
    frmzrShell_Main = this;
}

TfrmzrShell_Main::~TfrmzrShell_Main() {
    if (frmzrShell_Main == this)
        frmzrShell_Main = nullptr;
}
