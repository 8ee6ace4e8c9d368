/*
 * Builds the employment page: a form of data-aware editors bound to the employee source passed in,
 * beside a work-group grid with its own toolbar. Load reaches ShowDetail_Employment, which asks
 * the data module for the employee's work groups and binds two models: the list itself, and the
 * group names that its lookup column displays. Add, delete and save all act on the data module's
 * cDS_EMPWG_List, which the page shares with it. Unbind detaches both models before closing that
 * dataset, then marks the page not loaded.
 */
#include "screens/TEmployeeEmploymentPage.h"

#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TField.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBSpinEdit.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/HourGlass.h"
#include "screens/TDetailDelete.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QToolBar>
#include <QVBoxLayout>

// Both models start with no dataset; they are given one only in ShowDetail_Employment.
TEmployeeEmploymentPage::TEmployeeEmploymentPage(TDM& DataModule, TDataSource& Employee,
                                                 QWidget* parent)
    : TEmployeeDetailPage(DataModule, parent), m_workGroups(new DataSetModel(nullptr, this)),
      m_groupNames(new DataSetModel(nullptr, this)) {
    setObjectName(QStringLiteral("tsEmployment"));
    auto* page = new QHBoxLayout(this);
    // Equal stretch factors of 1 give the form and the work-group box half the width each.
    page->addWidget(BuildEmployment(Employee), 1);
    page->addWidget(BuildWorkGroups(), 1);
}

QWidget* TEmployeeEmploymentPage::BuildEmployment(TDataSource& Employee) {
    auto* box = new QWidget(this);
    auto* form = new QFormLayout(box);
    // Spin editors take 0 to 9999 with two decimals and are named "cx" plus the field, e.g.
    // "cxWGHOURS"; the lambdas run only inside this call, so capturing by reference is enough.
    const auto spin = [&](const char* field, const QString& text) {
        auto* edit = new DBSpinEdit(QString::fromLatin1(field), 0, 9999, box);
        edit->setObjectName(QStringLiteral("cx") + QString::fromLatin1(field));
        edit->setDecimals(2);
        edit->setDataSource(&Employee);
        form->addRow(text, edit);
    };
    const auto line = [&](const char* field, const QString& text) {
        auto* edit = new DBEdit(QString::fromLatin1(field), box);
        edit->setObjectName(QStringLiteral("cx") + QString::fromLatin1(field));
        edit->setDataSource(&Employee);
        form->addRow(text, edit);
    };
    spin("WGHOURS", QStringLiteral("Working Hours Per Grade"));
    spin("WORKDAYS", QStringLiteral("Working Days Per Week"));
    spin("PAIDHOURS", QStringLiteral("Paid Hours Per Week"));
    line("PRSI_NO", QStringLiteral("PRSI Number"));
    line("PRSI_CLASS", QStringLiteral("PRSI Class"));
    line("TAX_CODE", QStringLiteral("Tax Table"));
    spin("RATE", QStringLiteral("Pay Rate"));
    auto* p45 = new DBCheckBox(QStringLiteral("P45"), QStringLiteral("P45"), box);
    p45->setObjectName(QStringLiteral("cxP45"));
    p45->setDataSource(&Employee);
    // The check box carries its own caption, so its form row has no label.
    form->addRow(QString(), p45);
    line("BLEEP_NO", QStringLiteral("Bleep Number"));
    line("CARD_NUMBER", QStringLiteral("Card Number"));
    return box;
}

QGroupBox* TEmployeeEmploymentPage::BuildWorkGroups() {
    gbWorkGroups = new QGroupBox(QStringLiteral("Work Groups"), this);
    gbWorkGroups->setObjectName(QStringLiteral("gbWorkGroups"));
    auto* box = new QVBoxLayout(gbWorkGroups);
    QToolBar* bar = AddToolBar();
    // The bar from the base class is reparented so it sits inside the group box above the grid.
    bar->setParent(gbWorkGroups);
    ADD_EMPWG = AddAction(bar, "ADD_EMPWG", QStringLiteral("Add"), QStringLiteral("Add workgroup"),
                          [this] { ADD_EMPWGExecute(); });
    DEL_EMPWG = AddAction(bar, "DEL_EMPWG", QStringLiteral("Delete"),
                          QStringLiteral("Delete workgroup"), [this] { DEL_EMPWGExecute(); });
    SB_EMPWG_REFRESH = AddAction(bar, "SB_EMPWG_REFRESH", QStringLiteral("Refresh"), QString(),
                                 [this] { SB_EMPWG_REFRESHClick(); });
    Save_EmploymentAction =
        AddAction(bar, "Save_Employment", QStringLiteral("Save"),
                  QStringLiteral("Save Employment Details"), [this] { Save_Employment(); });
    box->addWidget(bar);
    cxEMPWG_List = new Grid(gbWorkGroups);
    cxEMPWG_List->setObjectName(QStringLiteral("cxEMPWG_List"));
    GridView view(QStringLiteral("cxEMPWG_ListTV"));
    // JOV_WORKGRP: WORK_GROUP, then DESCRIPT.
    GridColumn name(QStringLiteral("WORK_GROUP"), QStringLiteral("Name"), GridColumnKind::Lookup);
    // Following the column comment above, the stored WORK_GROUP value is matched in the names
    // model's column 0 and the DESCRIPT text of column 1 is shown instead.
    name.lookup = {m_groupNames, 0, 1, {}};
    view.columns = {name};
    cxEMPWG_List->addView(std::move(view));
    cxEMPWG_List->setModel(m_workGroups);
    cxEMPWG_List->view()->header()->setStretchLastSection(true);
    box->addWidget(cxEMPWG_List, 1);
    return gbWorkGroups;
}

void TEmployeeEmploymentPage::Load() {
    ShowDetail_Employment();
}

void TEmployeeEmploymentPage::ShowDetail_Employment() {
    HourGlass hourglass;
    TDM& dm = m_dm;
    // The list model is detached before the fetch, so the grid never reads the dataset while it is
    // reopened.
    m_workGroups->setDataSet(nullptr);
    dm.Get_EMP_WorkGroup_List(Employee());
    // The names are bound before the list, so the lookup source is already in place when the
    // list's rows appear.
    m_groupNames->setDataSet(&dm.cDS_WORKGRP_List);
    m_workGroups->setDataSet(&dm.cDS_EMPWG_List);
    cxEMPWG_List->fitColumnsToContent();
    // Delete is offered only when the employee has at least one work group.
    DEL_EMPWG->setEnabled(!dm.cDS_EMPWG_List.IsEmpty());
}

void TEmployeeEmploymentPage::ADD_EMPWGExecute() {
    TClientDataSet& groups = m_dm.cDS_EMPWG_List;
    m_dm.NewRecord(&groups, QStringLiteral("EMPWG_CODE"), QStringLiteral("JOV_EMPWG_G_NEW_REC"));
    // The new row is tied to the employee shown; NewRecord fills EMPWG_CODE from the named
    // generator.
    groups.FieldByName(QStringLiteral("EMP_HID"))->setAsInteger(Employee());
    // The new row means there is now something to delete.
    DEL_EMPWG->setEnabled(true);
}

void TEmployeeEmploymentPage::DEL_EMPWGExecute() {
    TClientDataSet& groups = m_dm.cDS_EMPWG_List;
    // A confirmed delete is applied at once through Save_Employment.
    TDetailDelete::Run(groups, Globals->RecordDeleted, [this] { Save_Employment(); });
    // Delete stays enabled only while the dataset still holds unapplied changes.
    DEL_EMPWG->setEnabled(HasPendingChanges(groups));
}

void TEmployeeEmploymentPage::Save_Employment() {
    // The work groups are applied on their own; the employee fields in the form are saved with the
    // employee's row.
    SaveDetail(m_dm, m_dm.cDS_EMPWG_List, QStringLiteral("Employee Employment"));
}

void TEmployeeEmploymentPage::SB_EMPWG_REFRESHClick() {
    Refresh();
}

void TEmployeeEmploymentPage::Unbind() {
    // The models let go before the dataset closes, so no grid is left reading a closed dataset.
    m_workGroups->setDataSet(nullptr);
    m_groupNames->setDataSet(nullptr);
    m_dm.cDS_EMPWG_List.Close();
    MarkNotLoaded();
}
