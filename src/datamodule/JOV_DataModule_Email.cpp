/*
 * Prepares and sends absence e-mail notices. The two Prepare_Email functions gather recipients and
 * call PrepareNotice. It resets the shared idMSG and idSMTP members, loads the employee's template
 * or else the organisation's into cDS_EMAIL_FORMAT, and has ParseEmail fill the body from one
 * transaction row. SendEmail then checks and sends whatever idMSG holds, so a Prepare call has to
 * come first; Build_Html_Email can turn the body into an HTML message with the logo embedded.
 */
#include "datamodule/JOV_DataModule_Unit.h"

#include "datamodule/JOV_DM_COM_Unit.h"
#include "framework/server/TemporaryDataSet.h"
#include "framework/settings/JOV_weekNum.h"
#include "framework/settings/LogSender.h"
#include "framework/settings/zrGlobals.h"
#include "framework/settings/zrStopWatch.h"
#include "platform/data/DelphiFormat.h"
#include "platform/data/Exception.h"
#include "platform/data/FieldText.h"
#include "platform/data/TField.h"
#include "platform/ui/Dialogs.h"
#include "schema/JOV_EMAIL_FORMAT.h"
#include "schema/JOV_EMFIELD.h"
#include "schema/JOV_EMPLOYEE.h"
#include "schema/JOV_TRANSACT.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>

namespace {

// Absence notices are the templates of module 5.
constexpr int kAbsenceModule = 5;
// Names both the embedded resource file and the Content-ID that the HTML background points to.
const QString kLogo = QStringLiteral("logobig.jpg");
const QString kCrLf = QStringLiteral("\r\n");

// The where clause on the transaction's columns makes a transaction row required; its code and
// period may still come back null.
const QString kParseSql = QStringLiteral(
    "select e.SURNAME, e.FIRSTNAME, e.DAYS_SYSTEM, c.DESCRIPT, t.START_DATE, t.END_DATE, "
    "t.DURATION, t.HOURS, "
    "t.COMMENTS, p.PRD_DESC from JOV_EMPLOYEE e left join JOV_TRANSACT t on (t.EMP_HID = "
    "e.EMP_HID) left join JOV_TRANSCOD c on (c.TRANS_CODE = t.TRANS_CODE) left join JOV_PERIOD p "
    "on (p.PRD_CODE = t.PRD_CODE) where t.EMP_HID = :EMP_HID and t.TRANS_HID = :TRANS_HID");

// Holds the subject line of a notice and the JOV_EMAIL_FORMAT column that holds its template.
struct TNoticeKind {
    QString Subject;
    QString Column;
};

TNoticeKind noticeKind(char Kind) {
    switch (Kind) {
    case TDM::EmailRequest:
        return {QStringLiteral("Absence Request"), JOV_EMAIL_FORMAT::REQFORMAT};
    case TDM::EmailGranted:
        return {QStringLiteral("Absence Reply"), JOV_EMAIL_FORMAT::ACCFORMAT};
    case TDM::EmailDeclined:
        return {QStringLiteral("Absence Reply"), JOV_EMAIL_FORMAT::REFFORMAT};
    // Any other kind throws; PrepareNotice calls this first, so idMSG is left untouched in that
    // case.
    default:
        throw Exception(QStringLiteral("Unknown kind of e-mail notice: %1").arg(QChar(Kind)));
    }
}

QString fieldText(const TField& field) {
    if (field.IsNull())
        return QString();
    switch (field.DataType()) {
    // Date and time columns show the date only, and the time of day is dropped.
    case ftDate:
    case ftDateTime:
    case ftTimeStamp:
        return FieldText::DateTimeToStr(field.AsDateTime(), ftDate);
    default:
        return field.AsString();
    }
}

// A duration reads as the employee keeps his absences: in days ("4 days"), or in hours and
// minutes ("30:00 hours") for an employee in hours; the hours alone read as hours and minutes,
// never as the stored minutes.
QString placeholderText(const TClientDataSet& absence, const QString& column) {
    const TField& field = *absence.FieldByName(column);
    const auto hoursAndMinutes = [](const TField& minutes) {
        return minutes.IsNull() ? QString() : MinutesToHRSInt(minutes.AsInteger());
    };
    // Column names compare without regard to case, so a placeholder mapped to "hours" still takes
    // the minutes branch.
    if (column.compare(QLatin1String(JOV_TRANSACT::HOURS), Qt::CaseInsensitive) == 0)
        return hoursAndMinutes(field);
    if (column.compare(QLatin1String(JOV_TRANSACT::DURATION), Qt::CaseInsensitive) != 0)
        return fieldText(field);
    // For the DURATION placeholder, an employee with DAYS_SYSTEM "F" is shown the HOURS column,
    // whatever DURATION holds.
    if (absence.FieldByName(JOV_EMPLOYEE::DAYS_SYSTEM)->AsString() == QLatin1String("F")) {
        const QString hours = hoursAndMinutes(*absence.FieldByName(JOV_TRANSACT::HOURS));
        return hours.isEmpty() ? hours : hours + QStringLiteral(" hours");
    }
    if (field.IsNull())
        return QString();
    // The "0.##" format drops needless decimals: 1.5 gives "1.5 days", 1 gives "1 day" and 2 gives
    // "2 days".
    const double days = field.AsFloat();
    return DelphiFormat::FormatFloat(QStringLiteral("0.##"), days) +
           (days == 1 ? QStringLiteral(" day") : QStringLiteral(" days"));
}

QByteArray logo() {
    // Read from the program's Qt resources; a missing file throws rather than letting the message
    // go without the logo.
    QFile file(QStringLiteral(":/JPEG/") + kLogo);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("The e-mail logo is missing from the program"));
    return file.readAll();
}

} // namespace

// Loads into the shared cDS_EMAIL_FORMAT, replacing whatever template was loaded before, and
// returns true when the employee has a row for the module.
bool TDM::Get_Employee_EmailFormat(int EMP_HID, int ModuleCode) {
    Load(cDS_EMAIL_FORMAT,
         {.requestName = Suffixed(cDS_EMAIL_FORMAT.Name()),
          .sql = QStringLiteral("select * FROM JOV_EMAIL_FORMAT WHERE EMP_HID=:EMP_HID AND "
                                "LICENCE_CODE=:LICENCE_CODE"),
          .params = {{QStringLiteral("EMP_HID"), EMP_HID},
                     {QStringLiteral("LICENCE_CODE"), ModuleCode}}},
         QStringLiteral(" Get_Employee_EmailFormat "));
    return !cDS_EMAIL_FORMAT.IsEmpty();
}

// The organisation's template is the row with no employee.
bool TDM::Get_Setup_EmailFormat(int ModuleCode) {
    Load(cDS_EMAIL_FORMAT,
         {.requestName = Suffixed(cDS_EMAIL_FORMAT.Name()),
          .sql = QStringLiteral("select * FROM JOV_EMAIL_FORMAT WHERE EMP_HID is null AND "
                                "LICENCE_CODE=:LICENCE_CODE"),
          .params = {{QStringLiteral("LICENCE_CODE"), ModuleCode}}},
         QStringLiteral(" Get_Setup_EmailFormat "));
    return !cDS_EMAIL_FORMAT.IsEmpty();
}

void TDM::ParseEmail(int EMP_HID, int TRANS_HID, QString& Text, const QString& Template) {
    TzrStopWatch watch;
    watch.Start();
    // Text is cleared first, so it comes back empty when the absence is not found.
    Text.clear();
    TemporaryDataSet absence(m_zrmb, QStringLiteral("cDS_Parse_Email"));
    Load(
        *absence.get(),
        {.requestName = Suffixed(QStringLiteral("cDS_Parse_Email")),
         .sql = kParseSql,
         .params = {{QStringLiteral("EMP_HID"), EMP_HID}, {QStringLiteral("TRANS_HID"), TRANS_HID}},
         .packetRecords = 1},
        QString());
    // cDS_EMFIELD lists the placeholders: DESCRIPT is the name written between << and >>, and
    // FIELD_NAME is the query column that fills it.
    Get_EMFIELD(kAbsenceModule);
    if (!absence->IsEmpty()) {
        QHash<QString, QString> values; // by placeholder name in upper case
        QStringList names;
        for (int row = 0; row < cDS_EMFIELD.rowCount(); ++row) {
            const QString name =
                cDS_EMFIELD.valueAt(row, *cDS_EMFIELD.FieldByName(JOV_EMFIELD::DESCRIPT))
                    .toString();
            const QString column =
                cDS_EMFIELD.valueAt(row, *cDS_EMFIELD.FieldByName(JOV_EMFIELD::FIELD_NAME))
                    .toString();
            // Placeholders with an empty description are skipped, and a repeated description keeps
            // the value of its last column.
            if (name.isEmpty())
                continue;
            // A placeholder of a column the query lacks is the template's fault: it raises.
            values.insert(name.toUpper(), placeholderText(*absence.get(), column));
            // Escaped so that a description holding regex characters matches literally.
            names << QRegularExpression::escape(name);
        }
        Text = Template;
        if (!names.isEmpty()) {
            // One pass, so that a value holding "<<...>>" is not read as a placeholder again.
            const QRegularExpression placeholder(
                QStringLiteral("<<(") + names.join(QLatin1Char('|')) + QStringLiteral(")>>"),
                QRegularExpression::CaseInsensitiveOption);
            QString parsed;
            qsizetype last = 0;
            // For a template "Dear <<name>>" and a description "Name", the match captures "name",
            // which is upper-cased to NAME to find its value. Text between matches is copied
            // unchanged, and a placeholder that is not listed stays as written.
            for (auto it = placeholder.globalMatch(Template); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                parsed += Template.mid(last, match.capturedStart() - last) +
                          values.value(match.captured(1).toUpper());
                last = match.capturedEnd();
            }
            Text = parsed + Template.mid(last);
        }
    }
    watch.Stop();
    Globals->DebugLog({this}, QStringLiteral(" ParseEmail "), watch.ElapsedText());
}

bool TDM::PrepareNotice(const QList<MailAddress>& Recipients, int Sender, int Employee, char Kind,
                        int TRANS_HID, const QString& Label) {
    TzrStopWatch watch;
    watch.Start();
    const TNoticeKind kind = noticeKind(Kind);
    idMSG.clear();
    idSMTP.Host = Globals->SMTPHost;
    idSMTP.Port = Globals->SMTPPort;
    idSMTP.HeloName = Globals->HeloName;
    idMSG.recipients = Recipients;
    QString address;
    DM_COM->GET_Employee_Email(Sender, address);
    // Without a sender address the name is not looked up either; SendEmail refuses a message that
    // has no sender address.
    if (!address.isEmpty()) {
        idMSG.from.address = address;
        Get_EmpFullName(Sender, idMSG.from.name);
    }
    idMSG.subject = kind.Subject;
    // Reads the kind's column from the first row currently in cDS_EMAIL_FORMAT, and gives an empty
    // text when there is no row.
    const auto text = [this, &kind] {
        return cDS_EMAIL_FORMAT.IsEmpty() ? QString()
                                          : cDS_EMAIL_FORMAT.FieldByName(kind.Column)->AsString();
    };
    // A column the employee's own template leaves empty is the organisation's.
    QString Template;
    if (Get_Employee_EmailFormat(Employee, kAbsenceModule))
        Template = text();
    if (Template.isEmpty()) {
        Get_Setup_EmailFormat(kAbsenceModule);
        Template = text();
    }
    // The absence is the employee's, whoever sends: his id finds it.
    if (!Template.isEmpty())
        ParseEmail(Employee, TRANS_HID, idMSG.body, Template);
    watch.Stop();
    Globals->DebugLog({this}, Label, watch.ElapsedText());
    // True means a template was found, though the body can still be empty when ParseEmail finds no
    // absence.
    return !Template.isEmpty();
}

bool TDM::Prepare_Email_Request_Absence(int EMP_HID, int GROUP_ID, char Kind, int TRANS_HID) {
    QList<MailAddress> approvers;
    TClientDataSet* list = DM_COM->GET_Superiors_Emails(GROUP_ID);
    // The guard hands the superiors' dataset back to DM_COM on every exit.
    const auto release = qScopeGuard([&list] { DM_COM->Destroy_Dataset(list); });
    // Only superiors flagged SEND = "T" receive the request.
    for (list->First(); !list->Eof(); list->Next())
        if (list->FieldByName(QStringLiteral("SEND"))->AsString() == QLatin1String("T"))
            approvers.append({list->FieldByName(JOV_EMPLOYEE::SURNAME)->AsString() +
                                  QLatin1Char(' ') +
                                  list->FieldByName(JOV_EMPLOYEE::FIRSTNAME)->AsString(),
                              list->FieldByName(JOV_EMPLOYEE::EMAIL)->AsString()});
    // The employee both sends the request and owns the absence.
    return PrepareNotice(approvers, EMP_HID, EMP_HID, Kind, TRANS_HID,
                         QStringLiteral(" Prepare_Email_Request_Absence "));
}

bool TDM::Prepare_Email_Approve_Reject_Absence(int Approver, int Employee, char Kind,
                                               int TRANS_HID) {
    MailAddress employee;
    DM_COM->GET_Employee_Email(Employee, employee.address);
    DM_COM->Get_EmpFullName(Employee, employee.name);
    // The reply goes to the employee alone and is sent as the approver.
    return PrepareNotice({employee}, Approver, Employee, Kind, TRANS_HID,
                         QStringLiteral(" Prepare_Email_Approve_Reject_Absence "));
}

void TDM::Build_Html_Email(MimeMessage& Message) {
    // The name and body are HTML-escaped, and PRE keeps the body's line breaks and spacing.
    const QString html =
        QStringLiteral("<html><head><title>") + Globals->ApplicationName.toHtmlEscaped() +
        QStringLiteral("</title></head>") + kCrLf + QStringLiteral("<body background=\"cid:") +
        kLogo + QStringLiteral("\">") + kCrLf + QStringLiteral("<PRE>") +
        Message.body.toHtmlEscaped() + QStringLiteral("</PRE>") + kCrLf +
        QStringLiteral("</body></html>") + kCrLf;
    // The logo travels inside the message: no file is written for it.
    MimePart image{
        "image/jpeg", logo(), "inline", kLogo, {{"Content-ID", '<' + kLogo.toLatin1() + '>'}}};
    // Three parts: the HTML, an empty plain-text part and the inline logo, whose Content-ID
    // matches the cid in the background attribute.
    Message.parts = {
        {"text/html", html.toUtf8(), {}, {}, {}}, {"text/plain", QByteArray(), {}, {}, {}}, image};
    // From here on the body holds the HTML, not the plain text.
    Message.body = html;
    Message.contentType = "multipart/mixed";
}

bool TDM::SendEmail(bool Confirm) {
    TzrStopWatch watch;
    watch.Start();
    const auto log = qScopeGuard([&] {
        watch.Stop();
        Globals->DebugLog({this}, QStringLiteral(" SendEmail "), watch.ElapsedText());
    });
    idSMTP.AuthLogin = Globals->Email_Auth_Type_Login;
    // Credentials are sent only when login authentication is configured; otherwise they are
    // blanked.
    idSMTP.UserName = idSMTP.AuthLogin ? Globals->SMTPUserName : QString();
    idSMTP.Password = idSMTP.AuthLogin ? Globals->SMTPPassword : QString();
    idSMTP.SMTPS = Globals->SMTPS;
    idSMTP.PasswordWithoutTLS = Globals->SMTPPasswordWithoutTLS;

    const auto refuse = [](const char* text) {
        Dialogs::messageDlg(QString::fromLatin1(text), DialogKind::Information, DialogButton::Ok);
        return false;
    };
    // The checks run in this order, and the first that fails shows its message and sends nothing.
    if (idMSG.recipients.isEmpty())
        return refuse("No e-mail address specified. Unable to send e-mail.");
    if (idMSG.from.address.isEmpty())
        return refuse("No sender e-mail address specified. Unable to send e-mail.");
    if (idMSG.from.name.isEmpty())
        return refuse("No sender name specified. Unable to send e-mail.");
    if (idSMTP.Host.isEmpty())
        return refuse("No SMTP Host specified. Unable to send e-mail.");
    if (idMSG.body.isEmpty())
        return refuse("No message specified. Unable to send e-mail.");

    QString preview = QStringLiteral("From : ") + idMSG.from.name + kCrLf +
                      QStringLiteral("Address : ") + idMSG.from.address + kCrLf;
    // The first recipient follows "To : ", and the rest are indented under it.
    for (int i = 0; i < idMSG.recipients.size(); ++i)
        preview += (i == 0 ? QStringLiteral("To : ") : QStringLiteral("       ")) +
                   idMSG.recipients[i].address + kCrLf;
    preview +=
        kCrLf + QStringLiteral("Message : ") + idMSG.body + kCrLf + QStringLiteral("Send email ?");
    // With Confirm false the preview is skipped and the mail goes straight out.
    if (Confirm && Dialogs::messageDlg(preview, DialogKind::Confirmation,
                                       DialogButton::Yes | DialogButton::No) != DialogButton::Yes)
        return false;
    // Building the HTML is inside the try, so a missing logo is reported the same way as a failed
    // send.
    try {
        if (Globals->HTMLEmail)
            Build_Html_Email(idMSG);
        idSMTP.Send(idMSG);
        return true;
    } catch (const std::exception& e) {
        Dialogs::messageDlg(
            QStringLiteral("Failed sending email!\r\n") + QString::fromUtf8(e.what()) + kCrLf +
                kCrLf + QStringLiteral("Please see \"log\" file and contact your administrator."),
            DialogKind::Error, DialogButton::Ok);
        Globals->HandleException(LogSender(this), e);
        return false;
    }
}
