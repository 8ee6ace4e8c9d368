#pragma once

#include <QDialog>

class BarManager;
class QVBoxLayout;

// Shows a screen made for the shell's content panel as a modal dialog: the screen fills the
// dialog under tool bars built from its bar manager, all but the first bar (the main menu, which
// the shell alone shows). The dialog takes the screen for as long as it lives.
class ModalScreenHost : public QDialog {
    Q_OBJECT
public:
    ModalScreenHost(QWidget* screen, BarManager* bars, QWidget* parent = nullptr);

    QWidget* screen() const { return m_screen; }
    // Centred on the screen, modal through the dialogs seam; returns the result.
    int showModalCentred();
    // The host around `inside` ends with the result; false when `inside` is in none.
    static bool closeWith(QWidget* inside, int result);

private:
    QWidget* m_screen;
};
