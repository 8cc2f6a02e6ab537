// Splits a configuration text into tokens, tracking line and column for error messages.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/config/parser_tokens.h"

namespace Parser {

class Tokenizer {
public:
    /// The text must outlive the tokenizer; it need not be zero-terminated.
    Tokenizer(const uint8_t* text, size_t size, IKeyWordEvaluator* evaluator);

    /// Consumes and returns the next token.
    TokenPtr Next();
    /// Returns the next token without consuming it.
    TokenPtr Peek();

    int32_t Line() const { return line; }
    int32_t Column() const { return column; }

    /// The character class (0-34) of the character at the read position; pairs included.
    static int32_t ClassOf(int current, int next);

private:
    static constexpr int kEnd = -1;

    int ReadChar();
    void PutBack();
    TokenPtr Scan();
    TokenPtr ScanWord(int first);
    TokenPtr ScanNumber(int first);
    TokenPtr ScanString();

    const uint8_t* text;
    size_t size;
    size_t index = 0;
    int32_t line = 1;
    int32_t column = 1;
    IKeyWordEvaluator* evaluator;
    TokenPtr peeked;
};

}  // namespace Parser
