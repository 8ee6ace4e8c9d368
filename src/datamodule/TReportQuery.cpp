/*
 * Wraps the shared SQL builder in chained clause methods for the report feeders. Column and group
 * lists go onto one builder line each, while tables and conditions are appended as lines of their
 * own. Values collect as named parameters. Sort orders are checked against a fixed list and held
 * in m_order until request, which writes ORDER BY, builds the statement and returns it with the
 * parameters as a provider request. The constructor is the only place the builder is cleared, so
 * one query uses it at a time.
 */
#include "datamodule/TReportQuery.h"

#include "framework/server/zrSQL.h"
#include "platform/data/Exception.h"

namespace {

// The only column names orderBy accepts, matched case-insensitively.
const QStringList kSortColumns = {
    QStringLiteral("JOV_DEPTHEAD.DEPT_DESC"),  QStringLiteral("JOV_EMPLOYEE.EMP_NUM"),
    QStringLiteral("JOV_EMPLOYEE.SURNAME"),    QStringLiteral("JOV_EMPLOYEE.FIRSTNAME"),
    QStringLiteral("JOV_EMPLOYEE.START_DATE"), QStringLiteral("JOV_GRADES.DESCRIPT"),
    QStringLiteral("JOV_TRANSACT.TRANS_CODE"), QStringLiteral("JOV_TRANSACT.START_DATE"),
    QStringLiteral("JOV_TRANSACT.END_DATE"),
};

// The builder writes each of its lines as a clause line of its own: one line, commas within.
void appendToLine(QStringList& lines, const QStringList& items) {
    // Example: columns({"A", "B"}) and then columns({"C"}) leave the single line "A, B, C".
    if (lines.isEmpty())
        lines.append(items.join(QStringLiteral(", ")));
    else
        lines.last() += QStringLiteral(", ") + items.join(QStringLiteral(", "));
}

} // namespace

// Join texts that a feeder passes to from().
const QString TReportQuery::EmployeeDepartmentGrade = QStringLiteral(
    "JOV_EMPLOYEE INNER JOIN JOV_DEPTHEAD ON (JOV_DEPTHEAD.DEPT_CODE = JOV_EMPLOYEE.DEPT_CODE) "
    "INNER JOIN JOV_GRADES ON (JOV_GRADES.GRADE_CODE = JOV_EMPLOYEE.GRADE_CODE)");

const QString TReportQuery::AbsenceEmployeeDepartmentGrade = QStringLiteral(
    "JOV_TRANSACT INNER JOIN JOV_TRANSCOD ON (JOV_TRANSCOD.TRANS_CODE = JOV_TRANSACT.TRANS_CODE) "
    "INNER JOIN JOV_EMPLOYEE ON (JOV_EMPLOYEE.EMP_HID = JOV_TRANSACT.EMP_HID) INNER JOIN "
    "JOV_DEPTHEAD ON (JOV_DEPTHEAD.DEPT_CODE = JOV_EMPLOYEE.DEPT_CODE) INNER JOIN JOV_GRADES ON "
    "(JOV_GRADES.GRADE_CODE = JOV_EMPLOYEE.GRADE_CODE)");

TReportQuery::TReportQuery(TzrSQL& builder) : m_builder(builder) {
    m_builder.Clear();
}

TReportQuery& TReportQuery::columns(const QStringList& columns) {
    appendToLine(m_builder.Columns(), columns);
    return *this;
}

TReportQuery& TReportQuery::from(const QString& tables) {
    m_builder.From().append(tables);
    return *this;
}

TReportQuery& TReportQuery::where(const QString& condition) {
    m_builder.Where().append(condition);
    return *this;
}

TReportQuery& TReportQuery::groupBy(const QStringList& columns) {
    appendToLine(m_builder.GroupBy(), columns);
    return *this;
}

TReportQuery& TReportQuery::param(const QString& name, const Variant& value) {
    m_params.append({name, value});
    return *this;
}

TReportQuery& TReportQuery::department(int DEPT_CODE) {
    // The code is formatted with QString::number, so only digits reach the SQL text.
    m_builder.AddFilter(QString::number(DEPT_CODE), QStringLiteral("Department"),
                        QStringLiteral("JOV_EMPLOYEE.DEPT_CODE"), QString::number(DEPT_CODE));
    return *this;
}

TReportQuery& TReportQuery::grade(int GRADE_CODE) {
    m_builder.AddFilter(QString::number(GRADE_CODE), QStringLiteral("Grade"),
                        QStringLiteral("JOV_EMPLOYEE.GRADE_CODE"), QString::number(GRADE_CODE));
    return *this;
}

TReportQuery& TReportQuery::employeesOf(int DEPT_CODE, int GRADE_CODE, TDateTime reportDate) {
    // Adds the END_DATE condition and its parameter first, then the department and grade filters.
    return notLeaver(reportDate).department(DEPT_CODE).grade(GRADE_CODE);
}

TReportQuery& TReportQuery::daysSystem(bool days) {
    // SQL comparisons: an employee without a system is in neither list.
    return where(days ? QStringLiteral("JOV_EMPLOYEE.DAYS_SYSTEM <> 'F'")
                      : QStringLiteral("JOV_EMPLOYEE.DAYS_SYSTEM = 'F'"));
}

// The placeholder and the parameter share one name, so a caller who picks another name keeps both
// in step.
TReportQuery& TReportQuery::notLeaver(TDateTime reportDate, const QString& param) {
    where(QStringLiteral("(JOV_EMPLOYEE.END_DATE IS NULL OR JOV_EMPLOYEE.END_DATE >= :%1)")
              .arg(param));
    return this->param(param, reportDate);
}

TReportQuery& TReportQuery::within(const QString& column, TDateTime start, TDateTime end,
                                   const QString& startParam, const QString& endParam) {
    where(QStringLiteral("%1 >= :%2 AND %1 <= :%3").arg(column, startParam, endParam));
    return param(startParam, start).param(endParam, end);
}

TReportQuery& TReportQuery::countingAbsences() {
    // IS NULL is tested on its own because, in SQL, NOT IN is not true for a NULL value, so such
    // rows would otherwise be dropped.
    return where(QStringLiteral("(JOV_TRANSACT.TAKEN IS NULL OR JOV_TRANSACT.TAKEN = '' OR "
                                "JOV_TRANSACT.TAKEN NOT IN ('N', 'R'))"));
}

TReportQuery& TReportQuery::inList(const QString& column, const QStringList& codes) {
    m_builder.AddInList(codes, QString(), column);
    return *this;
}

TReportQuery& TReportQuery::orderBy(const QString& orderText) {
    QStringList columns;
    // Pieces are split on commas, empty ones are skipped and each is trimmed. An unknown column
    // throws before anything is appended, so a failed call leaves m_order as it was.
    for (const QString& part : orderText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString column = part.trimmed();
        if (!IsSortColumn(column))
            throw Exception(QStringLiteral("'%1' is not a sort order of the reports").arg(column));
        columns.append(column);
    }
    m_order.append(columns);
    return *this;
}

TReportQuery& TReportQuery::thenBy(const QString& columns) {
    // This text is not checked against the sort columns and goes into the order as given.
    m_order.append(columns);
    return *this;
}

TProviderLoader::TRequest TReportQuery::request(const QString& requestName) {
    // ORDER BY is written only here, from m_order in the order of the calls, so the sort order
    // comes before anything added by thenBy.
    if (!m_order.isEmpty())
        appendToLine(m_builder.OrderBy(), m_order);
    m_builder.BuildSQL();
    // The other request fields keep their defaults: key fields "#", the product's channel, and a
    // dataset that is opened rather than executed.
    return {.requestName = requestName, .sql = m_builder.SQLText(), .params = m_params};
}

bool TReportQuery::IsSortColumn(const QString& column) {
    return kSortColumns.contains(column, Qt::CaseInsensitive);
}

QString TReportQuery::Empty(const char* column, const QString& name) {
    // Example: Empty("NULL_DOUBLE", "HOURS") gives "JOV_EMPLOYEE.NULL_DOUBLE AS HOURS".
    return QStringLiteral("JOV_EMPLOYEE.") + QLatin1String(column) + QStringLiteral(" AS ") + name;
}
