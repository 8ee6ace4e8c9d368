#include "datamodule/JOV_DataModule_Unit.h"

#include "datamodule/TGeneratorKeys.h"
#include "framework/server/EAppServerConnectionError.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"
#include "platform/os/Clock.h"
#include "schema/JOV_AUDIT.h"

#include <QScopeGuard>
#include <optional>

namespace {

const QString kAuditGenerator = QStringLiteral("JOV_AUDIT_G_NEW_REC");
const QString kAuditTable = QStringLiteral("select * from JOV_AUDIT");
const QString kNull = QStringLiteral("Null");

bool isPassword(const TField& field) {
    return field.FieldName().compare(QLatin1String("PASSWRD"), Qt::CaseInsensitive) == 0;
}

QString valueText(const TField& field) {
    return field.IsNull() ? kNull : field.AsString();
}

// The writer keeps nothing of what it wrote, so that its memory stays flat however many saves
// pass through it.
void forgetRows(TClientDataSet& audit) {
    if (!audit.Active())
        return;
    audit.Cancel();
    audit.CancelUpdates();
    audit.EmptyDataSet();
}

// The audit rows of one save or several: their server time and who made them, each incident
// (a save) with its rows. The rows are gathered first so that the incident numbers and the keys
// of them all come in one call.
class AuditRows {
public:
    AuditRows(TDateTime now, QString user, QString caption)
        : m_now(now), m_user(std::move(user)), m_caption(std::move(caption)) {}

    // The rows from here on belong to a save of their own.
    void newIncident() { m_incidents.append(QList<Row>()); }
    void inserted(const TField& column) {
        rows().append({QStringLiteral("Inserted"), QStringLiteral("Insert"), column.FieldName(),
                       textOf(column), std::nullopt});
    }
    void modified(const TField& column, const TField& before) {
        rows().append({QStringLiteral("Modified"), QStringLiteral("Modify"), column.FieldName(),
                       textOf(column),
                       isPassword(column) ? std::nullopt : std::optional(valueText(before))});
    }
    void deleted() {
        rows().append({QStringLiteral("Delete"), QStringLiteral("Delete"), std::nullopt,
                       std::nullopt, std::nullopt});
    }

    // An incident number for each save and a key for each row.
    int keysNeeded() const {
        int keys = int(m_incidents.size());
        for (const QList<Row>& incident : m_incidents)
            keys += int(incident.size());
        return keys;
    }
    // Appends the rows to `audit` with keys from `keys` in order: each save's incident number,
    // then its rows' keys.
    void appendTo(TClientDataSet& audit, TGeneratorKeys& keys) const {
        TField& key = *audit.FieldByName(JOV_AUDIT::AUDITID);
        TField& date = *audit.FieldByName(JOV_AUDIT::ADATE);
        TField& time = *audit.FieldByName(JOV_AUDIT::ATIME);
        TField& user = *audit.FieldByName(JOV_AUDIT::AUSER);
        TField& action = *audit.FieldByName(JOV_AUDIT::AACTION);
        TField& column = *audit.FieldByName(JOV_AUDIT::ACOL_NAME);
        TField& newValue = *audit.FieldByName(JOV_AUDIT::ANEW_VALUE);
        TField& oldValue = *audit.FieldByName(JOV_AUDIT::AOLD_VALUE);
        TField& source = *audit.FieldByName(JOV_AUDIT::ASOURCE);
        TField& incidentNo = *audit.FieldByName(JOV_AUDIT::AINCIDENT);
        TField& description = *audit.FieldByName(JOV_AUDIT::ADESC);
        const auto set = [](TField& field, const std::optional<QString>& text) {
            if (text)
                field.setAsString(*text);
        };
        for (const QList<Row>& rows : m_incidents) {
            const int incident = keys.next();
            for (const Row& row : rows) {
                audit.Append();
                key.setAsInteger(keys.next());
                date.setAsDateTime(m_now.datePart());
                time.setAsDateTime(m_now.timePart());
                user.setAsString(m_user);
                action.setAsString(row.action);
                set(column, row.column);
                set(newValue, row.newValue);
                set(oldValue, row.oldValue);
                source.setAsString(QString());
                incidentNo.setAsInteger(incident);
                description.setAsString(m_caption.isEmpty()
                                            ? row.description
                                            : row.description + QStringLiteral(" - ") + m_caption);
                audit.Post();
            }
        }
    }

private:
    struct Row {
        QString action;
        QString description;
        std::optional<QString> column;
        std::optional<QString> newValue;
        std::optional<QString> oldValue;
    };

    QList<Row>& rows() {
        if (m_incidents.isEmpty())
            newIncident();
        return m_incidents.last();
    }
    // Passwords never reach the trail: the row only tells that the column changed.
    static std::optional<QString> textOf(const TField& column) {
        return isPassword(column) ? std::nullopt : std::optional(valueText(column));
    }

    TDateTime m_now;
    QString m_user;
    QString m_caption;
    QList<QList<Row>> m_incidents;
};

// Whether the changes of a dataset are one save, or each changed row a save of its own.
enum class Incidents { OnePerSave, OnePerRow };

// The audit rows of the dataset's pending changes.
AuditRows auditRowsOf(TDM& dm, const TClientDataSet& dataSet, const QString& caption,
                      Incidents incidents) {
    TClientDataSet changes;
    changes.setData(dataSet.Delta());
    // The before-image of a modified row is the row in front of it.
    TClientDataSet before;
    before.CloneCursor(&changes, true);
    AuditRows rows(dm.Get_DatabaseDateTime(),
                   dm.Current_FullName.isEmpty() ? dm.Current_USER_NAME : dm.Current_FullName,
                   caption);
    rows.newIncident();
    bool first = true;
    const auto change = [&] {
        if (incidents == Incidents::OnePerRow && !first)
            rows.newIncident();
        first = false;
    };
    const auto eachColumn = [&](auto audited) {
        for (int i = 0; i < dataSet.FieldCount(); ++i) {
            const TField* field = dataSet.Fields().Fields(i);
            if (field->FieldKind() != fkData)
                continue;
            if (const TField* changed = changes.FindField(field->FieldName()))
                audited(*changed);
        }
    };
    for (changes.First(); !changes.Eof(); changes.Next()) {
        switch (changes.UpdateStatus()) {
        case usInserted:
            change();
            eachColumn([&](const TField& column) {
                if (!column.IsNull())
                    rows.inserted(column);
            });
            break;
        case usModified:
            change();
            before.setRecNo(changes.RecNo() - 1);
            eachColumn([&](const TField& column) {
                // A delta leaves the columns that kept their value unassigned.
                if (column.Value().isAssigned())
                    rows.modified(column, *before.FieldByName(column.FieldName()));
            });
            break;
        case usDeleted:
            change();
            rows.deleted();
            break;
        case usUnmodified:
            break;
        }
    }
    return rows;
}

const QString kNotWritten = QStringLiteral("The changes were not saved: their audit rows could "
                                           "not be written.\r\n");

// Appends the audit rows of the dataset's pending changes to `audit`, unapplied; raises when they
// cannot be made, with none of them left pending.
void appendAuditRows(TDM& dm, TClientDataSet& audit, const TClientDataSet& dataSet,
                     const QString& caption, Incidents incidents) {
    try {
        const AuditRows rows = auditRowsOf(dm, dataSet, caption, incidents);
        if (!audit.Active())
            dm.OpenAudit();
        TGeneratorKeys keys(dm.ConnectionModule(), kAuditGenerator, rows.keysNeeded());
        rows.appendTo(audit, keys);
    } catch (const std::exception& e) {
        forgetRows(audit);
        throw Exception(kNotWritten + messageOf(e));
    }
}

// The audit rows applied alone; raises as rows that could not be written unless all are taken.
void applyAuditRows(TClientDataSet& audit) {
    int refused = 0;
    try {
        refused = audit.ApplyUpdates(0);
    } catch (const std::exception& e) {
        throw Exception(kNotWritten + messageOf(e));
    }
    if (refused != 0)
        throw Exception(kNotWritten + QStringLiteral("The server refused the audit rows"));
}

// The audit rows and then the changes, in one call; the changes' refused rows.
int appliedWithAuditRows(TClientDataSet& audit, TClientDataSet& dataSet, int maxErrors) {
    if (audit.ChangeCount() == 0)
        return dataSet.ApplyUpdates(maxErrors);
    QList<int> refused;
    try {
        refused = TClientDataSet::ApplyUpdatesTogether({{&audit, 0}, {&dataSet, maxErrors}});
    } catch (const EAppServerConnectionError&) {
        throw; // whether the server wrote them is not known: nothing is sent twice
    } catch (const Exception&) {
        // The server wrote none of them. The audit rows alone tell whose error it was: theirs
        // passes on as theirs; else they stay written and the changes' error passes on.
        applyAuditRows(audit);
        throw;
    }
    if (refused[0] != 0)
        throw Exception(kNotWritten + QStringLiteral("The server refused the audit rows"));
    return refused[1];
}

// The dataset's changes saved with their audit rows: the audit rows first, in one call and one
// transaction with them, and they stay when the changes are then refused.
int applyAudited(TDM& dm, TClientDataSet& audit, TClientDataSet& dataSet, int maxErrors,
                 const QString& caption, Incidents incidents) {
    // A row still being edited is part of the save, so it is audited too.
    dataSet.CheckBrowseMode();
    if (dataSet.ChangeCount() == 0)
        return 0;
    TzrStopWatch watch;
    watch.Start();
    appendAuditRows(dm, audit, dataSet, caption, incidents);
    dataSet.OnReconcileError = [&dm](TClientDataSet& Data, TReconcileError& E,
                                     TUpdateKind UpdateKind, TReconcileAction& Action) {
        Action = dm.ClientDataSetReconcileError(Data, E, UpdateKind);
    };
    const auto forget = qScopeGuard([&audit] { forgetRows(audit); });
    const int errors = appliedWithAuditRows(audit, dataSet, maxErrors);
    watch.Stop();
    Globals->DebugLog({&dm}, QStringLiteral(" Audit_ApplyUpdates "), watch.ElapsedText());
    return errors;
}

} // namespace

void TDM::OpenAudit() {
    Load(m_auditWriter,
         {.requestName = Suffixed(QStringLiteral("cDS_Audit")),
          .sql = kAuditTable,
          .packetRecords = 0},
         QStringLiteral(" OpenAudit "));
}

int TDM::Audit_Message(const QString& AType, const QString& AUser, const QString& ADesc,
                       const QString& ASource, const QString& AAction) {
    OpenAudit();
    TClientDataSet& audit = m_auditWriter;
    NewRecord(&audit, QStringLiteral("AUDITID"), kAuditGenerator);
    audit.FieldByName(JOV_AUDIT::ADATE)->setAsDateTime(Get_DatabaseDateTime().datePart());
    audit.FieldByName(JOV_AUDIT::ATIME)->setAsDateTime(Clock::instance().now().timePart());
    audit.FieldByName(JOV_AUDIT::AUSER)->setAsString(AUser);
    audit.FieldByName(JOV_AUDIT::AACTION)->setAsString(AAction);
    audit.FieldByName(JOV_AUDIT::ASOURCE)->setAsString(ASource);
    audit.FieldByName(JOV_AUDIT::ADESC)->setAsString(ADesc);
    audit.FieldByName(JOV_AUDIT::ATYPE)->setAsString(AType);
    audit.Post();
    return audit.ChangeCount() > 0 ? audit.ApplyUpdates(0) : 0;
}

int TDM::Audit_ApplyUpdates(TClientDataSet* DataSet, int MaxErrors, const QString& Caption) {
    if (!DataSet->Active())
        return 0;
    return applyAudited(*this, m_auditWriter, *DataSet, MaxErrors, Caption, Incidents::OnePerSave);
}

int TDM::Audit_ApplyRowUpdates(TClientDataSet* DataSet, const QString& Caption) {
    if (!DataSet->Active())
        return 0;
    return applyAudited(*this, m_auditWriter, *DataSet, 0, Caption, Incidents::OnePerRow);
}

bool TDM::GetAudit_List(TDateTime StartDate, TDateTime EndDate) {
    // Newest first from the server, a packet at a time: a year of any size opens at once, and
    // the grid fetches older rows as it is scrolled to them.
    Load(
        cDS_Audit,
        {.requestName = QStringLiteral("rel_Audit_list"),
         .params = {{QStringLiteral("STARTDATE"), StartDate}, {QStringLiteral("ENDDATE"), EndDate}},
         .packetRecords = AuditPacketRecords},
        QStringLiteral(" GetAudit_List "));
    cDS_Audit.First();
    return !cDS_Audit.IsEmpty();
}
