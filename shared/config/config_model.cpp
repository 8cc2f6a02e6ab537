/*
 * Implements the config model's value access and name lookup. The base Value getters fail and its
 * setters do nothing, so each value kind overrides only its own pair: ValueString holds text and
 * ValueNumber holds a double. FindValue resolves inheritance by searching a class's own values and
 * then its parent chain. FindClassInScope resolves nesting by searching the class's own children
 * and then each enclosing scope outward. GetString and GetNumber combine FindValue with the typed
 * getter.
 */
#include <cstdio>

#include "varnel/config.h"

namespace Config {

// Defaults for a value of another kind: GetNumber on a string value returns false and leaves *out
// untouched, and SetNumber on it is ignored.
bool Value::GetNumber(double*) const { return false; }
bool Value::GetString(std::string*) const { return false; }
void Value::SetNumber(double) {}
void Value::SetString(const std::string&) {}

bool ValueString::GetString(std::string* out) const {
    *out = text;
    return true;
}

std::string ValueString::ToText() const {
    // The text is not escaped, so a quote inside it is written as it is.
    return "\"" + text + "\"";
}

void ValueString::SetString(const std::string& value) {
    text = value;
}

bool ValueNumber::GetNumber(double* out) const {
    *out = value;
    return true;
}

std::string ValueNumber::ToText() const {
    // "%f" of a huge double needs up to ~320 characters.
    char buffer[400];
    // "%f" always writes six decimals, so 2.5 becomes "2.500000".
    snprintf(buffer, sizeof(buffer), "%f", value);
    return buffer;
}

void ValueNumber::SetNumber(double number) {
    value = number;
}

std::string ValueArray::ToText() const {
    std::string text = "[";
    for (size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) text += ", ";
        text += elements[i]->ToText();
    }
    return text + "]";
}

std::shared_ptr<Class> Class::FindClass(const std::string& className) const {
    for (const auto& cls : classes)
        if (cls->name == className) return cls;
    return nullptr;
}

std::shared_ptr<Value> Class::FindValue(const std::string& valueName) const {
    // Parent chains are acyclic: a parent must exist before its child is declared.
    for (const auto& value : values)
        if (value->name == valueName) return value;
    // The class's own values shadow inherited ones, and the nearest ancestor wins. A parent that
    // no longer exists ends the walk, because lock() then yields null.
    for (auto cls = parent.lock(); cls; cls = cls->parent.lock())
        for (const auto& value : cls->values)
            if (value->name == valueName) return value;
    return nullptr;
}

std::shared_ptr<Class> Class::FindClassInScope(const std::string& className) const {
    if (auto own = FindClass(className)) return own;
    // Nearest enclosing scope first, so an inner class shadows an outer one of the same name.
    for (auto scope = outer.lock(); scope; scope = scope->outer.lock())
        if (auto found = scope->FindClass(className)) return found;
    return nullptr;
}

bool Class::GetString(const std::string& valueName, std::string* out) const {
    auto value = FindValue(valueName);
    // False when the name is missing or the value holds a number instead of text.
    return value && value->GetString(out);
}

bool Class::GetNumber(const std::string& valueName, double* out) const {
    auto value = FindValue(valueName);
    return value && value->GetNumber(out);
}

}  // namespace Config
