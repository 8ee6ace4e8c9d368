#include "JOV_DataModule_Unit.h"

#include "Clock.h"
#include "Exception.h"
#include "TField.h"
#include "schema/JOV_AUDIT.h"
#include "zrGlobals.h"
#include "zrmb_Interface.h"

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

// The audit rows of one save, appended to `audit`: its incident number, the server time it
// started at and who made it.
class AuditRows {
public:
    AuditRows(TDM& dm, TClientDataSet& audit, int incident, TDateTime now, QString user,
              QString caption)
        : m_dm(dm), m_audit(audit), m_incident(incident), m_now(now), m_user(std::move(user)),
          m_caption(std::move(caption)) {}

    void inserted(const TField& column) {
        append(QStringLiteral("Inserted"), QStringLiteral("Insert"), column.FieldName(),
               textOf(column), std::nullopt);
    }
    void modified(const TField& column, const TField& before) {
        append(QStringLiteral("Modified"), QStringLiteral("Modify"), column.FieldName(),
               textOf(column),
               isPassword(column) ? std::nullopt : std::optional(valueText(before)));
    }
    void deleted() {
        append(QStringLiteral("Delete"), QStringLiteral("Delete"), std::nullopt, std::nullopt,
               std::nullopt);
    }

private:
    // Passwords never reach the trail: the row only tells that the column changed.
    static std::optional<QString> textOf(const TField& column) {
        return isPassword(column) ? std::nullopt : std::optional(valueText(column));
    }

    void append(const QString& action, const QString& description,
                const std::optional<QString>& column, const std::optional<QString>& newValue,
                const std::optional<QString>& oldValue) {
        TClientDataSet& audit = m_audit;
        if (m_dm.NewRecord(&audit, QStringLiteral("AUDITID"), kAuditGenerator) < 0)
            throw Exception(QStringLiteral("No key came from ") + kAuditGenerator);
        const auto set = [&audit](const char* name, const std::optional<QString>& text) {
            if (text)
                audit.FieldByName(QLatin1String(name))->setAsString(*text);
        };
        audit.FieldByName(JOV_AUDIT::ADATE)->setAsDateTime(m_now.datePart());
        audit.FieldByName(JOV_AUDIT::ATIME)->setAsDateTime(m_now.timePart());
        set("AUSER", m_user);
        set("AACTION", action);
        set("ACOL_NAME", column);
        set("ANEW_VALUE", newValue);
        set("AOLD_VALUE", oldValue);
        set("ASOURCE", QString());
        audit.FieldByName(JOV_AUDIT::AINCIDENT)->setAsInteger(m_incident);
        set("ADESC",
            m_caption.isEmpty() ? description : description + QStringLiteral(" - ") + m_caption);
        audit.Post();
    }

    TDM& m_dm;
    TClientDataSet& m_audit;
    int m_incident;
    TDateTime m_now;
    QString m_user;
    QString m_caption;
};

// Appends the audit rows of the dataset's pending changes to `audit` and applies them; raises
// when any of them cannot be written, with none of them left pending.
void writeAuditRows(TDM& dm, TClientDataSet& audit, const TClientDataSet& dataSet,
                    const QString& caption) {
    try {
        Variant incident;
        dm.ConnectionModule().GenerateUniqueID(kAuditGenerator, 1, incident);
        if (!incident.hasValue())
            throw Exception(QStringLiteral("No incident number came from ") + kAuditGenerator);
        TClientDataSet changes;
        changes.setData(dataSet.Delta());
        // The before-image of a modified row is the row in front of it.
        TClientDataSet before;
        before.CloneCursor(&changes, true);
        const TDateTime now = dm.Get_DatabaseDateTime();
        if (!audit.Active())
            dm.OpenAudit();
        AuditRows rows(dm, audit, incident.toInt(), now,
                       dm.Current_FullName.isEmpty() ? dm.Current_USER_NAME : dm.Current_FullName,
                       caption);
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
                eachColumn([&](const TField& column) {
                    if (!column.IsNull())
                        rows.inserted(column);
                });
                break;
            case usModified:
                before.setRecNo(changes.RecNo() - 1);
                eachColumn([&](const TField& column) {
                    // A delta leaves the columns that kept their value unassigned.
                    if (column.Value().isAssigned())
                        rows.modified(column, *before.FieldByName(column.FieldName()));
                });
                break;
            case usDeleted:
                rows.deleted();
                break;
            case usUnmodified:
                break;
            }
        }
        if (audit.ChangeCount() > 0) {
            const int refused = audit.ApplyUpdates(0);
            if (refused > 0)
                throw Exception(QStringLiteral("The server refused the audit rows"));
        }
    } catch (const std::exception& e) {
        if (audit.Active()) {
            audit.Cancel();
            audit.CancelUpdates();
        }
        throw Exception(QStringLiteral("The changes were not saved: their audit rows could not be "
                                       "written.\r\n") +
                        messageOf(e));
    }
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
    // A row still being edited is part of the save, so it is audited too.
    DataSet->CheckBrowseMode();
    if (DataSet->ChangeCount() == 0)
        return 0;
    TzrStopWatch watch;
    watch.Start();
    writeAuditRows(*this, m_auditWriter, *DataSet, Caption);
    DataSet->OnReconcileError = [this](TClientDataSet& Data, TReconcileError& E,
                                       TUpdateKind UpdateKind, TReconcileAction& Action) {
        Action = ClientDataSetReconcileError(Data, E, UpdateKind);
    };
    const int errors = DataSet->ApplyUpdates(MaxErrors);
    watch.Stop();
    Globals->DebugLog({this}, QStringLiteral(" Audit_ApplyUpdates "), watch.ElapsedText());
    return errors;
}

bool TDM::GetAudit_List(TDateTime StartDate, TDateTime EndDate) {
    Load(cDS_Audit,
         {.requestName = QStringLiteral("rel_Audit_list"),
          .params = {{QStringLiteral("STARTDATE"), StartDate},
                     {QStringLiteral("ENDDATE"), EndDate}}},
         QStringLiteral(" GetAudit_List "));
    cDS_Audit.Last();
    return !cDS_Audit.IsEmpty();
}
