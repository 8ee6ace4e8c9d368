/*
 * Cuts a script into statements in a single forward scan. run walks the text one character at a
 * time: quoted text is copied whole, comments are dropped, and each semicolon closes a statement.
 * append records the line of each statement's first non-blank character. Whatever follows the last
 * semicolon becomes the final statement.
 */
#include "platform/appserver/SqlScript.h"

namespace {

class Splitter {
public:
    explicit Splitter(const QString& script) : m_script(script) {}

    QList<SqlScript::Statement> run() {
        while (m_pos < m_script.size()) {
            const QChar c = m_script.at(m_pos);
            if (c == u'\'' || c == u'"') {
                copyQuoted(c);
            } else if (c == u'-' && peek(1) == u'-') {
                skipLineComment();
            } else if (c == u'/' && peek(1) == u'*') {
                skipBlockComment();
            } else if (c == u';') {
                finishStatement();
                ++m_pos;
            } else {
                append(c);
                ++m_pos;
            }
        }
        finishStatement();
        return m_statements;
    }

private:
    QChar peek(int offset) const {
        const qsizetype at = m_pos + offset;
        return at < m_script.size() ? m_script.at(at) : QChar();
    }

    void append(QChar c) {
        if (!m_started && !c.isSpace()) {
            m_current.clear();
            m_startLine = m_line;
            m_started = true;
        }
        m_current.append(c);
        if (c == u'\n')
            ++m_line;
    }

    // A doubled quote inside the literal is part of it, so toggling on every quote works.
    void copyQuoted(QChar quote) {
        append(quote);
        ++m_pos;
        while (m_pos < m_script.size()) {
            const QChar c = m_script.at(m_pos++);
            append(c);
            if (c == quote)
                return;
        }
    }

    // The newline that ends the comment is not consumed, so run appends it next and the line count
    // stays right.
    void skipLineComment() {
        while (m_pos < m_script.size() && m_script.at(m_pos) != u'\n')
            ++m_pos;
    }

    void skipBlockComment() {
        m_pos += 2;
        while (m_pos < m_script.size() && !(m_script.at(m_pos) == u'*' && peek(1) == u'/')) {
            // Newlines inside the comment are kept so that later statements report their true
            // line.
            if (m_script.at(m_pos) == u'\n')
                append(u'\n');
            ++m_pos;
        }
        m_pos += 2;
    }

    void finishStatement() {
        // Stretches holding only blanks, such as ";;" or trailing whitespace, yield no statement.
        const QString text = m_current.trimmed();
        if (!text.isEmpty())
            m_statements.append({text, m_startLine});
        m_current.clear();
        m_started = false;
    }

    const QString& m_script;
    qsizetype m_pos = 0;
    int m_line = 1;
    int m_startLine = 1;
    QString m_current;
    bool m_started = false; // m_current holds more than blanks
    QList<SqlScript::Statement> m_statements;
};

} // namespace

QList<SqlScript::Statement> SqlScript::split(const QString& script) {
    return Splitter(script).run();
}
