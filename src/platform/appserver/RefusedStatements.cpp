/*
 * Judges a statement by its text alone. tokensOf splits the text into lower-case words and
 * one-character punctuation, collapsing string literals to "'" and unquoting quoted names.
 * refusedKind then tests that token list against fixed word sets in a set order, and the first
 * test that matches names the kind. check caches these verdicts per thread and throws for any
 * refused kind. The function lists are static locals shared by refusedKind and isWithheldFunction.
 */
#include "platform/appserver/RefusedStatements.h"

#include "platform/data/Exception.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace {

// The words and punctuation of a statement outside comments and string literals, in lower case:
// a literal stands as one token "'", a quoted name as its name.
QStringList tokensOf(const QString& sql) {
    QStringList tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Moves i past the next occurrence of end, or to the end of the text when there is none, so an
    // unclosed comment or dollar-quoted body takes the rest of the statement.
    const auto skipTo = [&](const QString& end) {
        const qsizetype at = sql.indexOf(end, i);
        i = at < 0 ? n : at + end.size();
    };
    while (i < n) {
        const QChar c = sql.at(i);
        // Past the end, next is a null QChar, which matches none of the tests below.
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && next == u'-') {
            // A line comment runs up to its newline, and the newline is skipped with it.
            skipTo(QStringLiteral("\n"));
        } else if (c == u'/' && next == u'*') {
            i += 2;
            skipTo(QStringLiteral("*/"));
        } else if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            // A bracket closes with "]", and each of the three quote marks closes with itself.
            const QChar close = c == u'[' ? QChar(u']') : c;
            const qsizetype start = ++i;
            // A doubled quote inside stays inside.
            while (i < n) {
                // Inside a quote, a doubled closing mark is an escaped one and the scan steps over
                // both. For 'it''s' the first pair is stepped over and the final quote ends the
                // literal. A "]]" pair is not an escape, so the first "]" ends a bracketed name.
                if (sql.at(i) == close && !(i + 1 < n && sql.at(i + 1) == close && close != u']'))
                    break;
                i += sql.at(i) == close ? 2 : 1;
            }
            const QString name = sql.mid(start, i - start).replace(QString(2, close), close);
            // Steps past the closing mark. When the text ends unclosed, i goes one past n, which
            // still ends the outer loop.
            ++i;
            // Literals and empty quoted names both become "'", so neither can read as a keyword. A
            // double-quoted DROP yields "drop", the same token as the bare word.
            tokens << (c == u'\'' || name.isEmpty() ? QStringLiteral("'") : name.toLower());
        } else if (c == u'$' && (next == u'$' || next.isLetter() || next == u'_')) {
            // Dollar quoting: the tag runs from this "$" to the next one. For $$abc$$ the tag is
            // "$$", and the body up to the matching "$$" becomes one "'" token.
            const qsizetype close = sql.indexOf(u'$', i + 1);
            const QString tag = close < 0 ? QString() : sql.mid(i, close - i + 1);
            // With no closing "$", or a space inside the tag, only the "$" is emitted, and
            // scanning goes on at the next character.
            if (tag.isEmpty() || tag.mid(1, tag.size() - 2).contains(u' ')) {
                tokens << QStringLiteral("$");
                ++i;
            } else {
                i = close + 1;
                skipTo(tag);
                tokens << QStringLiteral("'");
            }
        } else if (c.isLetterOrNumber() || c == u'_') {
            const qsizetype start = i;
            // After its first character a word may hold "$", so "a$b" stays one token.
            while (i < n &&
                   (sql.at(i).isLetterOrNumber() || sql.at(i) == u'_' || sql.at(i) == u'$'))
                ++i;
            // Lower-cased, so the set lookups below ignore the case the client wrote.
            tokens << sql.mid(start, i - start).toLower();
        } else {
            // Any other character, such as ".", "=" or "(", is a token of its own; isWritingPragma
            // relies on that.
            tokens << QString(c);
            ++i;
        }
    }
    return tokens;
}

// Only the first token is tested against these words, so an END inside a CASE expression is not
// taken for transaction control.
const QSet<QString> kTransactionControl = {QStringLiteral("begin"),    QStringLiteral("commit"),
                                           QStringLiteral("rollback"), QStringLiteral("savepoint"),
                                           QStringLiteral("release"),  QStringLiteral("end"),
                                           QStringLiteral("start"),    QStringLiteral("abort")};

// PRAGMAs that take an argument and only read.
const QSet<QString> kReadingPragmas = {
    QStringLiteral("table_info"),        QStringLiteral("table_xinfo"),
    QStringLiteral("index_info"),        QStringLiteral("index_xinfo"),
    QStringLiteral("index_list"),        QStringLiteral("foreign_key_list"),
    QStringLiteral("foreign_key_check"), QStringLiteral("integrity_check"),
    QStringLiteral("quick_check"),       QStringLiteral("table_list")};

// Every token is compared with these names, so one inside a subquery counts as much as one at the
// top.
const QSet<QString> kServerFileFunctions = {
    QStringLiteral("pg_read_file"),   QStringLiteral("pg_read_binary_file"),
    QStringLiteral("pg_ls_dir"),      QStringLiteral("pg_stat_file"),
    QStringLiteral("pg_file_write"),  QStringLiteral("pg_file_rename"),
    QStringLiteral("pg_file_unlink"), QStringLiteral("pg_logdir_ls"),
    QStringLiteral("pg_ls_logdir"),   QStringLiteral("pg_ls_waldir"),
    QStringLiteral("pg_ls_tmpdir"),   QStringLiteral("pg_ls_archive_statusdir"),
    QStringLiteral("lo_import"),      QStringLiteral("lo_export")};

// Objects whose code runs when others' statements do, or that run code of their own.
const QSet<QString> kCodeObjects = {
    QStringLiteral("trigger"),  QStringLiteral("function"),  QStringLiteral("procedure"),
    QStringLiteral("routine"),  QStringLiteral("rule"),      QStringLiteral("aggregate"),
    QStringLiteral("operator"), QStringLiteral("language"),  QStringLiteral("extension"),
    QStringLiteral("cast"),     QStringLiteral("transform"), QStringLiteral("event")};

// What CREATE, ALTER or DROP at the start of a statement administers besides the schema.
const QSet<QString> kAdministeredObjects = {
    QStringLiteral("role"),     QStringLiteral("user"),         QStringLiteral("group"),
    QStringLiteral("database"), QStringLiteral("system"),       QStringLiteral("tablespace"),
    QStringLiteral("server"),   QStringLiteral("subscription"), QStringLiteral("publication"),
    QStringLiteral("default"),  QStringLiteral("owned")};

// Words between CREATE and the kind of object it creates.
const QSet<QString> kCreateModifiers = {
    QStringLiteral("or"),         QStringLiteral("replace"),    QStringLiteral("temp"),
    QStringLiteral("temporary"),  QStringLiteral("constraint"), QStringLiteral("trusted"),
    QStringLiteral("procedural"), QStringLiteral("unique"),     QStringLiteral("global"),
    QStringLiteral("local"),      QStringLiteral("unlogged"),   QStringLiteral("recursive")};

const QSet<QString> kDefinitionVerbs = {QStringLiteral("create"), QStringLiteral("alter"),
                                        QStringLiteral("drop")};

// The kind of object the definition verb at `at` names.
QString definedKind(const QStringList& tokens, qsizetype at) {
    // After CREATE, modifiers such as OR REPLACE or TEMP are passed over, while ALTER and DROP
    // take the next word directly. "create or replace function f" gives "function", and "drop
    // trigger t" gives "trigger".
    qsizetype kind = at + 1;
    if (tokens.at(at) == u"create")
        while (kind < tokens.size() && kCreateModifiers.contains(tokens.at(kind)))
            ++kind;
    // value gives an empty string past the end, and that string is in no set.
    return tokens.value(kind);
}

// Also nested, as CREATE SCHEMA holds its elements, and ALTER TABLE ... ENABLE TRIGGER.
bool definesCode(const QStringList& tokens) {
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString& token = tokens.at(i);
        if (kDefinitionVerbs.contains(token) && kCodeObjects.contains(definedKind(tokens, i)))
            return true;
        // Matches ENABLE or DISABLE, with an optional ALWAYS or REPLICA, followed by TRIGGER or
        // RULE. "alter table t enable always trigger x" is caught here.
        if (token == u"enable" || token == u"disable") {
            qsizetype kind = i + 1;
            if (tokens.value(kind) == u"always" || tokens.value(kind) == u"replica")
                ++kind;
            if (tokens.value(kind) == u"trigger" || tokens.value(kind) == u"rule")
                return true;
        }
    }
    return false;
}

bool administers(const QStringList& tokens) {
    // first() needs a non-empty list; refusedKind returns early on an empty one before it calls
    // this.
    const QString& first = tokens.first();
    // Catches, for example, "create role r", "alter default privileges" and "drop owned by x",
    // each through the word after the verb.
    if (kDefinitionVerbs.contains(first) && kAdministeredObjects.contains(definedKind(tokens, 0)))
        return true;
    if (first == u"reassign" || (first == u"security" && tokens.value(1) == u"label"))
        return true;
    // A GRANT or REVOKE anywhere in the statement refuses it, not only at its start.
    return tokens.contains(QStringLiteral("grant")) || tokens.contains(QStringLiteral("revoke"));
}

bool isWritingPragma(const QStringList& tokens) {
    int at = 1;
    if (tokens.size() > at + 2 && tokens.at(at + 1) == u".")
        at += 2; // a schema in front of the name
    const QString name = tokens.value(at);
    const QString after = tokens.value(at + 1);
    return (after == u"=" || after == u"(") && !kReadingPragmas.contains(name);
}

} // namespace

// The tests run in a fixed order, and the first match names the kind. A call of set_config would
// also match the server-control list, but the SET test comes earlier and names it first.
QString RefusedStatements::refusedKind(const QString& statement) {
    const QStringList tokens = tokensOf(statement);
    if (tokens.isEmpty())
        return {};
    const QString& first = tokens.first();
    // PREPARE TRANSACTION is refused, while a PREPARE of an ordinary statement goes on to the
    // other tests.
    if (kTransactionControl.contains(first) ||
        (first == u"prepare" && tokens.value(1) == u"transaction"))
        return QStringLiteral("transaction control");
    if (first == u"attach" || first == u"detach")
        return QStringLiteral("ATTACH and DETACH");
    if (first == u"vacuum")
        return QStringLiteral("VACUUM");
    if (first == u"pragma" && isWritingPragma(tokens))
        return QStringLiteral("a writing PRAGMA");
    // LOAD counts only at the start, but the load_extension call counts wherever it stands.
    if (first == u"load" || tokens.contains(QStringLiteral("load_extension")))
        return QStringLiteral("extension loading");
    if (first == u"copy")
        return QStringLiteral("COPY");
    if (first == u"set" || first == u"reset" || tokens.contains(QStringLiteral("set_config")))
        return QStringLiteral("SET and RESET of server settings");
    for (const QString& token : tokens)
        if (kServerFileFunctions.contains(token))
            return QStringLiteral("the server's file functions");
    // DO counts only as the first word, while definesCode searches the whole statement.
    if (first == u"do" || definesCode(tokens))
        return QStringLiteral(
            "CREATE, ALTER or DROP of triggers, functions, procedures or rules, nor DO");
    if (administers(tokens))
        return QStringLiteral("role, database and system administration");
    // One pass tests each token against three lists, so the earliest matching token decides among
    // these three kinds.
    for (const QString& token : tokens) {
        if (serverControlFunctions().contains(token))
            return QStringLiteral("the functions that signal or reconfigure the database server");
        if (advisoryLockFunctions().contains(token))
            return QStringLiteral("advisory locks");
        if (activityReaders().contains(token))
            return QStringLiteral("the reading of other sessions' activity");
    }
    return {};
}

// A session lock outlives the statement that takes it, and every client statement runs as the
// one client login: one user could hold up the others and every later server start.
const QStringList& RefusedStatements::advisoryLockFunctions() {
    // A function-local static, built once on first use and then shared by every caller.
    static const QStringList names = {QStringLiteral("pg_advisory_lock"),
                                      QStringLiteral("pg_advisory_lock_shared"),
                                      QStringLiteral("pg_advisory_unlock"),
                                      QStringLiteral("pg_advisory_unlock_shared"),
                                      QStringLiteral("pg_advisory_unlock_all"),
                                      QStringLiteral("pg_advisory_xact_lock"),
                                      QStringLiteral("pg_advisory_xact_lock_shared"),
                                      QStringLiteral("pg_try_advisory_lock"),
                                      QStringLiteral("pg_try_advisory_lock_shared"),
                                      QStringLiteral("pg_try_advisory_xact_lock"),
                                      QStringLiteral("pg_try_advisory_xact_lock_shared")};
    return names;
}

// Every client statement runs as the one client login, and a login sees the statement texts of
// its own backends: each user would read the others' statements with their values.
const QStringList& RefusedStatements::activityReaders() {
    static const QStringList names = {QStringLiteral("pg_stat_activity"),
                                      QStringLiteral("pg_stat_get_activity"),
                                      QStringLiteral("pg_stat_get_backend_activity")};
    return names;
}

// Compares names exactly and with case; the lists are lower-case, so only lower-case names match.
bool RefusedStatements::isWithheldFunction(const QString& name) {
    return serverControlFunctions().contains(name) || advisoryLockFunctions().contains(name) ||
           activityReaders().contains(name);
}

// set_config is listed here as well, so isWithheldFunction covers it even though refusedKind
// reports it at the SET test.
const QStringList& RefusedStatements::serverControlFunctions() {
    static const QStringList names = {QStringLiteral("pg_terminate_backend"),
                                      QStringLiteral("pg_cancel_backend"),
                                      QStringLiteral("pg_reload_conf"),
                                      QStringLiteral("pg_rotate_logfile"),
                                      QStringLiteral("pg_promote"),
                                      QStringLiteral("pg_switch_wal"),
                                      QStringLiteral("pg_create_restore_point"),
                                      QStringLiteral("pg_log_backend_memory_contexts"),
                                      QStringLiteral("pg_wal_replay_pause"),
                                      QStringLiteral("pg_wal_replay_resume"),
                                      QStringLiteral("set_config")};
    return names;
}

QStringList RefusedStatements::tokensOf(const QString& sql) {
    // The "::" selects the free function in the anonymous namespace; unqualified, the name would
    // find this member and call it again.
    return ::tokensOf(sql);
}

void RefusedStatements::check(const QString& statement) {
    // Clients send the same few texts again and again; the verdict depends on the text alone.
    thread_local QHash<QString, QString> verdicts;
    auto it = verdicts.constFind(statement);
    if (it == verdicts.constEnd()) {
        // At 256 entries the whole cache is emptied rather than one entry evicted; later checks
        // fill it again.
        if (verdicts.size() >= 256)
            verdicts.clear();
        // Allowed statements are stored with an empty kind, so they are cached as well.
        it = verdicts.insert(statement, refusedKind(statement));
    }
    const QString kind = *it;
    if (!kind.isEmpty())
        throw Exception(
            QStringLiteral("The server does not run %1 for its clients; the statement was refused")
                .arg(kind));
}
