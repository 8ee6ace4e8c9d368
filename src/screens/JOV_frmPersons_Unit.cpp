/*
 * An employee maintenance screen: a read-only employee list in the top pane of a vertical
 * splitter, and below it a header of mandatory editors over tabbed detail pages.
 * refresh_ALLExecute asks to save, detaches every data source, reloads the lookup lists and the
 * employee list, binds again and starts a single-shot timer. The timer then loads the focused
 * employee through ShowDetail_Detail, and each tab loads its own data only when shown, through
 * ShowPage. Save posts open edits, checks the mandatory editors, the recording mode and the
 * employee number, inserts a new employee, applies each changed set and refreshes the list. The
 * members m_bound, m_mayReload, NewEmployee, LastEmployeeRecNo and m_proposedNumber carry state
 * between these steps, so BindSources must run before row changes and tab changes are handled.
 */
#include "screens/JOV_frmPersons_Unit.h"

#include "datamodule/JOV_AllImages_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "datamodule/scheduler/ScheduleCOM_ConfData.h"
#include "datamodule/scheduler/ScheduleTime.h"
#include "framework/settings/LogSender.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"
#include "platform/ui/BarManager.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBHyperLinkEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBPopupTreeEdit.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/MandatoryStyle.h"
#include "platform/ui/StyleRepository.h"
#include "screens/JOV_frmEmpBriefDetail_Unit.h"
#include "screens/TDetailDelete.h"
#include "screens/TEmployeeEmploymentPage.h"
#include "screens/TEmployeeEntitlementsPage.h"
#include "screens/TEmployeeExtraPage.h"
#include "screens/TGradientBox.h"
#include "screens/TNewEmployeeRules.h"
#include "screens/common/TLeaverRule.h"
#include "screens/common/TSecGroupTree.h"
#include "zrShell/TzrMasterReport.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScopeGuard>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Field names used by several methods: the employee key, the address type and the security group.
const QString kEmpHid = QStringLiteral("EMP_HID");
const QString kAddrType = QStringLiteral("ADDR_TYPE");
const QString kGroupId = QStringLiteral("GROUP_ID");
// %1 receives "Days to Hours" or "Hours to Days" in cxRecording_ModePropertiesEditValueChanged;
// the text is shown with an OK button only.
const QString kModeWarning = QStringLiteral(
    "You have changed the recording mode from %1. \r\nYou must also change the Employee's Grade so "
    "that the recording modes for both the Grade and the Employee match.\r\n\r\nJOV won't perform "
    "any conversion operations on employee transactions.");
// Passed whole, prefix included, to Exception when CheckRecordingMode finds a grade and an
// employee whose DAYS_SYSTEM values differ.
const QString kRecordingModeMessage =
    QStringLiteral("1008910|An employee's recording mode (Days/Hours) must be the same as their "
                   "selected grade.");
// %1 receives the number CheckEmployeeNumber found already held.
const QString kNumberHeld =
    QStringLiteral("10010|The Employee Number %1 is already held by another employee.\r\nPlease "
                   "enter another Employee Number and try again.");
// Shown by Save when any std::exception escapes its steps, including the ones AddSchedulerResource
// throws.
const QString kSaveFailed = QStringLiteral("There are some problems with new employee.");
// Looked up twice in the constructor, once for the normal and once for the mandatory style; a
// missing entry falls back to a default GridElementStyle.
const QString kStyle = QStringLiteral("TJOV_frmPersons_cxStyle");
// The splitter's detail panel while it is open.
constexpr int kDetailMinHeight = 325;
// Lower bounds only: OpenDetailPanel takes the larger of each and the layout's own minimum, so a
// layout needing 640 by 300 gives a minimum of 640 by 325.
constexpr int kDetailMinWidth = 592;

// Save uses this to post an unfinished edit before checking; a closed set counts as not editing,
// so Post is never called on it.
bool isEditing(const TClientDataSet& dataSet) {
    return dataSet.Active() && (dataSet.State() == dsEdit || dataSet.State() == dsInsert);
}

// A change count above zero means edits not yet applied to the server; Save uses this to skip
// Audit_ApplyUpdates when a set has nothing to send.
bool hasChanges(const TClientDataSet& dataSet) {
    return dataSet.Active() && dataSet.ChangeCount() > 0;
}

// A lookup list refreshed in place when it is open, else read by its loader.
void reload(TDM& dm, TClientDataSet& list, const QString& keyField, bool (TDM::*loader)()) {
    // An open list keeps its dataset and is refreshed on its key field; a closed one is opened by
    // calling the TDM member passed in, for example &TDM::Get_Location_List.
    if (list.Active())
        dm.Refresh_List(&list, keyField, false);
    else
        (dm.*loader)();
}

// The label is created in the buddy's parent, so the buddy must already have one; setBuddy lets a
// mnemonic such as "&Surname" move the focus to the editor.
QLabel* caption(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, buddy->parentWidget());
    label->setBuddy(buddy);
    return label;
}

} // namespace

// m_empModel starts with no data set, and only BindSources gives it the employee list; m_mandatory
// holds both styles so it can switch an editor between them.
TJOV_frmPersons::TJOV_frmPersons(QWidget* Owner, const QString& Arguments, TDM& DataModule)
    : TfrmzrShell_BaseNode(Owner, Arguments, DataModule),
      m_empModel(new DataSetModel(nullptr, this)),
      m_mandatory(new MandatoryStyle(
          TdmAllImages::Styles().style(kStyle).value_or(GridElementStyle{}),
          TdmAllImages::Styles().mandatoryStyle(kStyle).value_or(GridElementStyle{}), this)) {
    setObjectName(QStringLiteral("JOV_frmPersons"));
    setWindowTitle(QStringLiteral("Employees"));
    // Every source starts disabled; BindSources enables them once the sets are loaded, and
    // UnbindSources disables them again.
    for (const TSourceBinding& binding : Sources())
        binding.Source->setEnabled(false);
    // Single shot: each stop and start postpones the detail load, so moving quickly through the
    // list loads only the row the user stops on. The interval is set in FormShow.
    Timer = new QTimer(this);
    Timer->setSingleShot(true);
    connect(Timer, &QTimer::timeout, this, &TJOV_frmPersons::TimerTimer);
    // BuildMandatoryControls needs the editors that BuildLayout creates, so it must come after it.
    BuildLayout();
    BuildBars();
    BuildMandatoryControls();
    // Row changes in the list model reach the focus handler, which ignores them until m_bound is
    // set.
    connect(m_empModel, &DataSetModel::currentRowChanged, this,
            &TJOV_frmPersons::cxEmployee_List_TVFocusedRecordChanged);
}

TJOV_frmPersons::~TJOV_frmPersons() {
    // Detaches the models, the popup tree, the leaver rule and the shared popup grid, and closes
    // the detail sets, so nothing shared with the data module is left pointing into this form.
    UnbindSources();
}

// ---- the form ----------------------------------------------------------------------------------

void TJOV_frmPersons::BuildLayout() {
    // The splitter fills the form with no margin; its top pane is the employee list, its bottom
    // pane the detail panel.
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    cxSplitterMain = new QSplitter(Qt::Vertical, this);
    cxSplitterMain->setObjectName(QStringLiteral("cxSplitterMain"));
    body->addWidget(cxSplitterMain);
    // Creates cxEmp_List, so it must come before the list is added to the splitter.
    BuildEmployeeGrid();
    cxSplitterMain->addWidget(cxEmp_List);

    panPersonal_Details = new QWidget(cxSplitterMain);
    panPersonal_Details->setObjectName(QStringLiteral("panPersonal_Details"));
    auto* detail = new QVBoxLayout(panPersonal_Details);
    detail->setContentsMargins(0, 0, 0, 0);
    // BuildHeader parents its box on panPersonal_Details, which therefore has to exist first.
    detail->addWidget(BuildHeader());

    // The tab widget must exist before the page builders run, since each parents its page on
    // pcPerson.
    pcPerson = new QTabWidget(panPersonal_Details);
    pcPerson->setObjectName(QStringLiteral("pcPerson"));
    pcPerson->addTab(BuildDetailsPage(), QStringLiteral("De&tails"));
    // The callback reads NewEmployee each time it is called, so the page sees the flag as it is
    // then, not as it was when the page was built.
    tsEntitlements = new TEmployeeEntitlementsPage(
        m_dm, [this] { return NewEmployee; }, pcPerson);
    pcPerson->addTab(tsEntitlements, QStringLiteral("Entit&lements"));
    tsEmployment = new TEmployeeEmploymentPage(m_dm, dsEmp_Details, pcPerson);
    pcPerson->addTab(tsEmployment, QStringLiteral("E&mployment Details"));
    tsExtra = new TEmployeeExtraPage(m_dm, pcPerson);
    pcPerson->addTab(tsExtra, QStringLiteral("E&xtra Information"));
    pcPerson->addTab(new QWidget(pcPerson), QStringLiteral("D&ocuments"));
    pcPerson->addTab(BuildEmailTemplatesPage(), QStringLiteral("e-mail Templates"));
    pcPerson->addTab(BuildSystemPage(), QStringLiteral("System settings"));
    detail->addWidget(pcPerson, 1);
    // Changing tab runs ShowPage, which loads the newly shown page if it has not been loaded for
    // this employee.
    connect(pcPerson, &QTabWidget::currentChanged, this,
            [this] { Guarded([this] { ShowPage(); }); });
    cxSplitterMain->addWidget(panPersonal_Details);
    cxSplitterMain->setChildrenCollapsible(true);
    // Extra height is shared three parts to the list and two to the details.
    cxSplitterMain->setStretchFactor(0, 3);
    cxSplitterMain->setStretchFactor(1, 2);
    // A closed detail panel gives up its minimum size, an opened one takes it again.
    connect(cxSplitterMain, &QSplitter::splitterMoved, this, [this] {
        // value(1) is the detail pane's height; a pane dragged shut reports 0.
        if (cxSplitterMain->sizes().value(1) == 0)
            panPersonal_Details->setMinimumSize(0, 0);
        else
            OpenDetailPanel();
    });
    // Run once the header and every tab are in place, so the layout's minimum covers all their
    // editors.
    OpenDetailPanel();
}

void TJOV_frmPersons::OpenDetailPanel() {
    // Never smaller than its editors need at this font.
    const QSize needed = panPersonal_Details->layout()->minimumSize();
    // With a layout needing 500 by 400, the minimum becomes 592 by 400.
    panPersonal_Details->setMinimumSize(std::max(kDetailMinWidth, needed.width()),
                                        std::max(kDetailMinHeight, needed.height()));
}

void TJOV_frmPersons::BuildEmployeeGrid() {
    cxEmp_List = new Grid(this);
    cxEmp_List->setObjectName(QStringLiteral("cxEmp_List"));
    GridView list(QStringLiteral("cxEmployee_List_TV"));
    // The list only selects an employee; editing happens in the detail panel below.
    list.readOnly = true;
    GridColumn active(QStringLiteral("EMP_ACTIVE"), QStringLiteral("Active"),
                      GridColumnKind::CheckBox);
    list.columns = {GridColumn(QStringLiteral("EMP_NUM"), QStringLiteral("Employee Number")),
                    GridColumn(QStringLiteral("SURNAME"), QStringLiteral("Surname")),
                    GridColumn(QStringLiteral("FIRSTNAME"), QStringLiteral("Firstname")),
                    GridColumn(QStringLiteral("DEPT_DESC"), QStringLiteral("Department")),
                    GridColumn(QStringLiteral("DESCRIPT"), QStringLiteral("Grade")),
                    active,
                    GridColumn(QStringLiteral("START_DATE"), QStringLiteral("Start Date")),
                    GridColumn(QStringLiteral("END_DATE"), QStringLiteral("End Date")),
                    GridColumn(QStringLiteral("DAYSLEFT"), QStringLiteral("Days Left"))};
    // Only the first three columns (number, surname, first name) are shown; the other six stay in
    // the view, hidden.
    for (int hidden = 3; hidden < list.columns.size(); ++hidden)
        list.columns[hidden].visible = false;
    cxEmp_List->addView(std::move(list));
    // The model's data set is only given in BindSources, so the grid starts empty.
    cxEmp_List->setModel(m_empModel);
    // Each section is at least as wide as the caption "Employee Number" at the grid's font plus 16
    // pixels.
    cxEmp_List->view()->header()->setMinimumHeight(30);
    cxEmp_List->view()->header()->setMinimumSectionSize(
        cxEmp_List->fontMetrics().horizontalAdvance(QStringLiteral("Employee Number")) + 16);
}

QWidget* TJOV_frmPersons::BuildHeader() {
    panDetails = new TGradientBox(panPersonal_Details);
    panDetails->setObjectName(QStringLiteral("panDetails"));
    auto* grid = new QGridLayout(panDetails);
    cxEMP_NUM = new DBEdit(QStringLiteral("EMP_NUM"), panDetails);
    cxSurname = new DBEdit(QStringLiteral("SURNAME"), panDetails);
    cxFirstName = new DBEdit(QStringLiteral("FIRSTNAME"), panDetails);
    cxSTART_DATE = new DBDateEdit(QStringLiteral("START_DATE"), panDetails);
    cxGRADE_CODE = new LookupCombo(QStringLiteral("GRADE_CODE"), panDetails);
    cxDEPT_CODE = new LookupCombo(QStringLiteral("DEPT_CODE"), panDetails);
    cxEND_DATE = new DBDateEdit(QStringLiteral("END_DATE"), panDetails);
    const QList<std::pair<QString, QWidget*>> editors = {
        {QStringLiteral("Employee Number"), cxEMP_NUM},
        {QStringLiteral("&Surname"), cxSurname},
        {QStringLiteral("First Name"), cxFirstName},
        {QStringLiteral("Start Date"), cxSTART_DATE},
        {QStringLiteral("Grade"), cxGRADE_CODE},
        {QStringLiteral("Department"), cxDEPT_CODE},
        {QStringLiteral("End Date"), cxEND_DATE}};
    // Two rows of captions over their editors, as the header reads from left to right.
    for (int i = 0; i < editors.size(); ++i) {
        const auto& [text, editor] = editors[i];
        // The first four editors take rows 0 and 1, the rest rows 2 and 3: Department, at index 5,
        // gets its caption in row 2, column 1 and its editor in row 3, column 1.
        const int row = i < 4 ? 0 : 2;
        const int column = i < 4 ? i : i - 4;
        grid->addWidget(caption(text, editor), row, column);
        grid->addWidget(editor, row + 1, column);
    }
    cxEMP_NUM->setObjectName(QStringLiteral("cxEMP_NUM"));
    cxSurname->setObjectName(QStringLiteral("cxSurname"));
    cxFirstName->setObjectName(QStringLiteral("cxFirstName"));
    cxSTART_DATE->setObjectName(QStringLiteral("cxSTART_DATE"));
    cxGRADE_CODE->setObjectName(QStringLiteral("cxGRADE_CODE"));
    cxDEPT_CODE->setObjectName(QStringLiteral("cxDEPT_CODE"));
    cxEND_DATE->setObjectName(QStringLiteral("cxEND_DATE"));
    // eventFilter watches this editor's FocusIn events and calls cxEMP_NUMEnter on each.
    cxEMP_NUM->installEventFilter(this);
    // Four equally stretched columns keep both rows of the header aligned.
    for (int column = 0; column < 4; ++column)
        grid->setColumnStretch(column, 1);
    cxEMP_NUM->setDataSource(&dsEmp_Details);
    cxSurname->setDataSource(&dsEmp_Details);
    cxFirstName->setDataSource(&dsEmp_Details);
    cxSTART_DATE->setDataSource(&dsEmp_Details);
    cxEND_DATE->setDataSource(&dsEmp_Details);
    // dsGrades_List is bound in Sources to the form's own cDS_Grades_List, the same set
    // CheckRecordingMode and SetEmployeeDefaults search.
    cxGRADE_CODE->setListSource(&dsGrades_List, QStringLiteral("GRADE_CODE"),
                                QStringLiteral("DESCRIPT"));
    cxGRADE_CODE->setDataSource(&dsEmp_Details);
    cxDEPT_CODE->setListSource(&dsDepartment_List, QStringLiteral("DEPT_CODE"),
                               QStringLiteral("DEPT_DESC"));
    cxDEPT_CODE->setDataSource(&dsEmp_Details);
    return panDetails;
}

QWidget* TJOV_frmPersons::BuildDetailsPage() {
    tsDetails = new QWidget(pcPerson);
    tsDetails->setObjectName(QStringLiteral("tsDetails"));
    auto* page = new QHBoxLayout(tsDetails);

    auto* address = new QGroupBox(QStringLiteral("Address"), tsDetails);
    auto* addressForm = new QFormLayout(address);
    // dsAddressType is bound in Sources to cDS_Emp_Details, so this combo edits the employee's own
    // ADDR_TYPE field.
    cxAddressType_DBLookup = new LookupCombo(kAddrType, address);
    cxAddressType_DBLookup->setObjectName(QStringLiteral("cxAddressType_DBLookup"));
    cxAddressType_DBLookup->setListSource(&dsADDR_TYPE_List, QStringLiteral("ADDR_CODE"),
                                          QStringLiteral("ADDR_DESC"));
    // The type chosen is the employee's, and picks the address row shown below it.
    cxAddressType_DBLookup->setDataSource(&dsAddressType);
    // A new type chosen loads the employee's address of that type, creating an empty one if there
    // is none.
    connect(cxAddressType_DBLookup, &LookupCombo::changed, this,
            [this] { Guarded([this] { ShowDetail_Employee_Address(); }); });
    addressForm->addRow(QStringLiteral("Type"), cxAddressType_DBLookup);
    // Each address editor is bound to dsAddress_detail and named "cx" plus its field, so "ADDR1"
    // gives "cxADDR1"; ADDR2 to ADDR4 have empty captions and read as further lines of the
    // address.
    const auto line = [&](const char* field, const QString& text, QWidget* parent,
                          QFormLayout* form) {
        auto* edit = new DBEdit(QString::fromLatin1(field), parent);
        edit->setObjectName(QStringLiteral("cx") + QString::fromLatin1(field));
        edit->setDataSource(&dsAddress_detail);
        form->addRow(text, edit);
        return edit;
    };
    line("ADDR1", QStringLiteral("Address"), address, addressForm);
    line("ADDR2", QString(), address, addressForm);
    line("ADDR3", QString(), address, addressForm);
    line("ADDR4", QString(), address, addressForm);
    line("PHONE", QStringLiteral("Phone"), address, addressForm);
    // A panel of its own lets ShowDetail_Employee_Address hide the name row for address types that
    // have no name.
    panKin_Name = new QWidget(address);
    panKin_Name->setObjectName(QStringLiteral("panKin_Name"));
    auto* kin = new QFormLayout(panKin_Name);
    kin->setContentsMargins(0, 0, 0, 0);
    line("KIN_NAME", QStringLiteral("Name"), panKin_Name, kin);
    addressForm->addRow(panKin_Name);
    page->addWidget(address, 1);

    auto* basic = new QGroupBox(QStringLiteral("Basic Information"), tsDetails);
    auto* basicForm = new QFormLayout(basic);
    // The list's key field has the same name as the employee field it fills; only the shown field
    // is given separately, for example LOC_CODE shown as LOC_DESC.
    const auto lookup = [&](const char* field, const QString& text, TDataSource* list,
                            const char* shown) {
        auto* combo = new LookupCombo(QString::fromLatin1(field), basic);
        combo->setObjectName(QStringLiteral("cx") + QString::fromLatin1(field));
        combo->setListSource(list, QString::fromLatin1(field), QString::fromLatin1(shown));
        combo->setDataSource(&dsEmp_Details);
        basicForm->addRow(text, combo);
    };
    lookup("LOC_CODE", QStringLiteral("Location"), &dsLocation_List, "LOC_DESC");
    lookup("STAT_CODE", QStringLiteral("Job Status"), &dsStatus_List, "STAT_DESC");
    lookup("JOB_CODE", QStringLiteral("Job Title"), &dsJob_List, "JOB_DESC");
    cxEMAIL = new DBHyperLinkEdit(QStringLiteral("EMAIL"), basic);
    cxEMAIL->setObjectName(QStringLiteral("cxEMAIL"));
    cxEMAIL->setDataSource(&dsEmp_Details);
    basicForm->addRow(QStringLiteral("e-mail"), cxEMAIL);
    auto* birth = new DBDateEdit(QStringLiteral("DATE_BIRTH"), basic);
    birth->setObjectName(QStringLiteral("cxDATE_BIRTH"));
    birth->setDataSource(&dsEmp_Details);
    basicForm->addRow(QStringLiteral("Date of Birth"), birth);
    lookup("TITLE_CODE", QStringLiteral("Title"), &dsTitles_List, "TITLE_DESC");
    lookup("MAR_CODE", QStringLiteral("Mar. Status"), &dsMarital_List, "MAR_DESC");
    lookup("SEX_CODE", QStringLiteral("Sex"), &dsSex_List, "SEX_DESC");
    // The tree that pops up for this editor is only attached in BindSources, and only when
    // JOV_frmEmpBriefDetail exists.
    cxGroup_ID = new DBPopupTreeEdit(kGroupId, basic);
    cxGroup_ID->setObjectName(QStringLiteral("cxGroup_ID"));
    cxGroup_ID->setListSource(&dsSecGroup, kGroupId, QStringLiteral("DESCRIPT"));
    cxGroup_ID->setDataSource(&dsEmp_Details);
    // On close the group focused in the tree is copied into the employee's GROUP_ID.
    connect(cxGroup_ID, &DBPopupTreeEdit::closeUp, this,
            [this] { Guarded([this] { cxGroup_IDPropertiesCloseUp(); }); });
    basicForm->addRow(QStringLiteral("Security Group"), cxGroup_ID);
    page->addWidget(basic, 1);
    return tsDetails;
}

QWidget* TJOV_frmPersons::BuildSystemPage() {
    tsSystem = new QWidget(pcPerson);
    tsSystem->setObjectName(QStringLiteral("tsSystem"));
    auto* page = new QHBoxLayout(tsSystem);
    // Both groups store "T" or "F": Days and Years store "T", Hours and Anniversary store "F", the
    // values SetEmployeeDefaults writes.
    cxRecording_Mode =
        new DBRadioGroup(QStringLiteral(" Recording Mode "), QStringLiteral("DAYS_SYSTEM"),
                         {{QStringLiteral("Days"), QStringLiteral("T")},
                          {QStringLiteral("Hours"), QStringLiteral("F")}},
                         tsSystem);
    cxRecording_Mode->setObjectName(QStringLiteral("cxRecording_Mode"));
    cxYears_Mode = new DBRadioGroup(QStringLiteral(" Years Mode "), QStringLiteral("YEARS_SYSTEM"),
                                    {{QStringLiteral("Years"), QStringLiteral("T")},
                                     {QStringLiteral("Anniversary"), QStringLiteral("F")}},
                                    tsSystem);
    cxYears_Mode->setObjectName(QStringLiteral("cxYears_Mode"));
    for (DBRadioGroup* group : {cxRecording_Mode, cxYears_Mode}) {
        group->setDataSource(&dsEmp_Details);
        page->addWidget(group);
    }
    page->addStretch();
    // Every change of mode reaches the warning, which itself stays silent while a record is loaded
    // and for a new employee.
    connect(cxRecording_Mode, &DBRadioGroup::changed, this,
            &TJOV_frmPersons::cxRecording_ModePropertiesEditValueChanged);
    return tsSystem;
}

QWidget* TJOV_frmPersons::BuildEmailTemplatesPage() {
    tsEmailTemplates = new QWidget(pcPerson);
    tsEmailTemplates->setObjectName(QStringLiteral("tsEmailTemplates"));
    auto* page = new QHBoxLayout(tsEmailTemplates);
    auto* text = new QVBoxLayout;
    auto* format = new QHBoxLayout;
    cxCBFormat = new QComboBox(tsEmailTemplates);
    cxCBFormat->setObjectName(QStringLiteral("cxCBFormat"));
    // The order of these items matches the field array in cxCBFormatClick: index 0 edits
    // REQFORMAT, 1 ACCFORMAT and 2 REFFORMAT.
    cxCBFormat->addItems({QStringLiteral("Absence Request"), QStringLiteral("Accepted Absences"),
                          QStringLiteral("Rejected Absences")});
    connect(cxCBFormat, &QComboBox::activated, this, [this] { cxCBFormatClick(); });
    format->addWidget(caption(QStringLiteral("Format "), cxCBFormat));
    format->addWidget(cxCBFormat, 1);
    text->addLayout(format);
    // The memo starts on REQFORMAT, matching the first item of the format combo.
    dbmEmailFormat = new DBMemo(QStringLiteral("REQFORMAT"), tsEmailTemplates);
    dbmEmailFormat->setObjectName(QStringLiteral("dbmEmailFormat"));
    dbmEmailFormat->setDataSource(&dsEMAIL_FORMAT);
    // Left, or an action run while the memo has the focus.
    connect(dbmEmailFormat, &DBMemo::editingFinished, this,
            [this] { Guarded([this] { dbmEmailFormatExit(); }); });
    text->addWidget(dbmEmailFormat, 1);
    page->addLayout(text, 2);
    cxGridFIELDS = new Grid(tsEmailTemplates);
    cxGridFIELDS->setObjectName(QStringLiteral("cxGridFIELDS"));
    GridView fields(QStringLiteral("cxGridFIELDSTV"));
    fields.readOnly = true;
    fields.columns = {GridColumn(QStringLiteral("DESCRIPT"), QStringLiteral("Available Fields"))};
    cxGridFIELDS->addView(std::move(fields));
    // The grid owns this model; its data set, cDS_EMFIELD, is given in BindSources and taken away
    // in UnbindSources.
    cxGridFIELDS->setModel(new DataSetModel(nullptr, cxGridFIELDS));
    // A double click inserts the focused field's placeholder into the template being edited.
    connect(cxGridFIELDS->view(), &QAbstractItemView::doubleClicked, this,
            [this] { Guarded([this] { cxGridFIELDSTVDblClick(); }); });
    page->addWidget(cxGridFIELDS, 1);
    return tsEmailTemplates;
}

void TJOV_frmPersons::BuildBars() {
    // Adds a button to Bar2's root under the "Options" category, runs the given function through
    // OnExecute and returns the button's action, which the form keeps.
    const auto barButton = [this](const char* name, const QString& caption,
                                  std::function<void()> run) {
        BarItem& item = dxBarManager1->addButton(dxBarManager1Bar2->root, QString::fromLatin1(name),
                                                 caption, QStringLiteral("Options"));
        OnExecute(item.action, run);
        return item.action;
    };
    INSERT_EMPLOYEE_DETAIL = barButton("INSERT_EMPLOYEE_DETAIL", QStringLiteral("&Add"),
                                       [this] { INSERT_EMPLOYEE_DETAILExecute(); });
    INSERT_EMPLOYEE_DETAIL->setToolTip(QStringLiteral("Add Employee"));
    SAVE_EMPLOYEE_DETAIL =
        barButton("SAVE_EMPLOYEE_DETAIL", QStringLiteral("&Save"), [this] { Save(); });
    SAVE_EMPLOYEE_DETAIL->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    DELETE_EMPLOYEE_DETAIL = barButton("DELETE_EMPLOYEE_DETAIL", QStringLiteral("&Delete"),
                                       [this] { DELETE_EMPLOYEE_DETAILExecute(); });
    DELETE_EMPLOYEE_DETAIL->setToolTip(QStringLiteral("Delete Employee"));
    // Stays disabled until a refresh finds at least one employee.
    DELETE_EMPLOYEE_DETAIL->setEnabled(false);
    refresh_ALL =
        barButton("refresh_ALL", QStringLiteral("&Refresh"), [this] { refresh_ALLExecute(); });
    refresh_ALL->setShortcut(QKeySequence(Qt::Key_F5));
    // Prints from the list set, with the database date read at the last refresh.
    Print = barButton("Print", QStringLiteral("&Print Details"), [this] {
        HourGlass wait;
        TzrMasterReport::Print(m_dm, TodayDate, m_dm.cDS_Emp_List_GR_DEP);
    });
    // Both buttons only reload the list and are hidden.
    ENABLE_EMPLOYEE_DETAIL =
        barButton("ENABLE_EMPLOYEE_DETAIL", QStringLiteral("Active"), [this] { Refresh_List(); });
    DISABLE_EMPLOYEE_DETAIL = barButton("DISABLE_EMPLOYEE_DETAIL", QStringLiteral("Inactive"),
                                        [this] { Refresh_List(); });
    ENABLE_EMPLOYEE_DETAIL->setVisible(false);
    DISABLE_EMPLOYEE_DETAIL->setVisible(false);
    ClearSearch = barButton("ClearSearch", QStringLiteral("&Clear Current Search"), [] {});
    ClearSearch->setEnabled(false);
}

void TJOV_frmPersons::BuildMandatoryControls() {
    // The tooltip set here doubles as the field's name in CheckMandatory's message, so each hint
    // must name its field.
    const QList<std::pair<QWidget*, QString>> editors = {
        {cxEMP_NUM, QStringLiteral("Employee Number")},
        {cxSurname, QStringLiteral("Employee Surname")},
        {cxFirstName, QStringLiteral("Employee First Name")},
        {cxSTART_DATE, QStringLiteral("Employee Start Date")},
        {cxGRADE_CODE, QStringLiteral("Employee Grade")},
        {cxDEPT_CODE, QStringLiteral("Employee Department")},
        {cxGroup_ID, QStringLiteral("Employee Security Group")}};
    for (const auto& [editor, hint] : editors) {
        editor->setToolTip(hint);
        m_mandatory->add(editor);
    }
}

// Brings one editor's mandatory style up to date with its current text and logs the editor's
// object name.
void TJOV_frmPersons::MandatoryEvent(QWidget* Editor) {
    MandatoryKeyUp(Editor, 0);
    Globals->DebugLog({this}, QStringLiteral(" MandatoryEvent ") + Editor->objectName(), QString());
}

void TJOV_frmPersons::MandatoryKeyUp(QWidget* Editor, int Key) {
    // The style follows the text; the key itself has been seen by the editor already.
    Q_UNUSED(Key);
    m_mandatory->refresh(*Editor);
}

// ---- binding -----------------------------------------------------------------------------------

QList<TJOV_frmPersons::TSourceBinding> TJOV_frmPersons::Sources() {
    // Pairs each form data source with the set it shows. dsEmp_Details and dsAddressType both show
    // cDS_Emp_Details, dsGrades_List shows the form's own grades set, and all others show sets of
    // the data module; the constructor, BindSources and UnbindSources all walk this list.
    TDM& dm = m_dm;
    // Turns a TDM member pointer into the address of that set inside m_dm.
    const auto of = [&dm](TClientDataSet TDM::*member) { return &(dm.*member); };
    return {{&dsEmp_List, of(&TDM::cDS_Emp_List_GR_DEP)},
            {&dsEmp_Details, of(&TDM::cDS_Emp_Details)},
            {&dsAddressType, of(&TDM::cDS_Emp_Details)},
            {&dsAddress_detail, of(&TDM::cDS_Address_detail)},
            {&dsSecGroup, of(&TDM::cDS_SecGroup)},
            {&dsGrades_List, &cDS_Grades_List},
            {&dsDepartment_List, of(&TDM::cDS_Department_List)},
            {&dsLocation_List, of(&TDM::cDS_Location_List)},
            {&dsStatus_List, of(&TDM::cDS_STATUS_List)},
            {&dsJob_List, of(&TDM::cDS_Job_List)},
            {&dsTitles_List, of(&TDM::cDS_Titles_List)},
            {&dsMarital_List, of(&TDM::cDS_Marital_List)},
            {&dsSex_List, of(&TDM::cDS_Sex_List)},
            {&dsADDR_TYPE_List, of(&TDM::cDS_ADDR_TYPE_List)},
            {&dsEMAIL_FORMAT, of(&TDM::cDS_EMAIL_FORMAT)},
            {&dsEMFIELD, of(&TDM::cDS_EMFIELD)}};
}

void TJOV_frmPersons::BindSources() {
    // The shared popup menu acts on this form's list until UnbindSources hands it back.
    if (dmAllImages)
        dmAllImages->cxGeneralPopUp.setGrid(cxEmp_List->view());
    TClientDataSet& employees = m_dm.cDS_Emp_List_GR_DEP;
    // Sorts the list by employee number.
    employees.setIndexFieldNames(QStringLiteral("EMP_NUM"));
    // UnbindSources removes this rule again, so it is not applied twice by the next refresh.
    TLeaverRule::Apply(employees, *cxEmp_List, TodayDate);
    for (const TSourceBinding& binding : Sources()) {
        binding.Source->setDataSet(binding.DataSet);
        binding.Source->setEnabled(true);
    }
    // The popup tree lives on JOV_frmEmpBriefDetail; without that form the group editor has no
    // popup.
    if (JOV_frmEmpBriefDetail) {
        TSecGroupTree* tree = JOV_frmEmpBriefDetail->cxDBTreeList_Group_ID;
        tree->setDataSource(&dsSecGroup);
        cxGroup_ID->setPopupControl(tree);
    }
    m_empModel->setDataSet(&employees);
    // Called after the model has its data, so the widths follow the loaded rows.
    cxEmp_List->fitColumnsToContent();
    // The field list in the e-mail page is shown sorted by description.
    m_dm.cDS_EMFIELD.setIndexFieldNames(QStringLiteral("DESCRIPT"));
    qobject_cast<DataSetModel*>(cxGridFIELDS->model())->setDataSet(&m_dm.cDS_EMFIELD);
    // Set last: the row-change handler and ShowPage ignore calls until every step above is done.
    m_bound = true;
}

void TJOV_frmPersons::UnbindSources() {
    // Cleared first, so any row change raised by detaching the model below returns at once.
    m_bound = false;
    // A detail load still due must not run against the sets closed below.
    Timer->stop();
    // The shared popup grid is only cleared while it still points at this form's list.
    if (dmAllImages && dmAllImages->cxGeneralPopUp.grid() == cxEmp_List->view())
        dmAllImages->cxGeneralPopUp.setGrid(nullptr);
    m_empModel->setDataSet(nullptr);
    qobject_cast<DataSetModel*>(cxGridFIELDS->model())->setDataSet(nullptr);
    TLeaverRule::Remove(m_dm.cDS_Emp_List_GR_DEP, *cxEmp_List);
    // The tree loses its source only while it still uses this form's dsSecGroup.
    if (QWidget* tree = cxGroup_ID->popupControl()) {
        cxGroup_ID->setPopupControl(nullptr);
        if (auto* groups = qobject_cast<TSecGroupTree*>(tree);
            groups && groups->DataSource() == &dsSecGroup)
            groups->setDataSource(nullptr);
    }
    // The reverse of BindSources: each source is disabled before its set is taken away.
    for (const TSourceBinding& binding : Sources()) {
        binding.Source->setEnabled(false);
        binding.Source->setDataSet(nullptr);
    }
    for (TEmployeeDetailPage* page : Pages())
        page->Unbind();
    // Only the detail sets are closed; the lookup lists stay open, so reload can refresh them in
    // place.
    m_dm.cDS_Entitlement_Detail.Close();
    m_dm.cDS_EMAIL_FORMAT.Close();
    m_dm.cDS_Address_detail.Close();
    m_dm.cDS_Emp_Details.Close();
}

// ---- asking to save ----------------------------------------------------------------------------

QList<TAskToSave::TPending> TJOV_frmPersons::PendingChanges() const {
    // Pairs each set that can hold unsaved edits with the method that saves it; the employee set
    // carries an empty saver and is applied by Save.
    TDM& dm = m_dm;
    // The savers change the form while this method is const, hence the cast.
    auto* self = const_cast<TJOV_frmPersons*>(this);
    return {{&dm.cDS_Emp_Details, {}},
            {&dm.cDS_EMPLOC_List, [self] { self->tsExtra->SAVE_EMPLOC(); }},
            {&dm.cDS_Entitlement_Detail, [self] { self->tsEntitlements->SAVE_ENTExecute(); }},
            {&dm.cDS_EMPWG_List, [self] { self->tsEmployment->Save_Employment(); }},
            {&dm.cDS_Address_detail, [self] { self->Save_Address(); }},
            {&dm.cDS_EMAIL_FORMAT, [self] { self->Save_EmailFormat(); }}};
}

// The form's general save path uses the full Save, so every page is saved together.
bool TJOV_frmPersons::SaveChanges() {
    return Save();
}

// AskToSave receives the current m_mayReload and its answer replaces it; every caller then reads
// m_mayReload to decide whether to go on.
void TJOV_frmPersons::RunAskToSave(TAskToSave::TCaller Caller) {
    m_mayReload = AskToSave(Caller, m_mayReload);
}

bool TJOV_frmPersons::Save() {
    Globals->DebugLog({this}, QStringLiteral(" SW_ALL - start"), QString());
    HourGlass hourglass;
    TDM& dm = m_dm;
    // Posting first puts typed values into the change log, so the checks below see them and
    // hasChanges counts them.
    for (const TAskToSave::TPending& pending : PendingChanges())
        if (isEditing(*pending.DataSet))
            pending.DataSet->Post();
    // A failed check leaves m_mayReload false, so a refresh or row change that asked for this save
    // stops.
    if (!CheckMandatory() || !CheckRecordingMode()) {
        m_mayReload = false;
        return false;
    }
    try {
        // A new employee takes a number, checking it on the way; a listed one only has its number
        // checked against the others.
        if (NewEmployee ? !TakeEmployeeNumber() : !CheckEmployeeNumber()) {
            m_mayReload = false;
            return false;
        }
        // The insert comes first: a count above zero from it skips every save below.
        int errors = NewEmployee ? InsertNewEmployee() : 0;
        if (errors == 0 && hasChanges(dm.cDS_WORKGRP_List))
            errors = dm.Audit_ApplyUpdates(&dm.cDS_WORKGRP_List, 0,
                                           QStringLiteral("Employee work group"));
        // The pages, and the e-mail template, are saved before the employee's own row.
        if (errors == 0) {
            tsExtra->SAVE_EMPLOC();
            tsEntitlements->SAVE_ENTExecute();
            tsEmployment->Save_Employment();
            Save_EmailFormat();
        }
        TClientDataSet& employee = dm.cDS_Emp_Details;
        if (errors == 0 && hasChanges(employee)) {
            const TField& grade = *employee.FieldByName(QStringLiteral("GRADE_CODE"));
            // OldValue is the grade before this edit; moving from grade 3 to grade 7 calls
            // Safe_Save_Grade_Employee with 3, the database date and the start date before the row
            // is applied.
            const Variant oldGrade = grade.OldValue();
            if (oldGrade.hasValue() && oldGrade != grade.Value())
                dm.Safe_Save_Grade_Employee(
                    ShownEmployee(), oldGrade.toInt(), TodayDate,
                    employee.FieldByName(QStringLiteral("START_DATE"))->AsDateTime());
            errors = dm.Audit_ApplyUpdates(&employee, 0, QStringLiteral("Employee Details"));
        }
        if (errors == 0 && hasChanges(dm.cDS_Address_detail))
            Save_Address();
        // Read before the refresh, which unbinds and reloads the sets.
        const int saved = ShownEmployee();
        dm.Refresh_List(&dm.cDS_Emp_List_GR_DEP, kEmpHid, NewEmployee);
        // Set so the ask-to-save step inside refresh_ALLExecute lets it go on.
        m_mayReload = true;
        refresh_ALLExecute();
        // Listed afresh, the employee just saved (a new one too) stays the focused one.
        if (m_mayReload && dm.cDS_Emp_List_GR_DEP.Active())
            dm.cDS_Emp_List_GR_DEP.Locate(kEmpHid, saved);
        // Set again because the refresh's own ask-to-save step may have changed it; Save returns
        // this value.
        m_mayReload = true;
    } catch (const std::exception& e) {
        Globals->LogException(LogSender(this), e);
        Dialogs::showMessage(kSaveFailed);
        dm.Audit_Message(
            QStringLiteral("E"), dm.Current_FullName, QStringLiteral("General failure"),
            QStringLiteral("Person - General failure"), QStringLiteral("Create/Update employee"));
    }
    Globals->DebugLog({this}, QStringLiteral(" SW_ALL "), QString());
    return m_mayReload;
}

bool TJOV_frmPersons::CheckMandatory() {
    // Every editor's style is brought up to date before asking which one is empty.
    m_mandatory->refresh();
    QWidget* empty = m_mandatory->lastEmpty();
    if (!empty)
        return true;
    // The editor's tooltip names the field in the message, and the focus moves there so the user
    // can fill it.
    Globals->HandleException(LogSender(this), Exception(MandatoryMessage(empty->toolTip())));
    empty->setFocus();
    return false;
}

bool TJOV_frmPersons::CheckRecordingMode() {
    TDM& dm = m_dm;
    const TClientDataSet& employee = dm.cDS_Emp_Details;
    // No employee shown means nothing to compare, so the check passes.
    if (!employee.Active() || employee.IsEmpty())
        return true;
    const Variant gradeMode = cDS_Grades_List.Lookup(
        QStringLiteral("GRADE_CODE"), employee.FieldByName(QStringLiteral("GRADE_CODE"))->Value(),
        QStringLiteral("DAYS_SYSTEM"));
    // The grade's DAYS_SYSTEM in the form's grade list must equal the employee's: a grade storing
    // "T" with an employee storing "F" is refused and the focus moves to the grade.
    if (gradeMode.toString() == employee.FieldByName(QStringLiteral("DAYS_SYSTEM"))->AsString())
        return true;
    Globals->HandleException(LogSender(this), Exception(kRecordingModeMessage));
    cxGRADE_CODE->setFocus();
    return false;
}

bool TJOV_frmPersons::TakeEmployeeNumber() {
    TDM& dm = m_dm;
    TClientDataSet& employee = dm.cDS_Emp_Details;
    TField& number = *employee.FieldByName(QStringLiteral("EMP_NUM"));
    // True while the number is still the one proposed on insert; a number the user typed over it
    // gives false.
    const bool proposed = number.AsString() == m_proposedNumber;
    // A number of the user's own is checked before one is taken for nothing.
    if (!proposed && !CheckEmployeeNumber())
        return false;
    // Taken and moved on in one step on the server: nobody else is given it, and the set-up's
    // last number counts every new employee, as it always has.
    const int taken = dm.Take_Last_Employee_Num();
    // A typed number is kept, and the number just taken goes unused.
    if (!proposed)
        return true;
    employee.Edit();
    // Taken value 42 gives the number built from 41 at the configured length.
    number.setAsString(TNewEmployeeRules::EmployeeNumber(taken - 1, Globals->EmployeeNumberLength));
    employee.Post();
    // Remembered so a later save still sees this as the proposed number and takes a fresh one.
    m_proposedNumber = number.AsString();
    // A set-up number behind the numbers held gives one already held: refused, and the next
    // save takes the one after it.
    return CheckEmployeeNumber();
}

bool TJOV_frmPersons::CheckEmployeeNumber() {
    const TClientDataSet& employee = m_dm.cDS_Emp_Details;
    if (!employee.Active() || employee.IsEmpty())
        return true;
    const TField& number = *employee.FieldByName(QStringLiteral("EMP_NUM"));
    // Asked with the shown employee's key as well as the number.
    if (!m_dm.Employee_Number_Held(number.AsString(), ShownEmployee()))
        return true;
    Globals->HandleException(LogSender(this), Exception(kNumberHeld.arg(number.AsString())));
    cxEMP_NUM->setFocus();
    return false;
}

int TJOV_frmPersons::InsertNewEmployee() {
    TDM& dm = m_dm;
    TClientDataSet& years = dm.cDS_Years;
    // The years set is opened when closed, so the checks below have a year to look at.
    if (!years.Active()) {
        QString description;
        dm.Get_Year_Active(true, true, description);
    }
    const auto yearDate = [&years](const char* field) {
        return years.FieldByName(QString::fromLatin1(field))->AsDateTime();
    };
    // With no year open, or today outside the open year, the year holding today is made active.
    if (!years.Active() || years.IsEmpty() ||
        !TDM::Is_Date_Between(TodayDate, yearDate("YEAR_START"), yearDate("YEAR_END")))
        dm.Set_Year_Active(TodayDate);
    TClientDataSet& employee = dm.cDS_Emp_Details;
    const TDateTime start = employee.FieldByName(QStringLiteral("START_DATE"))->AsDateTime();
    // Worked out before the insert: only when Add_Closed_Year is set and the employee starts
    // before the active year begins.
    const bool closedYear = Globals->Add_Closed_Year && years.Active() && !years.IsEmpty() &&
                            yearDate("YEAR_START") > start;
    // Nothing may point at an employee the server refused.
    const int errors = dm.Audit_ApplyUpdates(&employee, 0, QStringLiteral("Insert Employee"));
    if (errors > 0) {
        // Another administrator may have stored the number in the meantime: say so plainly.
        CheckEmployeeNumber();
        return errors;
    }
    // Needs the employee stored first, since the new entitlement carries his key.
    if (closedYear)
        AddClosedYear(start);
    Globals->DebugLog({this}, QStringLiteral(" SW_SCH - start"), QString());
    AddSchedulerResource();
    // Cleared once stored, so the next new employee starts with a fresh proposal.
    m_proposedNumber.clear();
    return 0;
}

void TJOV_frmPersons::AddClosedYear(TDateTime StartDate) {
    TDM& dm = m_dm;
    TDateTime yearStart;
    TDateTime yearEnd;
    int yearCode = -1;
    // Finds the year holding the start date, its bounds and its code.
    dm.Get_Year_includes_Date(StartDate, yearStart, yearEnd, yearCode);
    TClientDataSet& entitlements = dm.cDS_Entitlement_Detail;
    // An entitlement set that is closed or empty is opened with Get_Entitlement_Detail(-1) before
    // the new row is added.
    if (!entitlements.Active() || entitlements.IsEmpty())
        dm.Get_Entitlement_Detail(-1);
    dm.NewRecord(&entitlements, QStringLiteral("EMPYEAR_CODE"),
                 QStringLiteral("JOV_EMPYEAR_G_NEW_REC"));
    entitlements.FieldByName(kEmpHid)->setAsInteger(ShownEmployee());
    entitlements.FieldByName(QStringLiteral("DESCRIPT"))
        ->setAsString(QStringLiteral("employee closed year"));
    entitlements.FieldByName(QStringLiteral("START_DATE"))
        ->setAsDateTime(std::max(StartDate, yearStart));
    entitlements.FieldByName(QStringLiteral("END_DATE"))->setAsDateTime(yearEnd);
    // Every quantity starts at zero.
    for (const char* quantity : {"UNSICK", "ANNUAL", "CARRYFWD"})
        entitlements.FieldByName(QString::fromLatin1(quantity))->setAsFloat(0);
    entitlements.Post();
    // Saved at once through the entitlements page, not held for the next save.
    tsEntitlements->SAVE_ENTExecute();
}

void TJOV_frmPersons::AddSchedulerResource() {
    TDM& dm = m_dm;
    TdmScheduleCOM_ConfData& scheduler = *dm.Schedule_ConfData;
    const TClientDataSet& employee = dm.cDS_Emp_Details;
    // The scheduler knows the employee by his key as text, under the application's name or "JOV"
    // when it has none.
    const QString link = QString::number(ShownEmployee());
    const QString owner =
        Globals->ApplicationName.isEmpty() ? QStringLiteral("JOV") : Globals->ApplicationName;
    // A result of zero or below throws, which Save catches and reports.
    if (scheduler.AddResource(link, owner,
                              employee.FieldByName(QStringLiteral("SURNAME"))->AsString()) <= 0)
        throw Exception(QStringLiteral("The employee's scheduler resource was not added"));
    TDateTime start = employee.FieldByName(QStringLiteral("START_DATE"))->AsDateTime();
    // No start date gives today; no end date gives 31 December of next year.
    if (start.isEmpty())
        start = TodayDate.datePart();
    TDateTime end = employee.FieldByName(QStringLiteral("END_DATE"))->AsDateTime();
    if (end.isEmpty())
        end = TDateTime::encodeDate(TodayDate.year() + 1, 12, 31);
    QList<double> hours;
    dm.Get_Scheme_Hours(employee.FieldByName(QStringLiteral("GRADE_CODE"))->AsInteger(), hours);
    // The grade's scheme hours become one time configuration per working day.
    const QList<TNewEmployeeRules::TTimeConfig> days = TNewEmployeeRules::SchemeTimeConfigs(hours);
    const int period = scheduler.AddUseTimePeriod(link, owner, start, end);
    if (period < 0)
        throw Exception(QStringLiteral("The employee's working period was not added"));
    // Minutes become a fraction of a day: 510 minutes is 510 / 1440 of a day, the time 08:30,
    // before SlotText formats it.
    const auto timeText = [](int minutes) {
        return ScheduleTime::SlotText(TDateTime(minutes / double(24 * 60)));
    };
    // The first day the scheduler refuses stops the loop with an exception.
    for (const TNewEmployeeRules::TTimeConfig& day : days)
        if (scheduler.AddTimeConfig(link, owner, period, QString::number(day.Day),
                                    timeText(day.StartMinutes), timeText(day.EndMinutes),
                                    day.Slot) < 0)
            throw Exception(QStringLiteral("The employee's working hours were not added"));
}

void TJOV_frmPersons::Save_Address() {
    // SaveDetail applies the address set under the audit name "Employee Address".
    SaveDetail(m_dm, m_dm.cDS_Address_detail, QStringLiteral("Employee Address"));
}

// ---- showing and refreshing --------------------------------------------------------------------

void TJOV_frmPersons::FormShow() {
    HourGlass hourglass;
    LastEmployeeRecNo = -1;
    // A form 1000 high gives the panes 600 and 400; anything under 400 counts as 400, giving 240
    // and 160.
    const int body = std::max(height(), 400);
    cxSplitterMain->setSizes({body - body * 40 / 100, body * 40 / 100});
    // The detail-load delay comes from the global settings.
    Timer->setInterval(Globals->TimerInterval);
    m_mayReload = true;
    // The entitlements page opens on its default year the next time it loads.
    tsEntitlements->GoToDefaultYear = true;
    NewEmployee = false;
    refresh_ALLExecute();
}

bool TJOV_frmPersons::LoadEmployeeList() {
    TClientDataSet& list = m_dm.cDS_Emp_List_GR_DEP;
    // Without Right_Modify_Parameters the list is always read afresh, limited to the user's
    // security groups.
    if (!m_dm.Right_Modify_Parameters)
        return m_dm.Get_Employee_List_GR_DEP(m_dm.Security_Groups);
    if (list.Active()) {
        // An open list is refreshed in place; the result says whether it holds any employee.
        m_dm.Refresh_List(&list, kEmpHid, false);
        return !list.IsEmpty();
    }
    return m_dm.Get_Employee_List_GR_DEP();
}

void TJOV_frmPersons::refresh_ALLExecute() {
    RunAskToSave(TAskToSave::TCaller::Refresh);
    if (!m_mayReload)
        return;
    HourGlass hourglass;
    TDM& dm = m_dm;
    const TClientDataSet& listed = dm.cDS_Emp_List_GR_DEP;
    // The focused employee's key is read before UnbindSources closes the detail sets and the list
    // is reloaded.
    const Variant focused =
        listed.Active() && !listed.IsEmpty() ? listed.FieldByName(kEmpHid)->Value() : Variant();
    // Every control is detached before the reload, so none shows a set while it is being replaced.
    UnbindSources();
    // The database's date, not the local clock, is used for the leaver rule, new employees and
    // printing.
    TodayDate = m_dm.Get_DatabaseDateTime();
    LastEmployeeRecNo = -1;
    reload(m_dm, dm.cDS_ADDR_TYPE_List, QStringLiteral("ADDR_CODE"), &TDM::Get_ADDRESS_TYPE_List);
    // Grades go into the form's own set, which dsGrades_List shows.
    dm.Get_Grades_Lsit(cDS_Grades_List);
    reload(m_dm, dm.cDS_Location_List, QStringLiteral("LOC_CODE"), &TDM::Get_Location_List);
    dm.Get_EMFIELD(5);
    reload(m_dm, dm.cDS_WORKGRP_List, QStringLiteral("WORK_GROUP"), &TDM::Get_WorkGroup_List);
    reload(m_dm, dm.cDS_Department_List, QStringLiteral("DEPT_CODE"), &TDM::Get_Department_List);
    reload(m_dm, dm.cDS_Sex_List, QStringLiteral("SEX_CODE"), &TDM::Get_Sex_List);
    reload(m_dm, dm.cDS_STATUS_List, QStringLiteral("STAT_CODE"), &TDM::Get_Status_List);
    reload(m_dm, dm.cDS_Marital_List, QStringLiteral("MAR_CODE"), &TDM::Get_Marital_List);
    reload(m_dm, dm.cDS_Titles_List, QStringLiteral("TITLE_CODE"), &TDM::Get_Titles_List);
    reload(m_dm, dm.cDS_Job_List, QStringLiteral("JOB_CODE"), &TDM::Get_Job_List);
    reload(m_dm, dm.cDS_SecGroup, kGroupId, &TDM::Get_Sec_Group_List);
    const bool employees = LoadEmployeeList();
    // The delete button and the detail panel are enabled only when the list holds an employee.
    DELETE_EMPLOYEE_DETAIL->setEnabled(employees);
    panPersonal_Details->setEnabled(employees);
    for (TClientDataSet* details : {&dm.cDS_Emp_Details, &dm.cDS_Address_detail})
        dm.Refresh_Full_Dataset(details, false);
    BindSources();
    // Every refresh opens the Details tab.
    pcPerson->setCurrentWidget(tsDetails);
    // The list read again stays on the employee the user was looking at.
    if (focused.hasValue() && dm.cDS_Emp_List_GR_DEP.Active())
        dm.cDS_Emp_List_GR_DEP.Locate(kEmpHid, focused);
    // A list with rows but no current row starts on the first row.
    if (m_empModel->currentRow() < 0 && m_empModel->rowCount() > 0)
        m_empModel->setCurrentRow(0);
    // A list shown again on the same row hears of no change: its detail is loaded all the same.
    Timer->start();
}

void TJOV_frmPersons::Refresh_List() {
    HourGlass hourglass;
    const bool employees = LoadEmployeeList();
    DELETE_EMPLOYEE_DETAIL->setEnabled(employees);
    panPersonal_Details->setEnabled(employees);
    // The current row is marked as seen, so the row-change handler does not ask to save again for
    // it; the timer still reloads its detail.
    LastEmployeeRecNo = m_dm.cDS_Emp_List_GR_DEP.RecNo();
    Timer->stop();
    Timer->start();
}

void TJOV_frmPersons::cxEmployee_List_TVFocusedRecordChanged() {
    TClientDataSet& list = m_dm.cDS_Emp_List_GR_DEP;
    // Ignored while unbound, or while the list is not browsing.
    if (!m_bound || list.State() != dsBrowse)
        return;
    const int recNo = list.RecNo();
    // The same record focused again asks nothing and loads nothing.
    if (recNo == LastEmployeeRecNo)
        return;
    LastEmployeeRecNo = recNo;
    // The row is marked as seen before asking, so a refused save does not ask again for the same
    // row.
    Guarded([this] { RunAskToSave(TAskToSave::TCaller::RowChange); });
    if (m_mayReload) {
        Timer->stop();
        Timer->start();
    }
}

void TJOV_frmPersons::TimerTimer() {
    // Stopped before loading, so the load cannot trigger it again.
    Timer->stop();
    Guarded([this] { ShowDetail_Detail(); });
}

// Zero when no employee is shown; ShowPage treats any key of zero or below as no employee.
int TJOV_frmPersons::ShownEmployee() const {
    const TClientDataSet& employee = m_dm.cDS_Emp_Details;
    if (!employee.Active() || employee.IsEmpty())
        return 0;
    return employee.FieldByName(kEmpHid)->AsInteger();
}

void TJOV_frmPersons::ShowDetail_Detail() {
    HourGlass hourglass;
    m_mayReload = true;
    // A listed employee replaces any new one being entered.
    NewEmployee = false;
    // The mode warning stays silent while the record loads; the scope guard turns it back on at
    // every return below.
    m_watchRecordingMode = false;
    const auto watch = qScopeGuard([this] { m_watchRecordingMode = true; });
    TClientDataSet& list = m_dm.cDS_Emp_List_GR_DEP;
    if (!list.Active() || list.IsEmpty())
        return;
    m_dm.Get_Employee_Detail(list.FieldByName(kEmpHid)->AsInteger());
    // Every page is marked not loaded, and ShowPage then loads only the tab shown; the others load
    // when opened.
    m_emailLoaded = false;
    for (TEmployeeDetailPage* page : Pages())
        page->MarkNotLoaded();
    ShowPage();
    if (m_dm.cDS_Emp_Details.IsEmpty())
        return;
    // The employee's group is focused both in the group list and in the popup tree, when that tree
    // exists.
    const Variant group = m_dm.cDS_Emp_Details.FieldByName(kGroupId)->Value();
    if (group.hasValue() && m_dm.cDS_SecGroup.Active())
        m_dm.cDS_SecGroup.Locate(kGroupId, group);
    if (JOV_frmEmpBriefDetail && group.hasValue())
        JOV_frmEmpBriefDetail->cxDBTreeList_Group_ID->setFocusedGroupID(group.toInt());
    ShowDetail_Employee_Address();
    // The mandatory styles follow the values just loaded.
    m_mandatory->refresh();
}

void TJOV_frmPersons::ShowDetail_Employee_Address() {
    TClientDataSet& employee = m_dm.cDS_Emp_Details;
    if (!employee.Active() || employee.IsEmpty())
        return;
    const Variant type = employee.FieldByName(kAddrType)->Value();
    const int EMP_HID = employee.FieldByName(kEmpHid)->AsInteger();
    // The name row shows only for an address type the data module says has a name.
    panKin_Name->setVisible(type.hasValue() && m_dm.Get_AddressHasName(type.toInt()));
    TClientDataSet& address = m_dm.cDS_Address_detail;
    // A count above zero means the employee has an address of this type; with no type set there is
    // nothing to create.
    if (m_dm.GetEMPADDR_Detail(EMP_HID, type.hasValue() ? type.toInt() : -1) > 0 ||
        !type.hasValue())
        return;
    // The address of this type starts empty and is stored with the next save; the program
    // filled it in, the user changed nothing.
    const TClientDataSet::TProgramFill missing(address);
    m_dm.NewRecord(&address, QStringLiteral("ADDR_CODE"), QStringLiteral("JOV_EMPADDR_G_NEW_REC"));
    // Address type 2 with no stored row gives a new row carrying type 2 and the employee's key.
    address.FieldByName(kAddrType)->setValue(type);
    address.FieldByName(kEmpHid)->setAsInteger(EMP_HID);
    address.Post();
}

void TJOV_frmPersons::INSERT_EMPLOYEE_DETAILExecute() {
    RunAskToSave(TAskToSave::TCaller::Insert);
    if (!m_mayReload)
        return;
    // A detail load still due would replace the new row.
    Timer->stop();
    // Set before any field is filled, so the entitlements page and the mode warning see a new
    // employee.
    NewEmployee = true;
    panPersonal_Details->setEnabled(true);
    pcPerson->setCurrentWidget(tsDetails);
    // Nothing is stored yet to delete.
    DELETE_EMPLOYEE_DETAIL->setEnabled(false);
    m_watchRecordingMode = false;
    const auto watch = qScopeGuard([this] { m_watchRecordingMode = true; });
    TDM& dm = m_dm;
    TClientDataSet& employee = dm.cDS_Emp_Details;
    // The new row's key is taken from the named generator.
    dm.NewRecord(&employee, kEmpHid, QStringLiteral("JOV_EMPLOYEE_G_NEW_REC"));
    employee.FieldByName(QStringLiteral("START_DATE"))->setAsDateTime(TodayDate.datePart());
    const int length = Globals->EmployeeNumberLength;
    // The mask limits the number to the configured length.
    cxEMP_NUM->setInputMask(TNewEmployeeRules::EmployeeNumberInputMask(length));
    // Only proposed: the number is taken when the employee is saved.
    m_proposedNumber = TNewEmployeeRules::EmployeeNumber(dm.Get_Last_Employee_Num(), length);
    employee.FieldByName(QStringLiteral("EMP_NUM"))->setAsString(m_proposedNumber);
    SetEmployeeDefaults();
    // Each mandatory editor still alive gets its style brought up to date after the defaults are
    // written.
    for (const QPointer<QWidget>& editor : m_mandatory->editors())
        if (editor)
            MandatoryEvent(editor);
    // Posted so the row can be checked and saved; any edit the user makes later is posted again by
    // Save.
    employee.Post();
    // Creates the empty address row for the default address type.
    ShowDetail_Employee_Address();
    m_mandatory->refresh();
    cxEMP_NUM->setFocus();
    cxEMP_NUM->selectAll();
    // The pages load for the new employee the next time they are shown.
    m_emailLoaded = false;
    for (TEmployeeDetailPage* page : Pages())
        page->MarkNotLoaded();
}

void TJOV_frmPersons::SetEmployeeDefaults() {
    TDM& dm = m_dm;
    TClientDataSet& employee = dm.cDS_Emp_Details;
    struct Default {
        TClientDataSet& list;
        const char* listKey;
        const char* field;
        int code;
    };
    // Each entry names the list, the list's key field, the employee field and the default code;
    // ADDR_TYPE is filled from the address type list's ADDR_CODE.
    const Default defaults[] = {
        {cDS_Grades_List, "GRADE_CODE", "GRADE_CODE", Globals->Grade_Code},
        {dm.cDS_Department_List, "DEPT_CODE", "DEPT_CODE", Globals->Department_Code},
        {dm.cDS_SecGroup, "GROUP_ID", "GROUP_ID", Globals->Security_Id},
        {dm.cDS_Location_List, "LOC_CODE", "LOC_CODE", Globals->Location_Code},
        {dm.cDS_STATUS_List, "STAT_CODE", "STAT_CODE", Globals->Stat_Code},
        {dm.cDS_Job_List, "JOB_CODE", "JOB_CODE", Globals->Job_Code},
        {dm.cDS_ADDR_TYPE_List, "ADDR_CODE", "ADDR_TYPE", Globals->Address_Type}};
    // A code the lists no longer hold is left for the user to choose.
    for (const Default& d : defaults)
        if (d.list.Active() && d.list.Locate(QString::fromLatin1(d.listKey), d.code))
            employee.FieldByName(QString::fromLatin1(d.field))->setAsInteger(d.code);
    // Absence_Hours gives "F" (Hours), otherwise "T" (Days), the values the recording-mode radio
    // group stores.
    employee.FieldByName(QStringLiteral("DAYS_SYSTEM"))
        ->setAsString(Globals->Absence_Hours ? QStringLiteral("F") : QStringLiteral("T"));
    // An anniversary year system gives "F", otherwise "T", matching the years-mode radio group.
    employee.FieldByName(QStringLiteral("YEARS_SYSTEM"))
        ->setAsString(Globals->Year_System_Aniversary ? QStringLiteral("F") : QStringLiteral("T"));
}

// ---- the detail pages --------------------------------------------------------------------------

QList<TEmployeeDetailPage*> TJOV_frmPersons::Pages() const {
    // The three tabs that load and unload themselves; the details, documents, e-mail and system
    // tabs are handled by the form.
    return {tsEntitlements, tsEmployment, tsExtra};
}

void TJOV_frmPersons::ShowPage() {
    // Nothing loads while unbound or with no employee shown.
    if (!m_bound || ShownEmployee() <= 0)
        return;
    // The cast gives null on the tabs that are not detail pages.
    if (auto* page = qobject_cast<TEmployeeDetailPage*>(pcPerson->currentWidget()))
        page->ShowDetail();
    // The e-mail template loads once per employee; ShowDetail_Detail and the insert reset the
    // flag.
    if (pcPerson->currentWidget() == tsEmailTemplates && !m_emailLoaded)
        ShowDetail_EMAIL();
}

void TJOV_frmPersons::ShowDetail_EMAIL() {
    HourGlass hourglass;
    // Set before loading, so the page is not loaded twice for the same employee.
    m_emailLoaded = true;
    // The page is the shown employee's, a new one not yet listed too.
    m_dm.Get_Employee_EmailFormat(ShownEmployee(), 5);
}

void TJOV_frmPersons::cxCBFormatClick() {
    static const QString fields[] = {QStringLiteral("REQFORMAT"), QStringLiteral("ACCFORMAT"),
                                     QStringLiteral("REFFORMAT")};
    // The index is clamped to 0 to 2, so no selection (-1) edits REQFORMAT.
    dbmEmailFormat->setFieldName(fields[std::clamp(cxCBFormat->currentIndex(), 0, 2)]);
}

void TJOV_frmPersons::cxGridFIELDSTVDblClick() {
    const TClientDataSet& fields = m_dm.cDS_EMFIELD;
    // With no field focused there is nothing to insert.
    if (!fields.Active() || fields.IsEmpty())
        return;
    const QString field = fields.FieldByName(QStringLiteral("DESCRIPT"))->AsString();
    if (field.isEmpty())
        return;
    // A field described as "Start Date" inserts "<<Start Date>> " at the cursor.
    dbmEmailFormat->insertPlainText(QStringLiteral("<<") + field + QStringLiteral(">> "));
    // The user goes on writing the template there; leaving it or saving then stores what the
    // double click put in, as it stores what he types.
    dbmEmailFormat->setFocus(Qt::OtherFocusReason);
}

void TJOV_frmPersons::dbmEmailFormatExit() {
    TClientDataSet& format = m_dm.cDS_EMAIL_FORMAT;
    // Skipped when the template set is closed, or empty and not inserting.
    if (!format.Active() || (format.IsEmpty() && format.State() != dsInsert))
        return;
    const TField* text = format.FindField(dbmEmailFormat->fieldName());
    // Only non-empty text in a row with no EMAIL_FORMAT_CODE yet starts a new template.
    if (!text || text->AsString().isEmpty() ||
        format.FieldByName(QStringLiteral("EMAIL_FORMAT_CODE"))->Value().hasValue())
        return;
    // The employee had no template of his own: this text starts one.
    m_dm.NewRecord(&format, QStringLiteral("EMAIL_FORMAT_CODE"),
                   QStringLiteral("JOV_EMAIL_FORMAT_G_NEW_REC"));
    // The new row is edited so it can be given the employee's key and the same licence code passed
    // to Get_Employee_EmailFormat.
    format.Edit();
    format.FieldByName(kEmpHid)->setAsInteger(ShownEmployee());
    format.FieldByName(QStringLiteral("LICENCE_CODE"))->setAsInteger(5);
    format.Post();
}

void TJOV_frmPersons::Save_EmailFormat() {
    // SaveDetail applies the template set under the audit name "Employee email format".
    SaveDetail(m_dm, m_dm.cDS_EMAIL_FORMAT, QStringLiteral("Employee email format"));
}

void TJOV_frmPersons::cxEMP_NUMEnter() {
    // An existing employee's number gets the mask on entry; a new one already got it in the
    // insert.
    if (!NewEmployee)
        cxEMP_NUM->setInputMask(
            TNewEmployeeRules::EmployeeNumberInputMask(Globals->EmployeeNumberLength));
}

bool TJOV_frmPersons::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cxEMP_NUM && event->type() == QEvent::FocusIn)
        Guarded([this] { cxEMP_NUMEnter(); });
    // The event always goes on to the base class; the filter only watches.
    return TfrmzrShell_BaseNode::eventFilter(watched, event);
}

void TJOV_frmPersons::cxGroup_IDPropertiesCloseUp() {
    TClientDataSet& employee = m_dm.cDS_Emp_Details;
    if (!employee.Active() || employee.IsEmpty() || !JOV_frmEmpBriefDetail)
        return;
    // An open edit is posted first, so the group is set in a fresh edit.
    if (isEditing(employee))
        employee.Post();
    const QVariant chosen = JOV_frmEmpBriefDetail->cxDBTreeList_Group_ID->FocusedGroupID();
    TField& group = *employee.FieldByName(kGroupId);
    // No group chosen, or the same group as stored, leaves the row alone.
    if (!chosen.isValid() || (group.Value().hasValue() && group.AsInteger() == chosen.toInt()))
        return;
    employee.Edit();
    group.setAsInteger(chosen.toInt());
    employee.Post();
}

void TJOV_frmPersons::cxRecording_ModePropertiesEditValueChanged() {
    // Silent while a record loads or for a new employee; otherwise the user is only warned, and
    // the value chosen stands.
    if (!m_watchRecordingMode || NewEmployee)
        return;
    const bool hours = cxRecording_Mode->value() == QLatin1String("F");
    Dialogs::messageDlg(
        kModeWarning.arg(hours ? QStringLiteral("Days to Hours") : QStringLiteral("Hours to Days")),
        DialogKind::Confirmation, DialogButton::Ok);
}

void TJOV_frmPersons::DELETE_EMPLOYEE_DETAILExecute() {
    TClientDataSet& list = m_dm.cDS_Emp_List_GR_DEP;
    if (!list.Active() || list.IsEmpty())
        return;
    // Asks first only when Globals->RecordDeleted is set; any answer but Yes keeps the employee.
    if (Globals->RecordDeleted &&
        Dialogs::messageDlg(TDetailDelete::Question(), DialogKind::Confirmation,
                            DialogButton::Yes | DialogButton::No) != DialogButton::Yes)
        return;
    // Pending edits are dropped only when the delete succeeds.
    if (m_dm.Delete_EMPLOYEE(list.FieldByName(kEmpHid)->AsInteger()))
        DiscardChanges(); // what was pending belonged to the employee who is gone
    // The list is reloaded whether or not the delete succeeded.
    Refresh_List();
}

bool TJOV_frmPersons::MayLeave() {
    // Leaving always succeeds after the form lets go of the data module's sets.
    UnbindSources();
    return true;
}
