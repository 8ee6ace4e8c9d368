#pragma once

#include "admin/TSetupScreen.h"

class DBMemo;
class DataSetModel;
class Grid;
class QAction;
class QComboBox;
class QSplitter;
class TDataSource;

// The organisation's default texts of the absence notices (requested, accepted, rejected), one at
// a time in the memo, beside the placeholder fields a text may name.
class TJOV_frmParams_Email_Format : public TSetupScreen {
    Q_OBJECT
public:
    static constexpr int AbsenceModule = 5;

    TJOV_frmParams_Email_Format(QWidget* Owner, const QString& Arguments, TDM& DataModule);
    ~TJOV_frmParams_Email_Format() override;

    void FormShow() override;
    void Refresh_ALLExecute();
    void SaveExecute();
    // The memo follows the format chosen.
    void FormatChosen();

    QComboBox* cbFormat;
    QComboBox* cbModule;
    Grid* cxGrid_Fields;
    DBMemo* memFormat;
    QSplitter* Splitter;
    TDataSource* dsEMAIL_FORMAT;
    TDataSource* dsEMFIELD;
    QAction* Refresh_ALL;
    QAction* Save;
    QAction* Print;

protected:
    QList<TAskToSave::TPending> PendingChanges() const override;
    bool SaveChanges() override;
    bool MayLeave() override;

private:
    void BindSources() override;
    void UnbindSources() override;

    DataSetModel* m_fields;
};
