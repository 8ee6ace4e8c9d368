#pragma once

#include <QDialog>
#include <QList>
#include <QTimer>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDM;

// The log-in splash: user name, password and alias. OK is refused while either text is blank;
// after a failed attempt the splash warns as it shows.
class TfrmZRShell_Splash : public QDialog {
    Q_OBJECT
public:
    static const QString InvalidLogonText;

    explicit TfrmZRShell_Splash(QWidget* parent = nullptr);
    ~TfrmZRShell_Splash() override;

    // The user id as typed, without the blanks around it.
    QString UserID() const;
    QString Password() const;

    // The audit row of a failed log-on attempt made from this workstation.
    static void AuditInvalidLogon(TDM& dm, const QString& workstation, const QString& description);

    // Registers "JOV_" + each action's name as a permission of the application.
    void RegisterSecurityActions();

    QLineEdit* edUserID;
    QLineEdit* edPassword;
    QComboBox* cb_Alias;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QLabel* lbVersion;
    QTimer Timer;
    bool InvalidLogon = false;
    // The application's permission actions; a button that is never shown registers them.
    QList<QAction*> actSecurity;
    QPushButton* btnRegisterSecurity;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnOKClick();
    void TimerTimer();
};

// The splash while it exists.
extern TfrmZRShell_Splash* frmZRShell_Splash;
