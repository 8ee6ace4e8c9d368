/*
 * Keeps the employee's location history: a grid of periods sorted by start date and, for the
 * current period, a notes memo and referee fields bound through the page's own data source
 * dsEMPLOC_List. ShowDetail_Extra_Information fetches the periods and hooks their location
 * description, so that choosing a location also writes its LOC_CODE; Bind then attaches the models
 * and the data source. The notes and references are enabled only while a period exists or is being
 * inserted. Unbind reverses the binding, closes the dataset and clears its read-only flag.
 */
#include "screens/TEmployeeExtraPage.h"

#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TField.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/HourGlass.h"
#include "screens/TDetailDelete.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kLocDesc = QStringLiteral("LOC_DESC");

} // namespace

TEmployeeExtraPage::TEmployeeExtraPage(TDM& DataModule, QWidget* parent)
    : TEmployeeDetailPage(DataModule, parent), m_periods(new DataSetModel(nullptr, this)),
      m_locations(new DataSetModel(nullptr, this)) {
    setObjectName(QStringLiteral("tsExtra"));
    // The source stays disabled until Bind, so the editors are off before any period is loaded.
    dsEMPLOC_List.setEnabled(false);
    auto* page = new QHBoxLayout(this);
    page->addWidget(BuildHistory(), 1);
    page->addWidget(BuildReferences(), 1);
    // This must follow both builders, since it enables panNotes and gbReferences.
    EnableEditors();
}

QWidget* TEmployeeExtraPage::BuildHistory() {
    auto* history = new QGroupBox(QStringLiteral("Location History"), this);
    auto* box = new QVBoxLayout(history);
    QToolBar* bar = AddToolBar();
    bar->setParent(history);
    ADD_EMPLOC = AddAction(bar, "ADD_EMPLOC", QStringLiteral("Add Location"), QString(),
                           [this] { ADD_EMPLOCExecute(); });
    DEL_EMPLOC = AddAction(bar, "DEL_EMPLOC", QStringLiteral("Delete Location"), QString(),
                           [this] { DEL_EMPLOCExecute(); });
    SP_REFRESH_EMPLOC = AddAction(bar, "SP_REFRESH_EMPLOC", QStringLiteral("Refresh"), QString(),
                                  [this] { SP_REFRESH_EMPLOCClick(); });
    SAVE_EMPLOCAction = AddAction(bar, "SAVE_EMPLOC", QStringLiteral("Save Location"), QString(),
                                  [this] { SAVE_EMPLOC(); });
    box->addWidget(bar);
    cxEMPLOC_List = new Grid(history);
    cxEMPLOC_List->setObjectName(QStringLiteral("cxEMPLOC_List"));
    GridView view(QStringLiteral("cxEMPLOC_ListTV"));
    // The location is chosen by its description, which the period keeps; JOV_LOCATION holds
    // LOC_CODE, then LOC_DESC.
    GridColumn location(kLocDesc, QStringLiteral("Location"), GridColumnKind::Lookup);
    // Column 1, LOC_DESC, serves both as the matched value and as the text shown.
    location.lookup = {m_locations, 1, 1, {}};
    view.columns = {DateColumn("FROM_DATE", QStringLiteral("From")),
                    DateColumn("TO_DATE", QStringLiteral("To")), location};
    cxEMPLOC_List->addView(std::move(view));
    cxEMPLOC_List->setModel(m_periods);
    cxEMPLOC_List->view()->header()->setStretchLastSection(true);
    // The grid takes two thirds of the height and the notes below it one third.
    box->addWidget(cxEMPLOC_List, 2);

    panNotes = new QWidget(history);
    auto* notes = new QVBoxLayout(panNotes);
    notes->setContentsMargins(0, 0, 0, 0);
    auto* memo = new DBMemo(QStringLiteral("NOTES"), panNotes);
    memo->setObjectName(QStringLiteral("cxNOTES"));
    memo->setDataSource(&dsEMPLOC_List);
    auto* caption = new QLabel(QStringLiteral("Notes"), panNotes);
    caption->setBuddy(memo);
    notes->addWidget(caption);
    notes->addWidget(memo);
    box->addWidget(panNotes, 1);
    return history;
}

QGroupBox* TEmployeeExtraPage::BuildReferences() {
    gbReferences = new QGroupBox(QStringLiteral("References"), this);
    gbReferences->setObjectName(QStringLiteral("gbReferences"));
    auto* form = new QFormLayout(gbReferences);
    const auto line = [this, form](const char* field, const QString& text) {
        auto* edit = new DBEdit(QString::fromLatin1(field), gbReferences);
        edit->setObjectName(QStringLiteral("cx") + QString::fromLatin1(field));
        edit->setDataSource(&dsEMPLOC_List);
        form->addRow(text, edit);
    };
    line("REF_NAME", QStringLiteral("Referee"));
    line("ADDRESS1", QStringLiteral("Address"));
    line("ADDRESS2", QString());
    line("ADDRESS3", QString());
    line("ADDRESS4", QString());
    line("PHONE", QStringLiteral("Phone"));
    auto* contacted = new DBCheckBox(QStringLiteral("Referee Contacted"),
                                     QStringLiteral("CONTACTED"), gbReferences);
    contacted->setObjectName(QStringLiteral("cxCONTACTED"));
    contacted->setDataSource(&dsEMPLOC_List);
    form->addRow(QString(), contacted);
    return gbReferences;
}

void TEmployeeExtraPage::Load() {
    ShowDetail_Extra_Information();
}

void TEmployeeExtraPage::ShowDetail_Extra_Information() {
    HourGlass hourglass;
    TDM& dm = m_dm;
    // The period model is detached before the fetch reopens its dataset.
    m_periods->setDataSet(nullptr);
    dm.Get_Emp_Location_List(Employee());
    dm.cDS_EMPLOC_List.setIndexFieldNames(QStringLiteral("FROM_DATE"));
    // The hook is set after each fetch, on the description field of the fetched dataset; without
    // that field nothing is hooked.
    WatchLocation();
    Bind();
    DEL_EMPLOC->setEnabled(!dm.cDS_EMPLOC_List.IsEmpty());
}

void TEmployeeExtraPage::Bind() {
    TDM& dm = m_dm;
    m_locations->setDataSet(&dm.cDS_Location_List);
    m_periods->setDataSet(&dm.cDS_EMPLOC_List);
    dsEMPLOC_List.setDataSet(&dm.cDS_EMPLOC_List);
    dsEMPLOC_List.setEnabled(true);
    EnableEditors();
}

void TEmployeeExtraPage::WatchLocation() {
    // The period keeps the code of the location chosen by its description.
    TField* description = m_dm.cDS_EMPLOC_List.FindField(kLocDesc);
    if (!description)
        return;
    // On each change of a period's description, the matching LOC_CODE is looked up in the location
    // list and written to the period, if the period has that field.
    description->OnChange = [&dm = m_dm](TField& sender) {
        TClientDataSet& periods = dm.cDS_EMPLOC_List;
        if (TField* code = periods.FindField(QStringLiteral("LOC_CODE")))
            code->setValue(
                dm.cDS_Location_List.Lookup(kLocDesc, sender.Value(), QStringLiteral("LOC_CODE")));
    };
}

void TEmployeeExtraPage::EnableEditors() {
    const TClientDataSet& periods = m_dm.cDS_EMPLOC_List;
    // A period counts when the source is bound and enabled and the dataset is open with rows or
    // mid-insert; an empty list after Add is in dsInsert, so its editors open.
    const bool period = dsEMPLOC_List.Enabled() && periods.Active() &&
                        (!periods.IsEmpty() || periods.State() == dsInsert);
    panNotes->setEnabled(period);
    gbReferences->setEnabled(period);
}

void TEmployeeExtraPage::ADD_EMPLOCExecute() {
    TClientDataSet& periods = m_dm.cDS_EMPLOC_List;
    // Adding lifts the read-only state that a delete leaving periods sets.
    if (periods.ReadOnly())
        periods.setReadOnly(false);
    m_dm.NewRecord(&periods, QStringLiteral("LOC_HID"), QStringLiteral("JOV_EMPLOC_G_NEW_REC"));
    periods.FieldByName(QStringLiteral("EMP_HID"))->setAsInteger(Employee());
    DEL_EMPLOC->setEnabled(true);
    EnableEditors();
}

void TEmployeeExtraPage::DEL_EMPLOCExecute() {
    TClientDataSet& periods = m_dm.cDS_EMPLOC_List;
    TDetailDelete::Run(periods, Globals->RecordDeleted, [this] { SAVE_EMPLOC(); });
    // When periods remain after a delete the list turns read-only, which also disables Delete
    // until the next Add.
    if (periods.Active() && !periods.IsEmpty())
        periods.setReadOnly(true);
    DEL_EMPLOC->setEnabled(periods.Active() && !periods.ReadOnly());
    EnableEditors();
}

void TEmployeeExtraPage::SAVE_EMPLOC() {
    SaveDetail(m_dm, m_dm.cDS_EMPLOC_List, QStringLiteral("Employee history location"));
}

void TEmployeeExtraPage::SP_REFRESH_EMPLOCClick() {
    Refresh();
}

void TEmployeeExtraPage::Unbind() {
    m_periods->setDataSet(nullptr);
    m_locations->setDataSet(nullptr);
    dsEMPLOC_List.setEnabled(false);
    // The source is disabled before it is cleared, and the dataset closes only after models and
    // source have let go; its read-only flag is cleared for the next employee.
    dsEMPLOC_List.setDataSet(nullptr);
    m_dm.cDS_EMPLOC_List.Close();
    m_dm.cDS_EMPLOC_List.setReadOnly(false);
    EnableEditors();
    MarkNotLoaded();
}
