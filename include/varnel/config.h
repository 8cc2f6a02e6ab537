// The parsed configuration: named classes that nest and inherit, holding number, string and
// array values. Made by the host's parser; plug-ins read their keys from the "Settings" class.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Config {

class Value {
public:
    std::string name;

    virtual ~Value() = default;
    /// 0 base, 1 string, 2 number, 3 array.
    virtual int GetType() const { return 0; }
    virtual bool GetNumber(double* out) const;
    virtual bool GetString(std::string* out) const;
    /// The value as the writer saves it.
    virtual std::string ToText() const { return std::string(); }
    virtual void SetNumber(double value);
    virtual void SetString(const std::string& text);
};

class ValueString : public Value {
public:
    std::string text;

    int GetType() const override { return 1; }
    bool GetString(std::string* out) const override;
    std::string ToText() const override;
    void SetString(const std::string& value) override;
};

class ValueNumber : public Value {
public:
    double value = 0.0;

    int GetType() const override { return 2; }
    bool GetNumber(double* out) const override;
    std::string ToText() const override;
    void SetNumber(double number) override;
};

class ValueArray : public Value {
public:
    std::vector<std::shared_ptr<Value>> elements;

    int GetType() const override { return 3; }
    std::string ToText() const override;
};

class Class {
public:
    std::string name;
    /// The class values are inherited from, or empty. Weak: the parent may enclose this class,
    /// and the registry keeps every parsed class alive anyway.
    std::weak_ptr<Class> parent;
    /// The class this one is written inside, or empty. Weak: outer owns this class.
    std::weak_ptr<Class> outer;
    std::vector<std::shared_ptr<Class>> classes;
    std::vector<std::shared_ptr<Value>> values;

    /// First own nested class with exactly this name; parent and outer are not searched.
    std::shared_ptr<Class> FindClass(const std::string& className) const;
    /// First own value with this name, else the parent's, and so on up the parent chain.
    std::shared_ptr<Value> FindValue(const std::string& valueName) const;
    /// Own nested classes, then those of the outer class, and so on outward.
    std::shared_ptr<Class> FindClassInScope(const std::string& className) const;
    bool GetString(const std::string& valueName, std::string* out) const;
    bool GetNumber(const std::string& valueName, double* out) const;
    void AddClass(std::shared_ptr<Class> cls) { classes.push_back(std::move(cls)); }
    void AddValue(std::shared_ptr<Value> value) { values.push_back(std::move(value)); }
};

}  // namespace Config
