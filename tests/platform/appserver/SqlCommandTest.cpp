/*
 * Table-driven tests of SqlCommand parsing. The first test checks that :name parameters found
 * outside literals, comments, quoted identifiers and dollar bodies become positional ? marks. Each
 * mark points to an entry in a list of distinct names. The second test checks how the first table
 * of the outermost FROM is picked.
 */
#include "platform/appserver/SqlCommand.h"

#include <gtest/gtest.h>

namespace {

struct ScanCase {
    const char* sql;
    // The distinct parameter names, in the spelling of their first occurrence.
    QStringList names;
    const char* positional;
    // One entry per ? in order, each an index into names. For example, :A, :B, :a gives {0, 1, 0}.
    QList<int> placeholders;
};

TEST(SqlCommand, ScansParametersOutsideLiteralsCommentsAndCasts) {
    const ScanCase cases[] = {
        {"select * from T where A = :A and B = :b",
         {"A", "b"},
         "select * from T where A = ? and B = ?",
         {0, 1}},
        // a literal with a colon, a cast and a repeated name
        {"select '12:30' as T, x::int from T where A = :A or :a is null",
         {"A"},
         "select '12:30' as T, x::int from T where A = ? or ? is null",
         {0, 0}},
        {"select * from T where A = :First and B = :Second and C = :FIRST",
         {"First", "Second"},
         "select * from T where A = ? and B = ? and C = ?",
         {0, 1, 0}},
        // comments go, quoted identifiers and dollar bodies stay as they are
        {"select \"a:b\" from T -- :notme\nwhere A = :A /* :nor */",
         {"A"},
         "select \"a:b\" from T  \nwhere A = ?  ",
         {0}},
        {"select $$ :x $$, $tag$ it's :y $tag$ from T where Z = :Z",
         {"Z"},
         "select $$ :x $$, $tag$ it's :y $tag$ from T where Z = ?",
         {0}},
        {"select 'it''s :not' from T where D = :D_1",
         {"D_1"},
         "select 'it''s :not' from T where D = ?",
         {0}},
        {"select a: from T", {}, "select a: from T", {}},
        // identifiers in brackets and back quotes, as SQLite takes them
        {"select [a:b], `c:d` from T where E = :E",
         {"E"},
         "select [a:b], `c:d` from T where E = ?",
         {0}},
        {"update T set A = :A where ID = :ID",
         {"A", "ID"},
         "update T set A = ? where ID = ?",
         {0, 1}},
    };
    for (const ScanCase& c : cases) {
        const SqlCommand command(QString::fromUtf8(c.sql));
        EXPECT_EQ(command.parameterNames(), c.names) << c.sql;
        EXPECT_EQ(command.positionalText(), QString::fromUtf8(c.positional)) << c.sql;
        EXPECT_EQ(command.placeholderParameters(), c.placeholders) << c.sql;
    }
}

TEST(SqlCommand, FindsTheFirstTableOfTheOutermostFrom) {
    const struct {
        const char* sql;
        const char* table;
    } cases[] = {
        {"select * from JOV_YEARS order by YEAR_END DESC", "JOV_YEARS"},
        {"SELECT e.*, g.DESCRIPT FROM JOV_EMPLOYEE e JOIN JOV_GRADES g ON g.GRADE_CODE = "
         "e.GRADE_CODE",
         "JOV_EMPLOYEE"},
        {"select (select max(x) from B) as M, extract(year from d) from A, C", "A"},
        {"select * from public.JOV_AUDIT", "JOV_AUDIT"},
        {"select * from \"Quoted\"", "Quoted"},
        {"select * from (select * from A) q", ""},
        {"select 1", ""},
        {"select 'from X' as t from -- from Y\n Z", "Z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SqlCommand(QString::fromUtf8(c.sql)).firstFromTable(), QString::fromUtf8(c.table))
            << c.sql;
}

} // namespace
