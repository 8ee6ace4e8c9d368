#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TClientDataSet;

// Asks for the values of a dataset's parameters, one row each (name, "Null", value), offering
// the values last typed under the section of zrSQLParams.ini in the home folder.
class TParamDLG : public QDialog {
    Q_OBJECT
public:
    TParamDLG(QWidget* Owner, const QString& Section, TClientDataSet* DataSet);

    static QString IniFileName();

    // OK: each parameter takes its row's value (null when "Null" is ticked); texts typed are
    // remembered under the parameter's name.
    void BitBtn2Click();

    QList<QLabel*> Labels;
    QList<QCheckBox*> NullBoxes;
    QList<QLineEdit*> Edits;
    QPushButton* BitBtn2; // OK
    QPushButton* BitBtn1; // Cancel

private:
    QString m_section;
    TClientDataSet* m_dataSet;
};
