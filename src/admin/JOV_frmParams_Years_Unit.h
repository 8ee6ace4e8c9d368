#pragma once

#include "admin/TSetupScreen.h"
#include "platform/data/TDateTime.h"

#include <optional>

class DataSetModel;
class Grid;
class QAction;

// The system leave years, edited in place: named periods that may not overlap one another. A
// refused date holds the screen until a date passes or the screen is shown again.
class TJOV_frmParams_Years : public TSetupScreen {
    Q_OBJECT
public:
    static const QString OverlapMessage; // "10010|Year is overlapping.\r\n"

    TJOV_frmParams_Years(QWidget* Owner, const QString& Arguments, TDM& DataModule);
    ~TJOV_frmParams_Years() override;

    void FormShow() override;
    void Refresh_ALLExecute();
    void Add_YearExecute();
    void Delete_YearExecute();
    void SaveExecute();

    // The overlap check of a date typed into the row's start or end: the coded refusal, or
    // nullopt when the date may stand.
    std::optional<QString> CheckYear(int Row, const QString& FieldName, TDateTime Day);

    Grid* cxGrid_Years;
    QAction* Refresh_ALL;
    QAction* Add_Year;
    QAction* Delete_Year;
    QAction* Save;
    QAction* Print;

protected:
    QList<TAskToSave::TPending> PendingChanges() const override;
    bool SaveChanges() override;
    bool MayLeave() override;

private:
    void BuildGrid();
    void BuildBars();
    QVariant RowValue(int Row, const QString& FieldName) const;

    DataSetModel* m_model;
};
