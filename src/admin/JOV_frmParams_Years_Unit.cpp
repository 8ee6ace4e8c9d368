/*
 * Shows the leave years in one grid bound to the data module's year list, checks each typed start
 * or end date against the row's other date and the other years, and saves through the data
 * module's audited apply. Each date column carries a validator that calls CheckYear, which pairs
 * the typed date with the row's other date read back through the model. A reversed or overlapping
 * pair returns the coded message, and the user sees only the text after its number. CheckYear also
 * sets m_mayReload, which FormShow sets back to true. Delete applies at once by going through
 * SaveExecute.
 */
#include "admin/JOV_frmParams_Years_Unit.h"

#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TField.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/HourGlass.h"
#include "zrShell/TAskToSave.h"

#include <QAction>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

const QString kYearStart = QStringLiteral("YEAR_START");
const QString kYearEnd = QStringLiteral("YEAR_END");
// What the user reads of a coded message: the text after its number.
QString shownText(const QString& coded) {
    // section with start 1 and no end keeps everything after the first '|', so any later '|' in
    // the appended overlap text survives; a message with no '|' gives an empty string.
    return coded.section(QLatin1Char('|'), 1);
}

} // namespace

// Prefix of every refusal from CheckYear; the clashing years' text from the data module goes after
// its line break.
const QString TJOV_frmParams_Years::OverlapMessage =
    QStringLiteral("10010|Year is overlapping.\r\n");

TJOV_frmParams_Years::TJOV_frmParams_Years(QWidget* Owner, const QString& Arguments,
                                           TDM& DataModule)
    : TSetupScreen(Owner, Arguments, DataModule), m_model(new DataSetModel(nullptr, this)) {
    setObjectName(QStringLiteral("JOV_frmParams_Years"));
    setWindowTitle(QStringLiteral("Leave Years"));
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    BuildGrid();
    body->addWidget(cxGrid_Years);
    BuildBars();
}

TJOV_frmParams_Years::~TJOV_frmParams_Years() {
    // The model is detached before the screen goes, so it holds no pointer into the data module's
    // list.
    m_model->setDataSet(nullptr);
}

void TJOV_frmParams_Years::BuildGrid() {
    cxGrid_Years = new Grid(this);
    cxGrid_Years->setObjectName(QStringLiteral("cxGrid_Years"));
    GridView years(QStringLiteral("cxGrid_YearsDBTableView1"));
    years.columns << GridColumn(QStringLiteral("DESCRIPT"), QStringLiteral("Year Description"));
    for (const auto& [field, caption] : {std::pair{kYearStart, QStringLiteral("Year Start")},
                                         std::pair{kYearEnd, QStringLiteral("Year End")}}) {
        GridColumn date(field, caption, GridColumnKind::DateTime);
        date.displayFormat = QStringLiteral("dd/mm/yyyy");
        date.minimumDate = QDate(1920, 1, 1);
        date.maximumDate = QDate(2100, 12, 31);
        // Runs on each edited date cell with that cell's row. An empty or invalid date passes
        // unchecked; a valid one goes to CheckYear, and a refusal comes back without its code
        // number.
        date.validate = [this, field = field](const QVariant& value,
                                              int row) -> std::optional<QString> {
            const QDate day = value.toDate();
            if (!day.isValid())
                return std::nullopt;
            const auto refusal = CheckYear(row, field, TDateTime::fromDate(day));
            return refusal ? std::optional(shownText(*refusal)) : std::nullopt;
        };
        years.columns << date;
    }
    cxGrid_Years->addView(std::move(years));
    cxGrid_Years->setModel(m_model);
    // The data module's list comes latest first, for the wizards; the screen lists the years in
    // the order they come.
    cxGrid_Years->setSortField(kYearStart);
    cxGrid_Years->setFitsColumnsToContent(true);
}

void TJOV_frmParams_Years::BuildBars() {
    Refresh_ALL = BarButton(
        "Refresh_ALL", QStringLiteral("&Refresh"), [this] { Refresh_ALLExecute(); },
        QKeySequence(Qt::Key_F5));
    Add_Year = BarButton("Add_Year", QStringLiteral("Add Year"), [this] { Add_YearExecute(); });
    Delete_Year =
        BarButton("Delete_Year", QStringLiteral("Delete Year"), [this] { Delete_YearExecute(); });
    Save = BarButton("Save", QStringLiteral("Save"), [this] { SaveExecute(); });
    Print = BarButton("Print", QStringLiteral("&Print"), {}, QKeySequence(Qt::ALT | Qt::Key_P));
}

void TJOV_frmParams_Years::FormShow() {
    HourGlass hourglass;
    m_mayReload = true;
    Refresh_ALLExecute();
}

void TJOV_frmParams_Years::Refresh_ALLExecute() {
    HourGlass hourglass;
    // The model is unbound while the data module reloads the list and rebound afterwards, so the
    // grid does not follow the rows as they change.
    m_model->setDataSet(nullptr);
    QString description;
    m_dm.Get_Year_Active(true, false, description);
    // Delete is offered only when the list is open and has rows.
    Delete_Year->setEnabled(m_dm.cDS_Years.Active() && !m_dm.cDS_Years.IsEmpty());
    m_model->setDataSet(&m_dm.cDS_Years);
}

QVariant TJOV_frmParams_Years::RowValue(int Row, const QString& FieldName) const {
    // The column is found by field name, ignoring case. An unknown field falls through to an
    // invalid QVariant, which CheckYear treats as no other date.
    for (int column = 0; column < m_model->columnCount(); ++column)
        if (m_model->fieldAt(column)->FieldName().compare(FieldName, Qt::CaseInsensitive) == 0)
            return m_model->index(Row, column).data(Qt::EditRole);
    return {};
}

std::optional<QString> TJOV_frmParams_Years::CheckYear(int Row, const QString& FieldName,
                                                       TDateTime Day) {
    const bool start = FieldName.compare(kYearStart, Qt::CaseInsensitive) == 0;
    const QVariant other = RowValue(Row, start ? kYearEnd : kYearStart);
    // With the other date empty there is nothing to pair it with, so the date stands and
    // m_mayReload keeps its last value.
    if (other.isNull() || !other.isValid())
        return std::nullopt;
    // Only the date part of the other value is used, so a time stored on it cannot shift the
    // comparison.
    const TDateTime otherDay = TDateTime::fromDate(other.toDateTime().date());
    // Whichever field was typed, from and to always end up as start and end: a typed end pairs
    // with the stored start, and a typed start pairs with the stored end.
    const TDateTime from = start ? Day : otherDay;
    const TDateTime to = start ? otherDay : Day;
    QString overlapping;
    // A reversed year would slip past the overlap query and spoil the balances over it.
    const bool refused =
        to < from || m_dm.Get_OverLappingYears(RowValue(Row, QStringLiteral("YEAR_CODE")).toInt(),
                                               overlapping, from, to);
    // A refusal clears m_mayReload, and any date that passes sets it again.
    m_mayReload = !refused;
    if (!refused)
        return std::nullopt;
    return OverlapMessage + overlapping;
}

void TJOV_frmParams_Years::Add_YearExecute() {
    TClientDataSet& years = m_dm.cDS_Years;
    // The scope guard re-enables controls when the block ends, even if NewRecord throws, so the
    // grid never stays frozen.
    years.DisableControls();
    {
        const auto enable = qScopeGuard([&years] { years.EnableControls(); });
        // The data module adds the new row, given YEAR_CODE as its key field.
        m_dm.NewRecord(&years, QStringLiteral("YEAR_CODE"), QStringLiteral("JOV_YEARS_G_NEW_REC"));
    }
    // The list now has at least the new row, so Delete can be offered.
    Delete_Year->setEnabled(true);
    // The column takes the focus: what the user types goes into it.
    cxGrid_Years->view()->setCurrentIndex(
        cxGrid_Years->cell(m_model->currentRow(), QStringLiteral("DESCRIPT")));
    cxGrid_Years->view()->setFocus();
}

void TJOV_frmParams_Years::SaveExecute() {
    TClientDataSet& years = m_dm.cDS_Years;
    // A row still being edited is posted first, so its change is counted in ChangeCount and
    // applied.
    if (IsEditing(years))
        years.Post();
    if (years.Active() && years.ChangeCount() > 0)
        m_dm.Audit_ApplyUpdates(&years, 0, QStringLiteral(" Years"));
    Delete_Year->setEnabled(years.Active() && !years.IsEmpty());
}

void TJOV_frmParams_Years::Delete_YearExecute() {
    TClientDataSet& years = m_dm.cDS_Years;
    if (!years.Active() || years.IsEmpty())
        return;
    if (!ConfirmDelete())
        return;
    years.Delete();
    // The delete is applied at once through the normal save, not left pending.
    SaveExecute();
}

QList<TAskToSave::TPending> TJOV_frmParams_Years::PendingChanges() const {
    // The year list is the only data set the leave check looks at for unsaved changes.
    return {{&m_dm.cDS_Years, {}}};
}

bool TJOV_frmParams_Years::SaveChanges() {
    SaveExecute();
    return true;
}

bool TJOV_frmParams_Years::MayLeave() {
    // The model is detached before leaving, and leaving is always allowed.
    m_model->setDataSet(nullptr);
    return true;
}
