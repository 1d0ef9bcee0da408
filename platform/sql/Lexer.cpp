/*
 * Turns the text of a statement into a flat token list in one left-to-right pass, collecting
 * comments in a list of their own. A single cursor moves through the text: each branch recognizes
 * one kind of lexeme, steps past it and then records the token. The branches are tried in order,
 * so literal prefixes and two-character operators must be tested before the shorter forms they
 * begin with. Malformed input ends the pass with an ESqlError.
 */
#include "platform/sql/Lexer.h"

#include <cctype>

#include "platform/sql/Sql.h"

namespace vs::sql {

// Changes ASCII letters only, byte for byte, so multi-byte characters and the length stay as they
// were.
std::string Upper(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

namespace {

// Bytes from 0x80 up count as letters, which keeps multi-byte characters inside one identifier.
// The unsigned parameter matters: the cctype functions are undefined for negative char values.
bool IdentStart(unsigned char c) { return std::isalpha(c) || c >= 0x80; }
bool IdentChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80; }

}  // namespace

// Token positions and lengths are byte offsets into s and cover the source spelling, which can be
// longer than norm.
Lexed Lex(std::string_view s) {
    Lexed out;
    out.tokens.reserve(s.size() / 4 + 2);  // about one token in four bytes of a statement
    std::size_t i = 0;
    const std::size_t n = s.size();
    bool space = false;
    // Call only after i has moved past the lexeme, since the length is i - start. It also uses up
    // the pending space flag, so the next token starts without one.
    auto push = [&](Tok kind, std::string norm, std::size_t start) {
        Token t;
        t.kind = kind;
        t.norm = std::move(norm);
        t.pos = start;
        t.len = i - start;
        t.spaceBefore = space;
        out.tokens.push_back(std::move(t));
        space = false;
    };
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (std::isspace(c)) {
            ++i;
            space = true;
            continue;
        }
        std::size_t start = i;
        if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            std::size_t e = s.find('\n', i);
            if (e == std::string_view::npos) e = n;
            // The stored index is that of the token that will follow the comment. A comment also
            // separates tokens, hence space = true.
            out.comments.push_back({out.tokens.size(), std::string(s.substr(i + 2, e - i - 2))});
            i = e;
            space = true;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            std::size_t e = s.find("*/", i + 2);
            if (e == std::string_view::npos) throw ESqlError::Make(1742, "comment not terminated properly");
            out.comments.push_back({out.tokens.size(), std::string(s.substr(i + 2, e - i - 2))});
            i = e + 2;
            space = true;
            continue;
        }
        // q'[...]' and N'...' literals
        if ((c == 'q' || c == 'Q') && i + 2 < n && s[i + 1] == '\'') {
            char open = s[i + 2];
            // Brackets close with their partner, any other delimiter with itself. Quotes inside
            // need no doubling: q'[it's]' yields it's.
            char close = open == '[' ? ']' : open == '(' ? ')' : open == '{' ? '}' : open == '<' ? '>' : open;
            std::size_t j = i + 3;
            while (j + 1 < n && !(s[j] == close && s[j + 1] == '\'')) ++j;
            if (j + 1 >= n) throw ESqlError::Make(1756, "quoted string not properly terminated");
            std::string v(s.substr(i + 3, j - i - 3));
            i = j + 2;
            push(Tok::String, std::move(v), start);
            continue;
        }
        // Only the prefix is skipped; start still points at it, so the token's range includes the
        // N.
        if ((c == 'n' || c == 'N') && i + 1 < n && s[i + 1] == '\'') {
            ++i;
            c = '\'';
        }
        if (c == '\'') {
            std::string v;
            ++i;
            for (;;) {
                if (i >= n) throw ESqlError::Make(1756, "quoted string not properly terminated");
                if (s[i] == '\'') {
                    // A doubled quote stands for one: 'it''s' takes 7 bytes of source and gives
                    // the 4-byte value it's.
                    if (i + 1 < n && s[i + 1] == '\'') {
                        v += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                v += s[i++];
            }
            push(Tok::String, std::move(v), start);
            continue;
        }
        if (c == '"') {
            std::size_t e = s.find('"', i + 1);
            if (e == std::string_view::npos) throw ESqlError::Make(1740, "missing double quote in identifier");
            std::string v(s.substr(i + 1, e - i - 1));
            if (v.empty()) throw ESqlError::Make(1741, "illegal zero-length identifier");
            i = e + 1;
            push(Tok::QuotedIdent, std::move(v), start);
            continue;
        }
        // Must precede the operators, or ".5" would split at its dot. In "1..5" the digits stop
        // before the two dots, giving 1, ".." and 5.
        if (std::isdigit(c) || (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
            // "1..5" never occurs in SQL; a dot after digits is a decimal point
            if (i < n && s[i] == '.' && !(i + 1 < n && s[i + 1] == '.')) {
                ++i;
                while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
            }
            if (i < n && (s[i] == 'e' || s[i] == 'E')) {
                std::size_t j = i + 1;
                if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
                // The exponent is taken only when a digit follows: "1.5e-3" is one number, but
                // "1e" gives the number 1 and then the identifier E.
                if (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) {
                    i = j;
                    while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
                }
            }
            push(Tok::Number, std::string(s.substr(start, i - start)), start);
            continue;
        }
        if (IdentStart(c)) {
            while (i < n && IdentChar(static_cast<unsigned char>(s[i]))) ++i;
            push(Tok::Ident, Upper(s.substr(start, i - start)), start);
            // norm is upper-cased for matching, so the spelling as written is kept here.
            out.tokens.back().raw = std::string(s.substr(start, i - start));
            continue;
        }
        if (c == ':') {
            if (i + 1 < n && s[i + 1] == '=') {
                i += 2;
                push(Tok::Op, ":=", start);
                continue;
            }
            if (i + 1 < n && s[i + 1] == ':') {  // "::" is a plain colon
                i += 2;
                push(Tok::Op, ":", start);
                continue;
            }
            if (i + 1 < n && s[i + 1] == '"') {
                std::size_t e = s.find('"', i + 2);
                if (e == std::string_view::npos) throw ESqlError::Make(1740, "missing double quote in identifier");
                std::string v(s.substr(i + 2, e - i - 2));
                i = e + 1;
                push(Tok::Bind, std::move(v), start);
                continue;
            }
            // Digits may come first, so ":1" is a bind named 1. Bind names keep their case, unlike
            // plain identifiers.
            std::size_t j = i + 1;
            while (j < n && IdentChar(static_cast<unsigned char>(s[j]))) ++j;
            if (j > i + 1) {
                std::string v(s.substr(i + 1, j - i - 1));
                i = j;
                push(Tok::Bind, std::move(v), start);
                continue;
            }
            ++i;
            push(Tok::Op, ":", start);
            continue;
        }
        static const char* const two[] = {"||", "<>", "!=", "^=", "<=", ">=", "=>", ".."};
        bool matched = false;
        for (const char* t : two) {
            if (i + 1 < n && s[i] == t[0] && s[i + 1] == t[1]) {
                i += 2;
                std::string op(t);
                // The spellings of "not equal" collapse into one, so users of norm need to test
                // only "<>".
                if (op == "!=" || op == "^=") op = "<>";
                push(Tok::Op, op, start);
                matched = true;
                break;
            }
        }
        if (matched) continue;
        if (std::string_view("(),.;+-*/=<>%@|").find(static_cast<char>(c)) != std::string_view::npos) {
            ++i;
            push(Tok::Op, std::string(1, static_cast<char>(c)), start);
            continue;
        }
        throw ESqlError::Make(911, "invalid character");
    }
    // The list is never empty, even for empty input, and a trailing comment's index refers to this
    // end token.
    Token end;
    end.kind = Tok::End;
    end.pos = n;
    end.spaceBefore = space;
    out.tokens.push_back(end);
    return out;
}

}  // namespace vs::sql
