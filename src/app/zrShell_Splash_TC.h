#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The time-clock terminal's splash: the card number that the log-in is bound to.
class TfrmZRShell_Splash_TC : public QDialog {
    Q_OBJECT
public:
    static constexpr int CardNumberLength = 30;

    explicit TfrmZRShell_Splash_TC(QWidget* parent = nullptr);
    ~TfrmZRShell_Splash_TC() override;

    QLineEdit* editCN;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

// The splash while it exists.
extern TfrmZRShell_Splash_TC* frmZRShell_Splash_TC;
