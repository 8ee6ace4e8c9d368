/*
 * Runs a two-page wizard that sets up a schedule resource: a name page (name, description and an
 * optional link picked from an external list) and a slots page of dated availability periods, each
 * with a table of week days. Its state comes from the resource configuration data module, which
 * outlives the dialog. Load fills the pages and hooks each period's day table so every post
 * recalculates that day's slots. The tab bar picks which period's days the grid shows. OK runs
 * CheckMessages before the dialog closes, and ShowResourceWizard saves the result once the dialog
 * is accepted.
 */
#include "admin/Schedule_NewResourceWiz.h"

#include "admin/Schedule_ConfigurationModules.h"
#include "datamodule/scheduler/ScheduleTime.h"
#include "datamodule/scheduler/Schedule_Intf.h"
#include "datamodule/scheduler/Schedule_Resource_Configuration_Data.h"
#include "platform/data/TField.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DateTimeEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlatTabBar.h"
#include "platform/ui/Grid.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/RowDragList.h"
#include "platform/ui/WizardFrame.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Each of these ends in a question, and OKClick treats a Yes answer as leaving without saving.
const QString kNameEmpty =
    QStringLiteral("Resource Name Can Not Be Empty.\r\nWould you like Exit Without Saving?");
const QString kPeriodEmpty = QStringLiteral(
    "Time Available for Period cannot be empty.\r\nWould you like to exit without saving?");
const QString kDayEmpty =
    QStringLiteral("If Day Is 'In Use', \r\n 'Start Time', 'End Time' and 'Time Per Slot' Can "
                   "Not Be Empty.\r\nWould you like Exit Without Saving?");
const QString kSlotsIncorrect = QStringLiteral(
    "Time Per Slot or Time Available is incorrect .\r\nWould you like to exit without saving?");
const QString kDataIncorrect =
    QStringLiteral("The data is incorrect .\r\nWould you like to exit without saving?");
// Unlike the others this is only a warning with an Ok button; the dates are left unchanged.
const QString kPeriodReversed =
    QStringLiteral("The period's start date lies after its end date.\r\nCheck the Period Dates "
                   "and try again!");

// Indexed by DayOfWeek minus one, so DayOfWeek 1 is Sunday; an out-of-range value shows an empty
// text through QStringList::value.
const QStringList kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                               "Thursday", "Friday", "Saturday"};

// Silver rows for days not in use; maroon text, and a tooltip-coloured day, for days in use.
const QColor kSilver = QColor(192, 192, 192);
const QColor kMaroon = QColor(128, 0, 0);

// Dereferences the lookup, so the field must exist in the dataset.
TField& field(const TClientDataSet& dataSet, const char* name) {
    return *dataSet.FieldByName(QLatin1String(name));
}

// Checks the current day record and returns the first failing rule, or an empty text. A missing or
// zero time per slot counts as empty. Slots must fill the available time exactly: 30 per slot × 16
// slots passes only when TimeAvailable is 480. The end must come after the start, comparing time
// parts only, so a 17:00 start with a 00:00 end fails.
QString dayMessage(const TClientDataSet& days) {
    const TField& start = field(days, "StartTime");
    const TField& end = field(days, "EndTime");
    const TField& perSlot = field(days, "TimePerSlot");
    if (start.IsNull() || end.IsNull() || perSlot.IsNull() || perSlot.AsInteger() == 0)
        return kDayEmpty;
    if (perSlot.AsInteger() * field(days, "NumberOfSlots").AsInteger() !=
        field(days, "TimeAvailable").AsInteger())
        return kSlotsIncorrect;
    if (end.AsDateTime().timePart() <= start.AsDateTime().timePart())
        return kDataIncorrect;
    return {};
}

} // namespace

// Both models start with no dataset; ShowPeriod and ShowExternalResourceList attach one later.
// dsResourceType feeds the type lookup from the data module's resource types.
TfrmSchedule_NewResourceWiz::TfrmSchedule_NewResourceWiz(
    QWidget* Owner, TdmSchedule_Resource_Configuration_Data& Data)
    : QDialog(Owner), m_data(Data), m_dayModel(new DataSetModel(nullptr, this)),
      m_externalModel(new DataSetModel(nullptr, this)),
      dsResourceType(this, QStringLiteral("dsResourceType"), &Data.cdsResourceType) {
    setObjectName(QStringLiteral("frmSchedule_NewResourceWiz"));
    setWindowTitle(QStringLiteral("Resource Setup Wizard"));
    Frame = new WizardFrame(this);
    Frame->btnFinish->setText(QStringLiteral("Ok"));
    Frame->btnClose->setText(QStringLiteral("Cancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame);
    BuildNamePage();
    BuildSlotsPage();
    // The last page is the slots page, so its bold heading always shows the name typed on the
    // first page.
    connect(Frame, &WizardFrame::pageShown, this, [this](int page) {
        if (page == Frame->pageCount() - 1)
            Label_ResourceName->setText(edtResName->text());
    });
    // Finish goes through OKClick, which may accept, reject or leave the dialog open.
    connect(Frame, &WizardFrame::finishClicked, this, &TfrmSchedule_NewResourceWiz::OKClick);
    connect(Frame, &WizardFrame::closeClicked, this, &QDialog::reject);
    resize(std::max(sizeHint().width(), 539), std::max(sizeHint().height(), 290));
}

// Detaches the grid before the model drops its dataset. It also clears each day table's
// BeforePost, because those tables belong to the data module, which outlives this dialog; later
// posts then no longer recalculate rows.
TfrmSchedule_NewResourceWiz::~TfrmSchedule_NewResourceWiz() {
    dxDays->setModel(nullptr);
    m_dayModel->setDataSet(nullptr);
    for (const TResTimeConfig_WorkRec& period : m_data.FResTimeConfig_WorkRec)
        if (period.DayTable)
            period.DayTable->BeforePost = nullptr;
}

void TfrmSchedule_NewResourceWiz::BuildNamePage() {
    NamePage = new QWidget(this);
    NamePage->setObjectName(QStringLiteral("NamePage"));
    edtResName = new QLineEdit(NamePage);
    edtResName->setObjectName(QStringLiteral("edtResName"));
    edtResDesc = new QLineEdit(NamePage);
    edtResDesc->setObjectName(QStringLiteral("edtResDesc"));
    edtOwnerLinkID = new QLineEdit(NamePage);
    edtOwnerLinkID->setObjectName(QStringLiteral("edtOwnerLinkID"));
    // The owner link is filled only from the external list, by a click or by a dropped row.
    edtOwnerLinkID->setReadOnly(true);
    lblShowExternal = new QLabel(
        QStringLiteral("<a href=\"external\">Show external resource list:</a>"), NamePage);
    lblExternalExplanation =
        new QLabel(QStringLiteral("More resources available from external source\r\nIt may take "
                                  "few seconds to load full list")
                       .replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                   NamePage);
    dxExternalResourceList = new RowDragList(NamePage);
    dxExternalResourceList->setObjectName(QStringLiteral("dxExternalResourceList"));
    dxExternalResourceList->hide();
    dxLookupResourceType = new LookupCombo(QString(), NamePage);
    dxLookupResourceType->setListSource(&dsResourceType, QStringLiteral("Code"),
                                        QStringLiteral("Description"));
    dxLookupResourceType->hide();
    chkPermanent = new QCheckBox(QStringLiteral("Permanent"), NamePage);
    chkForPeriod = new QCheckBox(QStringLiteral("For Period of Time"), NamePage);
    chkPermanent->hide();
    chkForPeriod->hide();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name"), edtResName);
    form->addRow(QStringLiteral("Description"), edtResDesc);
    form->addRow(QString(), edtOwnerLinkID);
    auto* layout = new QVBoxLayout(NamePage);
    layout->addLayout(form);
    layout->addWidget(lblShowExternal);
    layout->addWidget(lblExternalExplanation);
    layout->addWidget(dxExternalResourceList, 1);
    layout->addStretch();
    Frame->addPage(NamePage);

    connect(lblShowExternal, &QLabel::linkActivated, this, [this] { ShowExternalResourceList(); });
    connect(dxExternalResourceList, &RowDragList::rowChosen, this,
            &TfrmSchedule_NewResourceWiz::TakeExternalResource);
    // Dropping an external-list row on the name or owner-link box has the same effect as choosing
    // that row.
    for (QWidget* target :
         {static_cast<QWidget*>(edtResName), static_cast<QWidget*>(edtOwnerLinkID)})
        RowDragList::acceptRowDrops(target, [this](int row) { TakeExternalResource(row); });
}

void TfrmSchedule_NewResourceWiz::BuildSlotsPage() {
    SlotsPage = new QWidget(this);
    SlotsPage->setObjectName(QStringLiteral("SlotsPage"));
    Label_ResourceName = new QLabel(SlotsPage);
    QFont bold = Label_ResourceName->font();
    bold.setBold(true);
    Label_ResourceName->setFont(bold);
    TabControl_PeriodTables = new FlatTabBar(SlotsPage);
    TabControl_PeriodTables->setObjectName(QStringLiteral("TabControl_PeriodTables"));
    dtStartDate = new DateTimeEdit(DateTimeEdit::Kind::Date, SlotsPage);
    dtEndDate = new DateTimeEdit(DateTimeEdit::Kind::Date, SlotsPage);
    btnApplyDates = new QPushButton(QStringLiteral("Apply"), SlotsPage);
    btnApplyDates->setObjectName(QStringLiteral("btnApplyDates"));

    dxDays = new Grid(SlotsPage);
    dxDays->setObjectName(QStringLiteral("dxDays"));
    GridView view(QStringLiteral("dxDays"));
    GridColumn days(QStringLiteral("DayOfWeek"), QStringLiteral("Days"));
    days.readOnly = true;
    days.alignment = Qt::AlignLeft;
    days.cellText = [](const QVariant& value) { return kDayNames.value(value.toInt() - 1); };
    // In-use days get a tooltip-coloured day cell, which overrides the silver background from the
    // row hook below.
    days.cellStyle = [this](int row) {
        GridElementStyle style;
        TClientDataSet* d = m_dayModel->dataSet();
        if (d && d->valueAt(row, field(*d, "InUse")).toBool())
            style.color = palette().color(QPalette::ToolTipBase);
        return style;
    };
    GridColumn use(QStringLiteral("InUse"), QStringLiteral("Use"), GridColumnKind::CheckBox);
    GridColumn start(QStringLiteral("StartTime"), QStringLiteral("Start Time"),
                     GridColumnKind::DateTime);
    GridColumn end(QStringLiteral("EndTime"), QStringLiteral("End Time"), GridColumnKind::DateTime);
    for (GridColumn* time : {&start, &end})
        time->displayFormat = QStringLiteral("hh:nn");
    GridColumn perSlot(QStringLiteral("TimePerSlot"), QStringLiteral("Time Per Slot"),
                       GridColumnKind::Spin);
    perSlot.maximum = 1440;
    GridColumn available(QStringLiteral("TimeAvailable"), QStringLiteral("Time Available"));
    GridColumn count(QStringLiteral("NumberOfSlots"), QStringLiteral("Slot count"));
    // Both are written by RecalculateDayRow when a day row is posted, never typed.
    available.readOnly = count.readOnly = true;
    view.columns = {days, use, start, end, perSlot, available, count};
    dxDays->addView(std::move(view));
    dxDays->setModel(m_dayModel);
    dxDays->setFitsColumnsToContent(true);
    // Rows are styled by the InUse value of the period currently shown; with no period attached,
    // the style stays default.
    dxDays->setRowStyleHook([this](int row) {
        GridElementStyle style;
        TClientDataSet* d = m_dayModel->dataSet();
        if (!d)
            return style;
        if (d->valueAt(row, field(*d, "InUse")).toBool()) {
            style.textColor = kMaroon;
        } else {
            style.color = kSilver;
            style.textColor = QColor(Qt::gray);
        }
        return style;
    });

    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("Time Slot available for period:"), SlotsPage));
    dates->addWidget(dtStartDate);
    dates->addWidget(dtEndDate);
    dates->addWidget(btnApplyDates);
    dates->addStretch();
    auto* layout = new QVBoxLayout(SlotsPage);
    layout->addWidget(Label_ResourceName);
    layout->addWidget(TabControl_PeriodTables);
    layout->addLayout(dates);
    layout->addWidget(dxDays, 1);
    const int page = Frame->addPage(SlotsPage);
    btnCreateNewTimeSlot = new QPushButton(QStringLiteral("Create New Time Slot"), Frame);
    btnCreateNewTimeSlot->setObjectName(QStringLiteral("btnCreateNewTimeSlot"));
    Frame->addPageButton(page, btnCreateNewTimeSlot);

    connect(TabControl_PeriodTables, &QTabBar::currentChanged, this,
            &TfrmSchedule_NewResourceWiz::ShowPeriod);
    connect(btnApplyDates, &QPushButton::clicked, this,
            &TfrmSchedule_NewResourceWiz::ApplyPeriodDates);
    connect(btnCreateNewTimeSlot, &QPushButton::clicked, this,
            &TfrmSchedule_NewResourceWiz::CreateNewTimeSlot);
}

// Call once after construction. It reopens the resource types so the lookup is current, then loads
// the periods for ResourceID and hooks every day table. An ID above zero means an existing
// resource, whose texts and type are filled in. For zero or less, the external-list link and the
// owner link are shown instead.
void TfrmSchedule_NewResourceWiz::Load(int ResourceID) {
    m_resourceID = ResourceID;
    m_data.cdsResourceType.Close();
    m_data.cdsResourceType.Open();
    m_data.LoadPeriods(ResourceID);
    QStringList captions;
    for (TResTimeConfig_WorkRec& period : m_data.FResTimeConfig_WorkRec) {
        captions << period.Caption;
        WatchDayTable(*period.DayTable);
    }
    TabControl_PeriodTables->setTabs(captions);
    FitDaysGrid();
    resize(size().expandedTo(sizeHint()));
    Frame->setCurrentPage(0);
    dxExternalResourceList->hide();
    const bool existing = ResourceID > 0;
    for (QWidget* w :
         {static_cast<QWidget*>(lblShowExternal), static_cast<QWidget*>(lblExternalExplanation),
          static_cast<QWidget*>(edtOwnerLinkID)})
        w->setVisible(!existing);
    if (!existing)
        return;
    const TClientDataSet& resource = m_data.Resource;
    edtResName->setText(field(resource, "ResourceName").AsString());
    edtResDesc->setText(field(resource, "ResourceDescription").AsString());
    edtOwnerLinkID->setText(field(resource, "OwnerLinkID").AsString());
    // Moves the type cursor to the stored code; ShowResourceWizard saves whichever type record is
    // current.
    m_data.cdsResourceType.Locate(QStringLiteral("Code"),
                                  field(resource, "ResourceType").AsString().trimmed(),
                                  TLocateOptions(TLocateOption::loPartialKey));
}

// The grid's minimum width is the header length plus both frame edges plus a vertical scroll bar,
// so every column fits without horizontal scrolling.
void TfrmSchedule_NewResourceWiz::FitDaysGrid() {
    dxDays->fitColumnsToContent();
    QTreeView* view = dxDays->view();
    dxDays->setMinimumWidth(view->header()->length() + 2 * view->frameWidth() +
                            view->verticalScrollBar()->sizeHint().width());
}

void TfrmSchedule_NewResourceWiz::WatchDayTable(TClientDataSet& Days) {
    // The hook captures nothing, so it stays valid as long as the table does; the destructor still
    // clears it.
    Days.BeforePost = [](TClientDataSet& d) { RecalculateDayRow(d); };
}

// Cuts the start-to-end span down to whole slots of the posted length. It then writes back the
// available time, the slot count and the trimmed end time. Each post also adds one to
// NumberOfChanges.
void TfrmSchedule_NewResourceWiz::RecalculateDayRow(TClientDataSet& Days) {
    const int perSlot = field(Days, "TimePerSlot").AsInteger();
    const TDateTime start = field(Days, "StartTime").AsDateTime().timePart();
    const ScheduleTime::WholeSlotDay day = ScheduleTime::CutToWholeSlots(
        start, field(Days, "EndTime").AsDateTime().timePart(), perSlot);
    field(Days, "TimeAvailable").setAsInteger(day.TimeAvailable);
    field(Days, "NumberOfSlots").setAsInteger(day.NumberOfSlots);
    field(Days, "EndTime").setAsDateTime(day.EndTime);
    field(Days, "NumberOfChanges").setAsInteger(field(Days, "NumberOfChanges").AsInteger() + 1);
}

// An index with no matching period, such as -1 when the tab bar is empty, leaves the grid empty.
void TfrmSchedule_NewResourceWiz::ShowPeriod(int Index) {
    if (Index < 0 || Index >= int(m_data.FResTimeConfig_WorkRec.size())) {
        m_dayModel->setDataSet(nullptr);
        return;
    }
    const TResTimeConfig_WorkRec& period = m_data.FResTimeConfig_WorkRec[Index];
    m_dayModel->setDataSet(period.DayTable.get());
    dtStartDate->setDate(period.StartDate.toDate());
    dtEndDate->setDate(period.EndDate.toDate());
}

// The tab is added with an empty caption before the period exists. Any tab-change signal fired in
// between therefore finds no period and clears the grid, and the explicit ShowPeriod afterwards
// shows the new period. The caption stays empty until dates are applied, and CheckMessages reports
// such a period as empty.
void TfrmSchedule_NewResourceWiz::CreateNewTimeSlot() {
    TabControl_PeriodTables->addTab(QString());
    m_data.AddNewPeriod();
    WatchDayTable(*m_data.FResTimeConfig_WorkRec.back().DayTable);
    TabControl_PeriodTables->setCurrentIndex(TabControl_PeriodTables->count() - 1);
    ShowPeriod(TabControl_PeriodTables->currentIndex());
}

void TfrmSchedule_NewResourceWiz::ApplyPeriodDates() {
    // Typed dates are taken when the editors lose the focus.
    dtStartDate->setFocus();
    dtEndDate->setFocus();
    // Dates are applied to the period of the current tab only.
    const int index = TabControl_PeriodTables->currentIndex();
    if (index < 0 || index >= int(m_data.FResTimeConfig_WorkRec.size()))
        return;
    const TDateTime start = TDateTime::fromDate(dtStartDate->date());
    const TDateTime end = TDateTime::fromDate(dtEndDate->date());
    // Equal start and end dates are accepted, as a one-day period.
    if (start > end) {
        Dialogs::messageDlg(kPeriodReversed, DialogKind::Warning, DialogButton::Ok);
        return;
    }
    // The data module must accept the range for this period; when it refuses, the period keeps its
    // old dates and caption.
    if (!m_data.PeriodIsFree(index, start, end)) {
        Dialogs::messageDlg(QStringLiteral("Check the Period Dates and try again!"),
                            DialogKind::Warning, DialogButton::Ok);
        return;
    }
    TResTimeConfig_WorkRec& period = m_data.FResTimeConfig_WorkRec[index];
    period.StartDate = start;
    period.EndDate = end;
    // A non-empty caption is what CheckMessages takes as proof that the period's dates have been
    // set.
    period.Caption = PeriodCaption(start, end, QStringLiteral("  -  "));
    TabControl_PeriodTables->setTabText(index, period.Caption);
}

// The list is attached only when loading returns rows. It is shown even when empty, and the link,
// explanation and owner link stay hidden until the next Load.
void TfrmSchedule_NewResourceWiz::ShowExternalResourceList() {
    if (m_data.LoadExternalResourceList(Scheduler->ImportConnectionName,
                                        Scheduler->SQL_Import_Resources) > 0) {
        m_externalModel->setDataSet(&m_data.cdsExternalResourceList);
        dxExternalResourceList->setModel(m_externalModel, QStringLiteral("Description"));
    }
    dxExternalResourceList->show();
    for (QWidget* w :
         {static_cast<QWidget*>(lblShowExternal), static_cast<QWidget*>(lblExternalExplanation),
          static_cast<QWidget*>(edtOwnerLinkID)})
        w->hide();
}

// The chosen row's Description becomes the name and its ID becomes the owner link; a row outside
// the list is ignored.
void TfrmSchedule_NewResourceWiz::TakeExternalResource(int Row) {
    TClientDataSet* list = m_externalModel->dataSet();
    if (!list || Row < 0 || Row >= list->rowCount())
        return;
    edtResName->setText(list->valueAt(Row, field(*list, "Description")).toString());
    edtOwnerLinkID->setText(list->valueAt(Row, field(*list, "ID")).toString());
}

// Builds the name message first, then at most one message per period. A period with an empty
// caption stops the whole period check. Within a period, only the first failing in-use day is
// reported. CheckBrowseMode posts a pending edit first, so that row is recalculated before it is
// checked. Each day table is left on its first record.
QStringList
TfrmSchedule_NewResourceWiz::CheckMessages(const QString& Name,
                                           const std::vector<TResTimeConfig_WorkRec>& Periods) {
    QStringList messages;
    if (Name.trimmed().isEmpty())
        messages << kNameEmpty;
    for (const TResTimeConfig_WorkRec& period : Periods) {
        if (period.Caption.isEmpty()) {
            messages << kPeriodEmpty;
            break;
        }
        TClientDataSet& days = *period.DayTable;
        days.CheckBrowseMode();
        for (days.First(); !days.Eof(); days.Next()) {
            if (!field(days, "InUse").AsBoolean())
                continue;
            const QString message = dayMessage(days);
            if (!message.isEmpty()) {
                messages << message;
                break;
            }
        }
        days.First();
    }
    return messages;
}

// Every message is shown in turn, but only the last answer counts. For example, answering Yes and
// then No leaves the dialog open for correction, while a final Yes closes it without saving.
void TfrmSchedule_NewResourceWiz::OKClick() {
    const QStringList messages = CheckMessages(edtResName->text(), m_data.FResTimeConfig_WorkRec);
    if (messages.isEmpty()) {
        accept();
        return;
    }
    DialogButton answer = DialogButton::No;
    for (const QString& message : messages)
        answer =
            Dialogs::messageDlg(message, DialogKind::Warning, DialogButton::Yes | DialogButton::No);
    if (answer == DialogButton::Yes)
        reject();
}

// Returns 0 when the wizard is not accepted; otherwise it returns what SaveResource gives. The
// type is the current resource-type code, or null when that dataset is closed or empty. Name and
// description are trimmed before saving; the owner link is not.
int ShowResourceWizard(TDM& DataModule, int ResourceID) {
    TdmSchedule_Resource_Configuration_Data& data = ResourceConfigurationData(DataModule);
    TfrmSchedule_NewResourceWiz wizard(nullptr, data);
    wizard.Load(ResourceID);
    if (Dialogs::modal(wizard) != QDialog::Accepted)
        return 0;
    const Variant type = data.cdsResourceType.Active() && !data.cdsResourceType.IsEmpty()
                             ? data.cdsResourceType.FieldByName(QStringLiteral("Code"))->Value()
                             : Variant();
    return data.SaveResource(wizard.edtResName->text().trimmed(),
                             wizard.edtResDesc->text().trimmed(), ResourceID,
                             wizard.edtOwnerLinkID->text(), type.toString(), data.Context);
}
