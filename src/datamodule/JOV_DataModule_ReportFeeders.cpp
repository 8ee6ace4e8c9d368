/*
 * Defines every report feeder to produce no rows: each one ignores its arguments, closes
 * cDS_Report through noRows and returns false.
 */
#include "JOV_DataModule_Unit.h"

// Stand-ins of the report feeders: each leaves the report dataset closed, which the catalogue
// answers with "No Data to Satisfy Report".

namespace {
// Closing the dataset and returning false together leave the caller with no rows to read and no
// open dataset.
bool noRows(TClientDataSet& report) {
    report.Close();
    return false;
}
} // namespace

// The parameters are unnamed because none of them is used; every feeder below ends the same way.
bool TDM::Report_Length_Of_Service(int, int, TDateTime, const QString&) {
    return noRows(cDS_Report);
}
bool TDM::Report_Holidays(int, int, TDateTime, TDateTime, TDateTime, const QString&, bool) {
    return noRows(cDS_Report);
}
bool TDM::Report_Non_Attendance(int, int, TDateTime, TDateTime, const QString&, bool) {
    return noRows(cDS_Report);
}
bool TDM::Report_Dep_A(int, bool, TDateTime, TDateTime, TDateTime) {
    return noRows(cDS_Report);
}
bool TDM::Report_Dep_Activity(int, TDateTime, TDateTime, TDateTime) {
    return noRows(cDS_Report);
}
bool TDM::Report_User_Activity(TDateTime, TDateTime) {
    return noRows(cDS_Report);
}
bool TDM::Report_FTE(int, int, TDateTime, TDateTime, TDateTime, const QString&, bool) {
    return noRows(cDS_Report);
}
// Even the widest signature, with two string lists and three flags, reaches the same closed
// result.
bool TDM::Report_Absence_Details(int, int, TDateTime, TDateTime, TDateTime, const QStringList&,
                                 const QStringList&, bool, const QString&, bool) {
    return noRows(cDS_Report);
}
bool TDM::Report_Attendance_Sheets(int, int, TDateTime, TDateTime, TDateTime, const QString&) {
    return noRows(cDS_Report);
}
bool TDM::Report_Holiday_Summary(int, int, TDateTime, TDateTime, TDateTime, const QString&, bool) {
    return noRows(cDS_Report);
}
bool TDM::Report_Weekly_Absences(int, int, TDateTime, TDateTime, TDateTime, const QString&) {
    return noRows(cDS_Report);
}
bool TDM::Report_Time_Taken(int, int, TDateTime, TDateTime, TDateTime, const QString&, bool) {
    return noRows(cDS_Report);
}
bool TDM::Report_Monthly_Absences(int, int, const QStringList&, TDateTime, TDateTime, TDateTime) {
    return noRows(cDS_Report);
}
bool TDM::Report_Master_Report(const QStringList&, bool) {
    return noRows(cDS_Report);
}
bool TDM::Report_Work_Act(const QStringList&, int, int) {
    return noRows(cDS_Report);
}
bool TDM::Report_Time_by_Dept(int, TDateTime, TDateTime) {
    return noRows(cDS_Report);
}
bool TDM::Report_Time_by_NCHD(int, TDateTime, TDateTime) {
    return noRows(cDS_Report);
}
bool TDM::Report_Time_by_Consultant(int, TDateTime, TDateTime) {
    return noRows(cDS_Report);
}
// Takes no arguments, yet behaves like the rest.
bool TDM::Report_Employee_List() {
    return noRows(cDS_Report);
}
