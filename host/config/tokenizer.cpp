/*
 * Splits a byte buffer into tokens for the configuration parser, tracking line and column for
 * error messages. Scan skips blanks and line feeds, classifies each character with ClassOf and
 * hands words, numbers and strings to their own scanners. Character lookahead is the next byte,
 * read without being consumed, plus PutBack to give one character back. Peek caches one scanned
 * token that the following Next returns, the single token of lookahead the parser relies on.
 */
#include "host/config/tokenizer.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace Parser {

Tokenizer::Tokenizer(const uint8_t* textBytes, size_t textSize, IKeyWordEvaluator* keyWords)
    : text(textBytes), size(textSize), evaluator(keyWords) {}

int Tokenizer::ReadChar() {
    // At the end kEnd is returned without moving index, line or column, so further calls keep
    // returning kEnd.
    if (index >= size) return kEnd;
    int c = text[index++];
    if (c == '\n') {
        ++line;
        column = 1;
    } else {
        ++column;
    }
    return c;
}

void Tokenizer::PutBack() {
    if (index == 0) return;
    --index;
    if (text[index] == '\n') {
        // Restore the position the line feed was read at, so lines are not counted twice.
        --line;
        // Scanning back to the previous line feed gives the column: for "ab\n", index 2 and start
        // 0 give column 3.
        size_t start = index;
        while (start > 0 && text[start - 1] != '\n') --start;
        column = static_cast<int32_t>(index - start) + 1;
    } else {
        --column;
    }
}

// next matters only for = > < ! | &, to tell two-character operators: "<=" gives kLessEqual, "<5"
// gives kLess. '\r' counts as a blank, so CR LF line ends read the same as LF.
int32_t Tokenizer::ClassOf(int c, int next) {
    switch (c) {
        case kEnd: return kEndOfInput;
        case ' ': case '\t': case '\r': return kBlank;
        case '\n': return kLineFeed;
        case '(': return kParenOpen;
        case ')': return kParenClose;
        case '[': return kBracketOpen;
        case ']': return kBracketClose;
        case '{': return kBraceOpen;
        case '}': return kBraceClose;
        case '.': return kDot;
        case ',': return kComma;
        case ';': return kSemicolon;
        case ':': return kColon;
        case '?': return kQuestion;
        case '"': return kQuote;
        case '+': return kPlus;
        case '-': return kMinus;
        case '=': return next == '=' ? kEqualEqual : kAssign;
        case '*': return kStar;
        case '/': return kSlash;
        case '>': return next == '=' ? kGreaterEqual : kGreater;
        case '<': return next == '=' ? kLessEqual : kLess;
        case '!': return next == '=' ? kNotEqual : kExclamation;
        case '|': return next == '|' ? kOrOr : kPipe;
        case '&': return next == '&' ? kAndAnd : kAmpersand;
        case '%': return kPercent;
        default: break;
    }
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') return kLetter;
    if (c >= '0' && c <= '9') return kDigit;
    return kOther;
}

static bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}

TokenPtr Tokenizer::Next() {
    if (peeked) {
        // peeked is cleared so the following call scans again.
        TokenPtr token = std::move(peeked);
        peeked.reset();
        return token;
    }
    return Scan();
}

TokenPtr Tokenizer::Peek() {
    if (!peeked) peeked = Scan();
    return peeked;
}

TokenPtr Tokenizer::Scan() {
    for (;;) {
        int c = ReadChar();
        // The character after c is looked at without consuming it, for ClassOf's two-character
        // operators.
        int next = index < size ? text[index] : kEnd;
        int32_t cls = ClassOf(c, next);
        switch (cls) {
            case kBlank:
            case kLineFeed:
                continue;
            case kLetter:
                return ScanWord(c);
            case kDigit:
                return ScanNumber(c);
            case kQuote:
                return ScanString();
            case kOther:
                // A character of no class becomes an error token at the position after it, and the
                // parser fails on its type.
                return std::make_shared<TokenError>(kErrorStrayCharacter, line, column);
            case kEqualEqual: case kNotEqual: case kGreaterEqual:
            case kLessEqual: case kAndAnd: case kOrOr:
                // Consumes the second character of a two-character operator.
                ReadChar();
                return std::make_shared<TokenSpecial>(cls);
            default:
                return std::make_shared<TokenSpecial>(cls);
        }
    }
}

TokenPtr Tokenizer::ScanWord(int first) {
    std::string word(1, static_cast<char>(first));
    for (;;) {
        int c = ReadChar();
        int32_t cls = ClassOf(c, kEnd);
        if (cls != kLetter && cls != kDigit) {
            // The character that ends the word is given back for the next scan; at the end nothing
            // was consumed, so nothing is given back.
            if (c != kEnd) PutBack();
            break;
        }
        word += static_cast<char>(c);
    }
    int32_t keyword = evaluator ? evaluator->EvaluateKeyWord(word) : -1;
    // A keyword becomes a bare Token whose type is the keyword's code.
    if (keyword >= 0) return std::make_shared<Token>(keyword);
    return std::make_shared<TokenKeyWord>(std::move(word));
}

TokenPtr Tokenizer::ScanNumber(int first) {
    // No sign is read here; the parser applies a leading minus. Example: "12.5e-3" collects those
    // characters, is a float and gives 0.0125; "7" gives the integer 7.
    std::string digits(1, static_cast<char>(first));
    bool isFloat = false;
    int c = ReadChar();
    while (IsDigit(c)) {
        digits += static_cast<char>(c);
        c = ReadChar();
    }
    if (c == '.') {
        isFloat = true;
        digits += '.';
        c = ReadChar();
        // A dot must be followed by a digit: "3.;" gives an error token and ';' is given back.
        if (!IsDigit(c)) {
            if (c != kEnd) PutBack();
            return std::make_shared<TokenError>(kErrorMalformedNumber, line, column);
        }
        while (IsDigit(c)) {
            digits += static_cast<char>(c);
            c = ReadChar();
        }
    }
    // Only a lowercase e starts an exponent, which may be followed by '-'.
    if (c == 'e') {
        isFloat = true;
        digits += 'e';
        c = ReadChar();
        if (c == '-') {
            digits += '-';
            c = ReadChar();
        }
        if (!IsDigit(c)) {
            if (c != kEnd) PutBack();
            return std::make_shared<TokenError>(kErrorMalformedNumber, line, column);
        }
        while (IsDigit(c)) {
            digits += static_cast<char>(c);
            c = ReadChar();
        }
    }
    if (c != kEnd) PutBack();
    auto token = std::make_shared<TokenNumber>();
    token->isFloat = isFloat;
    if (isFloat) {
        token->floatValue = strtod(digits.c_str(), nullptr);
    } else {
        // Digit strings beyond 64 bits saturate instead of overflowing.
        errno = 0;
        token->intValue = strtoll(digits.c_str(), nullptr, 10);
    }
    return token;
}

TokenPtr Tokenizer::ScanString() {
    std::string value;
    for (;;) {
        int c = ReadChar();
        // There are no escapes: a double quote ends the string, and a line feed or the end of
        // input makes an error, which is why IsWritableString rejects both.
        if (c == kEnd || c == '\n') return std::make_shared<TokenError>(kErrorUnterminatedString, line, column);
        if (c == '"') return std::make_shared<TokenString>(std::move(value));
        value += static_cast<char>(c);
    }
}

}  // namespace Parser
