/*
 * Builds an employee's leave entitlements and saves grade changes. The detail list merges
 * individual entitlements with grade versions over a date range through TEntitlementTimeline,
 * adding service-step leave and an expiry date, and the summary prorates that list over a period.
 * The list and the summary read through a TEntitlementReads, and the short overloads pass a
 * server-backed one. On a grade edit, Save_Grade_History stores the old grade as a history version
 * ending the day before the change, and Safe_Save_Service copies its steps to that version.
 * Safe_Save_Grade_Employee freezes the old grade as an individual entitlement for one employee.
 */
#include "datamodule/JOV_DataModule_Unit.h"

#include "datamodule/TEntitlementReads.h"
#include "datamodule/TEntitlementTimeline.h"
#include "datamodule/TOwnedDataSet.h"
#include "framework/server/TemporaryDataSet.h"
#include "framework/settings/zrGlobals.h"
#include "framework/settings/zrStopWatch.h"
#include "platform/data/Exception.h"
#include "platform/data/FieldText.h"
#include "platform/data/TField.h"
#include "schema/JOV_CLOSED_YEAR.h"
#include "schema/JOV_EMPYEAR.h"
#include "schema/JOV_GRADES.h"
#include "schema/JOV_GRDSERV.h"

#include <array>
#include <optional>
#include <utility>

namespace {

// Wraps an operation name in spaces; the result serves as the label passed to Load and DebugLog.
QString label(const char* operation) {
    return QLatin1Char(' ') + QLatin1String(operation) + QLatin1Char(' ');
}

QString shortDate(TDateTime day) {
    return FieldText::DateTimeToStr(day, ftDate);
}

// Matches the grade's current row when it starts by TO_DATE, plus its history versions (rows whose
// PARENT_GRADE_CODE is the grade) that overlap the range, oldest first.
const QString kGradeVersionsSql = QStringLiteral(
    "select * from JOV_GRADES where START_DATE <= :TO_DATE and (GRADE_CODE = :GRADE_CODE or "
    "(PARENT_GRADE_CODE = :GRADE_CODE and END_DATE >= :FROM_DATE)) order by START_DATE");
const QString kServiceStepsSql =
    QStringLiteral("select * from JOV_GRDSERV where GRADE_CODE = :GRADE_CODE order by YEARS");
// Generator names passed to NewRecord to draw new keys for grades, service steps and entitlements.
const QString kGradesGenerator = QStringLiteral("JOV_GRADES_G_NEW_REC");
const QString kServiceGenerator = QStringLiteral("JOV_GRDSERV_G_NEW_REC");
const QString kEntitlementGenerator = QStringLiteral("JOV_EMPYEAR_G_NEW_REC");

// The columns the summary adds up pro rata; the rest of an entitlement is taken as it stands.
constexpr std::array kProRataColumns{"ANNUAL",    "UNSICK",    "SERV_DAYS",
                                     "ANNUALHRS", "UNSICKHRS", "SERV_HOURS"};

TField& field(const TClientDataSet& dataSet, const char* name) {
    return *dataSet.FieldByName(QLatin1String(name));
}

using OwnedDataSet = TOwnedDataSet<TDM>;

// Columns are compared by their text, and a null value reads as the text "Null".
QString valueText(const TField& column) {
    return column.IsNull() ? QStringLiteral("Null") : column.AsString();
}

// True when a pending edit gave a column other than the grade's names a new value.
bool entitlementChanged(const TClientDataSet& grades) {
    // With the dataset closed, or with no pending edits, there is nothing to compare.
    if (!grades.Active() || grades.ChangeCount() == 0)
        return false;
    TClientDataSet changes;
    changes.setData(grades.Delta());
    // The before-image of a modified row is the row in front of it.
    TClientDataSet before;
    // A cloned cursor shares the delta's rows, so `before` can sit on the previous row while
    // `changes` walks forward.
    before.CloneCursor(&changes, true);
    for (changes.First(); !changes.Eof(); changes.Next()) {
        // Only modified rows count; inserts and deletes are skipped.
        if (changes.UpdateStatus() != usModified)
            continue;
        before.setRecNo(changes.RecNo() - 1);
        for (const auto& column : changes.Fields()) {
            const QString& name = column->FieldName();
            // An unassigned value in a modified row is a column the edit left alone, and
            // calculated or lookup fields are skipped.
            if (column->FieldKind() != fkData || !column->Value().isAssigned() ||
                name.compare(QLatin1String("DESCRIPT"), Qt::CaseInsensitive) == 0 ||
                name.compare(QLatin1String("ABBREVIATE"), Qt::CaseInsensitive) == 0)
                continue;
            if (valueText(*column) != valueText(*before.FieldByName(name)))
                return true;
        }
    }
    return false;
}

} // namespace

// Ordering by YEARS descending puts the highest step at or below Years first. For example, with
// steps at 2, 5 and 10 years and Years 7, the result is step 5 and its SERV_LEAVE.
void TDM::Get_Service_days(int GRADE_CODE, int Years, int& StepYears, double& Leave) {
    StepYears = 0;
    Leave = 0;
    // Not cDS_ServiceYears: the grades screen may hold unsaved edits there.
    TemporaryDataSet steps(m_zrmb, QStringLiteral("cDS_ServiceYears"));
    Load(*steps.get(),
         {.requestName = Suffixed(steps->Name()),
          .sql = QStringLiteral("select * from JOV_GRDSERV WHERE GRADE_CODE=:GRADE_CODE and "
                                "YEARS<=:YEARS order by YEARS DESC"),
          .params = {{QStringLiteral("GRADE_CODE"), GRADE_CODE}, {QStringLiteral("YEARS"), Years}},
          .packetRecords = 1,
          .once = true},
         label("Get_Service_days"));
    // When no step applies, both outputs stay zero.
    if (steps->IsEmpty())
        return;
    Leave = field(*steps.get(), JOV_GRDSERV::SERV_LEAVE).AsFloat();
    StepYears = field(*steps.get(), JOV_GRDSERV::YEARS).AsInteger();
}

// Both dates are cut to their day part, so times of day don't shift the range.
TDM::TRequest TDM::Get_Grades_History_Request(int GRADE_CODE, TDateTime FromDate,
                                              TDateTime ToDate) {
    return {.requestName = Suffixed(QStringLiteral("cDS_Grades_History_Detail")),
            .sql = kGradeVersionsSql,
            .params = {{QStringLiteral("GRADE_CODE"), GRADE_CODE},
                       {QStringLiteral("FROM_DATE"), FromDate.datePart()},
                       {QStringLiteral("TO_DATE"), ToDate.datePart()}},
            .once = true};
}

TClientDataSet* TDM::Get_Grades_History_Details(int GRADE_CODE, TDateTime FromDate,
                                                TDateTime ToDate) {
    // OwnedDataSet frees the set if Load throws; release hands ownership to the caller.
    OwnedDataSet versions(*this, NewDataSet(QStringLiteral("cDS_Grades_History_Detail")));
    Load(*versions.get(), Get_Grades_History_Request(GRADE_CODE, FromDate, ToDate),
         label("Get_Grades_History_Details"));
    return versions.release();
}

// Reads from the server, then delegates to the overload that takes a reader.
TClientDataSet* TDM::Get_Entitlement_Detail_List(int EMP_HID, int GRADE_CODE, TDateTime EmpStart,
                                                 TDateTime FromDate, TDateTime ToDate) {
    TServerEntitlementReads reads(*this);
    return Get_Entitlement_Detail_List(EMP_HID, GRADE_CODE, EmpStart, FromDate, ToDate, reads);
}

TClientDataSet* TDM::Get_Entitlement_Detail_List(int EMP_HID, int GRADE_CODE, TDateTime EmpStart,
                                                 TDateTime FromDate, TDateTime ToDate,
                                                 TEntitlementReads& Reads) {
    TzrStopWatch watch;
    watch.Start();
    const TDateTime from = FromDate.datePart();
    const TDateTime to = ToDate.datePart();
    // The spans are appended in the row order of `individual`, so a row's Individual index maps
    // back to its record.
    OwnedDataSet individual(*this, Reads.Individuals(EMP_HID, from, to));
    QList<TEntitlementTimeline::Span> spans;
    for (individual->First(); !individual->Eof(); individual->Next())
        spans.append({field(*individual.get(), "START_DATE").AsDateTime(),
                      field(*individual.get(), "END_DATE").AsDateTime()});

    // Every grade version a stretch was filled from; a version's key is its row here.
    TClientDataSet versions;
    // Appends the versions for a stretch to `versions` and returns only the newly added rows, each
    // keyed by its 1-based record number. For example, with 3 rows present and 2 added, the keys
    // are 4 and 5. The flag is true for the grade's current row, which has no parent.
    const auto versionsOf = [&](TDateTime first, TDateTime last) {
        const int before = versions.Active() ? versions.RecordCount() : 0;
        Reads.AddGradeVersions(versions, GRADE_CODE, first, last);
        QList<TEntitlementTimeline::Version> list;
        for (int row = before + 1; row <= versions.RecordCount(); ++row) {
            versions.setRecNo(row);
            list.append({field(versions, "START_DATE").AsDateTime(),
                         field(versions, "END_DATE").AsDateTime(),
                         field(versions, JOV_GRADES::PARENT_GRADE_CODE).IsNull(), row});
        }
        return list;
    };
    // Reports the overlap with the employee, the range and the start of the overlapping stretch.
    const auto overlapSeen = [&](int, TDateTime start) {
        Globals->HandleException(
            LogSender(this),
            Exception(QStringLiteral("1000200|Get_Entitlement_Detail_List has failed!\r\nAn "
                                     "Individual entitlement for the user (%1) is overlapped! "
                                     "(%2-%3) / %4")
                          .arg(EMP_HID)
                          .arg(shortDate(from), shortDate(to), shortDate(start))));
    };
    const QList<TEntitlementTimeline::Row> rows =
        TEntitlementTimeline(versionsOf, overlapSeen).Build(from, to, spans);

    OwnedDataSet list(*this, NewDataSet(QStringLiteral("cDS_Entitlement_Detail_List")));
    // The structure is copied without creating the set, so EXPIRE_DATE can be added to the field
    // definitions first.
    CopyDatasetStructure(individual.get(), list.get(), false);
    list->FieldDefs().append({QStringLiteral("EXPIRE_DATE"), ftDateTime});
    list->CreateDataSet();
    // The same step for every grade row: the service counts to the end of the list.
    std::optional<std::pair<int, double>> service;
    for (const TEntitlementTimeline::Row& row : rows) {
        list->Append();
        // A grade row copies its version and gets -1 as its EMPYEAR_CODE, since no stored
        // entitlement row lies behind it.
        if (row.FromGrade()) {
            versions.setRecNo(row.VersionKey);
            CopyDataSet(&versions, list.get());
            field(*list.get(), JOV_EMPYEAR::EMPYEAR_CODE).setAsInteger(-1);
            // The step is read once, for the years from the employee's start to the end of the
            // range; for example, a range ending in 2024 and a start in 2019 give 5.
            if (!service) {
                service.emplace();
                Reads.ServiceStep(GRADE_CODE, to.year() - EmpStart.year(), service->first,
                                  service->second);
            }
            const auto [stepYears, leave] = *service;
            // The expiry is the employee's start plus 12 months per step year; step 5 gives 60
            // months. A step of zero means no step was found, so no expiry is set.
            if (stepYears > 0)
                field(*list.get(), JOV_CLOSED_YEAR::EXPIRE_DATE)
                    .setAsDateTime(
                        TDateTime::fromDate(EmpStart.toDate().addMonths(12 * stepYears)));
            // The same step leave goes into both the days column and the hours column.
            field(*list.get(), JOV_EMPYEAR::SERV_DAYS).setAsFloat(leave);
            field(*list.get(), JOV_EMPYEAR::SERV_HOURS).setAsFloat(leave);
            field(*list.get(), JOV_EMPYEAR::DESCRIPT)
                .setAsString(TEntitlementTimeline::DerivedDescription(
                    row.Start, row.End, field(versions, JOV_GRADES::DESCRIPT).AsString()));
        } else {
            // Individual is 0-based, while record numbers start at 1.
            individual->setRecNo(row.Individual + 1);
            CopyDataSet(individual.get(), list.get());
        }
        // The timeline's bounds replace the dates copied from the source row.
        field(*list.get(), JOV_EMPYEAR::START_DATE).setAsDateTime(row.Start);
        field(*list.get(), JOV_EMPYEAR::END_DATE).setAsDateTime(row.End);
        list->Post();
    }
    // Rewound so the caller starts reading at the first row.
    list->First();
    watch.Stop();
    Globals->DebugLog({this}, label("Get_Entitlement_Detail_List"), watch.ElapsedText());
    return list.release();
}

TClientDataSet* TDM::Get_Entitlement_Detail_Summary(int EMP_HID, int GRADE_CODE, TDateTime EmpStart,
                                                    TDateTime FromDate, TDateTime ToDate,
                                                    TDateTime PeriodStart, TDateTime PeriodEnd) {
    TServerEntitlementReads reads(*this);
    return Get_Entitlement_Detail_Summary(EMP_HID, GRADE_CODE, EmpStart, FromDate, ToDate,
                                          PeriodStart, PeriodEnd, reads);
}

TClientDataSet* TDM::Get_Entitlement_Detail_Summary(int EMP_HID, int GRADE_CODE, TDateTime EmpStart,
                                                    TDateTime FromDate, TDateTime ToDate,
                                                    TDateTime PeriodStart, TDateTime PeriodEnd,
                                                    TEntitlementReads& Reads) {
    TzrStopWatch watch;
    watch.Start();
    // The period length is the divisor for every pro-rata column.
    const double periodDays = TEntitlementTimeline::Days(PeriodStart, PeriodEnd);
    OwnedDataSet list(
        *this, Get_Entitlement_Detail_List(EMP_HID, GRADE_CODE, EmpStart, FromDate, ToDate, Reads));
    OwnedDataSet summary(*this, NewDataSet(QStringLiteral("cDS_Entitlement_Detail_Summary")));
    CopyDatasetStructure(list.get(), summary.get(), false);
    // Pro-rata minutes keep their fraction.
    for (const char* name : kProRataColumns)
        summary->FieldDefs()[indexOfFieldDef(summary->FieldDefs(), QLatin1String(name))].DataType =
            ftFloat;
    summary->CreateDataSet();

    // One running total per pro-rata column, in the same order as kProRataColumns.
    std::array<double, kProRataColumns.size()> sums{};
    Variant carryForward;
    Variant carryForwardHours;
    for (list->First(); !list->Eof(); list->Next()) {
        const double rowDays =
            TEntitlementTimeline::Days(field(*list.get(), JOV_EMPYEAR::START_DATE).AsDateTime(),
                                       field(*list.get(), JOV_EMPYEAR::END_DATE).AsDateTime());
        // Each row's value is weighted by its share of the period. For example, ANNUAL 20 over a
        // 365-day period, for a row covering 73 days, adds 4.
        for (size_t i = 0; i < kProRataColumns.size(); ++i)
            sums[i] += field(*list.get(), kProRataColumns[i]).AsFloat() / periodDays * rowDays;
        // A maximum, not a quantity: the last stretch's holds.
        carryForward = field(*list.get(), JOV_EMPYEAR::CARRYFWD).Value();
        carryForwardHours = field(*list.get(), JOV_EMPYEAR::CFHRS).Value();
    }
    // The summary holds one row; columns outside the pro-rata set and the carry-forward are left
    // empty.
    summary->Append();
    for (size_t i = 0; i < kProRataColumns.size(); ++i)
        field(*summary.get(), kProRataColumns[i]).setAsFloat(sums[i]);
    field(*summary.get(), JOV_EMPYEAR::CARRYFWD).setValue(carryForward);
    field(*summary.get(), JOV_EMPYEAR::CFHRS).setValue(carryForwardHours);
    summary->Post();
    watch.Stop();
    Globals->DebugLog({this}, label("Get_Entitlement_Detail_Summary"), watch.ElapsedText());
    return summary.release();
}

bool TDM::Grade_Entitlement_Changed() const {
    return entitlementChanged(cDS_Grades_Detail);
}

// While all versions are shown, no history is written and the save counts as done.
bool TDM::Save_Grade_History(bool ShowingAllVersions, TDateTime ChangeDate) {
    if (ShowingAllVersions)
        return true;
    try {
        // No history version is needed unless a column other than the names changed.
        if (!entitlementChanged(cDS_Grades_Detail))
            return true;
        const int grade = field(cDS_Grades_Detail, JOV_GRADES::GRADE_CODE).AsInteger();
        const TDateTime changeDay = ChangeDate.datePart();
        // The stored row is read from the server because cDS_Grades_Detail already holds the
        // unsaved edits; the history version must keep the old values.
        OwnedDataSet stored(*this, Get_Grades_Detail(grade, true));
        if (stored->IsEmpty())
            throw Exception(QStringLiteral("The grade %1 is not stored").arg(grade));
        OwnedDataSet history(*this, Get_Grades_Detail(-1, true));
        history->Append();
        CopyDataSet(stored.get(), history.get());
        const int version =
            NewRecord(history.get(), QStringLiteral("GRADE_CODE"), kGradesGenerator);
        if (version < 0)
            throw Exception(QStringLiteral("No key came from ") + kGradesGenerator);
        // The parent link is what makes kGradeVersionsSql treat this row as a version of the
        // grade. Its end is the day before the change, so a change on 1 March ends it on the last
        // day of February.
        field(*history.get(), JOV_GRADES::PARENT_GRADE_CODE).setAsInteger(grade);
        field(*history.get(), JOV_GRADES::END_DATE).setAsDateTime(changeDay - 1);
        history->Post();
        // A nonzero result means the apply failed, so the screen's row is left unmoved.
        if (Audit_ApplyUpdates(history.get(), 0, QStringLiteral(" added grades history")) != 0)
            return false;
        // The screen applies this; should that fail, the history version still governs its days
        // in the timeline, so no day counts twice.
        cDS_Grades_Detail.Edit();
        // The current row now starts on the change day, right after the history version ends.
        field(cDS_Grades_Detail, JOV_GRADES::START_DATE).setAsDateTime(changeDay);
        cDS_Grades_Detail.Post();
        // The history version gets a copy of the grade's current service steps.
        return Safe_Save_Service(grade, version);
    } catch (const std::exception& e) {
        Globals->LogException(LogSender(this), e);
        return false;
    }
}

// Copies every stored service step of FromGrade to ToGrade under new keys; true when there were
// none to copy or the apply returned 0.
bool TDM::Safe_Save_Service(int FromGrade, int ToGrade) {
    TzrStopWatch watch;
    watch.Start();
    bool saved = true;
    try {
        // The stored steps, read apart from cDS_ServiceYears: the grades screen saves its own
        // edits of those after this.
        TemporaryDataSet steps(m_zrmb, QStringLiteral("cDS_ServiceYears"));
        Load(*steps.get(),
             {.requestName = Suffixed(steps->Name()),
              .sql = kServiceStepsSql,
              .params = {{QStringLiteral("GRADE_CODE"), FromGrade}}},
             QString());
        if (!steps->IsEmpty()) {
            TemporaryDataSet added(m_zrmb, QStringLiteral("cds_Add_Service_Years"));
            // With packetRecords 0 the set opens with no rows, giving the structure to append the
            // copies to.
            Load(*added.get(),
                 {.requestName = Suffixed(added->Name()),
                  .sql = QStringLiteral("select * from JOV_GRDSERV"),
                  .packetRecords = 0},
                 QString());
            for (steps->First(); !steps->Eof(); steps->Next()) {
                if (NewRecord(added.get(), QStringLiteral("GRDSERV_CODE"), kServiceGenerator) < 0)
                    throw Exception(QStringLiteral("No key came from ") + kServiceGenerator);
                field(*added.get(), JOV_GRDSERV::GRADE_CODE).setAsInteger(ToGrade);
                field(*added.get(), JOV_GRDSERV::SERV_LEAVE)
                    .setValue(field(*steps.get(), JOV_GRDSERV::SERV_LEAVE).Value());
                field(*added.get(), JOV_GRDSERV::YEARS)
                    .setValue(field(*steps.get(), JOV_GRDSERV::YEARS).Value());
                added->Post();
            }
            saved = Audit_ApplyUpdates(added.get(), 0, QStringLiteral("copy service year")) == 0;
        }
    } catch (const std::exception& e) {
        Globals->LogException(LogSender(this), e);
        saved = false;
    }
    watch.Stop();
    Globals->DebugLog({this}, label("Safe_Save_Service"), watch.ElapsedText());
    return saved;
}

bool TDM::Safe_Save_Grade_Employee(int EMP_HID, int GRADE_CODE, TDateTime FromDate,
                                   TDateTime ChangeDate) {
    TzrStopWatch watch;
    watch.Start();
    const TDateTime changeDay = ChangeDate.datePart();
    const TDateTime lastDay = changeDay - 1;
    // Stops the watch and logs its time on every return path.
    const auto finished = [&](bool saved) {
        watch.Stop();
        Globals->DebugLog({this}, label("Safe_Save_Grade_Employee"), watch.ElapsedText());
        return saved;
    };

    TemporaryDataSet running(m_zrmb, QStringLiteral("cDS_Entitlement_Running"));
    // An individual entitlement that starts by the last old day and ends on or after the change
    // day crosses the change, so nothing is frozen. For example, with a change on 1 March, an
    // entitlement from 1 Jan to 31 Dec is reported and the method returns false.
    Load(*running.get(),
         {.requestName = Suffixed(running->Name()),
          .sql = QStringLiteral("select * from JOV_EMPYEAR where EMP_HID = :EMP_HID and "
                                "START_DATE <= :LAST_DAY and END_DATE >= :CHANGE_DATE"),
          .params = {{QStringLiteral("EMP_HID"), EMP_HID},
                     {QStringLiteral("LAST_DAY"), lastDay},
                     {QStringLiteral("CHANGE_DATE"), changeDay}},
          .packetRecords = 1},
         QString());
    if (!running->IsEmpty()) {
        const QString end = shortDate(field(*running.get(), JOV_EMPYEAR::END_DATE).AsDateTime());
        Globals->HandleException(
            LogSender(this),
            Exception(
                QStringLiteral("100100|Employee has got an individual entitlement for "
                               "period (%1 - %2).\r\nA new grade entitlement will take an "
                               "effect after %3.")
                    .arg(shortDate(field(*running.get(), JOV_EMPYEAR::START_DATE).AsDateTime()),
                         end, end)));
        return finished(false);
    }

    TemporaryDataSet overlapping(m_zrmb, QStringLiteral("cDS_Entitlement_Overlapping"));
    Load(*overlapping.get(),
         {.requestName = Suffixed(overlapping->Name()),
          .sql = QStringLiteral("select * from JOV_EMPYEAR where EMP_HID = :EMP_HID and "
                                "START_DATE <= :CHANGE_DATE and END_DATE >= :FROM_DATE order by "
                                "START_DATE"),
          .params = {{QStringLiteral("EMP_HID"), EMP_HID},
                     {QStringLiteral("CHANGE_DATE"), changeDay},
                     {QStringLiteral("FROM_DATE"), FromDate.datePart()}}},
         QString());
    // The frozen stretch starts the day after the last entitlement ending in the range; one ending
    // 31 Jan gives 1 Feb.
    TDateTime start = FromDate.datePart();
    if (!overlapping->IsEmpty()) {
        overlapping->Last();
        start = field(*overlapping.get(), JOV_EMPYEAR::END_DATE).AsDateTime().datePart() + 1;
    }
    // The last old day must lie strictly after the start; with them equal, no row is written and
    // the method returns false.
    if (!(lastDay > start))
        return finished(false);

    // The grade's stored values become the frozen entitlement's values.
    OwnedDataSet grade(*this, Get_Grades_Detail(GRADE_CODE, true));
    TemporaryDataSet frozen(m_zrmb, QStringLiteral("cDS_Entitlement_Frozen"));
    Load(*frozen.get(),
         {.requestName = Suffixed(frozen->Name()),
          .sql = QStringLiteral("select * from JOV_EMPYEAR"),
          .packetRecords = 0},
         QString());
    if (NewRecord(frozen.get(), QStringLiteral("EMPYEAR_CODE"), kEntitlementGenerator) < 0)
        return finished(false);
    CopyDataSet(grade.get(), frozen.get());
    field(*frozen.get(), JOV_EMPYEAR::EMP_HID).setAsInteger(EMP_HID);
    field(*frozen.get(), JOV_EMPYEAR::START_DATE).setAsDateTime(start);
    field(*frozen.get(), JOV_EMPYEAR::END_DATE).setAsDateTime(lastDay);
    frozen->Post();
    // True only when Audit_ApplyUpdates returns 0.
    return finished(Audit_ApplyUpdates(frozen.get(), 0,
                                       QStringLiteral(" Changed grade = new entitlement")) == 0);
}
