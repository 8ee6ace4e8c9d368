/*
 * Builds the shared TDM module in two stages and provides its generic dataset helpers. The
 * constructor wires reconcile-error handling, filter options and data-source states, then starts
 * the stopwatch and the absence plug-in without touching the database. LoadAfterLogOn runs after
 * log-on: it reads the set-up, rounding, active year and server week, then gives five datasets
 * their providers. A failure in either stage ends in CreationFailed, which sets the application
 * tag instead of rethrowing. DBFDataModuleDestroy undoes the plug-in, scheduler module and SQL
 * builder, and clears DM when it points here.
 */
#include "datamodule/JOV_DataModule_Unit.h"

#include "datamodule/TAbsencePlugin.h"
#include "datamodule/TPluginConnection.h"
#include "datamodule/scheduler/ScheduleCOM_ConfData.h"
#include "framework/server/zrSQL.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/server/zrmb_reconcile.h"
#include "framework/settings/JOV_weekNum.h"
#include "framework/settings/zrApplicationTag.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"
#include "platform/ui/Dialogs.h"
#include "schema/JOV_SETUP.h"

#include <cmath>

// Reset to null by DBFDataModuleDestroy only while it still points at the module being destroyed.
TDM* DM = nullptr;

namespace {

// %1 is the key column, %2 the rights table and %3 the ISGROUP flag; :TYPE_CODE stays a parameter
// that FetchParams exposes. For example, expenseRights("SECITEM_CODE", "JOV_SEC_ITEMS", "F")
// selects the user rows of JOV_SEC_ITEMS whose ISGROUP is 'F'.
const QString kExpenseRightsSql = QStringLiteral(
    "select %1, %2.FREQ_CODE, %2.ISGROUP, %2.TYPE_CODE, %2.ITEM_ID from %2 inner join JOV_EXP_TYPE "
    "on (%2.TYPE_CODE = JOV_EXP_TYPE.TYPE_CODE) where %2.ISGROUP = '%3' and %2.TYPE_CODE = "
    ":TYPE_CODE");

} // namespace

TDM::TDM(QObject* Owner, TdmZRMB& ConnectionModule, const QString& pluginFolder)
    : QObject(Owner), m_zrmb(ConnectionModule),
      m_plugin(std::make_unique<TAbsencePlugin>(pluginFolder)) {
    setObjectName(QStringLiteral("DM"));
    // Only the datasets listed here route reconcile errors through ClientDataSetReconcileError;
    // the others keep whatever handler they already have.
    for (TClientDataSet* dataSet :
         {&cDS_Emp_list, &cDS_Emp_Details, &cDS_Address_detail, &cDS_SecGroup, &cDS_Exp_FREQ_List,
          &cDS_EXP_TYPE_List, &cDS_SEC_Items_G, &cDS_SEC_ITEMS_U, &cDS_EXP_TYPE_DETAILS, &cDS_TEST2,
          &cDS_Group, &cDS_User, &cDS_LOC_SPEC, &cDS_ClockIn_Detail, &cDS_Report,
          &cDS_SecUsers_List, &cDS_Audit, &cDS_uSERS_ACCESS_List, &cDS_Emp_List_GR_DEP})
        dataSet->OnReconcileError = [this](TClientDataSet& DataSet, TReconcileError& E,
                                           TUpdateKind UpdateKind, TReconcileAction& Action) {
            // The action returned by the dialog goes back to the dataset, which decides what
            // happens to the refused row.
            Action = ClientDataSetReconcileError(DataSet, E, UpdateKind);
        };
    // Audit rows are written through a dataset of their own, refused as cDS_Audit's would be.
    m_auditWriter.OnReconcileError = cDS_Audit.OnReconcileError;
    // These datasets filter without regard to case.
    for (TClientDataSet* dataSet :
         {&cDS_Approve_list, &cDS_Approve_TS_Detail, &cDS_Review_List, &cDS_Audit})
        dataSet->setFilterOptions(TFilterOption::foCaseInsensitive);
    // These sources start disabled.
    for (TDataSource* source : {&dsUSERS_ACCESS_DETAIL, &dsConsultant_Users_List,
                                &dsTimeSlots_VIEW_COM, &dsTimeSlots_COM})
        source->setEnabled(false);
    dsTimeSlots_VIEW_COM.setAutoEdit(false);
    // Runs last, so the reconcile handlers are already in place if the plug-in start raises.
    DataModuleCreate();
}

TDM::~TDM() {
    DBFDataModuleDestroy();
}

void TDM::DataModuleCreate() {
    try {
        Globals->StopWatch.Start();
        // -1 means no active plug-in module. The same test in DBFDataModuleDestroy keeps Finalise
        // paired with Initialise.
        if (Globals->PluginActiveModule != -1)
            m_plugin->Initialise(Globals->PluginActiveModule,
                                 TPluginConnection::FromGlobals(*Globals));
    } catch (const std::exception& e) {
        // The exception is not rethrown, so the caller must read Application's tag to learn that
        // creation failed.
        CreationFailed(e);
    }
}

void TDM::LoadAfterLogOn() {
    try {
        Schedule_ConfData = std::make_unique<TdmScheduleCOM_ConfData>(nullptr, m_zrmb);
        // -1 marks a set-up record that could not be read.
        Default_Year =
            Get_Setup() ? cDS_SETUP.FieldByName(JOV_SETUP::DEFAULT_YEAR)->AsInteger() : -1;
        Get_Round_ABS();
        QString description;
        Get_Year_Active(true, true, description);
        // The week holding the server's current date, with the time part dropped. If Week_Start is
        // day 45000, Week_End is day 45006, giving seven days inclusive.
        Week_Start = getFirstDayofWeek(Get_DatabaseDateTime()).datePart();
        Week_End = TDateTime(Week_Start.days() + 6);
        TzrStopWatch watch;
        watch.Start();
        SQL_Builder = std::make_unique<TzrSQL>();
        watch.Stop();
        Globals->DebugLog({this}, QStringLiteral(" SQL_Builder "), watch.ElapsedText());

        struct Prepared {
            TClientDataSet& dataSet;
            QString keyFields;
            QString sql;
            int packetRecords;
        };
        const auto expenseRights = [](const char* key, const char* table, const char* isGroup) {
            return kExpenseRightsSql.arg(QLatin1String(key), QLatin1String(table),
                                         QLatin1String(isGroup));
        };
        // cDS_Emp_Details has no SQL, so the loop asks for the provider "rel_EMP_Details" instead
        // of one named after the dataset. Its packet size is 1, while the rights datasets use -1.
        const Prepared prepared[] = {
            {cDS_SEC_ITEMS_U, QStringLiteral("SECITEM_CODE"),
             expenseRights("SECITEM_CODE", "JOV_SEC_ITEMS", "F"), -1},
            {cDS_SEC_Items_G, QStringLiteral("SECITEM_CODE"),
             expenseRights("SECITEM_CODE", "JOV_SEC_ITEMS", "T"), -1},
            {cDS_FREQ_ITEMS_U, QStringLiteral("FREQITEM_CODE"),
             expenseRights("FREQITEM_CODE", "JOV_FREQ_ITEMS", "F"), -1},
            {cDS_FREQ_ITEMS_G, QStringLiteral("FREQITEM_CODE"),
             expenseRights("FREQITEM_CODE", "JOV_FREQ_ITEMS", "T"), -1},
            {cDS_Emp_Details, QStringLiteral("EMP_HID"), QString(), 1},
        };
        for (const Prepared& p : prepared) {
            watch.Start();
            // Close and clear the parameters before the provider changes, so FetchParams rebuilds
            // the parameter list from the new provider rather than keeping stale ones.
            p.dataSet.Close();
            p.dataSet.Params().Clear();
            p.dataSet.setRemoteServer(m_zrmb.Connection());
            QString provider;
            // Their own names: each is requested once per module.
            m_zrmb.RequestProvider(&p.dataSet, p.keyFields,
                                   p.sql.isEmpty() ? QStringLiteral("rel_EMP_Details")
                                                   : p.dataSet.Name(),
                                   p.sql, Globals->ConnectionName, QString(), provider);
            // RequestProvider returns the provider name through its out parameter, and the dataset
            // must use that name.
            p.dataSet.setProviderName(provider);
            p.dataSet.FetchParams();
            p.dataSet.setPacketRecords(p.packetRecords);
            watch.Stop();
            Globals->DebugLog({this}, QLatin1Char(' ') + p.dataSet.Name() + QLatin1Char(' '),
                              watch.ElapsedText());
        }
    } catch (const std::exception& e) {
        CreationFailed(e);
    }
}

// The creation stops: start-up reads the tag and goes no further, and the user is told why.
void TDM::CreationFailed(const std::exception& e) {
    // Tag 1 is the signal that start-up checks after creating the module.
    Application::setTag(1);
    Globals->HandleException(LogSender(this), e);
    Dialogs::messageDlg(QStringLiteral("JOV detected a problem.\r\n") + messageOf(e) +
                            QStringLiteral("\r\n\r\n(for additional information see ") +
                            Globals->ExceptionFile + QLatin1Char(')'),
                        DialogKind::Confirmation, DialogButton::Ok);
}

void TDM::DBFDataModuleDestroy() {
    Globals->DebugLog({this}, QStringLiteral(" TDM.DBFDataModuleDestroy - start"), QString());
    if (Globals->PluginActiveModule != -1)
        m_plugin->Finalise();
    Schedule_ConfData.reset();
    if (DM == this)
        DM = nullptr;
    SQL_Builder.reset();
    Globals->DebugLog({this}, QStringLiteral(" TDM.DBFDataModuleDestroy - end"), QString());
}

// ---- The data-method pattern ---------------------------------------------------------------

void TDM::Load(TClientDataSet& DataSet, const TRequest& request, const QString& label) {
    // Each call uses a fresh loader that logs under this module.
    TProviderLoader(m_zrmb, this).Load(DataSet, request, label);
}

void TDM::LoadTogether(const QList<TProviderLoader::TRead>& reads, const QString& label) {
    TProviderLoader(m_zrmb, this).LoadTogether(reads, label);
}

QString TDM::Suffixed(const QString& name) {
    return name + Get_Unique_Suffix();
}

TClientDataSet* TDM::NewDataSet(const QString& name) {
    return new TClientDataSet(this, name);
}

// ---- Dataset helpers -----------------------------------------------------------------------

QString TDM::Get_Unique_Suffix() {
    return TProviderLoader::UniqueSuffix();
}

// An existing pending insert is reused rather than appending a second row. On -1 (the generator
// raised or gave no value), the appended row stays open without a key.
int TDM::NewRecord(TClientDataSet* DataSet, const QString& KeyField, const QString& Generator) {
    if (!DataSet->Active())
        DataSet->Open();
    if (DataSet->State() != dsInsert)
        DataSet->Append();
    Variant value;
    try {
        m_zrmb.GenerateUniqueID(Generator, 1, value);
    } catch (const std::exception& e) {
        // The server refuses a generator it does not have: that is no value too.
        Globals->LogException(LogSender(this), e);
        return -1;
    }
    if (!value.hasValue())
        return -1;
    DataSet->FieldByName(KeyField)->setValue(value);
    return value.toInt();
}

// Remembers the current row's key, reopens the dataset and moves back to that key. Nothing is
// remembered when KeyField is empty or the dataset is closed or empty. Returns whether the
// reopened dataset has rows.
bool TDM::Refresh_List(TClientDataSet* DataSet, const QString& KeyField, bool GoLast) {
    TzrStopWatch watch;
    watch.Start();
    Variant key;
    if (!KeyField.isEmpty() && DataSet->Active() && !DataSet->IsEmpty())
        key = DataSet->FieldByName(KeyField)->Value();
    DataSet->Close();
    DataSet->Open();
    if (key.hasValue())
        DataSet->Locate(KeyField, key);
    // GoLast replaces the relocated position with the last row, but only when a key field is
    // named.
    if (GoLast && !KeyField.isEmpty() && !DataSet->Eof())
        DataSet->Last();
    watch.Stop();
    Globals->DebugLog({this},
                      QStringLiteral(" Refresh_List -> ") + DataSet->Name() + QLatin1Char('(') +
                          KeyField + QLatin1Char(')'),
                      watch.ElapsedText());
    return !DataSet->IsEmpty();
}

// A non-zero Tag marks a dataset whose provider is registered with the connection module, so only
// those are released. A null pointer returns true. If ReleaseDataSet raises, the dataset is
// neither deleted nor cleared, and the result is false.
bool TDM::Destroy_Dataset(TClientDataSet*& DataSet) {
    try {
        if (DataSet && DataSet->Tag() != 0)
            m_zrmb.ReleaseDataSet(DataSet);
        delete DataSet;
        DataSet = nullptr;
        return true;
    } catch (const std::exception& e) {
        Globals->LogException(LogSender(this), e);
        return false;
    }
}

TDateTime TDM::Get_DatabaseDateTime() {
    // The date and the time of one moment, in one call.
    return m_zrmb.GetServerDateTime();
}

TReconcileAction TDM::ClientDataSetReconcileError(TClientDataSet& DataSet, TReconcileError& E,
                                                  TUpdateKind UpdateKind) {
    // The reconcile dialog chooses the action for the refused update.
    return TReconcileErrorForm::HandleReconcileError(&DataSet, UpdateKind, E);
}
