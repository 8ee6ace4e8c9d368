#include "JOV_DataModule_Unit.h"

#include "TField.h"
#include "TemporaryDataSet.h"
#include "zrGlobals.h"
#include "zrStopWatch.h"

namespace {

const QString kSetup = QStringLiteral("select * from JOV_SETUP");
const QString kYears = QStringLiteral("select * from JOV_YEARS order by YEAR_END DESC");

} // namespace

bool TDM::Get_Setup() {
    Load(cDS_SETUP,
         {.requestName = Suffixed(QStringLiteral("cDS_setup")), .sql = kSetup, .packetRecords = 1},
         QStringLiteral(" Get_Setup "));
    return !cDS_SETUP.IsEmpty();
}

int TDM::SetupValue(const QString& column) {
    try {
        TemporaryDataSet setup(m_zrmb, QStringLiteral("cDS_setup"));
        Load(*setup.get(),
             {.requestName = Suffixed(QStringLiteral("cDS_setup")),
              .sql = kSetup,
              .packetRecords = 1},
             QLatin1Char(' ') + column + QLatin1Char(' '));
        return setup->FieldByName(column)->AsInteger();
    } catch (const std::exception& e) {
        Globals->LogException(LogSender(this), e);
        return -1;
    }
}

QString TDM::AbsenceNumberFormat(int Decimals) {
    QString format = QStringLiteral("###,##0");
    if (Decimals > 0)
        format += QLatin1Char('.') + QString(Decimals, QLatin1Char('#'));
    return format;
}

int TDM::Get_Round_ABS() {
    const int decimals = SetupValue(QStringLiteral("ROUND_ABS"));
    Globals->AbsenceNumberFormat = AbsenceNumberFormat(decimals);
    return decimals;
}

int TDM::Get_Round_TC() {
    return SetupValue(QStringLiteral("ROUND_TC"));
}

void TDM::Get_Year_Active(bool Refresh, bool GoToDefault, QString& Description) {
    TzrStopWatch watch;
    watch.Start();
    Description.clear();
    cDS_Years.DisableControls();
    struct Resume {
        TClientDataSet& dataSet;
        ~Resume() { dataSet.EnableControls(); }
    } resume{cDS_Years};
    const auto load = [this] {
        Load(cDS_Years, {.requestName = Suffixed(QStringLiteral("cDS_Years")), .sql = kYears},
             QString());
    };
    if (!cDS_Years.Active()) {
        load();
        GoToDefault = true;
        Refresh = false;
    }
    if (Refresh && !Refresh_List(&cDS_Years, QStringLiteral("YEAR_CODE"), false)) {
        load();
        GoToDefault = true;
    }
    if (!cDS_Years.IsEmpty()) {
        if (Default_Year != -1 && GoToDefault)
            cDS_Years.Locate(QStringLiteral("YEAR_CODE"), Default_Year);
        Description = cDS_Years.FieldByName(QStringLiteral("DESCRIPT"))->AsString();
        Year_Active_Start = cDS_Years.FieldByName(QStringLiteral("YEAR_START"))->AsDateTime();
        Year_Active_End = cDS_Years.FieldByName(QStringLiteral("YEAR_END"))->AsDateTime();
    }
    watch.Stop();
    Globals->DebugLog({this}, QStringLiteral(" Get_Year_Active "), watch.ElapsedText());
}
