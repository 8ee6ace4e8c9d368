/*
 * Keeps an employee's closed-year cache rows in a client data set and writes balances into them.
 * The span's rows are loaded on first use, the cursor is put on a period's row, and that row is
 * edited or appended only where values differ. Save first asks the generator for every new row's
 * key in one call, then applies each pending change with its audit rows. Save has nothing to write
 * until Store has changed a row.
 */
#include "datamodule/TClosedYearStore.h"

#include "datamodule/JOV_AbsenceSummary_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "datamodule/TGeneratorKeys.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TField.h"

namespace {

const QString kKey = QStringLiteral("CLOSED_YEAR_CODE");
const QString kGenerator = QStringLiteral("JOV_CLOSED_YEAR_G_NEW_REC");

// Assigns only a value that differs, so that a balance that did not change is no change.
bool assign(TField& field, const Variant& value) {
    if (!field.IsNull() && field.Value() == value)
        return false;
    field.setValue(value);
    return true;
}

} // namespace

bool TClosedYearStore::EnsureRead() {
    if (m_read)
        return m_rows.Active();
    // Set before the load, so a failed load is not tried again: every later call answers with
    // whether the rows are open.
    m_read = true;
    try {
        m_dm.Load(m_rows,
                  {.keyFields = kKey,
                   .requestName = m_dm.Suffixed(QStringLiteral("cDS_Closed_Year_Detail")),
                   .sql = QStringLiteral("select * from JOV_CLOSED_YEAR where EMP_HID=:EMP_HID AND "
                                         "START_DATE>=:START_DATE AND END_DATE<=:END_DATE order "
                                         "by START_DATE"),
                   .params = {{QStringLiteral("EMP_HID"), Variant(m_empHid)},
                              {QStringLiteral("START_DATE"), Variant(m_spanStart)},
                              {QStringLiteral("END_DATE"), Variant(m_spanEnd)}}},
                  QStringLiteral(" Get_Closed_Year_Detail "));
    } catch (const std::exception& e) {
        // A failed read is logged, not raised, and Store then leaves the summary untouched.
        Globals->LogException(LogSender(&m_dm), e);
        return false;
    }
    return true;
}

// The first row lying within the period, as the server would give it first.
bool TClosedYearStore::Locate(TDateTime start, TDateTime end) {
    const TField& from = *m_rows.FieldByName(QStringLiteral("START_DATE"));
    const TField& to = *m_rows.FieldByName(QStringLiteral("END_DATE"));
    // Same conditions as the read's where clause, in START_DATE order, so the cursor stops on the
    // first row inside the period, the one Store edits.
    for (m_rows.First(); !m_rows.Eof(); m_rows.Next())
        if (from.AsDateTime() >= start && to.AsDateTime() <= end)
            return true;
    return false;
}

void TClosedYearStore::Store(TAbsenceSummary& Summary, bool Close) {
    if (!EnsureRead())
        return;
    TClientDataSet& row = m_rows;
    const TDateTime start(Summary.START_DATE);
    const TDateTime end(Summary.END_DATE);
    if (Locate(start, end))
        row.Edit();
    else
        row.Append(); // keyed when saved, with the other new rows
    const auto field = [&row](const char* name) -> TField& {
        return *row.FieldByName(QLatin1String(name));
    };
    // Read before any assignment: an appended row has no flag, so its carry-forward is written.
    const bool wasClosed = field("CLOSED").AsString() == QLatin1String("T");
    // A new row always counts as changed, even if every assignment matched.
    bool changed = row.State() == dsInsert;
    changed |= assign(field("EMP_HID"), Variant(m_empHid));
    changed |= assign(field("START_DATE"), Variant(start));
    changed |= assign(field("END_DATE"), Variant(end));
    const std::pair<const char*, double> quantities[] = {
        {"MCARRYFWD", Summary.MCARRYFWD},
        {"MCARRYFWD_HRS", Summary.MCARRYFWD_HRS},
        {"CARRYFWD", Summary.CARRYFWD},
        {"CFHRS", Summary.CFHRS},
        {"ANNUAL", Summary.ANNUAL},
        {"ANNUALHRS", Summary.ANNUALHRS},
        {"PLANNED", Summary.PLANNED},
        {"PLANNED_HRS", Summary.PLANNED_HRS},
        {"SERV_DAYS", Summary.SERV_DAYS},
        {"SERV_HOURS", Summary.SERV_HOURS},
        {"OTHERPOS", Summary.OTHERPOS},
        {"OTHERPOS_HRS", Summary.OTHERPOS_HRS},
        {"OTHERNEG", Summary.OTHERNEG},
        {"OTHERNEG_HRS", Summary.OTHERNEG_HRS},
        {"UNSICK", Summary.UNSICK},
        {"UNSICKHRS", Summary.UNSICKHRS},
        {"UNSICK_TAKEN", Summary.UNSICK_TAKEN},
        {"UNSICKHRS_TAKEN", Summary.UNSICKHRS_TAKEN},
        {"CERTSICK", Summary.CERTSICK},
        {"CERTSICKHRS", Summary.CERTSICKHRS},
        {"EXAM_STUDY", Summary.EXAM_STUDY},
        {"EXAM_STUDY_HRS", Summary.EXAM_STUDY_HRS},
        {"OTHER_PLANABLE", Summary.OTHER_PLANABLE},
        {"OTHER_PLANABLE_HRS", Summary.OTHER_PLANABLE_HRS},
    };
    for (const auto& [name, value] : quantities) {
        // A closed year's carry-forward is fixed.
        const bool carry = qstrcmp(name, "CARRYFWD") == 0 || qstrcmp(name, "CFHRS") == 0;
        if (!(carry && wasClosed))
            changed |= assign(field(name), Variant(value));
    }
    changed |= assign(field("CACHED"), Variant(QStringLiteral("T")));
    if (Close)
        changed |= assign(field("CLOSED"), Variant(QStringLiteral("T")));
    // A row that still holds the same balance keeps the day it was worked out on: a later day
    // alone is no change to store or audit.
    if (changed) {
        field("CREATED").setAsDateTime(TDateTime(Summary.CALC_DATE));
        row.Post();
    } else {
        row.Cancel();
    }
    // After Cancel the fields show the row as stored, so the summary gets the flags the row
    // already had.
    Summary.CLOSED = field("CLOSED").AsString() == QLatin1String("T");
    Summary.CACHED = field("CACHED").AsString() == QLatin1String("T");
}

// The new rows' keys, in the order the rows were stored, from one call.
bool TClosedYearStore::KeyNewRows() {
    TField& key = *m_rows.FieldByName(kKey);
    QList<int> fresh;
    // Only appended rows still without a key; their record numbers are kept so that each can be
    // returned to after Edit and Post move the cursor.
    for (m_rows.First(); !m_rows.Eof(); m_rows.Next())
        if (m_rows.UpdateStatus() == usInserted && key.IsNull())
            fresh.append(m_rows.RecNo());
    if (fresh.isEmpty())
        return true;
    try {
        // One generator call for all the keys; each fresh row gets the next one, in record order.
        TGeneratorKeys keys(m_dm.ConnectionModule(), kGenerator, int(fresh.size()));
        for (const int recNo : fresh) {
            m_rows.setRecNo(recNo);
            m_rows.Edit();
            key.setAsInteger(keys.next());
            m_rows.Post();
        }
    } catch (const std::exception& e) {
        // Without keys nothing is saved, and nothing is left pending for a later save.
        Globals->LogException(LogSender(&m_dm), e);
        // CancelUpdates drops every pending change of the data set, edited rows as well as
        // appended ones.
        m_rows.CancelUpdates();
        return false;
    }
    return true;
}

bool TClosedYearStore::Save() {
    // With no pending change no key is asked for, and a key failure has already dropped the
    // changes, so nothing is applied.
    if (!m_rows.Active() || m_rows.ChangeCount() == 0 || !KeyNewRows())
        return false;
    // A return code of 0 from the audited apply is success.
    return m_dm.Audit_ApplyRowUpdates(&m_rows, QStringLiteral("Close year")) == 0;
}
