/*
 * Shows and edits the current employee's expense lines for the week read by TSheetWeek, bound from
 * DM_COM's expense detail dataset into a grid with a type lookup. ReadLines is the main path. It
 * detaches the models, reads the week, and asks DM_COM whether the week's sheet locks the screen.
 * It then fetches the lines, binds them and sets the submit state. Field change handlers keep each
 * line consistent: a new type refills rate, count and total, and a new count recomputes the total.
 * Saving posts the edited line, checks every date against the week, applies audited updates and
 * reloads. Submitting saves first, then stores the week's total.
 */
#include "screens/JOV_frmExpense_Entry_Unit.h"

#include "datamodule/JOV_DM_COM_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/DelphiFormat.h"
#include "platform/data/TField.h"
#include "platform/ui/BarManager.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridFooter.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/WindowsColor.h"
#include "schema/JOV_EXPENSE_SHEETS.h"
#include "screens/TBriefAndWeekPanel.h"
#include "screens/TSheetStatus.h"
#include "screens/TSheetSubmitBox.h"
#include "screens/TSubmitState.h"

#include <QAction>
#include <QPushButton>
#include <QShowEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The key field used to reload the list after a save.
const QString kKey = QStringLiteral("EXPENSE_CODE");
constexpr qint32 kEvenRows = 16250875;
constexpr qint32 kOddRows = 13619175;

// Both accessors go through DM_COM, so every caller needs it to exist; the destructor checks it
// for that reason.
TClientDataSet& Lines() {
    return DM_COM->cDS_Expense_detail;
}

TClientDataSet& Types() {
    return DM_COM->cds_Exp_lookup;
}

// Dereferences the field without a check, so name only fields the dataset surely has.
TField& field(const TClientDataSet& dataSet, const char* name) {
    return *dataSet.FieldByName(QLatin1String(name));
}

// A missing or null field gives nullopt rather than 0. An unset limit or rate therefore stays
// apart from a zero one.
std::optional<double> number(const TClientDataSet& dataSet, const char* name) {
    const TField* f = dataSet.FindField(QLatin1String(name));
    return f && !f->IsNull() ? std::optional(f->AsFloat()) : std::nullopt;
}

// Keeps only the text after the first bar; for example, "Count|Too high" gives "Too high", and
// text with no bar is returned whole.
QString shownText(const QString& message) {
    const qsizetype bar = message.indexOf(QLatin1Char('|'));
    return bar < 0 ? message : message.mid(bar + 1);
}

// Two decimals, for example 12.5 gives "12.50".
QString money(double value) {
    return QString::number(value, 'f', 2);
}

QString dayText(TDateTime day) {
    return DelphiFormat::FormatDateTime(QStringLiteral("dd/mm/yyyy"), day);
}

// A value that cannot be converted gives an empty date, which the date column's validator lets
// through.
TDateTime dateOf(const QVariant& value) {
    try {
        return DataSetModel::fromQVariant(value).toDateTime();
    } catch (const std::exception&) {
        return TDateTime();
    }
}

} // namespace

const QString TJOV_frmExpense_Entry::OutsideWeekMessage =
    QStringLiteral("%1 lies outside the week: a line's date is from %2 to %3.");
// Filled by arg(row + 1) for %1, then by one multi-argument arg for %2 to %5.
const QString TJOV_frmExpense_Entry::OutsideWeekLineMessage = QStringLiteral(
    "Line %1 (%2 of %3) lies outside the week from %4 to %5.\r\nPlease change its date and "
    "save again.");

TJOV_frmExpense_Entry::TJOV_frmExpense_Entry(QWidget* Owner, const QString& Arguments,
                                             TDM& DataModule)
    : TfrmzrShell_BaseNode(Owner, Arguments, DataModule), m_model(new DataSetModel(nullptr, this)),
      m_typesModel(new DataSetModel(nullptr, this)) {
    setObjectName(QStringLiteral("JOV_frmExpense_Entry"));
    setWindowTitle(QStringLiteral("Expense Entry"));
    // The actions come first because the toolbar and the submit box built by BuildLayout take
    // them.
    BuildActions();
    BuildLayout();
}

TJOV_frmExpense_Entry::~TJOV_frmExpense_Entry() {
    // UnbindSources touches DM_COM's datasets, so it is skipped once DM_COM is gone.
    if (DM_COM)
        UnbindSources();
}

// ---- the form ----------------------------------------------------------------------------------

void TJOV_frmExpense_Entry::BuildActions() {
    Refresh_All = dxBarManager1
                      ->addButton(dxBarManager1Bar2->root, QStringLiteral("Refresh_All"),
                                  QStringLiteral("&Refresh"), QStringLiteral("Options"))
                      .action;
    Refresh_All->setToolTip(QStringLiteral("Refresh"));
    Refresh_All->setShortcut(QKeySequence(Qt::Key_F5));
    OnExecute(Refresh_All, [this] { Refresh_AllExecute(); });
    Action = Refresh_All; // the week navigator reloads the screen

    // Each action runs its member function through OnExecute.
    const auto action = [this](const char* name, const char* text, const char* hint,
                               void (TJOV_frmExpense_Entry::*work)()) {
        auto* a = new QAction(QString::fromLatin1(text), this);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(QString::fromLatin1(hint));
        OnExecute(a, [this, work] { (this->*work)(); });
        return a;
    };
    Add_Expense =
        action("Add_Expense", "Add", "Add Expense", &TJOV_frmExpense_Entry::Add_ExpenseExecute);
    Delete_Expense = action("Delete_Expense", "Delete", "Delete Expense",
                            &TJOV_frmExpense_Entry::Delete_ExpenseExecute);
    Refresh_List =
        action("Refresh_List", "Refresh", "Refresh", &TJOV_frmExpense_Entry::Refresh_ListExecute);
    Save = action("btnApply", "Save", "Save", &TJOV_frmExpense_Entry::SaveExecute);
    goto_TMS = action("goto_TMS", "&Timesheets", "Go To Timesheets",
                      &TJOV_frmExpense_Entry::goto_TMSExecute);
}

void TJOV_frmExpense_Entry::BuildLayout() {
    QVBoxLayout* body = TBriefAndWeekPanel::OnTopOf(this, panDetail);
    panEmpBriefDetails = panDetail->panEmpBriefDetails;
    panWeek = panDetail->panWeek;

    panExpToolbar = new QToolBar(this);
    panExpToolbar->setObjectName(QStringLiteral("panExpToolbar"));
    panExpToolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    panExpToolbar->addActions({Add_Expense, Delete_Expense, Refresh_List, Save});
    body->addWidget(panExpToolbar);

    BuildGrid();
    body->addWidget(dbGrid_EXPENSE, 1);

    GB_Submit = new TSheetSubmitBox(&dsSubmitWeek_Details, goto_TMS,
                                    QStringLiteral("Submit Expense"), this);
    lbA_R = GB_Submit->lbA_R;
    btnTimesheets = GB_Submit->btnGoTo;
    btnTimesheets->setObjectName(QStringLiteral("btnTimesheets"));
    BtnSubmitWeek = GB_Submit->BtnSubmitWeek;
    // The submit runs through Guarded, like the type change handler.
    connect(BtnSubmitWeek, &QPushButton::clicked, this,
            [this] { Guarded([this] { BtnSubmitWeekClick(); }); });
    body->addWidget(GB_Submit);
}

void TJOV_frmExpense_Entry::BuildGrid() {
    dbGrid_EXPENSE = new Grid(this);
    dbGrid_EXPENSE->setObjectName(QStringLiteral("dbGrid_EXPENSE"));
    GridView lines(QStringLiteral("dbGrid_EXPENSEDBTableView1"));
    GridColumn type(QStringLiteral("TYPE_CODE"), QStringLiteral("Name of Expense"),
                    GridColumnKind::Lookup);
    type.lookup.list = m_typesModel;
    type.lookup.dropsDownAtOnce = true;
    GridColumn count(QStringLiteral("EXP_COUNT"), QStringLiteral("Count"), GridColumnKind::Spin);
    // The type's range is checked when the count is committed; the box itself takes any.
    count.minimum = -1e9;
    count.maximum = 1e9;
    count.decimals = 2;
    count.validate = [this](const QVariant& value, int) {
        return EXP_COUNTValidate(value.toString());
    };
    GridColumn date(QStringLiteral("EXP_DATE"), QStringLiteral("Date"), GridColumnKind::DateTime);
    date.displayFormat = QStringLiteral("dd/mm/yyyy");
    // Measured on a sample one digit wider than the displayed format.
    date.width = dbGrid_EXPENSE->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000"));
    // A line dated outside the week would move into another week's sheet.
    date.validate = [this](const QVariant& value, int) -> std::optional<QString> {
        const TDateTime day = dateOf(value);
        // An empty or unreadable date passes here; a saved line with no date is also skipped by
        // LinesWithinWeek.
        if (day.isEmpty() || WithinWeek(day))
            return std::nullopt;
        return OutsideWeekMessage.arg(dayText(day), dayText(m_week.PeriodStart),
                                      dayText(m_week.PeriodEnd));
    };
    GridColumn rate(QStringLiteral("EXP_RATE"), QStringLiteral("Rate"));
    rate.readOnly = true;
    GridColumn total(QStringLiteral("EXP_TOTAL"), QStringLiteral("Expense Total"));
    total.readOnly = true;
    total.footerSummary = GridSummaryKind::Sum;
    total.summaryText = money;
    lines.columns << type << count << date << rate << total;
    dbGrid_EXPENSE->addView(std::move(lines));
    dbGrid_EXPENSE->setModel(m_model);
    dbGrid_EXPENSE->setFitsColumnsToContent(true);
    // Kept so SetSubmitState can restore editing after a locked week turned it off.
    m_editTriggers = dbGrid_EXPENSE->view()->editTriggers();
    // Rows alternate between two colours by parity.
    dbGrid_EXPENSE->setRowStyleHook([](int row) {
        GridElementStyle style;
        style.color = windowsColor(row % 2 == 0 ? kEvenRows : kOddRows);
        return style;
    });
}

// ---- showing and refreshing --------------------------------------------------------------------

void TJOV_frmExpense_Entry::FormShow() {
    HourGlass hourglass;
    btnTimesheets->setVisible(true);
    Refresh_AllExecute();
    panDetail->ShowBriefAndWeek();
    // At most half the form's height, but never below the box's own minimum: with a form 600 high
    // and a hint of 220 it gets 300, and with a hint of 350 it gets 350.
    GB_Submit->setMaximumHeight(std::max(height() / 2, GB_Submit->minimumSizeHint().height()));
    // Set last, so CanLeave refuses until the first show has run completely.
    m_shown = true;
}

void TJOV_frmExpense_Entry::Refresh_AllExecute() {
    HourGlass hourglass;
    // When the user cancels the save question nothing is reloaded. Unlike Refresh_List, this also
    // reloads the employee's brief details.
    if (!AskToSave(TAskToSave::TCaller::Refresh))
        return;
    m_dm.Get_Brief_Emp_Details(m_dm.Current_EMP_HID);
    ReadLines();
}

void TJOV_frmExpense_Entry::Refresh_ListExecute() {
    HourGlass hourglass;
    if (AskToSave(TAskToSave::TCaller::Refresh))
        ReadLines();
}

void TJOV_frmExpense_Entry::ReadLines() {
    // Handlers and models are detached before DM_COM refills the datasets.
    UnbindSources();
    m_week.Read();
    const int employee = m_dm.Current_EMP_HID;
    // A true result locks the screen: SetSubmitState below is given its negation.
    const bool locked =
        DM_COM->Get_SubmitWeek_Details_EXP(employee, m_week.PeriodStart, m_week.PeriodEnd);
    TSheetStatus::ShowDecider(*lbA_R, DM_COM->cDS_SubmitWeek_Details);
    DM_COM->Get_Expense_Entry_Data(employee, m_dm.Current_GROUP_ID, m_week.PeriodStart,
                                   m_week.PeriodEnd);
    BindSources();
    // Must follow BindSources, since UnbindSources cleared the read-only flags this sets again.
    SetSubmitState(!locked);
    EnableDelete();
    // No line is being edited here, so this only takes the current line's count limits.
    TYPE_CODE_LOOKUPChange();
}

void TJOV_frmExpense_Entry::BindSources() {
    // The expense view points the same data source at its own lines.
    DM_COM->dsExpense_detail.setDataSet(&Lines());
    m_typesModel->setDataSet(&Types());
    m_model->setDataSet(DM_COM->dsExpense_detail.DataSet());
    dsSubmitWeek_Details.setDataSet(&DM_COM->cDS_SubmitWeek_Details);
    if (TField* type = Lines().FindField(QStringLiteral("TYPE_CODE")))
        type->OnChange = [this](TField&) { Guarded([this] { TYPE_CODE_LOOKUPChange(); }); };
    if (TField* count = Lines().FindField(QStringLiteral("EXP_COUNT")))
        count->OnChange = [](TField& sender) {
            TClientDataSet& lines = *sender.DataSet();
            field(lines, "EXP_TOTAL")
                .setAsFloat(sender.AsFloat() * field(lines, "EXP_RATE").AsFloat());
        };
    m_bound = true;
}

void TJOV_frmExpense_Entry::UnbindSources() {
    // Handlers are cleared only on an active dataset, whose fields can be found.
    m_bound = false;
    if (Lines().Active())
        for (const char* name : {"TYPE_CODE", "EXP_COUNT"})
            if (TField* f = Lines().FindField(QLatin1String(name)))
                f->OnChange = nullptr;
    m_model->setDataSet(nullptr);
    m_typesModel->setDataSet(nullptr);
    dsSubmitWeek_Details.setDataSet(nullptr);
    // Read-only is lifted so DM_COM can refill both datasets.
    Lines().setReadOnly(false);
    DM_COM->cDS_SubmitWeek_Details.setReadOnly(false);
}

void TJOV_frmExpense_Entry::EnableDelete() {
    // Only while the week is open and there is a line to delete.
    Delete_Expense->setEnabled(m_maySubmit && Lines().Active() && !Lines().IsEmpty());
}

void TJOV_frmExpense_Entry::SetSubmitState(bool MaySubmit) {
    // The week may still refuse submission when MaySubmit is true, so m_maySubmit takes the
    // state's answer.
    const TSubmitState state =
        m_week.SubmitState(MaySubmit, TSubmitState::WholeWeekMessage("ExpenseSheet"));
    m_maySubmit = state.MaySubmit;
    DM_COM->cDS_SubmitWeek_Details.setReadOnly(!m_maySubmit);
    Lines().setReadOnly(!m_maySubmit);
    QAbstractItemView& view = *dbGrid_EXPENSE->view();
    view.setEditTriggers(m_maySubmit ? m_editTriggers : QAbstractItemView::NoEditTriggers);
    view.setSelectionBehavior(m_maySubmit ? QAbstractItemView::SelectItems
                                          : QAbstractItemView::SelectRows);
    // A locked week turns off every tool, but going to the timesheets depends only on the user's
    // right.
    for (QAction* tool : {Add_Expense, Delete_Expense, Refresh_List, Save})
        tool->setEnabled(m_maySubmit);
    GB_Submit->ShowState(state);
    goto_TMS->setEnabled(m_dm.Right_Enter_Timesheets);
}

// ---- the lines ---------------------------------------------------------------------------------

void TJOV_frmExpense_Entry::TYPE_CODE_LOOKUPChange() {
    TClientDataSet& lines = Lines();
    // The type is applied only while a line is being edited or inserted; browsing only refreshes
    // the limits.
    if (FindLineType() && IsEditing(lines))
        ApplyType(lines.State() == dsInsert);
}

bool TJOV_frmExpense_Entry::FindLineType() {
    const TClientDataSet& lines = Lines();
    // A line exists when the dataset has rows, or while its first row is still being inserted.
    const bool line = lines.Active() && (!lines.IsEmpty() || lines.State() == dsInsert);
    const bool found =
        line && Types().Active() &&
        Types().Locate(QStringLiteral("TYPE_CODE"), field(lines, "TYPE_CODE").Value());
    m_limits =
        found ? TExpenseCount::Limits::Of(number(Types(), "TYPE_MIN"), number(Types(), "TYPE_MAX"))
              : TExpenseCount::Limits();
    return found;
}

void TJOV_frmExpense_Entry::ApplyType(bool Inserting) {
    TClientDataSet& lines = Lines();
    const double rate = field(Types(), "TYPE_RATE").AsFloat();
    const double count = field(Types(), "TYPE_COUNT").AsFloat();
    // The rate is set before the count, so the count handler multiplies by the new rate.
    field(lines, "EXP_RATE").setAsFloat(rate);
    field(lines, "EXP_COUNT").setValue(field(Types(), "TYPE_COUNT").Value());
    field(lines, "EXP_TOTAL").setAsFloat(rate * count);
    if (!Inserting)
        return;
    field(lines, "EMP_HID").setAsInteger(m_dm.Current_EMP_HID);
    field(lines, "EXP_DATE").setAsDateTime(m_week.PeriodStart);
    // A key of its own before it is saved: lines of one save must not share one.
    if (TField& key = field(lines, "EXPENSE_CODE"); key.IsNull() || key.AsInteger() <= 0)
        key.setAsInteger(DM_COM->Get_Next_ID(QStringLiteral("JOV_EXPENSE_G_NEW_REC")));
}

std::optional<QString> TJOV_frmExpense_Entry::EXP_COUNTValidate(const QString& Typed) {
    // The range of the line's type, which the user may have moved to since; applying the type
    // again would put its default count over the one typed.
    FindLineType();
    const std::optional<double> rate = number(Lines(), "EXP_RATE");
    const TExpenseCount::Result result = TExpenseCount::Validate(Typed, m_limits, rate.value_or(0));
    // An empty count means the value typed was refused.
    if (!result.Count)
        return shownText(TExpenseCount::OutOfRange);
    return std::nullopt;
}

void TJOV_frmExpense_Entry::Add_ExpenseExecute() {
    TClientDataSet& lines = Lines();
    if (!m_maySubmit || !Types().Active() || Types().IsEmpty())
        return;
    // New lines take the first type in the list.
    Types().First();
    const Variant type = field(Types(), "TYPE_CODE").Value();
    // The line is in insert state while its type is set, so ApplyType also fills employee, date
    // and key.
    lines.Append();
    // The type's change fills the line: rate, count, total, employee, date and key.
    field(lines, "TYPE_CODE").setValue(type);
    field(lines, "EXP_CREATED").setAsDateTime(m_dm.Get_DatabaseDateTime().datePart());
    // Posted locally at once; the server receives it only on a later save.
    lines.Post();
    dbGrid_EXPENSE->fitColumnsToContent();
    EnableDelete();
}

void TJOV_frmExpense_Entry::Delete_ExpenseExecute() {
    TClientDataSet& lines = Lines();
    if (!m_maySubmit || !lines.Active() || lines.IsEmpty())
        return;
    // The question is asked only when Globals->RecordDeleted is set.
    if (Globals->RecordDeleted && !AskDeleteRecord())
        return;
    lines.Delete();
    // A deletion is saved to the server at once.
    SaveExecute();
}

void TJOV_frmExpense_Entry::SaveExecute() {
    HourGlass hourglass;
    SaveLines();
}

bool TJOV_frmExpense_Entry::WithinWeek(TDateTime Day) const {
    // Date parts on both ends, and both ends included, so any time on the first or last day is in
    // the week.
    const TDateTime day = Day.datePart();
    return day >= m_week.PeriodStart.datePart() && day <= m_week.PeriodEnd.datePart();
}

bool TJOV_frmExpense_Entry::LinesWithinWeek() {
    TClientDataSet& lines = Lines();
    const TField& date = field(lines, "EXP_DATE");
    // Stops at the first line outside the week; the type name shown is the grid's displayed text
    // for it.
    for (int row = 0; row < lines.rowCount(); ++row) {
        const Variant value = lines.valueAt(row, date);
        if (!value.hasValue() || WithinWeek(value.toDateTime()))
            continue;
        const QModelIndex type = dbGrid_EXPENSE->cell(row, QStringLiteral("TYPE_CODE"));
        const QString name = type.isValid() ? dbGrid_EXPENSE->delegate()->textOf(type) : QString();
        Dialogs::showMessage(OutsideWeekLineMessage.arg(row + 1).arg(
            name, dayText(value.toDateTime()), dayText(m_week.PeriodStart),
            dayText(m_week.PeriodEnd)));
        if (const QModelIndex cell = dbGrid_EXPENSE->cell(row, QStringLiteral("EXP_DATE"));
            cell.isValid())
            dbGrid_EXPENSE->view()->setCurrentIndex(cell);
        return false;
    }
    return true;
}

bool TJOV_frmExpense_Entry::SaveLines() {
    TClientDataSet& lines = Lines();
    // Nothing to save while the lines are not open.
    if (!lines.Active())
        return true;
    if (lines.State() == dsInsert)
        field(lines, "EXP_CREATED").setAsDateTime(m_dm.Get_DatabaseDateTime().datePart());
    if (IsEditing(lines))
        lines.Post();
    // One line outside the week stops the whole save before anything is applied.
    if (!LinesWithinWeek())
        return false;
    int refused = 0;
    if (lines.ChangeCount() > 0)
        refused = m_dm.Audit_ApplyUpdates(&lines, 0, QStringLiteral("Expense"));
    // The list is reloaded after every save attempt that reaches this point.
    m_dm.Refresh_List(&lines, kKey, false);
    EnableDelete();
    return refused == 0;
}

double TJOV_frmExpense_Entry::ExpenseTotal() const {
    const TClientDataSet& lines = Lines();
    const TField* total = lines.Active() ? lines.FindField(QStringLiteral("EXP_TOTAL")) : nullptr;
    // Zero while the lines are closed or have no total field.
    return total ? lines.sumOf(*total) : 0;
}

// ---- the week ----------------------------------------------------------------------------------

void TJOV_frmExpense_Entry::BtnSubmitWeekClick() {
    if (!m_maySubmit)
        return;
    // The week's total is what is stored: the lines still pending go first.
    if (!SaveLines())
        return;
    if (!m_week.AskSubmitPeriod())
        return;
    m_dm.SubmitWeek_EXP(TSheetWeek::StoredSheet(JOV_EXPENSE_SHEETS::EXPENSE_SHEETS_CODE),
                        m_dm.Current_EMP_HID, m_week.WeekNo, m_week.PeriodStart, m_week.PeriodEnd,
                        GB_Submit->subNotes->toPlainText(), ExpenseTotal());
    // Reloads the screen, which reads the week's sheet again and locks the screen through
    // SetSubmitState.
    Refresh_AllExecute();
}

void TJOV_frmExpense_Entry::goto_TMSExecute() {
    HourGlass hourglass;
    GoToNode(QStringLiteral("Timesheet Entry"));
}

bool TJOV_frmExpense_Entry::CanLeave() {
    return m_shown && TfrmzrShell_BaseNode::CanLeave();
}

QList<TAskToSave::TPending> TJOV_frmExpense_Entry::PendingChanges() const {
    // Only the expense lines count as pending changes.
    return {{&Lines(), {}}};
}

// A line the week refuses stays in front of the user.
bool TJOV_frmExpense_Entry::SaveChanges() {
    HourGlass hourglass;
    return SaveLines();
}
