#pragma once

#include "admin/TSetupScreen.h"
#include "platform/data/TClientDataSet.h"

#include <QHash>

class DataSetModel;
class Grid;
class QAction;

// The rights profiles of the application as a matrix: one row per profile, one check column per
// permission code. A profile row is saved to the security store with the codes it grants and
// the codes it revokes.
class TJOV_frmSec_User_Profiles : public TSetupScreen {
    Q_OBJECT
public:
    TJOV_frmSec_User_Profiles(QWidget* Owner, const QString& Arguments, TDM& DataModule);
    ~TJOV_frmSec_User_Profiles() override;

    void FormShow() override;
    void Refresh_ALLExecute();
    void Save_ProfileExecute();
    void Add_zrSecGroupExecute();
    void Delete_zrSecGroupExecute();
    // False when the security store refused the profile.
    bool SaveProfile();

    // The codes the current row grants and revokes, each followed by ",".
    QString GrantList() const;
    QString RevokeList() const;
    int ChangeCount() const { return cDS_UserProf.ChangeCount(); }
    TClientDataSet& Matrix() { return cDS_UserProf; }

    Grid* dbUserProfiles2;
    QAction* Add_zrSecGroup;
    QAction* Delete_zrSecGroup;
    QAction* Save_Profile;
    QAction* Refresh_ALL;

private:
    void BuildBars();
    void BuildColumns();
    void UnbindSources() override;
    // The matrix read again from the store.
    void LoadMatrix();
    void BeforeRowChange();
    void ReloadAfterMove();
    QString CodesOf(bool granted) const;
    QString OldName();
    // The focused profile leaves the store and the matrix; one never saved, the matrix only.
    void DeleteProfile();
    QList<TAskToSave::TPending> PendingChanges() const override;
    bool SaveChanges() override;
    bool MayLeave() override;

    TClientDataSet cDS_UserProf{this, QStringLiteral("cDS_UserProf")};
    DataSetModel* m_model;
    QStringList m_permissions;
    // The names the profiles were loaded with, by code: the matrix keeps no original values.
    QHash<int, QString> m_loadedNames;
    bool m_rowChangeSuspended = false;
    bool m_reloadPending = false;
};
