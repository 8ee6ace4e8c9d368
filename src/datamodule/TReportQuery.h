#pragma once

#include "datamodule/TProviderLoader.h"
#include "datamodule/TSecurityScope.h"
#include "platform/data/TDateTime.h"

#include <QString>
#include <QStringList>

class TzrSQL;

// One report query as the report feeders build it: the SELECT builder's clauses, the conditions
// the feeders share and the parameters that go with them. Only integers and the columns of the
// report screen's fixed sort orders reach the SQL text; every other value is a parameter.
class TReportQuery {
public:
    // Clears the builder, which the query uses until it is built.
    explicit TReportQuery(TzrSQL& builder);

    TReportQuery& columns(const QStringList& columns);
    TReportQuery& from(const QString& tables);
    TReportQuery& where(const QString& condition);
    TReportQuery& groupBy(const QStringList& columns);
    TReportQuery& param(const QString& name, const Variant& value);

    // "JOV_EMPLOYEE.DEPT_CODE = n" and the same for the grade, each only above 0.
    TReportQuery& department(int DEPT_CODE);
    TReportQuery& grade(int GRADE_CODE);
    // The employees of the department and grade still employed on the report date.
    TReportQuery& employeesOf(int DEPT_CODE, int GRADE_CODE, TDateTime reportDate);
    // Employees keeping their absences in days ("DAYS_SYSTEM" other than "F") or in hours ("F").
    TReportQuery& daysSystem(bool days);
    // Still employed on the report date: no end date, or one on or after it.
    TReportQuery& notLeaver(TDateTime reportDate,
                            const QString& param = QStringLiteral("END_DATE"));
    // The column's value from `start` to `end`, both included.
    TReportQuery& within(const QString& column, TDateTime start, TDateTime end,
                         const QString& startParam, const QString& endParam);
    // Absences that count in balances: TAKEN empty, or neither "N" (not taken) nor "R" (rejected).
    TReportQuery& countingAbsences();
    // One bracketed OR condition of the integer codes; raises for a code that is not an integer.
    TReportQuery& inList(const QString& column, const QStringList& codes);
    // A sort order of the report screen, comma-separated: raises Exception for a column that none
    // of its orders holds, so no other text reaches the statement.
    TReportQuery& orderBy(const QString& orderText);
    // The feeder's own order, after the sort order when there is one.
    TReportQuery& thenBy(const QString& columns);

    // The statement and its parameters, for a provider named `requestName`.
    TProviderLoader::TRequest request(const QString& requestName);

    // The columns a sort order may hold.
    static bool IsSortColumn(const QString& column);

    // One of the employee's always empty columns ("NULL_DOUBLE", "NULL_TIMESTAMP",
    // "NULL_VARCHAR100") under the name of a column that the feeder fills: typed on every engine.
    static QString Empty(const char* column, const QString& name);
    // The employees with their department and grade, and the same under their absences.
    static const QString EmployeeDepartmentGrade;
    static const QString AbsenceEmployeeDepartmentGrade;

private:
    TzrSQL& m_builder;
    TParamValues m_params;
    QStringList m_order;
};
