#pragma once
// Tokens of Oracle SQL and PL/SQL text (internal to platform/sql).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vs::sql {

enum class Tok {
    Ident,        // unquoted identifier or keyword; norm is upper case
    QuotedIdent,  // "Name": norm is the name as written
    Number,       // norm is the literal text
    String,       // norm is the value (quotes removed, '' undoubled)
    Bind,         // :name or :"name"; norm is the name as written
    Op,           // punctuation and operators: ( ) , . ; + - * / || = <> != ^= < > <= >= := => % @ :
    End,
};

struct Token {
    Tok kind = Tok::End;
    std::string norm;
    std::string raw;      // Ident: as written
    std::size_t pos = 0;  // byte offset in the source
    std::size_t len = 0;
    bool spaceBefore = false;
};

struct Comment {
    std::size_t beforeToken = 0;  // index of the token the comment precedes
    std::string body;             // text between the delimiters (line comments without "--")
};

struct Lexed {
    std::vector<Token> tokens;  // ends with one Tok::End
    std::vector<Comment> comments;
};

// Raises ESqlError for an unterminated string, quoted name or comment.
Lexed Lex(std::string_view text);

std::string Upper(std::string_view s);  // ASCII upper case

}  // namespace vs::sql
