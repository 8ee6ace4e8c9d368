/*
 * The parameters screen. A catalogue dataset, cdsParams, lists the parameters and feeds both the
 * combo and a grouped side tree. Choosing a parameter either docks a registered screen, when
 * ParamGroup is below 1, or opens the parameter's relation in cdsParameter. That relation is shown
 * in a grid and an inspector whose rows and columns follow the field details in cdsParamsDtl.
 * m_syncing stops tree and combo changes made by code from starting another switch. cdsParameter's
 * events pass through the Param* hooks, apply updates after each post and delete, and keep the
 * actions and editable rows in step with its state. The free functions open the screen modally on
 * one parameter and write a picked value back.
 */
#include "admin/Parameters_Main.h"

#include "admin/Parameters_Constants.h"
#include "admin/TParamCatalogue.h"
#include "datamodule/JOV_AllImages_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/server/TClientDatasetEvents.h"
#include "framework/server/TemporaryDataSet.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/server/zrmb_local.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"
#include "platform/os/IniFile.h"
#include "platform/ui/BarManager.h"
#include "platform/ui/ComponentPrinter.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridTreeView.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/Inspector.h"
#include "platform/ui/ModalScreenHost.h"
#include "zrShell/TzrScreenRegistry.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The connection name used for the catalogue and field-detail providers and for the virtual fields
// of each relation.
const QString Channel = QStringLiteral("dbRazaVoda");
const QString DbNavigator = QStringLiteral("DB Navigator");
const QString Print = QStringLiteral("Print");
// Records fetched per round trip for the catalogue and the relation; the field details use -1
// instead.
constexpr int Packet = 10;

// Builds one ini line; for example ParameterMode and 1 give "ParameterMode=1".
QString optionLine(const QString& key, const QString& value) {
    return key + QLatin1Char('=') + value;
}

} // namespace

// ---- Creation -----------------------------------------------------------------------------------

TfrmParameters_Main::TfrmParameters_Main(QWidget* Owner, const QString& Arguments, TDM& DataModule)
    : TfrmzrShell_BaseNode(Owner, Arguments, DataModule),
      m_gridModel(new DataSetModel(nullptr, this)) {
    setObjectName(QStringLiteral("frmParameters_Main"));
    setWindowTitle(QStringLiteral("Parameters"));
    setMinimumSize(600, 477);
    resize(744, 592);
    // The three datasets belong to the form; the destructor hands each back to dmZRMB.
    cdsParams = new TClientDataSet(this, QStringLiteral("cdsParams"));
    cdsParameter = new TClientDataSet(this, QStringLiteral("cdsParameter"));
    cdsParamsDtl = new TClientDataSet(this, QStringLiteral("cdsParamsDtl"));
    dsParams = new TDataSource(this, QStringLiteral("dsParams"), cdsParams);
    dsParameter = new TDataSource(this, QStringLiteral("dsParameter"), cdsParameter);
    // Kept off until the options are read below.
    dsParameter->setAutoEdit(false);
    // BuildBars places the actions that BuildActions creates, so the two must run in this order.
    // Everything is built before the options are read, because the options hide and resize these
    // widgets.
    BuildLayout();
    BuildActions();
    BuildBars();
    BindDataEvents();

    Options.Read(ArgumentsIni);
    // A group header shows only the splash page, with no tree and no bars. The catalogue is never
    // loaded, and FormShow returns at once for it.
    if (Options.ParamsGroupHeader) {
        pcParams->setCurrentWidget(tsSplashView);
        cxTreeViewSideMenu->hide();
        dxBarManager1->clearBars();
        return;
    }
    pcParams->setCurrentWidget(tsParamsView);
    if (Options.CaptionGiven)
        setWindowTitle(Options.Caption);
    if (Options.ModalMode) {
        // Each bound the options leave out keeps the current geometry; for example Width=500 alone
        // resizes to 500 wide and keeps height and position.
        resize(Options.Width.value_or(width()), Options.Height.value_or(height()));
        move(Options.Left.value_or(x()), Options.Top.value_or(y()));
    }
    // Close is only visible with ShowModalToolbar, which Read takes only in modal mode 1.
    actCloseNoSelect->setVisible(Options.ShowModalToolbar);
    lblParameters->setVisible(Options.AllowParameterSelect);
    cbxParameters->setVisible(Options.AllowParameterSelect);
    dsParameter->setAutoEdit(Options.AutoEdit);
    // With the grid hidden, the navigation actions go too, since the inspector then shows the
    // single current record.
    if (!Options.GridVisible) {
        cxParamGrid->hide();
        for (QAction* nav : {navFirst, navPrior, navNext, navLast})
            nav->setVisible(false);
    }
    Guarded([this] { LoadParameterCatalogue(); });
}

// The shared pop-up is released only while it still points at this grid, so another screen's
// binding is left alone. Views are detached and the calc handler removed before the datasets are
// handed back.
TfrmParameters_Main::~TfrmParameters_Main() {
    if (dmAllImages && dmAllImages->cxGeneralPopUp.grid() == cxParamGrid->view())
        dmAllImages->cxGeneralPopUp.setGrid(nullptr);
    dxInspect->setDataSource(nullptr);
    m_gridModel->setDataSet(nullptr);
    if (dmZRMB) {
        dmZRMB->RemoveCalcHandler(cdsParameter);
        for (TClientDataSet* ds : {cdsParams, cdsParameter, cdsParamsDtl})
            dmZRMB->ReleaseDataSet(ds);
    }
}

// A selector row above a splitter. The splitter holds the side tree and pcParams, which stacks the
// parameter, splash and no-access pages. The parameter page holds panClient, which stacks the grid
// and inspector content with the host for docked screens.
void TfrmParameters_Main::BuildLayout() {
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);

    auto* selector = new QWidget(this);
    auto* selectorLayout = new QHBoxLayout(selector);
    selectorLayout->setContentsMargins(4, 2, 4, 2);
    lblParameters = new QLabel(QStringLiteral("Select Parameter"), selector);
    cbxParameters = new QComboBox(selector);
    cbxParameters->setObjectName(QStringLiteral("cbxParameters"));
    cbxParameters->setMinimumWidth(200);
    cbxParameters->setMaxVisibleItems(7);
    selectorLayout->addWidget(lblParameters);
    selectorLayout->addWidget(cbxParameters);
    selectorLayout->addStretch();
    body->addWidget(selector);

    // The side tree stays beside every page: a parameter without rights must not take it away.
    auto* sides = new QSplitter(Qt::Horizontal, this);
    body->addWidget(sides, 1);
    cxTreeViewSideMenu = new QTreeWidget(sides);
    cxTreeViewSideMenu->setObjectName(QStringLiteral("cxTreeViewSideMenu"));
    cxTreeViewSideMenu->setHeaderHidden(true);
    cxTreeViewSideMenu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxTreeViewSideMenu->setMinimumWidth(161);
    pcParams = new QStackedWidget(sides);
    pcParams->setObjectName(QStringLiteral("pcParams"));
    sides->addWidget(cxTreeViewSideMenu);
    sides->addWidget(pcParams);
    sides->setStretchFactor(1, 1);
    // Starting sizes only; RebuildTree widens the tree to fit its captions.
    sides->setSizes({161, 583});

    tsParamsView = new QWidget(pcParams);
    tsParamsView->setObjectName(QStringLiteral("tsParamsView"));
    tsSplashView = new QWidget(pcParams);
    tsSplashView->setObjectName(QStringLiteral("tsSplashView"));
    tsNoSecurityAccess = new QWidget(pcParams);
    tsNoSecurityAccess->setObjectName(QStringLiteral("tsNoSecurityAccess"));
    pcParams->addWidget(tsParamsView);
    pcParams->addWidget(tsSplashView);
    pcParams->addWidget(tsNoSecurityAccess);

    auto* noAccess = new QVBoxLayout(tsNoSecurityAccess);
    lblNoSecurityAccess = new QLabel(QStringLiteral("No Security Permission to View, Add, Edit or "
                                                    "Delete records in this parameters"),
                                     tsNoSecurityAccess);
    lblNoSecurityAccess->setObjectName(QStringLiteral("lblNoSecurityAccess"));
    lblNoSecurityAccess->setWordWrap(true);
    lblNoSecurityAccess->setAlignment(Qt::AlignCenter);
    lblNoSecurityAccess->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    noAccess->addWidget(lblNoSecurityAccess);

    auto* work = new QHBoxLayout(tsParamsView);
    work->setContentsMargins(0, 0, 0, 0);
    panClient = new QStackedWidget(tsParamsView);
    panClient->setObjectName(QStringLiteral("panClient"));
    work->addWidget(panClient);

    cxDefaultContent = new QWidget(panClient);
    cxDefaultContent->setObjectName(QStringLiteral("cxDefaultContent"));
    cxChildForm = new QWidget(panClient);
    cxChildForm->setObjectName(QStringLiteral("cxChildForm"));
    panClient->addWidget(cxDefaultContent);
    panClient->addWidget(cxChildForm);
    auto* host = new QVBoxLayout(cxChildForm);
    host->setContentsMargins(0, 0, 0, 0);
    lblChildFormMissing = new QLabel(cxChildForm);
    lblChildFormMissing->setObjectName(QStringLiteral("lblChildFormMissing"));
    lblChildFormMissing->setAlignment(Qt::AlignCenter);
    // Shown only when ShowChildForm finds no screen registered under the relation's name.
    lblChildFormMissing->hide();
    host->addWidget(lblChildFormMissing);

    auto* content = new QHBoxLayout(cxDefaultContent);
    content->setContentsMargins(0, 0, 0, 0);
    spSummaryInsp = new QSplitter(Qt::Horizontal, cxDefaultContent);
    spSummaryInsp->setObjectName(QStringLiteral("spSummaryInsp"));
    content->addWidget(spSummaryInsp);
    cxParamGrid = new Grid(spSummaryInsp);
    cxParamGrid->setObjectName(QStringLiteral("cxParamGrid"));
    cxParamGrid->setModel(m_gridModel);
    // The style is applied only when the image module exists and holds a Blue_Style sheet.
    if (dmAllImages)
        if (const GridStyleSheet* blue = dmAllImages->zrSR.styleSheet(QStringLiteral("Blue_Style")))
            cxParamGrid->applyStyles(*blue);
    dxInspect = new Inspector(spSummaryInsp);
    dxInspect->setObjectName(QStringLiteral("dxInspect"));
    dxInspect->setMinimumWidth(250);
    dxInspect->setContextMenuPolicy(Qt::CustomContextMenu);
    spSummaryInsp->addWidget(cxParamGrid);
    spSummaryInsp->addWidget(dxInspect);
    spSummaryInsp->setStretchFactor(0, 1);

    dxComponentPrinter = new ComponentPrinter(this, QStringLiteral("dxComponentPrinter"));
    // Link 0 is the grid and link 1 the inspector; actSwitchReportLink picks between them by this
    // order.
    dxComponentPrinter->addLink(cxParamGrid, QStringLiteral("dxComponentPrinterLink_TableView"));
    dxComponentPrinter->addLink(dxInspect, QStringLiteral("dxComponentPrinterLink_Inspector"));

    // Switching parameters from the tree goes through Guarded; expanding or collapsing only swaps
    // the folder icon.
    connect(cxTreeViewSideMenu, &QTreeWidget::currentItemChanged, this,
            [this] { Guarded([this] { TreeSelectionChanged(); }); });
    connect(cxTreeViewSideMenu, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        item->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon));
    });
    connect(cxTreeViewSideMenu, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        item->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
    });
    connect(cbxParameters, &QComboBox::activated, this,
            [this](int index) { Guarded([this, index] { ComboChosen(index); }); });
    // A new focused row only shows or hides the detail actions, which needs no guard.
    connect(dxInspect, &Inspector::focusedRowChanged, this, [this] { UpdateDetailActions(); });
    connect(dxInspect, &Inspector::buttonClicked, this,
            [this](InspectorRow& row) { Guarded([this, &row] { InspectorButton(row); }); });
    // popInspect is created in BuildActions, after this connect, but the lambda reads it only when
    // a menu is requested.
    connect(dxInspect, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popInspect->popup(dxInspect->mapToGlobal(at)); });
}

void TfrmParameters_Main::BuildActions() {
    // Each action is added to the form, so its shortcut works anywhere in this window.
    const auto action = [this](const char* name, const QString& caption, const QString& hint) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        if (!hint.isEmpty())
            a->setToolTip(hint);
        addAction(a);
        return a;
    };
    // Runs a member function through OnExecute, like the lambdas given to OnExecute directly.
    const auto guarded = [this](QAction* a, void (TfrmParameters_Main::*work)()) {
        OnExecute(a, [this, work] { (this->*work)(); });
    };
    actSelectValue = action("actSelectValue", QStringLiteral("&Select && Close"),
                            QStringLiteral("Select and Close"));
    // Hidden until the catalogue load shows it, which happens only when the options name a
    // SelectField.
    actSelectValue->setVisible(false);
    OnExecute(actSelectValue, [this] {
        // A pending edit is posted before the dialog is accepted, so the value picked is the one
        // just saved.
        PostIfEditing(cdsParameter);
        ModalScreenHost::closeWith(this, QDialog::Accepted);
    });
    actCloseNoSelect = action("actCloseNoSelect", QStringLiteral("&Close"), QString());
    actCloseNoSelect->setShortcut(QKeySequence(Qt::Key_Escape));
    // Escape drops a pending insert or edit and rejects the dialog; ShowParametersModal then
    // returns null.
    connect(actCloseNoSelect, &QAction::triggered, this, [this] {
        if (cdsParameter->State() == dsEdit || cdsParameter->State() == dsInsert)
            cdsParameter->Cancel();
        ModalScreenHost::closeWith(this, QDialog::Rejected);
    });
    actParamChange = action("actParamChange", QString(), QString());
    guarded(actParamChange, &TfrmParameters_Main::actParamChangeExecute);

    actPreview = action("actPreview", QStringLiteral("Show Preview"), QString());
    connect(actPreview, &QAction::triggered, this, [this] { dxComponentPrinter->preview(); });
    actPrint = action("actPrint", QStringLiteral("Print"), QString());
    connect(actPrint, &QAction::triggered, this, [this] { dxComponentPrinter->print(); });
    actPrintDesign = action("actPrintDesign", QStringLiteral("Print Design"), QString());
    connect(actPrintDesign, &QAction::triggered, this, [this] { dxComponentPrinter->pageSetup(); });
    actPageSetup = action("actPageSetup", QStringLiteral("Page Setup"), QString());
    connect(actPageSetup, &QAction::triggered, this, [this] { dxComponentPrinter->pageSetup(); });
    actSwitchReportLink =
        action("actSwitchReportLink", QStringLiteral("Grid View / Inspector Detail "), QString());
    actSwitchReportLink->setCheckable(true);
    connect(actSwitchReportLink, &QAction::toggled, this,
            [this](bool inspector) { dxComponentPrinter->setCurrentLink(inspector ? 1 : 0); });

    actAddParam = action("actAddParam", QStringLiteral("&Add"), QString());
    actAddParam->setShortcut(QKeySequence(Qt::Key_Insert));
    OnExecute(actAddParam, [this] { cdsParameter->Append(); });
    ActEditParam = action("ActEditParam", QStringLiteral("&Edit"), QString());
    ActEditParam->setShortcut(QKeySequence(Qt::Key_Return));
    OnExecute(ActEditParam, [this] { cdsParameter->Edit(); });
    actDeleteParam = action("actDeleteParam", QStringLiteral("&Delete"), QString());
    actDeleteParam->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // Delete on an empty relation does nothing, rather than reaching BeforeDelete's confirmation.
    OnExecute(actDeleteParam, [this] {
        if (!cdsParameter->IsEmpty())
            cdsParameter->Delete();
    });
    actPostParam = action("actPostParam", QString(), QStringLiteral("Post"));
    actPostParam->setText(QStringLiteral("Post"));
    OnExecute(actPostParam, [this] { cdsParameter->Post(); });
    actCancelParam = action("actCancelParam", QString(), QStringLiteral("Cancel"));
    actCancelParam->setText(QStringLiteral("Cancel"));
    connect(actCancelParam, &QAction::triggered, this,
            [this] { Guarded([this] { cdsParameter->Cancel(); }); });
    actRefreshParam = action("actRefreshParam", QString(), QStringLiteral("Refresh"));
    actRefreshParam->setText(QStringLiteral("Refresh"));
    // Refresh works only for parameters whose catalogue record names a KeyField.
    OnExecute(actRefreshParam, [this] {
        if (!Catalogue("KeyField").isEmpty())
            m_dm.Refresh_List(cdsParameter, QString(), false);
    });
    actAddEditParamDtl =
        action("actAddEditParamDtl", QStringLiteral("Add / Edit &Parameter File"), QString());
    actAddEditParamDtl->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E));
    // Both detail actions open the parameter named by the focused row's field detail: one to edit,
    // one to add.
    OnExecute(actAddEditParamDtl, [this] { AddEditDetail(false); });
    actAddParamDtl = action("actAddParamDtl", QStringLiteral("Add Parameter &Record"), QString());
    actAddParamDtl->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A));
    OnExecute(actAddParamDtl, [this] { AddEditDetail(true); });

    navFirst = action("navFirst", QStringLiteral("First"), QString());
    OnExecute(navFirst, [this] { cdsParameter->First(); });
    navPrior = action("navPrior", QStringLiteral("Prior"), QString());
    OnExecute(navPrior, [this] { cdsParameter->Prior(); });
    navNext = action("navNext", QStringLiteral("Next"), QString());
    OnExecute(navNext, [this] { cdsParameter->Next(); });
    navLast = action("navLast", QStringLiteral("Last"), QString());
    OnExecute(navLast, [this] { cdsParameter->Last(); });

    // The inspector's context menu. Its separator is kept so UpdateDetailActions can hide it
    // together with the two detail actions.
    popInspect = new QMenu(this);
    popInspect->setObjectName(QStringLiteral("popInspect"));
    popInspect->addAction(actAddParam);
    popInspect->addAction(ActEditParam);
    popInspect->addAction(actDeleteParam);
    mnuInspEditParamSeperator = popInspect->addSeparator();
    mnuInspEditParamSeperator->setObjectName(QStringLiteral("mnuInspEditParamSeperator"));
    popInspect->addAction(actAddEditParamDtl);
    popInspect->addAction(actAddParamDtl);
}

// The record actions appear twice, under the Options menu of bar 1 and on toolbar bar 2.
// Navigation and print entries carry their own categories so SetCategoryVisible can switch each
// group at once.
void TfrmParameters_Main::BuildBars() {
    dxBarManager1->Categories = {QStringLiteral("File"), QStringLiteral("Options"),
                                 QStringLiteral("Menus"), DbNavigator, Print};
    BarItem& options =
        dxBarManager1->addSubMenu(dxBarManager1Bar1->root, QStringLiteral("dxBarSubItemOptions"),
                                  QStringLiteral("&Options"), QStringLiteral("Menus"));
    const auto add = [this](BarItem& parent, QAction* action, const QString& category) {
        parent.addButton(action, action->objectName(), category);
    };
    for (QAction* a :
         {actAddParam, ActEditParam, actDeleteParam, actPostParam, actCancelParam, actRefreshParam})
        add(options, a, QStringLiteral("Options"));
    BarItem& standard = dxBarManager1Bar2->root;
    for (QAction* a : {navFirst, navPrior, navNext, navLast})
        add(standard, a, DbNavigator);
    for (QAction* a :
         {actAddParam, actDeleteParam, ActEditParam, actPostParam, actCancelParam, actRefreshParam})
        add(standard, a, QStringLiteral("Options"));
    for (QAction* a : {actPreview, actPrint, actPrintDesign, actPageSetup, actSwitchReportLink})
        add(standard, a, Print);
    add(standard, actSelectValue, QStringLiteral("File"));
    add(standard, actCloseNoSelect, QStringLiteral("File"));
}

// Walks every bar recursively, docked copies included. It hides or shows the QAction itself, so
// every entry sharing that action follows, whatever its category.
void TfrmParameters_Main::SetCategoryVisible(const QString& Category, bool Visible) {
    const std::function<void(BarItem&)> walk = [&](BarItem& item) {
        for (const auto& entry : item.items) {
            if (entry->category == Category && entry->action)
                entry->action->setVisible(Visible);
            walk(*entry);
        }
    };
    for (const auto& bar : dxBarManager1->bars())
        walk(bar->root);
}

// ---- Catalogue ----------------------------------------------------------------------------------

QString TfrmParameters_Main::Catalogue(const char* FieldName) const {
    // Reads the catalogue's current record. A closed catalogue, a missing field or an empty
    // catalogue all give an empty string, so callers test isEmpty rather than handling nulls.
    const TField* field =
        cdsParams->Active() ? cdsParams->FindField(QLatin1String(FieldName)) : nullptr;
    return field && !cdsParams->IsEmpty() ? field->AsString() : QString();
}

// In mode 1 the combo is locked to the one parameter the options name.
void TfrmParameters_Main::LoadParameterCatalogue() {
    if (Options.ParameterMode == 1) {
        cbxParameters->setEnabled(false);
        lblParameters->setText(QStringLiteral("Parameter"));
    }
    // The catalogue and every relation come through the application server, so without it nothing
    // can load.
    if (!dmZRMB)
        throw Exception(QStringLiteral("There is no connection to the application server."));
    const TParamCatalogueQuery query = CatalogueQuery(Options);
    cdsParams->Close();
    cdsParams->setRemoteServer(dmZRMB->Connection());
    cdsParams->setPacketRecords(Packet);
    QString provider;
    dmZRMB->RequestProvider(cdsParams, QStringLiteral("ParameterName"),
                            QString::fromLatin1(TParamCatalogueQuery::RelationName),
                            query.CommandText, Channel, QString(), provider);
    cdsParams->setProviderName(provider);
    for (const auto& [name, value] : query.Params)
        SetDataSetParam(*cdsParams, name, value);
    cdsParams->Open();
    dmZRMB->AddCalculatedField(QStringLiteral("RelationDisplayName"), ftString, false, cdsParams,
                               60);
    dmZRMB->AddCalculatedField(QStringLiteral("calcHideParam"), ftBoolean, true, cdsParams, 0);
    // calcHideParam: the user holds no right on the parameter, known only where such
    // parameters are hidden.
    cdsParams->OnCalcFields = [this](TClientDataSet& ds) {
        // RelationDisplayName takes RelationDescription whenever DisplayName is null.
        const TField* display = ds.FieldByName(QStringLiteral("DisplayName"));
        ds.FieldByName(QStringLiteral("RelationDisplayName"))
            ->setValue(display->IsNull()
                           ? ds.FieldByName(QStringLiteral("RelationDescription"))->Value()
                           : display->Value());
        ds.FieldByName(QStringLiteral("calcHideParam"))
            ->setValue(m_hiddenParameters.contains(
                ds.FieldByName(QStringLiteral("ParameterName"))->AsString()));
    };
    cdsParams->Open();

    // FetchAll is needed so every parameter's rights are checked, not only those in the first
    // packet of 10. Names without rights are collected first; then the filter drops exactly those
    // names.
    if (Options.HideNoAccessNodes) {
        cdsParams->FetchAll();
        for (cdsParams->First(); !cdsParams->Eof(); cdsParams->Next())
            if (!GetParamRights(Catalogue("ParameterName")))
                m_hiddenParameters.insert(Catalogue("ParameterName"));
        cdsParams->OnFilterRecord = [this](TClientDataSet& ds, bool& Accept) {
            Accept = !m_hiddenParameters.contains(
                ds.FieldByName(QStringLiteral("ParameterName"))->AsString());
        };
        cdsParams->setFiltered(true);
    }
    // The tree and combo are built from the records that the filter lets through.
    RebuildTree();

    if (!cdsParams->IsEmpty()) {
        // The parameter named in the options is looked up case-insensitively.
        if (!Options.ParameterName.isEmpty())
            cdsParams->Locate(QStringLiteral("ParameterName"), Options.ParameterName,
                              TLocateOption::loCaseInsensitive);
        // The combo is moved under the sync flag, so no switch happens here; the first switch is
        // made by FormShow.
        const QScopedValueRollback syncing(m_syncing, true);
        cbxParameters->setCurrentIndex(
            cbxParameters->findData(Catalogue("ParameterName"), Qt::UserRole));
    }
    actSelectValue->setVisible(!Options.SelectField.isEmpty());
    // A mode-1 screen without its own caption is titled after the parameter's display name.
    if (Options.ParameterMode == 1 && !Options.CaptionGiven)
        setWindowTitle(QStringLiteral("Add / Edit ") + Catalogue("RelationDisplayName"));
}

// One pass over the catalogue fills the combo, with the display name as text and the parameter
// name as data, and collects the rows. BuildParamTree then turns the rows into group and leaf
// nodes. Each tree item's UserRole holds its index into TreeRelations. A group keeps whatever
// RelationName its node carries; an empty name makes TreeSelectionChanged ignore a click on it.
void TfrmParameters_Main::RebuildTree() {
    const QScopedValueRollback syncing(m_syncing, true);
    QList<TParamCatalogueRow> rows;
    cbxParameters->clear();
    for (cdsParams->First(); !cdsParams->Eof(); cdsParams->Next()) {
        rows.append({Catalogue("SystemGroup"), Catalogue("RelationDisplayName"),
                     Catalogue("RelationName")});
        cbxParameters->addItem(Catalogue("RelationDisplayName"), Catalogue("ParameterName"));
    }
    cxTreeViewSideMenu->clear();
    TreeRelations.clear();
    QTreeWidgetItem* group = nullptr;
    for (const TParamTreeNode& node : BuildParamTree(rows)) {
        QTreeWidgetItem* item = nullptr;
        if (node.Group) {
            item = group = new QTreeWidgetItem(cxTreeViewSideMenu, {node.Caption});
            item->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
        } else {
            // A leaf that comes before any group goes to the top level.
            item = group ? new QTreeWidgetItem(group, {node.Caption})
                         : new QTreeWidgetItem(cxTreeViewSideMenu, {node.Caption});
            item->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
        }
        item->setData(0, Qt::UserRole, int(TreeRelations.size()));
        TreeRelations << node.RelationName;
    }
    cxTreeViewSideMenu->expandAll();
    // The side tree is as wide as its longest caption.
    cxTreeViewSideMenu->resizeColumnToContents(0);
    // For example, a 140-pixel section with a 1-pixel frame and a 15-pixel scroll bar gives 157,
    // which is raised to the 161 minimum.
    const int treeWidth = std::max(
        161, cxTreeViewSideMenu->header()->sectionSize(0) + cxTreeViewSideMenu->frameWidth() * 2 +
                 cxTreeViewSideMenu->verticalScrollBar()->sizeHint().width());
    cxTreeViewSideMenu->setMinimumWidth(treeWidth);
    // The loop above leaves the catalogue at Eof, so it is moved back to its first record.
    cdsParams->First();
    // With more than one node, the first group's first child is selected. The sync flag set above
    // keeps this from switching parameters.
    if (TreeRelations.size() > 1)
        cxTreeViewSideMenu->setCurrentItem(cxTreeViewSideMenu->topLevelItem(0)->child(0));
}

// Maps the item to its relation through TreeRelations and locates the catalogue by RelationName,
// which lands on the first record with that relation.
void TfrmParameters_Main::TreeSelectionChanged() {
    if (m_syncing)
        return;
    QTreeWidgetItem* item = cxTreeViewSideMenu->currentItem();
    if (!item)
        return;
    const QString relation = TreeRelations.value(item->data(0, Qt::UserRole).toInt());
    if (relation.isEmpty())
        return;
    cdsParams->Locate(QStringLiteral("RelationName"), relation);
    actParamChangeExecute();
}

// Ignored while code moves the combo; -1 means nothing is chosen.
void TfrmParameters_Main::ComboChosen(int index) {
    if (m_syncing || index < 0)
        return;
    cdsParams->Locate(QStringLiteral("ParameterName"), cbxParameters->itemData(index).toString());
    actParamChangeExecute();
}

// ---- Switching ----------------------------------------------------------------------------------

void TfrmParameters_Main::actParamChangeExecute() {
    // Nothing happens without an open, non-empty catalogue.
    if (!cdsParams->Active() || cdsParams->IsEmpty())
        return;
    // A visible docked screen can refuse to be left. The catalogue then goes back to the parameter
    // stored on that screen by ShowChildForm, and the tree and combo follow.
    if (auto* shell = qobject_cast<TzrShellForm*>(ChildForm.data()); shell && shell->isVisible())
        if (!shell->CanLeave()) {
            // The docked screen keeps its place: the views go back to its parameter.
            cdsParams->Locate(QStringLiteral("ParameterName"),
                              shell->property("parameterName").toString());
            SelectCurrentInViews();
            return;
        }
    SelectCurrentInViews();
    if (cdsParams->FieldByName(QStringLiteral("ParamGroup"))->AsInteger() < 1) {
        // A form parameter has no rights of its own: it leaves a no-access page.
        pcParams->setCurrentWidget(tsParamsView);
        // The navigation and print groups are hidden only on entering the docked host, not again
        // on each switch between docked screens.
        if (panClient->currentWidget() != cxChildForm) {
            panClient->setCurrentWidget(cxChildForm);
            SetCategoryVisible(DbNavigator, false);
            SetCategoryVisible(Print, false);
        }
        // The previous screen and its merged bars go before the next screen is shown.
        HideChildForm();
        ShowChildForm();
        UpdateActions();
        return;
    }
    // ShowParameter may leave the no-access page up; the content area still switches below.
    ShowParameter();
    if (panClient->currentWidget() != cxDefaultContent) {
        // Leaving the docked host hides its screen and removes the bars merged from it.
        HideChildForm();
        panClient->setCurrentWidget(cxDefaultContent);
        SetCategoryVisible(DbNavigator, true);
        SetCategoryVisible(Print, true);
    }
    UpdateActions();
}

// A linear scan of the tree for the item whose relation matches the catalogue's current one; an
// empty relation never matches.
QTreeWidgetItem* TfrmParameters_Main::NodeOfCurrent() const {
    const QString relation = Catalogue("RelationName");
    for (QTreeWidgetItemIterator it(cxTreeViewSideMenu); *it; ++it)
        if (!relation.isEmpty() &&
            TreeRelations.value((*it)->data(0, Qt::UserRole).toInt()) == relation)
            return *it;
    return nullptr;
}

// The tree is moved only when its current item does not already show this relation. That way a
// tree choice stays put when several items share a relation.
void TfrmParameters_Main::SelectCurrentInViews() {
    const QScopedValueRollback syncing(m_syncing, true);
    cbxParameters->setCurrentIndex(
        cbxParameters->findData(Catalogue("ParameterName"), Qt::UserRole));
    QTreeWidgetItem* current = cxTreeViewSideMenu->currentItem();
    const bool onIt = current && TreeRelations.value(current->data(0, Qt::UserRole).toInt()) ==
                                     Catalogue("RelationName");
    if (!onIt)
        if (QTreeWidgetItem* node = NodeOfCurrent())
            cxTreeViewSideMenu->setCurrentItem(node);
}

// The screen is only hidden, not deleted, since it stays cached on its tree node; this applies
// only while it is still docked in the host.
void TfrmParameters_Main::HideChildForm() {
    if (ChildForm && ChildForm->parentWidget() == cxChildForm) {
        ChildForm->lower();
        ChildForm->hide();
    }
    lblChildFormMissing->hide();
    RemoveDockedBars();
}

namespace {

// The entries of `source` under `target`, on the same actions.
void mirrorEntries(BarItem& target, const BarItem& source) {
    // Copies entries recursively onto the same QAction objects, so each mirrored button runs the
    // docked screen's own handler.
    for (const auto& entry : source.items) {
        switch (entry->kind) {
        case BarItem::Kind::Button:
            target.addButton(entry->action, entry->name, entry->category);
            break;
        case BarItem::Kind::SubMenu:
            mirrorEntries(target.addSubMenu(entry->action, entry->name, entry->category), *entry);
            break;
        case BarItem::Kind::Control:
            target.addControl(entry->action, entry->name, entry->category);
            break;
        }
    }
}

} // namespace

// The docked screen's main-menu entries are appended to this screen's own menu bar. Its other bars
// become new bars named with a "Docked " prefix, keeping their visibility and dock row.
void TfrmParameters_Main::MergeDockedBars(QWidget* Form) {
    auto* shell = qobject_cast<TzrShellForm*>(Form);
    BarManager* docked = shell ? shell->GetBarManager() : nullptr;
    if (!docked || docked->bars().empty())
        return;
    // These counts let RemoveDockedBars cut back to exactly this screen's own bars and menu
    // entries. A non-zero m_ownBars marks that a merge happened.
    m_ownMenuEntries = dxBarManager1Bar1->root.items.size();
    m_ownBars = dxBarManager1->bars().size();
    for (const auto& bar : docked->bars()) {
        if (bar->kind == Bar::Kind::MainMenu) {
            mirrorEntries(dxBarManager1Bar1->root, bar->root);
            continue;
        }
        Bar& mine =
            dxBarManager1->addBar(QStringLiteral("Docked ") + bar->name, bar->kind, bar->dockRow);
        mine.visible = bar->visible;
        mirrorEntries(mine.root, bar->root);
    }
    dxBarManager1->announceChange();
}

// Removes the added bars from the back and truncates the menu, then clears the mark so a second
// call does nothing.
void TfrmParameters_Main::RemoveDockedBars() {
    if (m_ownBars == 0)
        return;
    while (dxBarManager1->bars().size() > m_ownBars)
        dxBarManager1->removeBar(*dxBarManager1->bars().back());
    dxBarManager1Bar1->root.items.resize(m_ownMenuEntries);
    m_ownBars = 0;
    dxBarManager1->announceChange();
}

// Screens are cached on their tree node under UserRole + 1 and built only once per node through
// the registry. With no current tree item, the screen is built anew and not cached. An
// unregistered name clears ChildForm and shows the missing-screen message.
void TfrmParameters_Main::ShowChildForm() {
    const QString className = Catalogue("RelationName");
    QTreeWidgetItem* node = cxTreeViewSideMenu->currentItem();
    QWidget* form = node ? node->data(0, Qt::UserRole + 1).value<QWidget*>() : nullptr;
    if (!form) {
        const TzrScreenRegistry::Factory* create = TzrScreenRegistry::Find(className);
        if (!create) {
            ChildForm = nullptr;
            lblChildFormMissing->setText(
                QStringLiteral("No screen is registered under the name \"%1\".").arg(className));
            lblChildFormMissing->show();
            return;
        }
        form = (*create)(this, QString(), m_dm);
        // This property is what actParamChangeExecute reads when a docked screen refuses to be
        // left.
        form->setProperty("parameterName", Catalogue("ParameterName"));
        if (node)
            node->setData(0, Qt::UserRole + 1, QVariant::fromValue(form));
    }
    form->setParent(cxChildForm);
    // Plain widget flags make the screen embed in the host rather than open as its own window.
    form->setWindowFlags(Qt::Widget);
    cxChildForm->layout()->addWidget(form);
    form->show();
    form->raise();
    ChildForm = form;
    MergeDockedBars(form);
}

// The grid and inspector are detached so nothing of the previous parameter stays visible.
void TfrmParameters_Main::ShowNoAccess() {
    pcParams->setCurrentWidget(tsNoSecurityAccess);
    dxInspect->setDataSource(nullptr);
    m_gridModel->setDataSet(nullptr);
}

// Rights come from GetParamRights only when security is on; otherwise every right is granted. The
// relation ID is taken from the catalogue, or looked up on the server by relation name. With
// neither, the switch fails with an error.
void TfrmParameters_Main::ShowParameter() {
    Rights = Options.UseSecurity ? GetParamRights(Catalogue("ParameterName")) : AllParamRights;
    if (!Rights) {
        ShowNoAccess();
        return;
    }
    const TField* relationId = cdsParams->FieldByName(QStringLiteral("RelationID"));
    if (!relationId->IsNull())
        RelationID = relationId->AsInteger();
    else if (!Catalogue("RelationName").isEmpty())
        RelationID = dmZRMB->GetRelationID(Catalogue("RelationName"));
    else
        throw Exception(QStringLiteral("Database parameter information not specified"));

    pcParams->setCurrentWidget(tsParamsView);
    dxInspect->setDataSource(dsParameter);
    m_gridModel->setDataSet(cdsParameter);
    // The shared pop-up is bound to this grid; CanLeave and the destructor release it.
    if (dmAllImages)
        dmAllImages->cxGeneralPopUp.setGrid(cxParamGrid->view());
    OpenParameterRelation();
    // Grouping is offered only for parameters whose catalogue record names a KeyField.
    cxParamGrid->setGroupByPanelVisible(!Catalogue("KeyField").isEmpty());
}

// The docked screen's refusal is checked first; the pop-up is released only once leaving is
// allowed.
bool TfrmParameters_Main::CanLeave() {
    if (auto* shell = qobject_cast<TzrShellForm*>(ChildForm.data()); shell && shell->isVisible())
        if (!shell->CanLeave())
            return false;
    if (dmAllImages && dmAllImages->cxGeneralPopUp.grid() == cxParamGrid->view())
        dmAllImages->cxGeneralPopUp.setGrid(nullptr);
    return true;
}

// After the base refresh, each lookup field's source dataset is refreshed, so new lookup records
// appear.
void TfrmParameters_Main::RefreshData() {
    TfrmzrShell_BaseNode::RefreshData();
    if (!cdsParameter->Active())
        return;
    for (const auto& field : cdsParameter->Fields())
        if (field->FieldKind() == fkLookup && field->LookupDataSet)
            RefreshDataSet(field->LookupDataSet);
}

// Runs once per form. The first switch waits for the first show. With InitialInsert, the screen
// opens on a new record, as the add dialog sets up.
void TfrmParameters_Main::FormShow() {
    if (m_shown || Options.ParamsGroupHeader)
        return;
    m_shown = true;
    actParamChangeExecute();
    if (Options.InitialInsert && cdsParameter->Active())
        cdsParameter->Append();
}

// ---- The generic editor -------------------------------------------------------------------------

void TfrmParameters_Main::OpenParameterRelation() {
    // Resets cdsParameter completely: it is closed and its field definitions, fields and params
    // cleared. An empty view is made active first, so the grid drops the old columns before the
    // dataset loses its fields.
    const HourGlass wait;
    dxInspect->clearRows();
    cxParamGrid->addView(GridView(QStringLiteral("cxParamGridTV")));
    cxParamGrid->setActiveView(QStringLiteral("cxParamGridTV"));
    cdsParameter->Close();
    cdsParameter->FieldDefs().clear();
    cdsParameter->RemoveFields();
    cdsParameter->Params().Clear();
    // OnCalcFields is saved and restored around RemoveCalcHandler, so the hook set in
    // BindDataEvents is in place afterwards whatever that call does to it.
    const TClientDataSet::TDataSetNotifyEvent calc = cdsParameter->OnCalcFields;
    cdsParameter->OnCalcFields = nullptr;
    dmZRMB->RemoveCalcHandler(cdsParameter);
    cdsParameter->OnCalcFields = calc;

    const QString relation = Catalogue("RelationName");
    const QString channel = Catalogue("ConnectionName");
    cdsParameter->setRemoteServer(dmZRMB->Connection());
    cdsParameter->setPacketRecords(Packet);
    QString provider;
    // The provider comes from the relation and the catalogue's connection name. ParamBeforeOpen
    // may then fill the params before the dataset opens.
    dmZRMB->RequestProvider(cdsParameter, QStringLiteral("#"), relation, QString(), channel,
                            QString(), provider);
    cdsParameter->setProviderName(provider);
    ParamBeforeOpen(Catalogue("ParameterName"), relation, cdsParameter->Params());
    dmZRMB->AddVirtualFields(cdsParameter, relation, Channel, true, channel);
    // Open runs only if AddVirtualFields left the dataset closed.
    if (!cdsParameter->Active())
        cdsParameter->Open();

    // The details are loaded first because the rows and columns both read m_details. Rows start
    // read-only to match browse state.
    LoadFieldDetails();
    BuildInspectorRows();
    BuildGridColumns();
    UpdateDetailActions();
    SetRowsEditable(false);
}

void TfrmParameters_Main::LoadFieldDetails() {
    m_details.clear();
    // The provider is requested only once; later calls only reset the parameter name and refresh.
    // Packet size -1 fetches every detail record.
    if (!cdsParamsDtl->Active() || cdsParamsDtl->ProviderName().isEmpty()) {
        cdsParamsDtl->Close();
        cdsParamsDtl->setRemoteServer(dmZRMB->Connection());
        cdsParamsDtl->setPacketRecords(-1);
        QString provider;
        dmZRMB->RequestProvider(cdsParamsDtl, QStringLiteral("#"),
                                QStringLiteral("PARAMS_SysParametersFields"), QString(), Channel,
                                QString(), provider);
        cdsParamsDtl->setProviderName(provider);
    }
    SetDataSetParam(*cdsParamsDtl, QStringLiteral("ParameterName"), Catalogue("ParameterName"));
    RefreshDataSet(cdsParamsDtl);
    const auto text = [this](const char* field) {
        return cdsParamsDtl->FieldByName(QLatin1String(field))->AsString();
    };
    // A null value gives nullopt, meaning not set. "T" in either case or "1" gives true; anything
    // else, such as "F" or "Y", gives false.
    const auto flag = [this](const char* field) -> std::optional<bool> {
        const TField* f = cdsParamsDtl->FieldByName(QLatin1String(field));
        if (f->IsNull())
            return std::nullopt;
        return f->AsString().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0 ||
               f->AsString() == QLatin1String("1");
    };
    for (cdsParamsDtl->First(); !cdsParamsDtl->Eof(); cdsParamsDtl->Next()) {
        TParamFieldDetail d;
        d.FieldName = text("FieldName");
        d.DetailDisplayOrder =
            cdsParamsDtl->FieldByName(QStringLiteral("DetailDisplayOrder"))->AsInteger();
        // A null DetailVisible hides the row; SummaryVisible and ReadOnly keep null so columns and
        // rows fall back to their defaults.
        d.DetailVisible = flag("DetailVisible").value_or(false);
        d.SummaryDisplayOrder =
            cdsParamsDtl->FieldByName(QStringLiteral("SummaryDisplayOrder"))->AsInteger();
        d.SummaryVisible = flag("SummaryVisible");
        if (const TField* f = cdsParamsDtl->FieldByName(QStringLiteral("ParamFieldType"));
            !f->IsNull())
            d.ParamFieldType = f->AsInteger();
        d.ReadOnly = flag("ReadOnly");
        d.GeneratorName = text("GeneratorName");
        d.Arguments = text("Arguments");
        d.AddEditParameterName = text("AddEditParameterName");
        m_details << d;
    }
}

// Returns the first detail matching the name case-insensitively. The pointer stays valid only
// until LoadFieldDetails clears m_details.
const TParamFieldDetail* TfrmParameters_Main::DetailOf(const QString& FieldName) const {
    for (const TParamFieldDetail& d : m_details)
        if (d.FieldName.compare(FieldName, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

// Without details, every visible field is shown in dataset order. With details, only fields that
// exist and have DetailVisible set are shown, in the order the detail rows were fetched.
void TfrmParameters_Main::BuildInspectorRows() {
    dxInspect->clearRows();
    m_permanentlyReadOnly.clear();
    if (m_details.isEmpty()) {
        for (const auto& field : cdsParameter->Fields())
            if (field->Visible())
                AddInspectorRow(*field, nullptr);
        return;
    }
    for (const TParamFieldDetail& d : m_details)
        if (TField* field = cdsParameter->FindField(d.FieldName); field && d.DetailVisible)
            AddInspectorRow(*field, &d);
}

// A null ReadOnly leaves the row as its kind made it. A true value is recorded in lower case, so
// SetRowsEditable keeps that row locked even while editing.
void TfrmParameters_Main::AddInspectorRow(TField& Field, const TParamFieldDetail* Detail) {
    InspectorRow& row = dxInspect->addRow(
        Field.FieldName(), ParamRowKind(Field, Detail ? Detail->ParamFieldType : std::nullopt));
    row.setCaption(Field.DisplayLabel());
    if (Detail && Detail->ReadOnly) {
        row.setReadOnly(*Detail->ReadOnly);
        if (*Detail->ReadOnly)
            m_permanentlyReadOnly.insert(Field.FieldName().toLower());
    }
}

// Columns follow SummaryColumnOrder when details exist, otherwise the dataset's order. Integers,
// floats and dates are centred, and BCD fields use a masked column. Each column starts as wide as
// its caption plus 25 pixels.
void TfrmParameters_Main::BuildGridColumns() {
    QStringList fields;
    for (const auto& field : cdsParameter->Fields())
        fields << field->FieldName();
    const QStringList order = m_details.isEmpty() ? fields : SummaryColumnOrder(fields, m_details);
    GridView view(QStringLiteral("cxParamGridTV"));
    view.readOnly = true;
    for (const QString& name : order) {
        const TField* field = cdsParameter->FieldByName(name);
        GridColumn column(name, field->DisplayLabel());
        const TFieldType type = field->DataType();
        if (type == ftInteger || type == ftFloat || type == ftDateTime)
            column.alignment = Qt::AlignCenter;
        else
            column.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        if (type == ftBCD)
            column.kind = GridColumnKind::Masked;
        // A null SummaryVisible leaves the column at its default visibility.
        if (const TParamFieldDetail* d = DetailOf(name); d && d->SummaryVisible)
            column.visible = *d->SummaryVisible;
        const int header =
            cxParamGrid->view()->header()->fontMetrics().horizontalAdvance(column.caption) + 25;
        column.width = header;
        view.columns << column;
    }
    cxParamGrid->addView(std::move(view));
    cxParamGrid->setActiveView(QStringLiteral("cxParamGridTV"));
    cxParamGrid->view()->header()->setDefaultAlignment(Qt::AlignCenter);
    // A row added or typed widens its columns: no value is cut.
    cxParamGrid->fitColumnsToContent();
    cxParamGrid->setFitsColumnsToContent(true);
    // Fitting to content can shrink a column below its caption. This pass widens any column back
    // to caption plus 25 pixels, which relies on column i in the view being order[i].
    for (int i = 0; i < order.size(); ++i) {
        const int header = cxParamGrid->view()->header()->fontMetrics().horizontalAdvance(
                               cdsParameter->FieldByName(order[i])->DisplayLabel()) +
                           25;
        if (cxParamGrid->view()->columnWidth(i) < header)
            cxParamGrid->view()->setColumnWidth(i, header);
    }
}

// The detail actions and their separator show only when the focused row's field detail names a
// parameter to add or edit.
void TfrmParameters_Main::UpdateDetailActions() {
    const InspectorRow* row = dxInspect->focusedRow();
    const TParamFieldDetail* d = row ? DetailOf(row->fieldName()) : nullptr;
    const bool shown = d && !d->AddEditParameterName.isEmpty();
    actAddEditParamDtl->setVisible(shown);
    actAddParamDtl->setVisible(shown);
    mnuInspEditParamSeperator->setVisible(shown);
}

// Permanently read-only fields stay locked even when On is true. The detail actions work only
// while editing.
void TfrmParameters_Main::SetRowsEditable(bool On) {
    for (int i = 0; i < dxInspect->rowCount(); ++i) {
        InspectorRow& row = dxInspect->row(i);
        row.setReadOnly(!On || m_permanentlyReadOnly.contains(row.fieldName().toLower()));
    }
    actAddEditParamDtl->setEnabled(On);
    actAddParamDtl->setEnabled(On);
}

// The record actions count as open only when cdsParameter is active and the grid and inspector
// content is on screen. Otherwise they get the inactive state and no rights. An empty relation
// still counts as not empty while a first record is being inserted.
void TfrmParameters_Main::UpdateActions() {
    const bool open = cdsParameter->Active() && panClient->currentWidget() == cxDefaultContent &&
                      pcParams->currentWidget() == tsParamsView;
    const TDataSetState state = open ? cdsParameter->State() : dsInactive;
    const bool empty = !open || (cdsParameter->IsEmpty() && state != dsInsert);
    const TParamActionStates states =
        ParamActionStates(open ? Rights : TParamRights(), state, empty);
    actAddParam->setEnabled(states.Add);
    ActEditParam->setEnabled(states.Edit);
    actDeleteParam->setEnabled(states.Delete);
    actPostParam->setEnabled(states.Post);
    actCancelParam->setEnabled(states.Cancel);
    for (QAction* nav : {navFirst, navPrior, navNext, navLast})
        nav->setEnabled(open && state == dsBrowse && !empty);
}

// ---- Data events --------------------------------------------------------------------------------

void TfrmParameters_Main::BindDataEvents() {
    // The catalogue is read each time an event fires, so the hooks always get the parameter
    // currently shown. A hook that clears Allow stops the insert or edit with EAbort.
    const auto name = [this] { return Catalogue("ParameterName"); };
    const auto relation = [this] { return Catalogue("RelationName"); };
    cdsParameter->BeforeInsert = [=](TClientDataSet& ds) {
        bool allow = true;
        ParamBeforeInsert(name(), relation(), allow, ds);
        if (!allow)
            throw EAbort();
    };
    cdsParameter->BeforeEdit = [=](TClientDataSet& ds) {
        bool allow = true;
        ParamBeforeEdit(name(), relation(), allow, ds);
        if (!allow)
            throw EAbort();
    };
    // Once the dataset is in its new state, which the rows' editors follow.
    const auto startEditing = [this](TClientDataSet&) {
        SetRowsEditable(true);
        dxInspect->setFocus();
    };
    cdsParameter->AfterInsert = startEditing;
    cdsParameter->AfterEdit = startEditing;
    cdsParameter->OnNewRecord = [this](TClientDataSet& ds) { NewRecord(ds); };
    cdsParameter->BeforePost = [=](TClientDataSet& ds) { ParamBeforePost(name(), relation(), ds); };
    // Every post and delete is applied to the server at once, with an audit entry, and the rows
    // lock again.
    cdsParameter->AfterPost = [this](TClientDataSet&) { SaveParameter(); };
    cdsParameter->AfterDelete = [this](TClientDataSet&) { SaveParameter(); };
    cdsParameter->AfterCancel = [this](TClientDataSet&) { SetRowsEditable(false); };
    cdsParameter->BeforeDelete = [this](TClientDataSet& ds) { BeforeDelete(ds); };
    cdsParameter->OnCalcFields = [=](TClientDataSet& ds) {
        ParamCalcFields(name(), relation(), ds);
    };
    cdsParameter->OnFilterRecord = [=](TClientDataSet& ds, bool& accept) {
        ParamFilterRecord(name(), relation(), ds, accept);
    };
    cdsParameter->OnReconcileError = TClientDatasetEvents::Client_ReconcileError;
    // Any return to browse, whether by post, cancel or delete, locks the rows again and refreshes
    // the action states.
    connect(cdsParameter, &TClientDataSet::stateChanged, this, [this] {
        UpdateActions();
        if (cdsParameter->State() == dsBrowse)
            SetRowsEditable(false);
    });
    connect(cdsParameter, &TClientDataSet::currentRowChanged, this, [this] { UpdateActions(); });
    connect(cdsParameter, &TClientDataSet::dataReset, this, [this] { UpdateActions(); });
}

void TfrmParameters_Main::SaveParameter() {
    m_dm.Audit_ApplyUpdates(cdsParameter, 0, QStringLiteral("Parameter"));
    SetRowsEditable(false);
}

// A generated ID is written first, then any argument default, which replaces it when both apply.
// ParamNewRecord runs last and can override both.
void TfrmParameters_Main::NewRecord(TClientDataSet& DataSet) {
    for (const TParamFieldDetail& d : m_details) {
        TField* field = DataSet.FindField(d.FieldName);
        if (!field)
            continue;
        if (!d.GeneratorName.isEmpty()) {
            Variant next;
            dmZRMB->GenerateUniqueID(d.GeneratorName, 1, next);
            field->setValue(next);
        }
        if (!d.Arguments.isEmpty())
            if (const Variant value = GetArgumentDefault(d.Arguments); value.hasValue())
                field->setValue(value);
    }
    ParamNewRecord(Catalogue("ParameterName"), Catalogue("RelationName"), DataSet);
}

// After the hook's veto and the confirmation, a record with OUT_OF_USE or void columns is not
// deleted. Those flags are set, the change is applied, and EAbort stops the delete. A record with
// neither column is deleted normally.
void TfrmParameters_Main::BeforeDelete(TClientDataSet& DataSet) {
    bool allow = true;
    bool confirm = true;
    ParamBeforeDelete(Catalogue("ParameterName"), Catalogue("RelationName"), allow, confirm,
                      DataSet);
    if (!allow)
        throw EAbort();
    if (confirm && Dialogs::messageDlg(QStringLiteral("Confirm Delete?"), DialogKind::Confirmation,
                                       DialogButton::Yes | DialogButton::No) != DialogButton::Yes)
        throw EAbort();
    TField* outOfUse = DataSet.FindField(QStringLiteral("OUT_OF_USE"));
    TField* voided = DataSet.FindField(QStringLiteral("void"));
    if (!outOfUse && !voided)
        return;
    // BeforeEdit is detached while the flags are written, so the ParamBeforeEdit hook cannot stop
    // it; it is restored afterwards.
    const TClientDataSet::TDataSetNotifyEvent beforeEdit = DataSet.BeforeEdit;
    DataSet.BeforeEdit = nullptr;
    for (TField* flag : {outOfUse, voided}) {
        if (!flag)
            continue;
        if (storageKindOf(flag->DataType()) == TStorageKind::Boolean)
            SetFieldValue(flag, true, true);
        else
            // A yes/no column is one character, "T"; only a wider text column takes "TRUE".
            SetFieldValue(flag, flag->Size() == 1 ? QStringLiteral("T") : QStringLiteral("TRUE"),
                          true);
    }
    DataSet.BeforeEdit = beforeEdit;
    if (DataSet.ChangeCount() > 0)
        m_dm.Audit_ApplyUpdates(&DataSet, 0, QStringLiteral("Parameter"));
    throw EAbort();
}

// Only fields whose detail has ParamFieldType 2 pass their button click to ParamCallFunction.
void TfrmParameters_Main::InspectorButton(InspectorRow& Row) {
    const TParamFieldDetail* d = DetailOf(Row.fieldName());
    if (d && d->ParamFieldType == 2)
        ParamCallFunction(Catalogue("ParameterName"), Catalogue("RelationName"), *cdsParameter,
                          Row.field());
}

// Needs a focused row with both a field and a detail. The field's LookupKeyFields become the
// dialog's SelectField, and the picked value is written back into the field's key.
void TfrmParameters_Main::AddEditDetail(bool Add) {
    const InspectorRow* row = dxInspect->focusedRow();
    TField* field = row ? cdsParameter->FindField(row->fieldName()) : nullptr;
    const TParamFieldDetail* d = row ? DetailOf(row->fieldName()) : nullptr;
    if (!field || !d)
        return;
    Variant value;
    if (Add)
        AddParameterForField(field, d->AddEditParameterName, field->LookupKeyFields,
                             Options.UseSecurity, true, value);
    else
        EditParameterForField(field, d->AddEditParameterName, field->LookupKeyFields,
                              Options.UseSecurity, true, value);
}

// ---- Modal pick-up ------------------------------------------------------------------------------

QString SetModalMode(const QString& Options, bool On) {
    // Parses the options text, forces ModalMode on or off, and returns the text with every other
    // key kept.
    IniFile ini = IniFile::fromText(Options);
    ini.WriteBool(QStringLiteral("Control"), QStringLiteral("ModalMode"), On);
    return ini.text();
}

// Value starts as an empty string. Accepting sets it to the SelectField's value when that field
// exists in an open dataset; otherwise it stays empty. Rejecting sets it to null.
void ShowParametersModal(const QString& Options, Variant& Value) {
    Value = QString();
    auto* screen = new TfrmParameters_Main(nullptr, SetModalMode(Options, true), *DM);
    ModalScreenHost host(screen, screen->dxBarManager1);
    if (host.showModalCentred() == QDialog::Accepted) {
        const TField* field =
            screen->Options.SelectField.isEmpty() || !screen->cdsParameter->Active()
                ? nullptr
                : screen->cdsParameter->FindField(screen->Options.SelectField);
        if (field)
            Value = field->Value();
    } else {
        Value = Variant::null();
    }
}

namespace {

// The entries both modal routines start with: one parameter, no choice of another.
QStringList singleParameterOptions(const QString& ParameterName) {
    // Mode 1 on the named parameter, with no choice of another parameter and with the Close action
    // shown.
    return {QStringLiteral("[Params]"),
            optionLine(QStringLiteral("ParameterMode"), QStringLiteral("1")),
            optionLine(QStringLiteral("ParameterName"), ParameterName),
            QStringLiteral("[Options]"),
            optionLine(QStringLiteral("AllowParameterSelect"), QStringLiteral("0")),
            optionLine(QStringLiteral("ShowModalToolbar"), QStringLiteral("1"))};
}

// The security section is added only when asked for. Lines are joined with CRLF and end with one.
QString optionsText(QStringList lines, bool UseSecurity) {
    if (UseSecurity)
        lines << QStringLiteral("[Security]")
              << optionLine(QStringLiteral("UseSecurity"), QStringLiteral("1"));
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace

// SelectField is written under both Options and SingleParameter; Read takes only the
// SingleParameter line.
QString EditParameterOptions(const QString& ParameterName, const QString& SelectField,
                             bool UseSecurity) {
    return optionsText(singleParameterOptions(ParameterName)
                           << optionLine(QStringLiteral("SelectField"), SelectField)
                           << QStringLiteral("[SingleParameter]")
                           << optionLine(QStringLiteral("SelectField"), SelectField),
                       UseSecurity);
}

// Whoever is checked for Add gets the dialog's other actions by rights as well.
QString AddParameterOptions(const QString& ParameterName, const QString& SelectField,
                            bool CheckRights) {
    // The add dialog hides the grid and starts on a new record.
    return optionsText(singleParameterOptions(ParameterName)
                           << QStringLiteral("[SingleParameter]")
                           << optionLine(QStringLiteral("SelectField"), SelectField)
                           << optionLine(QStringLiteral("GridVisible"), QStringLiteral("0"))
                           << optionLine(QStringLiteral("InitialInsert"), QStringLiteral("1")),
                       CheckRights);
}

void EditParameterModal(const QString& ParameterName, const QString& SelectField, bool UseSecurity,
                        Variant& Value) {
    ShowParametersModal(EditParameterOptions(ParameterName, SelectField, UseSecurity), Value);
}

void AddParameterModal(const QString& ParameterName, const QString& SelectField, bool CheckRights,
                       Variant& Value) {
    // Without the Add right, a message is shown and Value is left exactly as the caller passed it.
    if (CheckRights && !GetParamRights(ParameterName).testFlag(TParamRight::Add)) {
        Dialogs::messageDlg(QStringLiteral("You do not have permission to add a parameter record. "
                                           "Contact your \r\nsystem administrator about receiving "
                                           "permission."),
                            DialogKind::Information, DialogButton::Ok);
        return;
    }
    ShowParametersModal(AddParameterOptions(ParameterName, SelectField, CheckRights), Value);
}

namespace {

// Does nothing when the dialog was rejected (null value) or when the field has no dataset or
// lookup source. Otherwise the lookup source is refreshed so it holds the new record. The value is
// written into the key field named by KeyFields only when WriteBack is set.
void writeBack(TField* Field, bool WriteBack, const Variant& Value) {
    if (!Value.isAssigned() || Value.isNull())
        return;
    if (!Field->DataSet() || !Field->LookupDataSet)
        return;
    RefreshDataSet(Field->LookupDataSet);
    if (WriteBack)
        if (TField* key = Field->DataSet()->FindField(Field->KeyFields))
            SetFieldValue(key, Value, false);
}

} // namespace

void EditParameterForField(TField* Field, const QString& ParameterName, const QString& SelectField,
                           bool UseSecurity, bool WriteBack, Variant& Value) {
    // A null field returns before any dialog opens.
    if (!Field)
        return;
    EditParameterModal(ParameterName, SelectField, UseSecurity, Value);
    writeBack(Field, WriteBack, Value);
}

void AddParameterForField(TField* Field, const QString& ParameterName, const QString& SelectField,
                          bool CheckRights, bool WriteBack, Variant& Value) {
    // As for editing, a null field returns before the rights check or dialog.
    if (!Field)
        return;
    AddParameterModal(ParameterName, SelectField, CheckRights, Value);
    writeBack(Field, WriteBack, Value);
}
