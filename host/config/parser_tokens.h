// Tokens of the configuration language and the character classes whose codes double as
// token types.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Parser {

/// Character classes; codes 3 to 34 are also the types of punctuation tokens.
enum TokenType : int32_t {
    kBlank = 0,
    kLetter = 1,
    kDigit = 2,  // also the type of number tokens
    kParenOpen = 3,
    kParenClose = 4,
    kBracketOpen = 5,
    kBracketClose = 6,
    kBraceOpen = 7,
    kBraceClose = 8,
    kDot = 9,
    kComma = 10,
    kSemicolon = 11,
    kColon = 12,
    kQuestion = 13,
    kQuote = 14,
    kPlus = 15,
    kMinus = 16,
    kAssign = 17,
    kStar = 18,
    kSlash = 19,
    kGreater = 20,
    kLess = 21,
    kExclamation = 22,
    kPipe = 23,
    kAmpersand = 24,
    kPercent = 25,
    kEqualEqual = 26,
    kNotEqual = 27,
    kGreaterEqual = 28,
    kLessEqual = 29,
    kAndAnd = 30,
    kOrOr = 31,
    kLineFeed = 32,
    kEndOfInput = 33,
    kOther = 34,
    kString = 35,
    kWord = 36,
    kError = 37,
    kKeywordClass = 39,
};

/// Error codes of TokenError.
enum TokenErrorCode : int32_t {
    kErrorUnterminatedString = 0,
    kErrorStrayCharacter = 1,
    kErrorMalformedNumber = 4,
};

class Token {
public:
    int32_t type;

    explicit Token(int32_t tokenType) : type(tokenType) {}
    virtual ~Token() = default;
    /// The word of a TokenKeyWord; empty for every other kind.
    virtual std::string GetText() const { return std::string(); }
};

class TokenKeyWord : public Token {
public:
    std::string text;

    explicit TokenKeyWord(std::string word) : Token(kWord), text(std::move(word)) {}
    std::string GetText() const override { return text; }
};

class TokenString : public Token {
public:
    std::string text;

    explicit TokenString(std::string value) : Token(kString), text(std::move(value)) {}
};

class TokenNumber : public Token {
public:
    bool isFloat = false;
    double floatValue = 0.0;
    int64_t intValue = 0;

    TokenNumber() : Token(kDigit) {}
};

class TokenSpecial : public Token {
public:
    explicit TokenSpecial(int32_t characterClass) : Token(characterClass) {}
};

class TokenError : public Token {
public:
    int32_t code;
    int32_t line;
    int32_t column;

    TokenError(int32_t errorCode, int32_t atLine, int32_t atColumn)
        : Token(kError), code(errorCode), line(atLine), column(atColumn) {}
};

using TokenPtr = std::shared_ptr<Token>;

/// Turns words into keyword codes.
class IKeyWordEvaluator {
public:
    /// The keyword's type code, or -1 for a plain word.
    virtual int32_t EvaluateKeyWord(const std::string& word) = 0;

protected:
    ~IKeyWordEvaluator() = default;
};

}  // namespace Parser
