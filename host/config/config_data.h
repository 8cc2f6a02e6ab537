// One configuration file: parsing it into a root class, the process-wide registry of parsed
// roots, and writing a class back as text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/config/parser_tokens.h"
#include "host/config/tokenizer.h"
#include "varnel/config.h"

namespace Config {

/// Classes and arrays nested deeper than this are a parse error.
constexpr int kMaxNestingDepth = 200;

/// Load results.
enum LoadResult : int {
    kLoadOk = 1,
    kLoadFailed = 2,
};

class Data : public Parser::IKeyWordEvaluator {
public:
    std::string filePath;
    /// Holds the file's top-level classes and values; named with the file path.
    std::shared_ptr<Class> root;

    explicit Data(const std::string& path);

    int32_t EvaluateKeyWord(const std::string& word) override;

    /// Reads and parses the file into root, registers root whatever the outcome.
    /// 1 when the end was reached without error, 2 otherwise.
    int Load();
    /// Parses bytes already in memory as if they were the file; registers root.
    int Parse(const uint8_t* text, size_t size);
    /// Replaces the file with the class's text, atomically (the old file stays whole on any
    /// failure). 0 on success, 2 on failure, also when a string value could not be read back.
    int Write(const Class& cls) const;

    /// The text the writer produces for a class at a nesting depth.
    static std::string ClassToText(const Class& cls, int depth);

private:
    enum class ItemResult { kOk, kEnd, kFailed };

    ItemResult ParseItem(const std::shared_ptr<Class>& current);
    std::shared_ptr<Value> ParseValue();
    bool Expect(int32_t type, Parser::TokenPtr* token = nullptr);
    void Error(const char* text);
    void ExpectedError(int32_t expected, int32_t found);

    std::unique_ptr<Parser::Tokenizer> tokenizer;
    /// Nesting of classes and arrays being parsed; bounded so hostile input cannot exhaust the stack.
    int depth = 0;
};

/// The first class with this name among the registered roots' own classes.
std::shared_ptr<Class> FindRegisteredClass(const std::string& name);
/// Every root parsed so far, in the order the parses finished.
const std::vector<std::shared_ptr<Class>>& RegisteredRoots();
/// Forgets one registered root (a file that turned out unusable).
void Unregister(const std::shared_ptr<Class>& root);
/// Whether a string value's text reads back unchanged: no double quote, no line feed.
bool IsWritableString(const std::string& text);
/// Forgets every registered root. For tests.
void ClearRegistry();

/// The name a token type has in parser errors.
std::string TokenTypeName(int32_t type);

}  // namespace Config
