/*
 * Rewrites an SQL text with ":name" parameters into a positional "?" form once, in the
 * constructor, and answers questions about that form afterwards. SqlLexer splits the text into
 * runs of code, quoted pieces and comments. The constructor copies quoted pieces unchanged, puts a
 * blank for each comment, and looks for parameters only in code, recording for each "?" its
 * parameter's index and its offset. positionalText(casts) uses those offsets to wrap chosen
 * placeholders in CAST, and firstFromTable lexes the positional text again to find the first table
 * after the outermost FROM.
 */
#include "platform/appserver/SqlCommand.h"

namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Walks an SQL text and tells the caller about the code between literals and comments.
class SqlLexer {
public:
    // Only a reference is kept, so the text must outlive the lexer; both users keep it alive for
    // the whole walk.
    explicit SqlLexer(const QString& text) : m_text(text) {}

    enum class Kind { Code, Literal, Comment };
    struct Piece {
        Kind kind;
        qsizetype start;
        qsizetype length;
    };

    // The next piece: a run of code, one literal or quoted identifier (quotes included), or one
    // comment. False at the end.
    bool next(Piece& piece) {
        if (m_pos >= m_text.size())
            return false;
        const qsizetype start = m_pos;
        const QChar c = m_text.at(m_pos);
        // A literal that is never closed runs to the end of the text.
        if (const QChar close = closingQuote(c); !close.isNull()) {
            skipQuoted(close);
            piece = {Kind::Literal, start, m_pos - start};
        } else if (c == u'-' && peek(1) == u'-') {
            while (m_pos < m_text.size() && m_text.at(m_pos) != u'\n')
                ++m_pos;
            piece = {Kind::Comment, start, m_pos - start};
        } else if (c == u'/' && peek(1) == u'*') {
            const qsizetype end = m_text.indexOf(QStringLiteral("*/"), m_pos + 2);
            m_pos = end < 0 ? m_text.size() : end + 2;
            piece = {Kind::Comment, start, m_pos - start};
        } else if (c == u'$' && dollarTagLength() > 0) {
            const qsizetype tagLength = dollarTagLength();
            const QString tag = m_text.mid(m_pos, tagLength);
            const qsizetype end = m_text.indexOf(tag, m_pos + tagLength);
            m_pos = end < 0 ? m_text.size() : end + tagLength;
            piece = {Kind::Literal, start, m_pos - start};
        } else {
            // The first character is taken whatever it is, so the lexer always advances. The run
            // ends before anything that opens a quote, comment or dollar tag, except a "$" right
            // after a letter, digit or "_", which stays code.
            ++m_pos;
            while (m_pos < m_text.size() && !startsSpecial())
                ++m_pos;
            piece = {Kind::Code, start, m_pos - start};
        }
        return true;
    }

private:
    QChar peek(qsizetype offset) const {
        const qsizetype at = m_pos + offset;
        return at < m_text.size() ? m_text.at(at) : QChar();
    }
    bool startsSpecial() const {
        const QChar c = m_text.at(m_pos);
        return !closingQuote(c).isNull() || (c == u'-' && peek(1) == u'-') ||
               (c == u'/' && peek(1) == u'*') ||
               (c == u'$' && (m_pos == 0 || !isNameChar(m_text.at(m_pos - 1))) &&
                dollarTagLength() > 0);
    }
    // Literals and the three forms of quoted identifier ("a", [a] and `a`): the character that
    // ends one opened by `c`, null for any other character.
    static QChar closingQuote(QChar c) {
        switch (c.unicode()) {
        case u'\'':
        case u'"':
        case u'`':
            return c;
        case u'[':
            return u']';
        default:
            return {};
        }
    }
    // A doubled quote inside stays inside, so toggling on every closing quote is enough.
    void skipQuoted(QChar close) {
        // Steps past the opening quote. For 'it''s' the first piece is 'it' and the next starts at
        // the second quote as 's'; both are literals and copied as they are, so the result is the
        // same.
        ++m_pos;
        while (m_pos < m_text.size())
            if (m_text.at(m_pos++) == close)
                return;
    }
    // "$$" or "$tag$" at the position: its length, else 0.
    qsizetype dollarTagLength() const {
        // Tag characters are letters and "_" only: "$$" gives 2 and "$fn$" gives 4, while "$1"
        // gives 0 because a digit neither continues the tag nor closes it.
        qsizetype at = m_pos + 1;
        while (at < m_text.size() && (m_text.at(at).isLetter() || m_text.at(at) == u'_'))
            ++at;
        return at < m_text.size() && m_text.at(at) == u'$' ? at - m_pos + 1 : 0;
    }

    const QString& m_text;
    qsizetype m_pos = 0;
};

} // namespace

SqlCommand::SqlCommand(const QString& text) {
    SqlLexer lexer(text);
    SqlLexer::Piece piece;
    // The positional form is about as long as the text, since each parameter shrinks to one "?".
    m_positional.reserve(text.size());
    while (lexer.next(piece)) {
        if (piece.kind == SqlLexer::Kind::Comment) {
            m_positional.append(u' ');
            continue;
        }
        if (piece.kind == SqlLexer::Kind::Literal) {
            m_positional.append(QStringView(text).mid(piece.start, piece.length));
            continue;
        }
        const qsizetype end = piece.start + piece.length;
        for (qsizetype i = piece.start; i < end; ++i) {
            const QChar c = text.at(i);
            if (c != u':') {
                m_positional.append(c);
                continue;
            }
            // The second colon is skipped along with the first, so "x::int" cannot start a
            // parameter named "int".
            if (i + 1 < end && text.at(i + 1) == u':') {
                m_positional.append(QStringLiteral("::"));
                ++i;
                continue;
            }
            qsizetype last = i + 1;
            while (last < end && isNameChar(text.at(last)))
                ++last;
            // A colon followed by no name character stays a plain colon.
            if (last == i + 1) {
                m_positional.append(c);
                continue;
            }
            const QString name = text.mid(i + 1, last - i - 1);
            qsizetype index = -1;
            // The search ignores case, so ":Id" then ":ID" share index 0 and the name keeps the
            // spelling "Id".
            for (qsizetype n = 0; n < m_names.size() && index < 0; ++n)
                if (m_names.at(n).compare(name, Qt::CaseInsensitive) == 0)
                    index = n;
            if (index < 0) {
                index = m_names.size();
                m_names.append(name);
            }
            m_placeholders.append(int(index));
            m_offsets.append(m_positional.size());
            m_positional.append(u'?');
            // Set to the last name character, so the loop's increment resumes right after the
            // name.
            i = last - 1;
        }
    }
}

QString SqlCommand::positionalText(const QHash<int, QString>& casts) const {
    // Without casts the stored text is returned as it is.
    if (casts.isEmpty())
        return m_positional;
    QString text;
    qsizetype from = 0;
    // With "a = ? and b = ?" (offsets 4 and 14) and casts {1: "integer"}, placeholder 0 is
    // skipped, the text up to offset 14 is copied, then "CAST(? AS integer)" is added and copying
    // resumes at 15.
    for (qsizetype i = 0; i < m_offsets.size(); ++i) {
        const auto cast = casts.constFind(int(i));
        if (cast == casts.constEnd())
            continue;
        text += QStringView(m_positional).mid(from, m_offsets[i] - from);
        text += QStringLiteral("CAST(? AS %1)").arg(*cast);
        from = m_offsets[i] + 1;
    }
    return text + m_positional.mid(from);
}

// Comments are already blanks in the positional text, so the lexer sees only code and literals. A
// word may contain dots, so "s.t" gives "t".
QString SqlCommand::firstFromTable() const {
    // Words of the code at depth 0, in order; literals count as non-words.
    SqlLexer lexer(m_positional);
    SqlLexer::Piece piece;
    int depth = 0;
    bool afterFrom = false;
    while (lexer.next(piece)) {
        if (piece.kind != SqlLexer::Kind::Code) {
            // After FROM, a double-quoted name is unquoted and its doubled quotes undone; any
            // other quoted piece gives an empty name.
            if (afterFrom) {
                // A quoted table name: take it without its quotes.
                const QString quoted = m_positional.mid(piece.start, piece.length);
                if (quoted.startsWith(u'"'))
                    return quoted.mid(1, quoted.size() - 2)
                        .replace(QStringLiteral("\"\""), QStringLiteral("\""));
                return {};
            }
            continue;
        }
        const qsizetype end = piece.start + piece.length;
        qsizetype i = piece.start;
        while (i < end) {
            const QChar c = m_positional.at(i);
            if (c == u'(') {
                // An opening parenthesis straight after FROM means a subquery, so no table is
                // named.
                if (afterFrom && depth == 0)
                    return {};
                ++depth;
                ++i;
            } else if (c == u')') {
                --depth;
                ++i;
            } else if (isNameChar(c)) {
                qsizetype last = i;
                while (last < end &&
                       (isNameChar(m_positional.at(last)) || m_positional.at(last) == u'.'))
                    ++last;
                const QString word = m_positional.mid(i, last - i);
                if (afterFrom && depth == 0) {
                    const qsizetype dot = word.lastIndexOf(u'.');
                    return dot < 0 ? word : word.mid(dot + 1);
                }
                // A FROM inside parentheses, as in a subquery in the select list, does not count.
                if (depth == 0 && word.compare(QStringLiteral("from"), Qt::CaseInsensitive) == 0)
                    afterFrom = true;
                i = last;
            } else {
                ++i;
            }
        }
    }
    return {};
}
