/*
 * Parses configuration text into a tree of classes and named values, keeps every parsed root in a
 * process-wide registry, and writes a class back as text. Parse drives a Tokenizer with one token
 * of lookahead through ParseItem and ParseValue, which recurse for nested classes and arrays under
 * one shared depth limit. A class may name a parent found in its current scope or among the roots
 * registered by earlier parses, so files parsed earlier can be inherited from. Write refuses a
 * class holding a string the tokenizer could not read back, and otherwise writes ClassToText's
 * output.
 */
#include "host/config/config_data.h"

#include <algorithm>

#include "shared/debug/debug.h"
#include "shared/file/file.h"

namespace Config {

namespace {

// Parsing and writing run on the main thread only.
std::vector<std::shared_ptr<Class>>& Registry() {
    // Roots are appended by Load and Parse, successful or not, and removed only by Unregister or
    // ClearRegistry.
    static std::vector<std::shared_ptr<Class>> registry;
    return registry;
}

// Raises the counter on construction and lowers it on destruction, so every return out of a nested
// class or array restores depth.
struct NestingGuard {
    explicit NestingGuard(int* counter) : depth(counter) { ++*depth; }
    ~NestingGuard() { --*depth; }
    int* depth;
};

// Array elements, nested ones included, carry the name of their array.
void NameValue(Value* value, const std::string& name) {
    // Example: "v = [1, [2]];" names the outer array, the inner array and both numbers "v".
    value->name = name;
    if (value->GetType() == 3)
        for (const auto& element : static_cast<ValueArray*>(value)->elements) NameValue(element.get(), name);
}

// Indexed by token type minus kParenOpen, so its order must follow kParenOpen to kPercent:
// kSemicolon, 11, gives index 8, which is ';'.
const char* const kSingleCharacters = "()[]{}.,;:?\"+-=*/><!|&%";

}  // namespace

std::shared_ptr<Class> FindRegisteredClass(const std::string& name) {
    // Roots are searched in registration order and the first match wins.
    for (const auto& root : Registry())
        if (auto found = root->FindClass(name)) return found;
    return nullptr;
}

const std::vector<std::shared_ptr<Class>>& RegisteredRoots() {
    return Registry();
}

void Unregister(const std::shared_ptr<Class>& root) {
    auto& registry = Registry();
    // Erase-remove drops every entry holding this pointer.
    registry.erase(std::remove(registry.begin(), registry.end(), root), registry.end());
}

void ClearRegistry() {
    Registry().clear();
}

std::string TokenTypeName(int32_t type) {
    if (type >= Parser::kParenOpen && type <= Parser::kPercent)
        return std::string(1, kSingleCharacters[type - Parser::kParenOpen]);
    // Any other type is shown as its code value taken as a single character.
    return std::string("ID: ") + static_cast<char>(type);
}

Data::Data(const std::string& path) : filePath(path), root(std::make_shared<Class>()) {
    root->name = path;
}

int32_t Data::EvaluateKeyWord(const std::string& word) {
    // Only "class" is a keyword; -1 makes the tokenizer return every other word as a plain word
    // token, so "class" cannot serve as a value name.
    return word == "class" ? Parser::kKeywordClass : -1;
}

int Data::Load() {
    auto bytes = ReadWholeFile(filePath);
    if (!bytes) {
        // Registered even when the file cannot be read, with no content, so each Load adds one
        // root.
        Registry().push_back(root);
        return kLoadFailed;
    }
    return Parse(bytes->data(), bytes->size());
}

int Data::Parse(const uint8_t* text, size_t size) {
    // A fresh tokenizer per call, and depth restarts at zero.
    tokenizer = std::make_unique<Parser::Tokenizer>(text, size, this);
    depth = 0;
    ItemResult result;
    do {
        // Top-level items go into root until one reaches the end of input or fails; items parsed
        // before a failure stay in root.
        result = ParseItem(root);
    } while (result == ItemResult::kOk);
    // The tokenizer is released here, so Error and ExpectedError, which read its line and column,
    // are usable only during a parse.
    tokenizer.reset();
    Registry().push_back(root);
    return result == ItemResult::kEnd ? kLoadOk : kLoadFailed;
}

void Data::Error(const char* text) {
    Log(kLogError, "Config", "Config parsing error. File: \"%s\" Line: \"%d\" Col: \"%d\" - %s", filePath.c_str(),
        tokenizer->Line(), tokenizer->Column(), text);
}

void Data::ExpectedError(int32_t expected, int32_t found) {
    Log(kLogError, "Config",
        "Config parsing error. File: \"%s\" Line: \"%d\" Col: \"%d\" - Expected \"%s\" but found \"%s\"",
        filePath.c_str(), tokenizer->Line(), tokenizer->Column(), TokenTypeName(expected).c_str(),
        TokenTypeName(found).c_str());
}

// The next token is consumed whether or not it matches; only a match is handed to the caller.
bool Data::Expect(int32_t type, Parser::TokenPtr* token) {
    Parser::TokenPtr next = tokenizer->Next();
    if (next->type != type) {
        ExpectedError(type, next->type);
        return false;
    }
    if (token) *token = std::move(next);
    return true;
}

Data::ItemResult Data::ParseItem(const std::shared_ptr<Class>& current) {
    Parser::TokenPtr peek = tokenizer->Peek();
    if (peek->type == Parser::kEndOfInput) return ItemResult::kEnd;

    if (peek->type == Parser::kKeywordClass) {
        tokenizer->Next();
        Parser::TokenPtr nameToken;
        if (!Expect(Parser::kWord, &nameToken)) return ItemResult::kFailed;
        auto cls = std::make_shared<Class>();
        cls->name = nameToken->GetText();
        cls->outer = current;
        // The class joins current before its parent and body are read, so a later failure leaves
        // it, partly filled, in the tree.
        current->AddClass(cls);

        if (tokenizer->Peek()->type == Parser::kColon) {
            tokenizer->Next();
            Parser::TokenPtr parentToken;
            if (!Expect(Parser::kWord, &parentToken)) return ItemResult::kFailed;
            std::string parentName = parentToken->GetText();
            // Because cls is already in current, a lookup by its own name could find cls itself;
            // that case is rejected first.
            if (parentName == cls->name) {
                Error("Unable to inherit from same class.");
                return ItemResult::kFailed;
            }
            auto parent = current->FindClassInScope(parentName);
            // Current's scope is searched before the roots registered by earlier parses.
            if (!parent) parent = FindRegisteredClass(parentName);
            if (!parent) {
                Error("Unable to find parent class");
                return ItemResult::kFailed;
            }
            cls->parent = parent;
        }
        if (!Expect(Parser::kBraceOpen)) return ItemResult::kFailed;
        // Classes and arrays share this count; with a limit of 200 the 201st nested opening fails.
        if (depth >= kMaxNestingDepth) {
            Error("Nesting too deep.");
            return ItemResult::kFailed;
        }
        NestingGuard guard(&depth);
        while (tokenizer->Peek()->type != Parser::kBraceClose) {
            // An item that fails, or the end of input inside the braces, fails the class.
            if (ParseItem(cls) != ItemResult::kOk) return ItemResult::kFailed;
        }
        tokenizer->Next();
        return ItemResult::kOk;
    }

    if (peek->type == Parser::kWord) {
        tokenizer->Next();
        // The name comes from the peeked token, the same object Next just consumed.
        std::string valueName = peek->GetText();
        if (!Expect(Parser::kAssign)) return ItemResult::kFailed;
        auto value = ParseValue();
        if (!value) return ItemResult::kFailed;
        NameValue(value.get(), valueName);
        current->AddValue(value);
        // Example: "speed = 5;" adds a number named speed; without the semicolon the value is
        // still added before the failure.
        if (!Expect(Parser::kSemicolon)) return ItemResult::kFailed;
        return ItemResult::kOk;
    }

    Error("Unexpected symbol.");
    return ItemResult::kFailed;
}

std::shared_ptr<Value> Data::ParseValue() {
    Parser::TokenPtr peek = tokenizer->Peek();
    // A minus may stand apart from its digits, since blanks are skipped: "- 2.5" and "-2.5" both
    // give -2.5.
    if (peek->type == Parser::kDigit || peek->type == Parser::kMinus) {
        bool negate = false;
        if (peek->type == Parser::kMinus) {
            tokenizer->Next();
            negate = true;
        }
        Parser::TokenPtr token;
        if (!Expect(Parser::kDigit, &token)) return nullptr;
        const auto& number = static_cast<const Parser::TokenNumber&>(*token);
        auto value = std::make_shared<ValueNumber>();
        // Integers are stored as doubles too.
        value->value = number.isFloat ? number.floatValue : static_cast<double>(number.intValue);
        if (negate) value->value *= -1.0;
        return value;
    }
    if (peek->type == Parser::kBracketOpen) {
        tokenizer->Next();
        if (depth >= kMaxNestingDepth) {
            Error("Nesting too deep.");
            return nullptr;
        }
        NestingGuard guard(&depth);
        auto array = std::make_shared<ValueArray>();
        // Elements are comma-separated up to a closing bracket; "[]" and "[1,]" fail because a
        // value is required after the bracket and after each comma.
        for (;;) {
            auto element = ParseValue();
            if (!element) return nullptr;
            array->elements.push_back(element);
            if (tokenizer->Peek()->type == Parser::kComma) {
                tokenizer->Next();
                continue;
            }
            if (!Expect(Parser::kBracketClose)) return nullptr;
            return array;
        }
    }
    if (peek->type == Parser::kString) {
        tokenizer->Next();
        auto value = std::make_shared<ValueString>();
        // The text comes from the peeked token, the same object Next consumed.
        value->text = static_cast<const Parser::TokenString&>(*peek).text;
        return value;
    }
    Error("Expected number or string.");
    return nullptr;
}

std::string Data::ClassToText(const Class& cls, int depth) {
    // Two spaces per level: at depth 1 the class line is indented by 2 and its values by 4; a
    // blank line always follows the values, and lines end in CR LF, which the tokenizer skips as
    // blanks.
    std::string indent(static_cast<size_t>(depth) * 2, ' ');
    std::string text = indent + "class " + cls.name + "\r\n" + indent + "{\r\n";
    for (const auto& value : cls.values) text += indent + "  " + value->name + " = " + value->ToText() + ";\r\n";
    text += "\r\n";
    for (const auto& inner : cls.classes) text += ClassToText(*inner, depth + 1);
    text += indent + "}\r\n";
    return text;
}

namespace {

// The first string value, arrays and nested classes included, that the tokenizer could not read
// back: it has no escapes, so a double quote or a line feed ends or breaks the string.
const Value* UnwritableString(const Value& value) {
    std::string text;
    // A value that yields a string is checked itself; arrays are then searched element by element,
    // depth first.
    if (value.GetString(&text) && !IsWritableString(text)) return &value;
    if (const auto* array = dynamic_cast<const ValueArray*>(&value)) {
        for (const auto& element : array->elements)
            if (const Value* bad = UnwritableString(*element)) return bad;
    }
    return nullptr;
}

const Value* UnwritableString(const Class& cls) {
    for (const auto& value : cls.values)
        if (const Value* bad = UnwritableString(*value)) return bad;
    for (const auto& inner : cls.classes)
        if (const Value* bad = UnwritableString(*inner)) return bad;
    return nullptr;
}

}  // namespace

bool IsWritableString(const std::string& text) {
    return text.find_first_of("\"\n") == std::string::npos;
}

int Data::Write(const Class& cls) const {
    // A text that would not read back makes every later start fail: keep the old file instead.
    if (const Value* bad = UnwritableString(cls)) {
        Log(kLogError, "Config", "Config value \"%s\" can not be saved: its text holds a double quote or a line break.",
            bad->name.c_str());
        return 2;
    }
    // ReplaceWholeFile's result alone decides between 0 and 2.
    std::string text = ClassToText(cls, 0);
    return ReplaceWholeFile(filePath, text.data(), text.size()) ? 0 : 2;
}

}  // namespace Config
