// Tokens of resource scripts, after the little preprocessing they use: comments, #include,
// #define of constants, #ifdef blocks and #pragma code_page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

struct Token {
    enum class Kind { Ident, Number, String, Punct, End };
    Kind kind = Kind::End;
    std::string text;        // identifier, punctuation, or the string's Windows-1252 bytes
    uint32_t number = 0;
    std::string file;
    int line = 0;

    bool is_punct(char c) const { return kind == Kind::Punct && text.size() == 1 && text[0] == c; }
    bool is_word(const char* word) const;   // an identifier, compared without case
};

// The whole file, included files spliced in and macros expanded, ending in one End token.
std::vector<Token> tokenize_file(const std::string& path);
std::vector<Token> tokenize_text(const std::string& text, const std::string& file_name);

}  // namespace rc
