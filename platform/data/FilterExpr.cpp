// Filter texts of datasets, as BDE reads them: comparisons of fields with literals or other
// fields (= <> < > <= >=), AND, OR, NOT, parentheses, IS [NOT] NULL (also "= NULL"),
// arithmetic (+ - * /), and a trailing '*' in a text literal for a prefix comparison unless
// foNoPartialCompare is set. A comparison with a Null field is unknown (SQL's logic), so the
// row is left out, also under NOT.

#include <cctype>
#include <cmath>

#include "platform/data/DataSetInternal.h"

namespace vs::data {

namespace {

// Dates and booleans count as numbers too, so that they are compared by AsFloat and not by their
// text.
bool IsNumberLike(const Variant& v) {
    TVarType t = v.Type();
    return t == varInt64 || t == varDouble || t == varBoolean || t == varDate;
}

// The current settings are tried before the invariant ones, so where the decimal sign is a comma
// both "1,5" and "1.5" are read. out has a meaning only when the result is true.
bool TextToNumber(const Variant& v, double& out) {
    std::string s = Trim(v.AsString());
    if (s.empty()) return false;
    if (TryStrToFloat(s, out)) return true;
    TFormatSettings inv = TFormatSettings::Invariant();
    return TryStrToFloat(s, out, inv);
}

}  // namespace

// Gives -1, 0 or 1. Null sorts before every value and equals another Null, which suits sorting;
// filters do not rely on that, since Compare deals with Null before it calls this.
int CompareVariants(const Variant& a, const Variant& b, bool caseInsensitive) {
    bool an = a.IsNullOrEmpty(), bn = b.IsNullOrEmpty();
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    // Whole numbers are compared as such, because two neighbours above 2^53 can become the same
    // double.
    if (a.Type() == varInt64 && b.Type() == varInt64) {
        auto x = a.AsInteger(), y = b.AsInteger();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (IsNumberLike(a) && IsNumberLike(b)) {
        double x = a.AsFloat(), y = b.AsFloat();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (IsNumberLike(a) || IsNumberLike(b)) {
        // A number against a text that reads as a number is compared by value: "10" is more than
        // 9, though as text it would come first. Each side keeps its place in x and y, so the sign
        // stays right. Any other text goes on to the text comparison below.
        const Variant& text = IsNumberLike(a) ? b : a;
        double t;
        if (text.Type() == varString && TextToNumber(text, t)) {
            double x = IsNumberLike(a) ? a.AsFloat() : t;
            double y = IsNumberLike(b) ? b.AsFloat() : t;
            return x < y ? -1 : (x > y ? 1 : 0);
        }
    }
    std::string x = a.AsString(), y = b.AsString();
    int c = caseInsensitive ? AnsiCompareText(x, y) : AnsiCompareStr(x, y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// ---------------------------------------------------------------- syntax tree

struct FilterExpression::Node {
    // One struct serves all kinds, and kind tells which members count. Not, IsNull and Negate use
    // only left; And, Or, Arith and Compare need both children.
    enum Kind { Literal, FieldRef, Compare, And, Or, Not, IsNull, Arith, Negate } kind = Literal;
    Variant value;                 // Literal
    // Not owned: the field has to live as long as the expression that refers to it.
    const TField* field = nullptr;  // FieldRef
    std::string op;                // Compare, Arith
    bool partial = false;          // Compare: prefix comparison of a "abc*" literal
    bool caseInsensitive = false;
    bool negated = false;          // IsNull: IS NOT NULL
    std::unique_ptr<Node> left, right;

    // Null as a result means "unknown" and is passed upwards; only Evaluate turns it into a plain
    // no.
    Variant Eval() const;
};

namespace {

Variant Bool(bool b) { return Variant(b); }

// Unknown counts as false here, so And, Or and Not have to test for Null themselves where the
// difference matters. A number is true when it is not 0, and a text is never true.
bool Truth(const Variant& v) {
    if (v.IsNullOrEmpty()) return false;
    if (v.Type() == varBoolean) return v.AsBoolean();
    if (IsNumberLike(v)) return v.AsFloat() != 0;
    return false;
}

// Brings a text literal compared with a date field to a date.
Variant Coerce(const Variant& text, const FilterExpression::Node* other, const Variant& otherValue) {
    if (text.Type() != varString) return text;
    // The other side is a date by its value or by its field's type, so a date field whose value
    // comes in another form still has the literal read as a date.
    bool otherIsDate = otherValue.Type() == varDate ||
                       (other && other->kind == FilterExpression::Node::FieldRef && other->field->IsDateTime());
    if (!otherIsDate) return text;
    TDateTime dt;
    if (TryStrToDateTime(text.AsString(), dt)) return Variant(dt);
    // A text that is no date is left as it is, and CompareVariants decides what to do with it.
    return text;
}

}  // namespace

Variant FilterExpression::Node::Eval() const {
    switch (kind) {
        case Literal:
            return value;
        case FieldRef:
            return field->Value();
        // SQL's three-valued logic: a comparison with Null is unknown, and so is its NOT.
        case Not: {
            Variant v = left->Eval();
            return v.IsNullOrEmpty() ? Variant::Null() : Bool(!Truth(v));
        }
        case And: {
            Variant a = left->Eval(), b = right->Eval();
            // One false side settles AND even when the other is unknown, so this has to come
            // before the test for Null. False AND Null is false, and its NOT is therefore true.
            if ((!a.IsNullOrEmpty() && !Truth(a)) || (!b.IsNullOrEmpty() && !Truth(b))) return Bool(false);
            if (a.IsNullOrEmpty() || b.IsNullOrEmpty()) return Variant::Null();
            return Bool(true);
        }
        case Or: {
            Variant a = left->Eval(), b = right->Eval();
            // The mirror of AND: one true side is enough, whatever the other is. Only then does a
            // Null make the result unknown.
            if (Truth(a) || Truth(b)) return Bool(true);
            if (a.IsNullOrEmpty() || b.IsNullOrEmpty()) return Variant::Null();
            return Bool(false);
        }
        case IsNull: {
            bool isNull = left->Eval().IsNullOrEmpty();
            return Bool(negated ? !isNull : isNull);
        }
        case Negate: {
            Variant v = left->Eval();
            if (v.IsNullOrEmpty()) return Variant::Null();
            // A whole number stays an Int64 when negated, so it is still compared exactly.
            if (v.Type() == varInt64) return Variant(-v.AsInteger());
            return Variant(-v.AsFloat());
        }
        case Arith: {
            Variant a = left->Eval(), b = right->Eval();
            if (a.IsNullOrEmpty() || b.IsNullOrEmpty()) return Variant::Null();
            // "+" joins only when neither side is a number. With a number on one side the other is
            // read as a number too.
            if (op == "+" && !IsNumberLike(a) && !IsNumberLike(b)) return Variant(a.AsString() + b.AsString());
            // The result is a double even for two whole numbers, so 7 / 2 is 3.5.
            double x = a.AsFloat(), y = b.AsFloat();
            if (op == "+") return Variant(x + y);
            if (op == "-") return Variant(x - y);
            if (op == "*") return Variant(x * y);
            // Only "/" is left here. A division by zero is unknown, so the comparison around it
            // leaves the row out and no error is raised.
            if (y == 0) return Variant::Null();
            return Variant(x / y);
        }
        case Compare: {
            Variant a = left->Eval(), b = right->Eval();
            // Comes before the conversions and the comparison, so that Null matches nothing, not
            // even another Null.
            if (a.IsNullOrEmpty() || b.IsNullOrEmpty()) return Variant::Null();
            // Only a text is ever changed, and only against a date, so it does not matter on which
            // side the literal stands.
            a = Coerce(a, right.get(), b);
            b = Coerce(b, left.get(), a);
            int c;
            if (partial) {
                std::string x = a.AsString(), prefix = b.AsString();
                if (caseInsensitive) {
                    x = AnsiUpperCase(x);
                    prefix = AnsiUpperCase(prefix);
                }
                // Compares only as many characters as the prefix has: "Ab" matches "Abc" but not
                // "A". 0 or 1 is enough, because the parser sets partial for "=" and "<>" alone.
                c = x.compare(0, prefix.size(), prefix) == 0 ? 0 : 1;
            } else {
                c = CompareVariants(a, b, caseInsensitive);
            }
            if (op == "=") return Bool(c == 0);
            if (op == "<>") return Bool(c != 0);
            if (op == "<") return Bool(c < 0);
            if (op == ">") return Bool(c > 0);
            if (op == "<=") return Bool(c <= 0);
            return Bool(c >= 0);
        }
    }
    return Variant::Null();
}

// ---------------------------------------------------------------- parser

namespace {

// Ident is a bare word, which may be a keyword, a constant or a field. Name was written in
// brackets or double quotes and always means a field. Text holds the literal without its quotes.
struct Token {
    enum Kind { End, Ident, Name, Text, Number, Op } kind = End;
    std::string text;
};

// A recursive descent with one method for each level, from the loosest binding to the tightest:
// OR, AND, NOT, comparison, + and -, * and /, unary minus. tok_ is the token not yet used, and
// each method leaves it on the first one that is not its own.
class Parser {
public:
    Parser(const std::string& text, const TDataSet& ds, TFilterOptions options)
        : text_(text), ds_(ds), options_(options) {
        // The first token has to be there before a Parse method looks at tok_.
        Advance();
    }

    std::unique_ptr<FilterExpression::Node> ParseAll() {
        auto node = ParseOr();
        // What is left over, as the B in "A = 1 B", is an error and not silently dropped.
        if (tok_.kind != Token::End) Fail();
        return node;
    }

private:
    using NodePtr = std::unique_ptr<FilterExpression::Node>;
    // Only a reference, so the text has to outlive the parser. The tree copies what it needs from
    // it.
    const std::string& text_;
    const TDataSet& ds_;
    TFilterOptions options_;
    std::size_t pos_ = 0;
    Token tok_;

    [[noreturn]] void Fail() const {
        throw EDatabaseError((ds_.Name().empty() ? std::string() : ds_.Name() + ": ") + "Invalid filter expression '" +
                             text_ + "'");
    }

    // Only bare words can be keywords, so a field named And can be written as [And].
    bool IsKeyword(const char* kw) const { return tok_.kind == Token::Ident && SameText(tok_.text, kw); }
    bool IsOp(const char* op) const { return tok_.kind == Token::Op && tok_.text == op; }

    void Advance() {
        while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) <= ' ') ++pos_;
        // Starts from an End token, so that running out of text needs nothing more than the
        // return.
        tok_ = Token{};
        if (pos_ >= text_.size()) return;
        char c = text_[pos_];
        if (c == '\'') {
            std::string s;
            ++pos_;
            for (;;) {
                if (pos_ >= text_.size()) Fail();
                if (text_[pos_] == '\'') {
                    // Two quotes in a row stand for one inside the literal: 'it''s' is read as
                    // it's.
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                        s += '\'';
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                s += text_[pos_++];
            }
            tok_ = {Token::Text, s};
            return;
        }
        if (c == '[' || c == '"') {
            char close = c == '[' ? ']' : '"';
            // The name runs to the first closing sign, spaces included; there is no way to write
            // that sign inside the name.
            std::size_t end = text_.find(close, pos_ + 1);
            if (end == std::string::npos) Fail();
            tok_ = {Token::Name, text_.substr(pos_ + 1, end - pos_ - 1)};
            pos_ = end + 1;
            return;
        }
        // A sign is not part of the number: -5 is an operator and a number, joined by ParseUnary.
        // Points are taken without counting, and "1.2.3" is refused later, when ParsePrimary
        // converts it.
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            (c == '.' && pos_ + 1 < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_ + 1])))) {
            std::size_t start = pos_;
            while (pos_ < text_.size() &&
                   (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.'))
                ++pos_;
            tok_ = {Token::Number, text_.substr(start, pos_ - start)};
            return;
        }
        // Bytes from 0x80 on count as letters, so names with UTF-8 characters stay whole. The
        // casts are needed because the ctype functions do not take negative values.
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80) {
            std::size_t start = pos_;
            while (pos_ < text_.size()) {
                unsigned char d = static_cast<unsigned char>(text_[pos_]);
                if (std::isalnum(d) || d == '_' || d == '$' || d == '#' || d >= 0x80)
                    ++pos_;
                else
                    break;
            }
            tok_ = {Token::Ident, text_.substr(start, pos_ - start)};
            return;
        }
        static const char* twoChar[] = {"<>", "<=", ">=", "!="};
        // These come before the single characters; otherwise "<=" would be read as "<" and then
        // "=".
        for (const char* op : twoChar) {
            if (text_.compare(pos_, 2, op) == 0) {
                // "!=" is turned into "<>" here, so the parser and Eval know one spelling only.
                tok_ = {Token::Op, std::string(op) == "!=" ? "<>" : op};
                pos_ += 2;
                return;
            }
        }
        if (std::string("=<>()+-*/").find(c) != std::string::npos) {
            tok_ = {Token::Op, std::string(1, c)};
            ++pos_;
            return;
        }
        Fail();
    }

    NodePtr Make(FilterExpression::Node::Kind kind) {
        auto n = std::make_unique<FilterExpression::Node>();
        n->kind = kind;
        return n;
    }

    // A loop, so that equal operators group from the left. Taking its sides from ParseAnd makes A
    // OR B AND C mean A OR (B AND C).
    NodePtr ParseOr() {
        auto left = ParseAnd();
        while (IsKeyword("OR")) {
            Advance();
            auto n = Make(FilterExpression::Node::Or);
            n->left = std::move(left);
            n->right = ParseAnd();
            left = std::move(n);
        }
        return left;
    }

    NodePtr ParseAnd() {
        auto left = ParseNot();
        while (IsKeyword("AND")) {
            Advance();
            auto n = Make(FilterExpression::Node::And);
            n->left = std::move(left);
            n->right = ParseNot();
            left = std::move(n);
        }
        return left;
    }

    NodePtr ParseNot() {
        if (IsKeyword("NOT")) {
            Advance();
            auto n = Make(FilterExpression::Node::Not);
            // Calls itself, so NOT NOT A is allowed. The comparison lies below this level, so NOT
            // A = 1 means NOT (A = 1).
            n->left = ParseNot();
            return n;
        }
        return ParseCompare();
    }

    // True only for the word NULL written in the filter, not for a field that happens to be Null.
    static bool IsNullLiteral(const FilterExpression::Node& n) {
        return n.kind == FilterExpression::Node::Literal && n.value.IsNull();
    }

    // Takes at most one comparison: in A < B < C the second "<" is left over, and the filter is
    // refused.
    NodePtr ParseCompare() {
        auto left = ParseAdd();
        if (IsKeyword("IS")) {
            Advance();
            bool negated = false;
            if (IsKeyword("NOT")) {
                negated = true;
                Advance();
            }
            if (!IsKeyword("NULL")) Fail();
            Advance();
            auto n = Make(FilterExpression::Node::IsNull);
            n->negated = negated;
            n->left = std::move(left);
            return n;
        }
        static const char* ops[] = {"=", "<>", "<", ">", "<=", ">="};
        for (const char* op : ops) {
            if (!IsOp(op)) continue;
            Advance();
            auto right = ParseAdd();
            std::string o = op;
            // Becomes an IS NULL test, since an ordinary comparison with Null is unknown and would
            // match no row. NULL may stand on either side, and the other side is the one tested.
            if ((o == "=" || o == "<>") && (IsNullLiteral(*right) || IsNullLiteral(*left))) {
                auto n = Make(FilterExpression::Node::IsNull);
                n->negated = o == "<>";
                n->left = IsNullLiteral(*right) ? std::move(left) : std::move(right);
                return n;
            }
            auto n = Make(FilterExpression::Node::Compare);
            n->op = o;
            n->caseInsensitive = options_.Contains(foCaseInsensitive);
            // The star counts only at the end of a text literal on the right of "=" or "<>". 'Ab*'
            // becomes 'Ab' with partial set; one star is taken off, so 'Ab**' looks for the prefix
            // 'Ab*'.
            if ((o == "=" || o == "<>") && !options_.Contains(foNoPartialCompare)) {
                FilterExpression::Node* lit = right.get();
                if (lit->kind == FilterExpression::Node::Literal && lit->value.Type() == varString) {
                    std::string s = lit->value.AsString();
                    if (!s.empty() && s.back() == '*') {
                        lit->value = Variant(s.substr(0, s.size() - 1));
                        n->partial = true;
                    }
                }
            }
            n->left = std::move(left);
            n->right = std::move(right);
            return n;
        }
        // Without an operator the value stands alone, as a boolean field does in "Active AND Price
        // > 5"; Truth judges it later.
        return left;
    }

    NodePtr ParseAdd() {
        auto left = ParseMul();
        while (IsOp("+") || IsOp("-")) {
            // Copied before Advance replaces the token. The loop groups from the left, so 10 - 3 -
            // 2 is 5 and not 9.
            std::string op = tok_.text;
            Advance();
            auto n = Make(FilterExpression::Node::Arith);
            n->op = op;
            n->left = std::move(left);
            n->right = ParseMul();
            left = std::move(n);
        }
        return left;
    }

    NodePtr ParseMul() {
        auto left = ParseUnary();
        // A star reaches this only outside quotes; the one that marks a prefix is inside the text
        // literal.
        while (IsOp("*") || IsOp("/")) {
            std::string op = tok_.text;
            Advance();
            auto n = Make(FilterExpression::Node::Arith);
            n->op = op;
            n->left = std::move(left);
            n->right = ParseUnary();
            left = std::move(n);
        }
        return left;
    }

    NodePtr ParseUnary() {
        if (IsOp("-")) {
            Advance();
            auto n = Make(FilterExpression::Node::Negate);
            // Binds tighter than "*" and "/", so -2 * 3 is (-2) * 3; a repeated minus is allowed.
            n->left = ParseUnary();
            return n;
        }
        return ParsePrimary();
    }

    NodePtr FieldNode(const std::string& name) {
        const TField* f = ds_.FindField(name);
        // Names are looked up when the filter is compiled, so an unknown field is an error at once
        // and not at the first row.
        if (!f) ds_.DatabaseError("Field '" + name + "' not found");
        auto n = Make(FilterExpression::Node::FieldRef);
        n->field = f;
        return n;
    }

    NodePtr ParsePrimary() {
        // A copy, because Advance overwrites tok_ before the text is used.
        Token t = tok_;
        switch (t.kind) {
            case Token::End:
                Fail();
            case Token::Text: {
                Advance();
                auto n = Make(FilterExpression::Node::Literal);
                n->value = Variant(t.text);
                return n;
            }
            case Token::Number: {
                Advance();
                auto n = Make(FilterExpression::Node::Literal);
                // Digits without a point become an Int64. When there are too many for that, the
                // number goes on below and becomes a double.
                if (t.text.find('.') == std::string::npos) {
                    std::int64_t i;
                    if (TryStrToInt64(t.text, i)) {
                        n->value = Variant(i);
                        return n;
                    }
                }
                double d;
                // The invariant settings make the point the decimal sign in a filter, whatever the
                // user's settings are.
                if (!TryStrToFloat(t.text, d, TFormatSettings::Invariant())) Fail();
                n->value = Variant(d);
                return n;
            }
            case Token::Name:
                Advance();
                return FieldNode(t.text);
            case Token::Ident: {
                Advance();
                auto n = Make(FilterExpression::Node::Literal);
                // NULL, TRUE and FALSE come before the fields. A field with such a name has to be
                // written in brackets, which makes it a Name token.
                if (SameText(t.text, "NULL")) {
                    n->value = Variant::Null();
                    return n;
                }
                if (SameText(t.text, "TRUE") || SameText(t.text, "FALSE")) {
                    n->value = Variant(SameText(t.text, "TRUE"));
                    return n;
                }
                return FieldNode(t.text);
            }
            case Token::Op:
                if (t.text == "(") {
                    Advance();
                    // Starts again at the loosest level, so anything a whole filter may hold can
                    // stand in parentheses.
                    auto n = ParseOr();
                    if (!IsOp(")")) Fail();
                    Advance();
                    return n;
                }
                Fail();
        }
        Fail();
    }
};

}  // namespace

// Both are defined here, where Node is a complete type, because destroying a std::unique_ptr to it
// needs the whole type.
FilterExpression::FilterExpression() = default;
FilterExpression::~FilterExpression() = default;

std::unique_ptr<FilterExpression> FilterExpression::Compile(const std::string& text, const TDataSet& dataSet,
                                                            TFilterOptions options) {
    auto expr = std::make_unique<FilterExpression>();
    // A blank filter gives an expression without a tree and not a null pointer, and Evaluate then
    // lets every row through.
    if (!Trim(text).empty()) {
        Parser p(text, dataSet, options);
        expr->root_ = p.ParseAll();
    }
    return expr;
}

// The tree reads the fields' values anew at each call, so an expression compiled once serves row
// after row. An unknown result leaves the row out.
bool FilterExpression::Evaluate() const {
    if (!root_) return true;
    return Truth(root_->Eval());
}

}  // namespace vs::data
