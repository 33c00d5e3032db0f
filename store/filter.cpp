/*
 * Turns a filter typed as text into a tree of Node, and the tree into a WHERE clause with ?
 * parameters. Parser tokenizes the whole text when constructed, then descends: OR binds loosest,
 * then AND, then NOT and parentheses, then single comparisons, and each run of ORs or ANDs is
 * built as a balanced tree. Field names are matched case-insensitively against the given list and
 * kept in the list's spelling, while literals stay values. Limits on nesting, comparisons and SQL
 * depth are checked during parsing, and every failure throws palvexa::Error quoting a shortened
 * filter. emit then writes the tree in order, quoting fields and appending literals to params as
 * their ? appear.
 */
#include "store/filter.h"

#include "platform/error.h"

#include <algorithm>

namespace store::filter {
namespace {

// Bounds that keep a filter within what the parser's stack and SQLite's expression depth and
// parameter count take, so that an absurd filter is refused here with its own message.
constexpr int kMaxNesting = 100;     // parentheses and NOTs, for the parser's own stack
// Checked by run on the finished, balanced tree, measured by sqlNesting.
constexpr int kMaxSqlNesting = 30;   // levels of the condition as SQLite parses it
// 400 comparisons with two literals each make at most 800 parameters.
constexpr int kMaxComparisons = 400; // two parameters each at most; SQLite takes 999

// How deeply the SQL of a condition nests: a NOT is written as "(NOT coalesce(...))".
int sqlNesting(const Node& n) {
    switch (n.kind) {
    case Node::Kind::And:
    case Node::Kind::Or:
        return 1 + std::max(sqlNesting(*n.left), sqlNesting(*n.right));
    case Node::Kind::Not:
        // Two levels: the parenthesis and the coalesce call. Example: NOT (a = 1 AND b = 2) counts
        // 2 + (1 + 1) = 4.
        return 2 + sqlNesting(*n.left);
    case Node::Kind::Compare:
        break;
    }
    return 1;
}

// text is the slice of the filter the token came from, and pos is its 0-based start, shown 1-based
// in messages. value holds an Int's qlonglong or a Str's unquoted text.
struct Token {
    enum class Type { Ident, Int, Str, Op, LParen, RParen, End };
    Type type;
    QString text;
    QVariant value;
    int pos;
};

class Parser {
public:
    Parser(const QString& text, const QStringList& fields) : text_(text), fields_(fields) {
        tokenize();
    }

    std::unique_ptr<Node> run() {
        // After the top level, a leftover token such as a stray ) is an error.
        auto node = parseOr();
        if (peek().type != Token::Type::End)
            fail(QStringLiteral("unexpected \"%1\" at position %2")
                     .arg(peek().text)
                     .arg(peek().pos + 1));
        if (sqlNesting(*node) > kMaxSqlNesting)
            fail(QStringLiteral("the condition is nested too deeply"));
        return node;
    }

private:
    [[noreturn]] void fail(const QString& what) const {
        throw palvexa::Error(
            QStringLiteral("Filter \"%1\": %2").arg(palvexa::shortenedForMessage(text_), what));
    }

    static bool isKeyword(const Token& t, const char* word) {
        return t.type == Token::Type::Ident &&
               t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    void tokenize() {
        int i = 0;
        const int n = text_.size();
        while (i < n) {
            const QChar c = text_[i];
            if (c.isSpace()) {
                ++i;
                continue;
            }
            const int start = i;
            if (c.isLetter() || c == u'_') {
                while (i < n && (text_[i].isLetterOrNumber() || text_[i] == u'_'))
                    ++i;
                // Identifiers start with a letter or underscore and continue with letters, digits
                // or underscores; keywords are identifiers too.
                tokens_.push_back({Token::Type::Ident, text_.mid(start, i - start), {}, start});
            } else if (c.isDigit() || (c == u'-' && i + 1 < n && text_[i + 1].isDigit())) {
                // A minus counts as a sign only when a digit follows at once, so a = -1 compares
                // with the number -1.
                ++i;
                while (i < n && text_[i].isDigit())
                    ++i;
                bool ok = false;
                const QString digits = text_.mid(start, i - start);
                // toLongLong fails beyond the 64-bit range, and this is reported rather than
                // wrapped.
                const qlonglong v = digits.toLongLong(&ok);
                if (!ok)
                    fail(QStringLiteral("number %1 is out of range").arg(digits));
                tokens_.push_back({Token::Type::Int, digits, v, start});
            } else if (c == u'\'' || c == u'"') {
                QString value;
                ++i;
                bool closed = false;
                // Either quote may open a text, and only the same quote closes it; 'it''s' gives
                // it's.
                while (i < n) {
                    if (text_[i] == c) {
                        if (i + 1 < n && text_[i + 1] == c) { // doubled quote stands for one
                            value += c;
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    value += text_[i++];
                }
                if (!closed)
                    fail(QStringLiteral("the text starting at position %1 has no closing quote")
                             .arg(start + 1));
                tokens_.push_back({Token::Type::Str, text_.mid(start, i - start), value, start});
            } else if (c == u'(' || c == u')') {
                ++i;
                tokens_.push_back(
                    {c == u'(' ? Token::Type::LParen : Token::Type::RParen, QString(c), {}, start});
            } else if (c == u'=' || c == u'<' || c == u'>') {
                ++i;
                // The two-character operators are <>, <= and >=; any other character, such as !,
                // is refused below.
                if (i < n && ((c == u'<' && (text_[i] == u'>' || text_[i] == u'=')) ||
                              (c == u'>' && text_[i] == u'=')))
                    ++i;
                tokens_.push_back({Token::Type::Op, text_.mid(start, i - start), {}, start});
            } else {
                fail(QStringLiteral("unexpected \"%1\" at position %2").arg(c).arg(start + 1));
            }
        }
        // The End token sits at the text's length and reads end of text in messages.
        tokens_.push_back({Token::Type::End, QStringLiteral("end of text"), {}, int(n)});
    }

    const Token& peek() const { return tokens_[pos_]; }
    const Token& take() { return tokens_[pos_++]; }

    // A run of ORs (or ANDs) becomes a balanced tree: the same condition, but its depth grows
    // with the logarithm of its length, not with its length.
    static std::unique_ptr<Node>
    balanced(Node::Kind kind, std::vector<std::unique_ptr<Node>>& terms, size_t from, size_t to) {
        // terms is never empty, because parseChain always pushes a first term. Example: five terms
        // split at 2 into [0,2) and [2,5), giving depth 3 instead of 4 for a left-leaning chain;
        // AND and OR are associative, so the meaning stays the same.
        if (to - from == 1)
            return std::move(terms[from]);
        const size_t middle = from + (to - from) / 2;
        auto node = std::make_unique<Node>();
        node->kind = kind;
        node->left = balanced(kind, terms, from, middle);
        node->right = balanced(kind, terms, middle, to);
        return node;
    }

    template <class Parse>
    std::unique_ptr<Node> parseChain(const char* keyword, Node::Kind kind, Parse parseTerm) {
        std::vector<std::unique_ptr<Node>> terms;
        // parseTerm is a member-function pointer to the next-tighter level.
        terms.push_back((this->*parseTerm)());
        while (isKeyword(peek(), keyword)) {
            take();
            terms.push_back((this->*parseTerm)());
        }
        return balanced(kind, terms, 0, terms.size());
    }

    std::unique_ptr<Node> parseOr() { return parseChain("OR", Node::Kind::Or, &Parser::parseAnd); }

    std::unique_ptr<Node> parseAnd() {
        return parseChain("AND", Node::Kind::And, &Parser::parseNot);
    }

    std::unique_ptr<Node> parseNot() {
        // NOT binds tighter than AND: NOT a = 1 AND b = 2 means (NOT a = 1) AND b = 2.
        const bool nests = isKeyword(peek(), "NOT") || peek().type == Token::Type::LParen;
        if (!nests)
            return parseCompare();
        // nesting_ counts the NOTs and parentheses open at this point. It drops again on return,
        // so groups that follow one another do not add up.
        if (++nesting_ > kMaxNesting)
            fail(QStringLiteral("the condition is nested too deeply at position %1")
                     .arg(peek().pos + 1));
        auto node = parseNested();
        --nesting_;
        return node;
    }

    std::unique_ptr<Node> parseNested() {
        if (isKeyword(peek(), "NOT")) {
            take();
            auto node = std::make_unique<Node>();
            node->kind = Node::Kind::Not;
            node->left = parseNot();
            return node;
        }
        if (peek().type == Token::Type::LParen) {
            take();
            // Parentheses restart at the loosest level, so any condition may sit inside.
            auto inner = parseOr();
            if (peek().type != Token::Type::RParen)
                fail(QStringLiteral("expected \")\" at position %1").arg(peek().pos + 1));
            take();
            return inner;
        }
        return parseCompare();
    }

    void operand(Node::Operand& kind, QVariant& value) {
        const Token& t = peek();
        if (t.type == Token::Type::Int || t.type == Token::Type::Str) {
            kind = Node::Operand::Literal;
            // Numbers and texts keep the value the tokenizer gave them.
            value = t.value;
        } else if (isKeyword(t, "TRUE") || isKeyword(t, "FALSE")) {
            kind = Node::Operand::Literal;
            // TRUE and FALSE become the integers 1 and 0.
            value = isKeyword(t, "TRUE") ? 1 : 0;
        } else if (t.type == Token::Type::Ident && !isKeyword(t, "AND") && !isKeyword(t, "OR") &&
                   !isKeyword(t, "NOT")) {
            // Field names match case-insensitively and take the list's spelling, so score is
            // stored as Score when the list has Score.
            const auto it = std::find_if(fields_.begin(), fields_.end(), [&](const QString& f) {
                return f.compare(t.text, Qt::CaseInsensitive) == 0;
            });
            if (it == fields_.end())
                fail(QStringLiteral("unknown field %1").arg(t.text));
            kind = Node::Operand::Field;
            value = *it;
        } else {
            fail(QStringLiteral("expected a field name or a value at position %1, found \"%2\"")
                     .arg(t.pos + 1)
                     .arg(t.text));
        }
        take();
    }

    std::unique_ptr<Node> parseCompare() {
        // Counted before parsing, so the 401st comparison is refused.
        if (++comparisons_ > kMaxComparisons)
            fail(QStringLiteral("more than %1 comparisons").arg(kMaxComparisons));
        auto node = std::make_unique<Node>();
        node->kind = Node::Kind::Compare;
        operand(node->lhsKind, node->lhs);
        if (peek().type != Token::Type::Op)
            fail(QStringLiteral("expected a comparison (= <> < > <= >=) at position %1, found "
                                "\"%2\"")
                     .arg(peek().pos + 1)
                     .arg(peek().text));
        // The operator text goes into the SQL as written; the tokenizer makes only =, <, >, <>, <=
        // and >=.
        node->op = take().text;
        // Either side may be a field or a literal, so 1 = 1 is accepted.
        operand(node->rhsKind, node->rhs);
        return node;
    }

    QString text_;
    QStringList fields_;
    std::vector<Token> tokens_;
    size_t pos_ = 0;
    int nesting_ = 0;
    int comparisons_ = 0;
};

void emit(const Node& n, Sql& out) {
    switch (n.kind) {
    case Node::Kind::And:
    case Node::Kind::Or:
        // Each AND or OR is parenthesized, so the tree's grouping holds whatever SQLite's
        // precedence.
        out.where += u'(';
        emit(*n.left, out);
        out.where += n.kind == Node::Kind::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
        emit(*n.right, out);
        out.where += u')';
        break;
    case Node::Kind::Not:
        // A comparison with an empty field is unknown, and NOT of unknown selects nothing.
        out.where += QStringLiteral("(NOT coalesce(");
        // Example: a = 1 with a empty gives NULL, coalesce turns it into 0, and NOT then selects
        // the row.
        emit(*n.left, out);
        out.where += QStringLiteral(", 0))");
        break;
    case Node::Kind::Compare: {
        auto side = [&](Node::Operand kind, const QVariant& v) {
            if (kind == Node::Operand::Field) {
                out.where += quoteIdent(v.toString());
            } else {
                // Literals become parameters, appended in the same left-to-right order as their ?
                // marks are written.
                out.where += u'?';
                out.params.push_back(v);
            }
        };
        out.where += u'(';
        side(n.lhsKind, n.lhs);
        out.where += u' ' + n.op + u' ';
        side(n.rhsKind, n.rhs);
        out.where += u')';
        break;
    }
    }
}

} // namespace

QString quoteIdent(const QString& name) {
    QString q = name;
    // Doubling embedded quotes keeps the name one identifier: ab"c becomes "ab""c".
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

std::unique_ptr<Node> parse(const QString& text, const QStringList& fields) {
    // The Parser is a temporary: tokenizing happens in its constructor, and run hands the tree
    // out.
    return Parser(text, fields).run();
}

Sql toSql(const Node& node) {
    // out starts empty; where and params grow together as emit walks the tree.
    Sql out;
    emit(node, out);
    return out;
}

} // namespace store::filter
