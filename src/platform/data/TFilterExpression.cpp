/*
 * Parses filter text once into a tree of Node values and evaluates that tree against rows. Parser
 * reads one token ahead: advance() skips spaces and fills m_token. The parse methods descend by
 * precedence from or, through and and not, to comparisons and operands. evaluate() walks the tree,
 * asking the caller's callback for each field by the name as written. Before comparing, it
 * converts string literals to the type of the other side.
 */
#include "platform/data/TFilterExpression.h"

#include "platform/data/EDatabaseError.h"
#include "platform/data/FieldText.h"

// Not and IsNull use only left; binary nodes own both children.
struct TFilterExpression::Node {
    enum Kind { Literal, Field, Not, And, Or, Compare, IsNull } kind = Literal;
    QString op;          // for Compare: = <> < <= > >=
    Variant value;       // Literal
    QString name;        // Field
    bool negate = false; // IsNull: "is not null"
    std::unique_ptr<Node> left, right;
};

namespace {
using Node = TFilterExpression::Node;

struct Token {
    enum Kind { End, Name, Number, Text, Op, LParen, RParen } kind = End;
    QString text;
    int position = 0;
    bool bracketed = false; // a bracketed name is never a keyword
};

class Parser {
public:
    // Reads the first token at once, so m_token always holds the next unread token.
    explicit Parser(const QString& text) : m_text(text) { advance(); }

    std::unique_ptr<Node> parse() {
        auto node = parseOr();
        // Text left after a complete expression is an error, e.g. "a = 1 = 2" stops at the second
        // "=".
        if (m_token.kind != Token::End)
            fail();
        return node;
    }

private:
    [[noreturn]] void fail() const {
        // The reported position is one-based and points where the current token starts.
        throw EDatabaseError(QStringLiteral("Invalid filter expression '%1' at position %2")
                                 .arg(m_text)
                                 .arg(m_token.position + 1));
    }

    bool isWord(const char* word) const {
        return m_token.kind == Token::Name && !m_token.bracketed &&
               m_token.text.compare(QLatin1StringView(word), Qt::CaseInsensitive) == 0;
    }

    void advance() {
        int i = m_pos;
        while (i < m_text.size() && m_text[i].isSpace())
            ++i;
        // The token is reset before reading, so a failure inside advance() reports where the bad
        // token starts.
        m_token = Token{};
        m_token.position = i;
        if (i >= m_text.size()) {
            m_pos = i;
            return;
        }
        const QChar c = m_text[i];
        if (c == u'(' || c == u')') {
            m_token.kind = c == u'(' ? Token::LParen : Token::RParen;
            m_pos = i + 1;
        } else if (c == u'\'' || c == u'"') {
            QString value;
            int j = i + 1;
            // A quote of the same kind written twice stands for one, so 'O''Brien' reads O'Brien;
            // the other quote character is plain text inside.
            for (;;) {
                if (j >= m_text.size())
                    fail();
                if (m_text[j] == c) {
                    if (j + 1 < m_text.size() && m_text[j + 1] == c) {
                        value += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                value += m_text[j++];
            }
            m_token.kind = Token::Text;
            m_token.text = value;
            m_pos = j + 1;
        } else if (c == u'[') {
            // Brackets cannot nest: the name ends at the first ']'.
            const int close = m_text.indexOf(u']', i + 1);
            if (close < 0)
                fail();
            m_token.kind = Token::Name;
            m_token.text = m_text.mid(i + 1, close - i - 1);
            m_token.bracketed = true;
            m_pos = close + 1;
        } else if (c.isDigit() || ((c == u'-' || c == u'.') && i + 1 < m_text.size() &&
                                   (m_text[i + 1].isDigit() || m_text[i + 1] == u'.'))) {
            int j = i + 1;
            while (j < m_text.size() &&
                   (m_text[j].isDigit() || m_text[j] == u'.' || m_text[j].toLower() == u'e'))
                ++j;
            m_token.kind = Token::Number;
            m_token.text = m_text.mid(i, j - i);
            m_pos = j;
        } else if (c.isLetter() || c == u'_') {
            // Names may carry dots and '#', so "T.Code" is one name.
            int j = i + 1;
            while (j < m_text.size() && (m_text[j].isLetterOrNumber() || m_text[j] == u'_' ||
                                         m_text[j] == u'.' || m_text[j] == u'#'))
                ++j;
            m_token.kind = Token::Name;
            m_token.text = m_text.mid(i, j - i);
            m_pos = j;
        } else {
            // Two-character operators are tried first, so "<=" is not read as "<" then "="; "!="
            // is stored as "<>".
            static const char* const ops[] = {"<>", "<=", ">=", "!=", "=", "<", ">"};
            for (const char* op : ops) {
                const QLatin1StringView v(op);
                if (QStringView(m_text).mid(i, v.size()) == v) {
                    m_token.kind = Token::Op;
                    m_token.text = v == QLatin1StringView("!=") ? QStringLiteral("<>") : QString(v);
                    m_pos = i + int(v.size());
                    return;
                }
            }
            fail();
        }
    }

    std::unique_ptr<Node> binary(Node::Kind kind, std::unique_ptr<Node> l,
                                 std::unique_ptr<Node> r) {
        auto n = std::make_unique<Node>();
        n->kind = kind;
        n->left = std::move(l);
        n->right = std::move(r);
        return n;
    }

    // Precedence climbs from or to and to not to comparison, so "a = 1 or b = 2 and c = 3" groups
    // as a = 1 or (b = 2 and c = 3), with left-associated chains.
    std::unique_ptr<Node> parseOr() {
        auto node = parseAnd();
        while (isWord("or")) {
            advance();
            node = binary(Node::Or, std::move(node), parseAnd());
        }
        return node;
    }

    std::unique_ptr<Node> parseAnd() {
        auto node = parseNot();
        while (isWord("and")) {
            advance();
            node = binary(Node::And, std::move(node), parseNot());
        }
        return node;
    }

    std::unique_ptr<Node> parseNot() {
        if (isWord("not")) {
            advance();
            return binary(Node::Not, parseNot(), nullptr);
        }
        return parseComparison();
    }

    std::unique_ptr<Node> parseComparison() {
        auto left = parseOperand();
        // After an operand comes "is [not] null", one operator with a second operand, or nothing,
        // leaving the operand alone.
        if (isWord("is")) {
            advance();
            auto n = binary(Node::IsNull, std::move(left), nullptr);
            if (isWord("not")) {
                n->negate = true;
                advance();
            }
            if (!isWord("null"))
                fail();
            advance();
            return n;
        }
        if (m_token.kind != Token::Op)
            return left;
        const QString op = m_token.text;
        advance();
        auto right = parseOperand();
        auto n = binary(Node::Compare, std::move(left), std::move(right));
        n->op = op;
        return n;
    }

    std::unique_ptr<Node> parseOperand() {
        auto n = std::make_unique<Node>();
        switch (m_token.kind) {
        case Token::LParen: {
            advance();
            n = parseOr();
            if (m_token.kind != Token::RParen)
                fail();
            advance();
            return n;
        }
        case Token::Number: {
            bool ok = false;
            // Whole numbers stay integers and the rest become doubles: "5" gives 5, "1.5" gives
            // 1.5, and "1.2.3" fails both and throws.
            const qint64 i = m_token.text.toLongLong(&ok);
            if (ok)
                n->value = i;
            else {
                const double d = m_token.text.toDouble(&ok);
                if (!ok)
                    fail();
                n->value = d;
            }
            break;
        }
        case Token::Text:
            n->value = m_token.text;
            break;
        case Token::Name:
            // Only unbracketed null, true and false are literals, so "[null]" is a field.
            if (isWord("null"))
                n->value = Variant::null();
            else if (isWord("true"))
                n->value = true;
            else if (isWord("false"))
                n->value = false;
            else {
                n->kind = Node::Field;
                n->name = m_token.text;
            }
            break;
        // An operator, ')' or the end of the text cannot start an operand.
        default:
            fail();
        }
        advance();
        return n;
    }

    QString m_text;
    int m_pos = 0;
    Token m_token;
};

Variant alignTo(const Variant& literal, const Variant& other) {
    // Only a string literal facing a non-null value is converted, to the other side's date-time,
    // double or boolean type; an EConvertError leaves the string unchanged.
    if (literal.type() != Variant::Type::String || !other.hasValue())
        return literal;
    try {
        switch (other.type()) {
        case Variant::Type::DateTime:
            return FieldText::StrToDateTime(literal.toString());
        case Variant::Type::Integer:
        case Variant::Type::Double:
            return literal.toDouble();
        case Variant::Type::Boolean:
            return literal.toBool();
        default:
            return literal;
        }
    } catch (const EConvertError&) {
        return literal;
    }
}

Variant evaluate(const Node& n, const std::function<Variant(const QString&)>& field,
                 TFilterOptions options) {
    switch (n.kind) {
    case Node::Literal:
        return n.value;
    case Node::Field:
        return field(n.name);
    case Node::Not:
        return !evaluate(*n.left, field, options).toBool();
    case Node::And:
        // And and Or evaluate the right side only when the left does not decide the result.
        return evaluate(*n.left, field, options).toBool() &&
               evaluate(*n.right, field, options).toBool();
    case Node::Or:
        return evaluate(*n.left, field, options).toBool() ||
               evaluate(*n.right, field, options).toBool();
    case Node::IsNull:
        // "is null" (negate false) is true for a missing value; "is not null" is true for a
        // present one.
        return evaluate(*n.left, field, options).hasValue() == n.negate;
    case Node::Compare: {
        Variant a = evaluate(*n.left, field, options);
        Variant b = evaluate(*n.right, field, options);
        // With a literal null on the right, "= null" is true only for a missing left value and "<>
        // null" only for a present one.
        if (n.right->kind == Node::Literal && b.isNull())
            return (n.op == u"=") != a.hasValue(); // "= null" and "<> null"
        // Otherwise, any missing value makes the comparison false.
        if (!a.hasValue() || !b.hasValue())
            return false;
        // Each side is aligned to the other, so '5' becomes the double 5 beside a numeric field;
        // the second call matters when the field side holds the string.
        a = alignTo(a, b);
        b = alignTo(b, a);
        const Qt::CaseSensitivity cs = options.testFlag(TFilterOption::foCaseInsensitive)
                                           ? Qt::CaseInsensitive
                                           : Qt::CaseSensitive;
        // Without foNoPartialCompare, "Name = 'Sm*'" becomes a prefix test: the '*' is dropped and
        // "Smith" matches "Sm" under the chosen case rule.
        if (n.op == u"=" && n.right->kind == Node::Literal && b.type() == Variant::Type::String &&
            b.toString().endsWith(u'*') && !options.testFlag(TFilterOption::foNoPartialCompare))
            return a.toString().startsWith(b.toString().chopped(1), cs);
        const int c = Variant::compare(a, b, cs);
        if (n.op == u"=")
            return c == 0;
        if (n.op == u"<>")
            return c != 0;
        if (n.op == u"<")
            return c < 0;
        if (n.op == u"<=")
            return c <= 0;
        if (n.op == u">")
            return c > 0;
        // The only operator left is ">=".
        return c >= 0;
    }
    }
    return false;
}

void collect(const Node* n, QStringList& names) {
    if (!n)
        return;
    // Names are gathered depth-first without repeats, ignoring case; the first spelling met is
    // kept.
    if (n->kind == Node::Field && !names.contains(n->name, Qt::CaseInsensitive))
        names << n->name;
    collect(n->left.get(), names);
    collect(n->right.get(), names);
}
} // namespace

// Parsing happens here, so a built expression always has a tree to evaluate.
TFilterExpression::TFilterExpression(const QString& text, TFilterOptions options)
    : m_root(Parser(text).parse()), m_options(options) {}

// Defined here, where Node is complete, because unique_ptr<Node> cannot be destroyed where Node is
// incomplete.
TFilterExpression::~TFilterExpression() = default;
TFilterExpression::TFilterExpression(TFilterExpression&&) noexcept = default;
TFilterExpression& TFilterExpression::operator=(TFilterExpression&&) noexcept = default;

QStringList TFilterExpression::fieldNames() const {
    QStringList names;
    collect(m_root.get(), names);
    return names;
}

bool TFilterExpression::accepts(const std::function<Variant(const QString&)>& fieldValue) const {
    const Variant v = evaluate(*m_root, fieldValue, m_options);
    // A non-boolean result, such as a bare field, passes when it has a value that does not compare
    // equal to false.
    if (v.type() == Variant::Type::Boolean)
        return v.toBool();
    return v.hasValue() && Variant::compare(v, Variant(false)) != 0;
}
