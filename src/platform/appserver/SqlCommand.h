#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// An SQL command with ":name" parameters, read once. A parameter is a colon followed by letters,
// digits or "_" outside string literals, quoted identifiers, dollar-quoted bodies and comments;
// "::" (a PostgreSQL cast) is not one. A name used twice is one parameter (names compare without
// regard to case, the first spelling is kept). The positional form has "?" for every occurrence
// and no comments, so each value is bound, never pasted.
class SqlCommand {
public:
    SqlCommand() = default;
    explicit SqlCommand(const QString& text);

    // In order of first occurrence.
    const QStringList& parameterNames() const { return m_names; }
    const QString& positionalText() const { return m_positional; }
    // For each "?" of positionalText(), the index of its parameter in parameterNames().
    const QList<int>& placeholderParameters() const { return m_placeholders; }
    // The positional form with some placeholders cast to a type ("CAST(? AS integer)"), keyed
    // by the placeholder's index, for an engine that cannot tell a parameter's type on its own.
    QString positionalText(const QHash<int, QString>& casts) const;
    // The table named first after the outermost FROM ("a" of "from a x join b"), without a
    // schema or quotes; empty when the command reads from none or from a subquery.
    QString firstFromTable() const;

private:
    QString m_positional;
    QStringList m_names;
    QList<int> m_placeholders;
    QList<qsizetype> m_offsets; // of each "?" in m_positional
};
