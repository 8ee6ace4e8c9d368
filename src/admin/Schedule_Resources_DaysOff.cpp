/*
 * A modal dialog that lists the resources of a context in an in-memory dataset with a tick column
 * and writes one chosen day-off kind on each day from Since to Till for every ticked resource. The
 * constructor defines and creates cdsResourceList and binds the grid to it through m_model;
 * LoadResources must fill the list before the dialog is shown, as ShowDaysOffForm does.
 * AddForSelectedResources checks the range and gathers the ticked rows, then AddDaysOff reads the
 * days already set for each resource, asks before rewriting one, and adds or changes each day
 * through the configuration data module. The buttons and the grid's context menu share
 * SetAllChecked for Select All and Clear All.
 */
#include "admin/Schedule_Resources_DaysOff.h"

#include "admin/Schedule_ConfigurationModules.h"
#include "datamodule/scheduler/ScheduleCOM_ConfData.h"
#include "datamodule/scheduler/Schedule_Resource_Configuration_Data.h"
#include "platform/data/DelphiFormat.h"
#include "platform/data/TField.h"
#include "platform/os/Clock.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DateTimeEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/LookupCombo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QVBoxLayout>

namespace {

// Shown once for each day the data module reports it could not write.
const QString kIncorrectInformation = QStringLiteral("Incorrect Information.");

// Callers pass only field names the dataset defines, since the looked-up field is dereferenced
// directly.
TField& field(const TClientDataSet& dataSet, const char* name) {
    return *dataSet.FieldByName(QLatin1String(name));
}

} // namespace

// The day-off kinds come from the data module's cdsTimeMaskType_DaysOff; m_model starts without a
// dataset and is given cdsResourceList further down.
TfrmSchedule_Resources_DaysOff::TfrmSchedule_Resources_DaysOff(
    QWidget* Owner, TdmSchedule_Resource_Configuration_Data& Data)
    : QDialog(Owner), cdsResourceList(this, QStringLiteral("cdsResourceList")), m_data(Data),
      dsDayOffTypes(this, QStringLiteral("dsDayOffTypes"), &Data.cdsTimeMaskType_DaysOff),
      m_model(new DataSetModel(nullptr, this)) {
    setObjectName(QStringLiteral("frmSchedule_Resources_DaysOff"));
    setWindowTitle(QStringLiteral("Days Off"));
    // The five descriptive columns are copied from the resources the shared module returns, and
    // IsChecked holds the user's tick; the dataset is created here so the model can be bound to
    // it.
    cdsResourceList.FieldDefs() = {{QStringLiteral("ResourceID"), ftInteger},
                                   {QStringLiteral("OwnerlinkID"), ftString, 50},
                                   {QStringLiteral("ResourceOwner"), ftString, 50},
                                   {QStringLiteral("ResourceName"), ftString, 50},
                                   {QStringLiteral("ResourceTypeName"), ftString, 50},
                                   {QStringLiteral("IsChecked"), ftBoolean}};
    cdsResourceList.CreateDataSet();

    dxLookupDayOffType = new LookupCombo(QString(), this);
    dxLookupDayOffType->setObjectName(QStringLiteral("dxLookupDayOffType"));
    dxLookupDayOffType->setListSource(&dsDayOffTypes, QStringLiteral("Code"),
                                      QStringLiteral("Description"));
    dtSince = new DateTimeEdit(DateTimeEdit::Kind::Date, this);
    dtTill = new DateTimeEdit(DateTimeEdit::Kind::Date, this);
    // Both dates start on today's date, and Add refuses that default because Since must be
    // strictly before Till.
    for (DateTimeEdit* edit : {dtSince, dtTill}) {
        edit->setDate(Clock::instance().now().toDate());
    }
    dxResources = new Grid(this);
    dxResources->setObjectName(QStringLiteral("dxResources"));
    GridView view(QStringLiteral("dxResources"));
    GridColumn name(QStringLiteral("ResourceName"), QStringLiteral("Resource Name"));
    // Only the name is read-only, so the Select column writes IsChecked through the model.
    name.readOnly = true;
    view.columns = {name, GridColumn(QStringLiteral("IsChecked"), QStringLiteral("Select"),
                                     GridColumnKind::CheckBox)};
    dxResources->addView(std::move(view));
    m_model->setDataSet(&cdsResourceList);
    dxResources->setModel(m_model);
    dxResources->setFitsColumnsToContent(true);

    btnSelectAll = new QPushButton(QStringLiteral("Select All"), this);
    btnClearAll = new QPushButton(QStringLiteral("Clear All"), this);
    btnAdd = new QPushButton(QStringLiteral("Add For Selected Resources"), this);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    pmResources = new QMenu(this);
    pmResources->addAction(QStringLiteral("Select All"), this, [this] { SelectAll(); });
    pmResources->addAction(QStringLiteral("Clear All"), this, [this] { ClearAll(); });
    // A right-click on the grid's view opens pmResources at the pointer, mapped to global screen
    // coordinates.
    dxResources->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dxResources->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmResources->popup(dxResources->view()->mapToGlobal(at)); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Day Off Type"), dxLookupDayOffType);
    form->addRow(QStringLiteral("Since:"), dtSince);
    form->addRow(QStringLiteral("Till:"), dtTill);
    auto* selection = new QHBoxLayout;
    selection->addWidget(btnSelectAll);
    selection->addWidget(btnClearAll);
    selection->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(dxResources, 1);
    layout->addLayout(selection);
    layout->addLayout(buttons);

    connect(btnSelectAll, &QPushButton::clicked, this, [this] { SelectAll(); });
    connect(btnClearAll, &QPushButton::clicked, this, [this] { ClearAll(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { AddForSelectedResources(); });
    // Only Close ends the dialog; Add leaves it open, so several ranges or kinds can be added in
    // one showing.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

// Unbinds the grid, the model and the lookup from the datasets before the members cdsResourceList
// and dsDayOffTypes are destroyed, which happens after this body runs.
TfrmSchedule_Resources_DaysOff::~TfrmSchedule_Resources_DaysOff() {
    dxResources->setModel(nullptr);
    m_model->setDataSet(nullptr);
    dxLookupDayOffType->setListSource(nullptr, QString(), QString());
}

// The inner block ends the scope guard, so controls are enabled again before First() moves to the
// first row; emptying first keeps a second load from doubling the rows, and a null result from
// GetResources leaves the list empty.
void TfrmSchedule_Resources_DaysOff::LoadResources(const QString& Context) {
    {
        cdsResourceList.DisableControls();
        const auto enable = qScopeGuard([this] { cdsResourceList.EnableControls(); });
        cdsResourceList.EmptyDataSet();
        const std::unique_ptr<TClientDataSet> resources =
            m_data.SharedModule().GetResources(Context);
        if (resources)
            for (resources->First(); !resources->Eof(); resources->Next()) {
                cdsResourceList.Append();
                for (const char* name : {"ResourceID", "OwnerlinkID", "ResourceOwner",
                                         "ResourceName", "ResourceTypeName"})
                    field(cdsResourceList, name).setValue(field(*resources, name).Value());
                field(cdsResourceList, "IsChecked").setAsBoolean(false);
                cdsResourceList.Post();
            }
    }
    cdsResourceList.First();
}

void TfrmSchedule_Resources_DaysOff::SetAllChecked(bool Checked) {
    // Posts a tick the user is still editing, so the loop's Edit does not lose it.
    cdsResourceList.CheckBrowseMode();
    for (cdsResourceList.First(); !cdsResourceList.Eof(); cdsResourceList.Next()) {
        cdsResourceList.Edit();
        field(cdsResourceList, "IsChecked").setAsBoolean(Checked);
        cdsResourceList.Post();
    }
    cdsResourceList.First();
}

void TfrmSchedule_Resources_DaysOff::SelectAll() {
    SetAllChecked(true);
}

void TfrmSchedule_Resources_DaysOff::ClearAll() {
    SetAllChecked(false);
}

// For example Since 3rd and Till 3rd is refused, while Since 3rd and Till 5th goes on to write
// three days.
void TfrmSchedule_Resources_DaysOff::AddForSelectedResources() {
    if (!dtSince->date().isValid() || !dtTill->date().isValid() ||
        dtSince->date() >= dtTill->date()) {
        Dialogs::messageDlg(QStringLiteral("Period of Time is Incorrect. Can Not Add Days Off."),
                            DialogKind::Warning, DialogButton::Ok);
        return;
    }
    // Posts a pending tick so the grid's last click counts, then gathers the ticked ids and names
    // before anything is written.
    cdsResourceList.CheckBrowseMode();
    QList<QPair<int, QString>> checked;
    for (cdsResourceList.First(); !cdsResourceList.Eof(); cdsResourceList.Next())
        if (field(cdsResourceList, "IsChecked").AsBoolean())
            checked.append({field(cdsResourceList, "ResourceID").AsInteger(),
                            field(cdsResourceList, "ResourceName").AsString()});
    cdsResourceList.First();
    if (checked.isEmpty()) {
        Dialogs::messageDlg(
            QStringLiteral("There Are No Selected Resources. Can Not Add Days Off."),
            DialogKind::Warning, DialogButton::Ok);
        return;
    }
    // The lookup's current Code, as a string, is the one kind given to every ticked resource.
    const QString kind = dxLookupDayOffType->key().toString();
    for (const auto& [id, name] : checked)
        AddDaysOff(id, name, kind);
}

// Fetches the days already set across the whole range once, then walks day by day by adding 1 to
// the TDateTime; answers false if any write failed, while a day whose rewrite was declined counts
// as neither written nor failed.
bool TfrmSchedule_Resources_DaysOff::AddDaysOff(int ResourceID, const QString& ResourceName,
                                                const QString& Kind) {
    const TDateTime since = TDateTime::fromDate(dtSince->date());
    const TDateTime till = TDateTime::fromDate(dtTill->date());
    const std::unique_ptr<TClientDataSet> existing =
        m_data.GetDaysOffForPeriod(ResourceID, since, till);
    bool allWritten = true;
    for (TDateTime day = since; day <= till; day = day + 1) {
        bool written;
        // Locate leaves existing on the matching row, so TimeMaskTypeName in the question is that
        // day's current kind.
        if (existing->Locate(QStringLiteral("DayOff"), day)) {
            const QString question =
                DelphiFormat::FormatDateTime(QStringLiteral("dd/mm/yyyy"), day) +
                QStringLiteral(" has already been set up for ") + ResourceName +
                QStringLiteral(" As ") + field(*existing, "TimeMaskTypeName").AsString() +
                QStringLiteral(".\r\nWould You Like To Rewrite It?");
            // Any answer but Yes skips the day and keeps its current kind.
            if (Dialogs::messageDlg(question, DialogKind::Warning,
                                    DialogButton::Yes | DialogButton::No) != DialogButton::Yes)
                continue;
            written = m_data.ChangeDayOffType(ResourceID, Kind, day);
        } else {
            written = m_data.AddDayOff(ResourceID, Kind, day);
        }
        // A failed day shows its own warning and the loop goes on with the remaining days.
        if (!written) {
            allWritten = false;
            Dialogs::messageDlg(kIncorrectInformation, DialogKind::Warning, DialogButton::Ok);
        }
    }
    return allWritten;
}

// The form lives on the stack only for the modal call and takes the configuration data that
// ResourceConfigurationData gives for DataModule.
bool ShowDaysOffForm(TDM& DataModule, const QString& Context) {
    TfrmSchedule_Resources_DaysOff form(nullptr, ResourceConfigurationData(DataModule));
    form.LoadResources(Context);
    return Dialogs::modal(form) == QDialog::Accepted;
}
