#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Who may read and change which rows of each table, as data (a JSON document, see
// db/policy.json): for a table and an operation, the ways a session is let through, any one of
// them enough: a permission code it holds, the rows of its own employee ("own") or of the
// employees of its approver scope ("scope"), each with conditions on the row (the status it has
// before and after a change). Administrators pass every rule but the strict ones. A table or an
// operation without a rule is open to everyone.
//
// The rules compile to SQL conditions over the session's context functions jov_administrator(),
// jov_holds(code), jov_employee() and jov_in_scope(group), the same text on both engines. The
// policy also says how the server reads a session's context and writes the audit row of a
// refusal. Table and column names compare without regard to case.
class TablePolicy {
public:
    enum class Operation { Read, Insert, Update, Delete };
    // The row a condition is about: as it is (read, delete, the before-image of an update) or as
    // it will be (insert, the after-image of an update).
    enum class Image { Old, New };

    struct Alternative {
        QString rows;       // empty: any row; "own"; "scope"
        QStringList rights; // one of them held; empty: none needed
        QString where;      // on both images
        QString oldWhere;   // on the row as it is
        QString newWhere;   // on the row as it will be
        // An update that writes none but these; empty: any column. Such an alternative holds
        // only for a change known to keep to them (an apply's row), never for a statement.
        QStringList columns;
    };
    // What a statement needs before any row is looked at, for a clear refusal.
    struct Need {
        QStringList rights; // one of them; empty with `nobody` false: none
        bool nobody = false;
        bool administratorsToo = false;
    };
    // How names stand in a condition: the row, a table (its schema before it), the functions.
    struct Names {
        QString row;
        QString tablePrefix;
        QString functionPrefix;
    };
    // The queries of a session's context; "?" is the user id, then the employee.
    struct Context {
        QString employee;
        QString approves;
        QString groups;     // each group with its parent
        QStringList tables; // a change of these may change a context
    };
    struct RefusalAudit {
        QString table, generator, key, date, time, user, what;
        QHash<QString, QString> fixed;
    };

    // Throws Exception naming what is wrong with the document.
    static TablePolicy fromJson(const QByteArray& json);

    QStringList tables() const;
    bool governs(const QString& table) const { return find(table) != nullptr; }
    // True when the operation has a rule: not everybody may make it on every row.
    bool restricts(const QString& table, Operation operation) const;
    Need need(const QString& table, Operation operation) const;
    // The SQL condition a row must meet for the operation ("1=1" when it has no rule). `written`
    // names the columns the change writes, when they are known.
    QString condition(const QString& table, Operation operation, Image image, const Names& names,
                      const std::optional<QStringList>& written = std::nullopt) const;
    // Columns read only where their condition holds; the rest of the row reads as its rule says.
    QStringList withheldColumns(const QString& table) const;
    QString withheldCondition(const QString& table, const Names& names) const;
    // The rights that let a session read every withheld column of every row.
    QStringList withheldRights(const QString& table) const;
    // The rights that let a session make the operation on every row, whatever it holds.
    QStringList wholeRights(const QString& table, Operation operation) const;

    const Context& context() const { return m_context; }
    const RefusalAudit& refusalAudit() const { return m_audit; }

    static QString nameOf(Operation operation);

private:
    struct Rule {
        bool restricted = false;
        bool strict = false;
        QList<Alternative> alternatives;
    };
    struct Table {
        QString name;
        QString employeeColumn;
        Rule rules[4];
        QStringList withheld;
        Rule withheldRule;
    };

    const Table* find(const QString& table) const;
    static QStringList rightsOfWhole(const Rule& rule);
    QString compile(const Table& table, const Rule& rule, Operation operation, Image image,
                    const Names& names, const std::optional<QStringList>& written) const;
    QString substituted(const Table& table, QString text, const Names& names) const;

    QList<Table> m_tables;
    QString m_scope;
    Context m_context;
    RefusalAudit m_audit;
};
