// Stand-ins for the duration and entitlement operations while they are built elsewhere.
#include "JOV_DataModule_Unit.h"

// Counts calendar days with both ends included, so the 1st to the 5th gives 5; a positive Ratio
// scales that, 5 × 0.5 = 2.5. The unnamed arguments are ignored.
double TDM::Get_Duration_Days(int, int, int, TDateTime StartDate, TDateTime EndDate, bool,
                              double Ratio) {
    const double days = double(EndDate.dayNumber() - StartDate.dayNumber() + 1);
    return Ratio > 0 ? days * Ratio : days;
}

int TDM::Get_Duration_Hours(int, int, int, TDateTime StartDate, TDateTime EndDate, bool) {
    // Gives 480 for each calendar day with both ends included, so a two-day range gives 960.
    return int(EndDate.dayNumber() - StartDate.dayNumber() + 1) * 480;
}

double TDM::Get_Period_Ratio(int) {
    // Always 0, which Get_Duration_Days takes as no ratio.
    return 0;
}

TClientDataSet* TDM::Get_Entitlement_Detail_Summary(int, int GRADE_CODE, TDateTime, TDateTime,
                                                    TDateTime, TDateTime, TDateTime) {
    // Loads only the grade's entitlement columns into a new dataset that is returned to the
    // caller; every other argument is ignored.
    TClientDataSet* summary = NewDataSet(QStringLiteral("cDS_Entitlement_Summary"));
    Load(*summary,
         {.requestName = Suffixed(QStringLiteral("cDS_Entitlement_Summary")),
          .sql = QStringLiteral("select ANNUAL, ANNUALHRS, SERV_DAYS, SERV_HOURS, UNSICK, "
                                "UNSICKHRS, CARRYFWD, CFHRS from JOV_GRADES where "
                                "GRADE_CODE=:GRADE_CODE"),
          .params = {{QStringLiteral("GRADE_CODE"), Variant(GRADE_CODE)}}},
         QString());
    return summary;
}
