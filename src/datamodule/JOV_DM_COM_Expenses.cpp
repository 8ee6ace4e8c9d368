/*
 * Loads one employee's expense week, either for entry or for viewing. Get_Expense_Entry_Data fills
 * cds_Exp_lookup with the expense types usable that week, then fills cDS_Expense_detail with the
 * week's lines, and links the two through a lookup field on TYPE_CODE. When
 * Get_SubmitWeek_Details_EXP returns false, two steps follow in this order. LoadDueRecurringTypes
 * leaves in cDS_Query only the recurring types due inside the week, each with TYPE_NEXT_TRG moved
 * to its due date. AddRecurringLines then reads that state and adds and sends a line for each type
 * the week lacks. Get_Expense_Detail_View loads a separate set that carries each line's type
 * description.
 */
#include "datamodule/JOV_DM_COM_Unit.h"

#include "datamodule/TExpenseDueDate.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/settings/zrGlobals.h"
#include "framework/settings/zrStopWatch.h"
#include "platform/data/TField.h"
#include "platform/os/Clock.h"
#include "schema/JOV_EXPENSE.h"
#include "schema/JOV_EXP_TYPE.h"

namespace {

// Pads the operation name with a space on each side for the debug log, so "Get_Expense_Entry_Data"
// becomes " Get_Expense_Entry_Data ".
QString label(const char* operation) {
    return QLatin1Char(' ') + QLatin1String(operation) + QLatin1Char(' ');
}

// Types valid for the whole week (or always) that the employee, or the employee's group, may use.
const QString kUsableTypes = QStringLiteral(
    "((t.TYPE_START <= :STARTDATE and t.TYPE_END >= :ENDDATE) or (t.TYPE_START is null and "
    "t.TYPE_END is null)) and (t.TYP_HAS_SEC = 'F' or exists (select 1 from JOV_SEC_ITEMS s "
    "where s.TYPE_CODE = t.TYPE_CODE and ((s.ISGROUP = 'F' and s.ITEM_ID = :EMP_HID) or "
    "(s.ISGROUP = 'T' and s.ITEM_ID = :GROUP_ID))))");

// Both type queries take kUsableTypes as %1, so the lookup list and the recurring list apply the
// same date and security filter; distinct keeps each type once.
const QString kLookupSql = QStringLiteral(
    "select distinct t.TYPE_CODE, t.TYPE_DESC, t.TYPE_RATE, t.TYPE_COUNT, t.TYPE_MIN, t.TYPE_MAX "
    "from JOV_EXP_TYPE t where %1 order by t.TYPE_DESC");

// Narrows the usable types to those that have a frequency and a JOV_FREQ_ITEMS row naming the
// employee or the group; the joined frequency columns are what TExpenseFrequencyColumns reads.
const QString kRecurringSql = QStringLiteral(
    "select t.TYPE_CODE, t.TYPE_DESC, t.TYPE_RATE, t.TYPE_COUNT, t.TYPE_MIN, t.TYPE_MAX, "
    "t.TYPE_START, t.TYPE_END, t.TYP_HAS_SEC, t.TYP_HAS_FREQ, t.FREQ_CODE, t.TYPE_NEXT_TRG, "
    "f.FREQ_DESC, f.FREQ_WEEK, f.FREQ_BIWEEK, f.FREQ_MONTH, f.FREQ_PERIOD, f.FREQ_DAYS, "
    "f.FREQ_DATE, f.FREQ_MONTH_WEEK from JOV_EXP_TYPE t inner join JOV_EXP_FREQUENCY f on "
    "(f.FREQ_CODE = t.FREQ_CODE) where %1 and t.TYP_HAS_FREQ = 'T' and exists (select 1 from "
    "JOV_FREQ_ITEMS i where i.TYPE_CODE = t.TYPE_CODE and ((i.ISGROUP = 'F' and i.ITEM_ID = "
    ":EMP_HID) or (i.ISGROUP = 'T' and i.ITEM_ID = :GROUP_ID))) order by t.TYPE_CODE");

// Both date bounds are inclusive and are bound as date parts, so a line dated on the last day of
// the week is included.
const QString kLinesSql = QStringLiteral(
    "select * from JOV_EXPENSE where EMP_HID = :EMP_HID and EXP_DATE >= :STARTDATE and EXP_DATE "
    "<= :ENDDATE order by EXP_CREATED, EXPENSE_CODE");

// The left join keeps a line whose type row is gone; its TYPE_DESC is then null.
const QString kViewSql = QStringLiteral(
    "select t.TYPE_DESC, e.* from JOV_EXPENSE e left join JOV_EXP_TYPE t on (t.TYPE_CODE = "
    "e.TYPE_CODE) where e.EMP_HID = :EMP_HID and e.EXP_DATE >= :STARTDATE and e.EXP_DATE <= "
    ":ENDDATE order by e.EXP_CREATED, e.EXPENSE_CODE");

const QString kLookupField = QStringLiteral("TYPE_CODE_lookup");

TField& field(const TClientDataSet& dataSet, const char* name) {
    return *dataSet.FieldByName(QLatin1String(name));
}

TParamValues weekParams(int EMP_HID, int GROUP_ID, TDateTime WeekStart, TDateTime WeekEnd) {
    return {{QStringLiteral("EMP_HID"), EMP_HID},
            {QStringLiteral("GROUP_ID"), GROUP_ID},
            {QStringLiteral("STARTDATE"), WeekStart.datePart()},
            {QStringLiteral("ENDDATE"), WeekEnd.datePart()}};
}

} // namespace

TClientDataSet& TDM_COM::Get_Expense_Entry_Data(int EMP_HID, int GROUP_ID, TDateTime WeekStart,
                                                TDateTime WeekEnd) {
    TzrStopWatch watch;
    watch.Start();
    const TParamValues params = weekParams(EMP_HID, GROUP_ID, WeekStart, WeekEnd);
    // The lookup set is loaded first because the lookup field added below takes its descriptions
    // from it.
    Load(cds_Exp_lookup,
         {.requestName = Loader().Suffixed(cds_Exp_lookup.Name()),
          .sql = kLookupSql.arg(kUsableTypes),
          .params = params},
         QString());
    // GROUP_ID is not passed here because kLinesSql filters by employee and dates only.
    Load(cDS_Expense_detail,
         {.keyFields = JOV_EXPENSE::EXPENSE_CODE,
          .requestName = Loader().Suffixed(QStringLiteral("cDS_EXPENSE")),
          .sql = kLinesSql,
          .params = {{QStringLiteral("EMP_HID"), EMP_HID},
                     {QStringLiteral("STARTDATE"), WeekStart.datePart()},
                     {QStringLiteral("ENDDATE"), WeekEnd.datePart()}}},
         QString());
    // The same member set is reused on every call, so the lookup field is checked by name and
    // added only the first time.
    if (!cDS_Expense_detail.FindField(kLookupField))
        ConnectionModule().AddLookupField(
            &cDS_Expense_detail, kLookupField, QStringLiteral("TYPE_CODE"),
            QStringLiteral("TYPE_CODE"), QStringLiteral("TYPE_DESC"),
            QStringLiteral("cDataSet_Exp_Type_Code_lookup"), QString(), Globals->ConnectionName, -1,
            &cds_Exp_lookup, QString());
    // Recurring lines are added only when this returns false; otherwise the week is returned as
    // stored.
    if (!Get_SubmitWeek_Details_EXP(EMP_HID, WeekStart, WeekEnd)) {
        LoadDueRecurringTypes(EMP_HID, GROUP_ID, WeekStart, WeekEnd);
        AddRecurringLines(EMP_HID);
    }
    watch.Stop();
    Globals->DebugLog({this}, label("Get_Expense_Entry_Data"), watch.ElapsedText());
    return cDS_Expense_detail;
}

// Keeps in cDS_Query only the types that TExpenseDueDate places inside the week. Each type's
// stored next trigger is the anchor, or there is no anchor when that field is null.
void TDM_COM::LoadDueRecurringTypes(int EMP_HID, int GROUP_ID, TDateTime WeekStart,
                                    TDateTime WeekEnd) {
    Load(cDS_Query,
         {.requestName = Loader().Suffixed(cDS_Query.Name()),
          .sql = kRecurringSql.arg(kUsableTypes),
          .params = weekParams(EMP_HID, GROUP_ID, WeekStart, WeekEnd)},
         QString());
    TField& next = field(cDS_Query, JOV_EXP_TYPE::TYPE_NEXT_TRG);
    const TExpenseFrequencyColumns frequency(cDS_Query);
    cDS_Query.First();
    while (!cDS_Query.Eof()) {
        const std::optional<TDateTime> anchor =
            next.IsNull() ? std::nullopt : std::optional(next.AsDateTime());
        const std::optional<TDateTime> due =
            TExpenseDueDate::Of(frequency.Current(), anchor, WeekStart, WeekEnd);
        if (!due) {
            // Delete leaves the cursor on the following record, so the loop goes on without
            // calling Next.
            cDS_Query.Delete();
            continue;
        }
        // In memory only: the stored anchor stays where it is.
        cDS_Query.Edit();
        next.setAsDateTime(*due);
        cDS_Query.Post();
        cDS_Query.Next();
    }
}

// Adds one line for each type left in cDS_Query that has no line of that type in the week yet. The
// line is dated on the due date set by LoadDueRecurringTypes and created today. Its total is rate
// times count: a rate of 12.5 and a count of 4 give 50.
void TDM_COM::AddRecurringLines(int EMP_HID) {
    TClientDataSet& lines = cDS_Expense_detail;
    const TDateTime today = Clock::instance().now().datePart();
    const TField& typeCode = field(cDS_Query, "TYPE_CODE");
    for (cDS_Query.First(); !cDS_Query.Eof(); cDS_Query.Next()) {
        const Variant type = typeCode.Value();
        // Any line of that type, whether entered by hand or added earlier, stops a second one from
        // being made; Locate also moves the lines' cursor.
        if (lines.Locate(QStringLiteral("TYPE_CODE"), type))
            continue;
        // A key of its own before it goes: two lines of one week must not share one.
        const int key = Get_Next_ID(QStringLiteral("JOV_EXPENSE_G_NEW_REC"));
        const double rate = field(cDS_Query, JOV_EXP_TYPE::TYPE_RATE).AsFloat();
        const double count = field(cDS_Query, JOV_EXP_TYPE::TYPE_COUNT).AsFloat();
        lines.Append();
        field(lines, JOV_EXPENSE::EXPENSE_CODE).setAsInteger(key);
        field(lines, JOV_EXPENSE::EXP_RATE).setAsFloat(rate);
        field(lines, JOV_EXPENSE::EXP_COUNT).setAsFloat(count);
        field(lines, JOV_EXPENSE::EXP_DATE)
            .setAsDateTime(field(cDS_Query, JOV_EXP_TYPE::TYPE_NEXT_TRG).AsDateTime());
        field(lines, JOV_EXPENSE::EXP_CREATED).setAsDateTime(today);
        field(lines, JOV_EXPENSE::EMP_HID).setAsInteger(EMP_HID);
        field(lines, JOV_EXPENSE::TYPE_CODE).setValue(type);
        field(lines, JOV_EXPENSE::EXP_TOTAL).setAsFloat(rate * count);
        // EXP_BY_FREQ 'T' marks the line as added from a frequency rather than entered by hand.
        field(lines, JOV_EXPENSE::EXP_BY_FREQ).setAsString(QStringLiteral("T"));
        lines.Post();
        // Each line is sent on its own right after Post, so lines added before a later failure
        // have already been sent.
        lines.ApplyUpdates(0);
    }
}

// Loads the week's lines with their type descriptions into cDS_Expense_detail_view. The second
// argument is ignored. Unlike the entry loads, this one passes its own label to Load.
TClientDataSet& TDM_COM::Get_Expense_Detail_View(int EMP_HID, int /*Unused*/, TDateTime StartDate,
                                                 TDateTime EndDate) {
    Load(cDS_Expense_detail_view,
         {.keyFields = JOV_EXPENSE::EXPENSE_CODE,
          .requestName = Loader().Suffixed(cDS_Expense_detail_view.Name()),
          .sql = kViewSql,
          .params = {{QStringLiteral("EMP_HID"), EMP_HID},
                     {QStringLiteral("STARTDATE"), StartDate.datePart()},
                     {QStringLiteral("ENDDATE"), EndDate.datePart()}}},
         label("Get_Expense_Detail_View"));
    return cDS_Expense_detail_view;
}
