#pragma once
// XML property lists, the format of our sprite-sheet and particle description files: a tree of
// dictionaries, arrays, strings, numbers and booleans.

#include "engine/base/Result.h"
#include "engine/math/Vec2.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sparkle {

class PropertyValue;
using PropertyDict = std::map<std::string, PropertyValue>;
using PropertyArray = std::vector<PropertyValue>;

class PropertyValue {
public:
    using Storage = std::variant<std::monostate, std::string, double, bool, std::shared_ptr<PropertyDict>,
                                 std::shared_ptr<PropertyArray>>;

    PropertyValue() = default;
    explicit PropertyValue(Storage storage) : storage_(std::move(storage)) {}

    bool isDict() const { return std::holds_alternative<std::shared_ptr<PropertyDict>>(storage_); }
    bool isArray() const { return std::holds_alternative<std::shared_ptr<PropertyArray>>(storage_); }
    bool isString() const { return std::holds_alternative<std::string>(storage_); }
    bool isNumber() const { return std::holds_alternative<double>(storage_); }
    bool isBool() const { return std::holds_alternative<bool>(storage_); }

    // Empty containers, "" or nullopt when the value is of another kind.
    const PropertyDict& dict() const;
    const PropertyArray& array() const;
    const std::string& string() const;
    std::optional<double> number() const; // numbers, and strings that hold one
    std::optional<bool> boolean() const;

private:
    Storage storage_;
};

// Lookups in a dictionary with a fallback for a missing or mistyped key.
const PropertyValue* findKey(const PropertyDict& dict, const std::string& key);
double numberFor(const PropertyDict& dict, const std::string& key, double fallback);
std::string stringFor(const PropertyDict& dict, const std::string& key, const std::string& fallback = "");
bool boolFor(const PropertyDict& dict, const std::string& key, bool fallback);

// "{x,y}" and "{{x,y},{w,h}}" strings; nullopt when the text does not hold them.
std::optional<Vec2> parsePointString(const std::string& text);
std::optional<Rect> parseRectString(const std::string& text);
// "{r,g,b,a}" with components 0..1.
std::optional<Color4F> parseColorString(const std::string& text);

// The root dictionary of a property list document.
Result<PropertyDict> parsePropertyList(const std::string& xml);

} // namespace sparkle
