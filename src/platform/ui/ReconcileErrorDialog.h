#pragma once

#include "platform/ui/Dialogs.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// The "Update Error" form. What it shows and allows comes from its content; the form keeps the
// grid in step with the selected action and the two check boxes and hands edits back.
class ReconcileErrorDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReconcileErrorDialog(ReconcileErrorContent& content, QWidget* parent = nullptr);

    QString selectedAction() const;
    void DisplayFieldValues();

    QLabel* IconImage;
    QLabel* Label1;
    QLabel* UpdateType;
    QLabel* Label3;
    QPlainTextEdit* ErrorMsg;
    QGroupBox* ActionGroup;
    QTableWidget* UpdateData;
    QCheckBox* ConflictsOnly;
    QCheckBox* ChangedOnly;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitColumnsToValues();
    void cellChanged(int row, int column);

    ReconcileErrorContent& m_content;
    QButtonGroup* m_actions;
    QStringList m_actionNames;
    bool m_displaying = false;
};
