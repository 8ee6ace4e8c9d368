/*
 * Supplies the rows an entitlement list needs in two ways. One version queries the server for
 * every call. The other reads one employee's entitlements, one grade's versions and one grade's
 * service steps for a whole span, then filters them locally for each period inside it. A caller
 * may collect the span's reads through ReadsAhead and load them in its own batch. Otherwise each
 * cached dataset is loaded lazily on first use. Any call outside the span, or for a different
 * employee or grade than the one cached, falls back to the server version.
 */
#include "datamodule/TEntitlementReads.h"

#include "datamodule/JOV_DataModule_Unit.h"
#include "platform/data/TField.h"
#include "schema/JOV_GRDSERV.h"

#include <QScopeGuard>

namespace {

// A null value meets no condition, as in SQL.
bool atMost(const TClientDataSet& row, const char* name, TDateTime limit) {
    // A null date fails the test, so a row with an empty START_DATE is never kept.
    const TField* field = row.FieldByName(QLatin1String(name));
    return !field->IsNull() && field->AsDateTime() <= limit;
}

bool atLeast(const TClientDataSet& row, const char* name, TDateTime limit) {
    const TField* field = row.FieldByName(QLatin1String(name));
    return !field->IsNull() && field->AsDateTime() >= limit;
}

bool equals(const TClientDataSet& row, const char* name, int value) {
    const TField* field = row.FieldByName(QLatin1String(name));
    return !field->IsNull() && field->AsInteger() == value;
}

using Keep = std::function<bool(const TClientDataSet&)>;

// Appends the rows of `from` that `keep` takes to `into`, in their order; `into` takes the columns
// of `from` when it is not open yet.
void appendRows(TDM& dm, TClientDataSet& from, TClientDataSet& into, const Keep& keep) {
    // Only the first append into an inactive dataset copies the structure, so rows appended later
    // must share those columns.
    if (!into.Active())
        dm.CopyDatasetStructure(&from, &into, true);
    // The loop moves the cursor of `from`, so callers must not rely on its position afterwards.
    for (from.First(); !from.Eof(); from.Next())
        if (keep(from)) {
            into.Append();
            dm.CopyDataSet(&from, &into);
            into.Post();
        }
}

} // namespace

TProviderLoader::TRequest
TServerEntitlementReads::IndividualsRequest(TDM& dm, int EMP_HID, TDateTime From, TDateTime To) {
    return {.requestName = dm.Suffixed(QStringLiteral("cDS_Entitlement_Detail_Dynamic")),
            .sql = QStringLiteral("select * from JOV_EMPYEAR where EMP_HID = :EMP_HID and "
                                  "START_DATE <= :TO_DATE and END_DATE >= :FROM_DATE order by "
                                  "START_DATE"),
            .params = {{QStringLiteral("EMP_HID"), EMP_HID},
                       {QStringLiteral("TO_DATE"), To},
                       {QStringLiteral("FROM_DATE"), From}},
            .once = true};
}

TProviderLoader::TRequest TServerEntitlementReads::StepsRequest(TDM& dm, int GRADE_CODE) {
    return {.requestName = dm.Suffixed(QStringLiteral("cDS_ServiceYears")),
            .sql = QStringLiteral("select * from JOV_GRDSERV WHERE GRADE_CODE=:GRADE_CODE order by "
                                  "YEARS DESC"),
            .params = {{QStringLiteral("GRADE_CODE"), GRADE_CODE}},
            .once = true};
}

// The new dataset belongs to the caller on success; if the load throws, it is destroyed before
// rethrowing, so nothing leaks.
TClientDataSet* TServerEntitlementReads::Individuals(int EMP_HID, TDateTime From, TDateTime To) {
    TClientDataSet* rows = m_dm.NewDataSet(QStringLiteral("cDS_Entitlement_Detail_Dynamic"));
    try {
        m_dm.Load(*rows, IndividualsRequest(m_dm, EMP_HID, From, To), QString());
    } catch (...) {
        m_dm.Destroy_Dataset(rows);
        throw;
    }
    return rows;
}

void TServerEntitlementReads::AddGradeVersions(TClientDataSet& Into, int GRADE_CODE, TDateTime From,
                                               TDateTime To) {
    TClientDataSet* versions = m_dm.Get_Grades_History_Details(GRADE_CODE, From, To);
    // The guard frees the fetched versions even when appendRows throws.
    const auto release = qScopeGuard([&] { m_dm.Destroy_Dataset(versions); });
    appendRows(m_dm, *versions, Into, [](const TClientDataSet&) { return true; });
}

void TServerEntitlementReads::ServiceStep(int GRADE_CODE, int Years, int& StepYears,
                                          double& Leave) {
    m_dm.Get_Service_days(GRADE_CODE, Years, StepYears, Leave);
}

// The span is cut to whole days so that Within compares dates without times of day.
TEntitlementReadAhead::TEntitlementReadAhead(TDM& dm, TDateTime SpanStart, TDateTime SpanEnd)
    : m_dm(dm), m_server(dm), m_spanStart(SpanStart.datePart()), m_spanEnd(SpanEnd.datePart()) {}

TEntitlementReadAhead::~TEntitlementReadAhead() {
    for (TClientDataSet** rows : {&m_individuals, &m_versions, &m_steps})
        m_dm.Destroy_Dataset(*rows);
}

QList<TProviderLoader::TRead> TEntitlementReadAhead::ReadsAhead(int EMP_HID, int GRADE_CODE) {
    // A second call returns nothing, so the span's rows are never requested twice. The datasets
    // created here stay empty until the caller runs the returned reads.
    if (m_individuals || m_versions || m_steps)
        return {};
    m_individuals = m_dm.NewDataSet(QStringLiteral("cDS_Entitlement_Detail_Dynamic"));
    // The keys are recorded now so that later calls for another employee or grade bypass these
    // datasets.
    m_empHid = EMP_HID;
    m_versions = m_dm.NewDataSet(QStringLiteral("cDS_Grades_History_Detail"));
    m_gradeCode = GRADE_CODE;
    m_steps = m_dm.NewDataSet(QStringLiteral("cDS_ServiceYears"));
    m_stepsGrade = GRADE_CODE;
    return {{m_individuals,
             TServerEntitlementReads::IndividualsRequest(m_dm, EMP_HID, m_spanStart, m_spanEnd)},
            {m_versions, m_dm.Get_Grades_History_Request(GRADE_CODE, m_spanStart, m_spanEnd)},
            {m_steps, TServerEntitlementReads::StepsRequest(m_dm, GRADE_CODE)}};
}

bool TEntitlementReadAhead::Within(TDateTime From, TDateTime To) const {
    return From.datePart() >= m_spanStart && To.datePart() <= m_spanEnd;
}

TClientDataSet* TEntitlementReadAhead::Individuals(int EMP_HID, TDateTime From, TDateTime To) {
    // Once an employee is cached, another employee's request goes to the server and leaves the
    // cache untouched.
    if (!Within(From, To) || (m_individuals && EMP_HID != m_empHid))
        return m_server.Individuals(EMP_HID, From, To);
    // Without a prior ReadsAhead, the first call in the span loads the whole span rather than just
    // this period.
    if (!m_individuals) {
        m_individuals = m_server.Individuals(EMP_HID, m_spanStart, m_spanEnd);
        m_empHid = EMP_HID;
    }
    TClientDataSet* kept = m_dm.NewDataSet(m_individuals->Name());
    // This keeps the same overlap test as the SQL. For a span of one year and a period of March, a
    // row from 15 Feb to 10 Apr is kept, while one starting 1 Apr is not.
    appendRows(m_dm, *m_individuals, *kept, [&](const TClientDataSet& row) {
        return atMost(row, "START_DATE", To) && atLeast(row, "END_DATE", From);
    });
    // The copy is returned positioned on its first row and belongs to the caller; the cached
    // dataset stays here.
    kept->First();
    return kept;
}

void TEntitlementReadAhead::AddGradeVersions(TClientDataSet& Into, int GRADE_CODE, TDateTime From,
                                             TDateTime To) {
    if (!Within(From, To) || (m_versions && GRADE_CODE != m_gradeCode)) {
        m_server.AddGradeVersions(Into, GRADE_CODE, From, To);
        return;
    }
    if (!m_versions) {
        m_versions = m_dm.Get_Grades_History_Details(GRADE_CODE, m_spanStart, m_spanEnd);
        m_gradeCode = GRADE_CODE;
    }
    // The dates are cut to whole days so that a time of day on From or To cannot drop a row
    // starting on the period's last day.
    const TDateTime from = From.datePart();
    const TDateTime to = To.datePart();
    // A row is kept when it starts by the period's last day and either holds GRADE_CODE itself, or
    // names it as PARENT_GRADE_CODE and ends on or after the period's first day.
    appendRows(m_dm, *m_versions, Into, [&](const TClientDataSet& row) {
        return atMost(row, "START_DATE", to) &&
               (equals(row, "GRADE_CODE", GRADE_CODE) ||
                (equals(row, "PARENT_GRADE_CODE", GRADE_CODE) && atLeast(row, "END_DATE", from)));
    });
}

void TEntitlementReadAhead::ServiceStep(int GRADE_CODE, int Years, int& StepYears, double& Leave) {
    // Service steps carry no dates, so only the grade decides whether the cache applies.
    if (m_steps && GRADE_CODE != m_stepsGrade) {
        m_server.ServiceStep(GRADE_CODE, Years, StepYears, Leave);
        return;
    }
    if (!m_steps) {
        m_steps = m_dm.NewDataSet(QStringLiteral("cDS_ServiceYears"));
        m_stepsGrade = GRADE_CODE;
        // The steps are loaded for this grade only, ordered by YEARS descending, and reused by
        // every later call for the same grade.
        m_dm.Load(*m_steps, TServerEntitlementReads::StepsRequest(m_dm, GRADE_CODE),
                  QStringLiteral(" Get_Service_days "));
    }
    // If no step has YEARS at or below Years, both outputs stay 0.
    StepYears = 0;
    Leave = 0;
    for (m_steps->First(); !m_steps->Eof(); m_steps->Next()) {
        const TField* years = m_steps->FieldByName(JOV_GRDSERV::YEARS);
        // Because the rows run largest first, the first match is the highest step not above Years.
        // With steps 10, 5 and 0 and Years 7, the result is StepYears 5 with that row's leave.
        if (!years->IsNull() && years->AsInteger() <= Years) {
            Leave = m_steps->FieldByName(JOV_GRDSERV::SERV_LEAVE)->AsFloat();
            StepYears = years->AsInteger();
            return;
        }
    }
}
