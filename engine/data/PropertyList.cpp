/*
 * Turns XML text into a tree of PropertyValue objects and offers forgiving ways to read it.
 * parsePropertyList() finds the top dictionary, then convert() and convertDict() call each other
 * down the tree; the first error stops the work and travels back up as a Result. Reading is
 * lenient where parsing is strict: a missing key or a value of the wrong kind gives a fallback or
 * an empty result. The point, rectangle and colour parsers are separate from the tree and work on
 * strings taken out of it.
 */
#include "engine/data/PropertyList.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace sparkle {

namespace {

// The accessors return references, so a value of another kind needs a lasting empty object to
// refer to.
const PropertyDict emptyDict;
const PropertyArray emptyArray;
const std::string emptyString;

// Documents come from files a player can replace: deep nesting is refused, not recursed into.
constexpr int maxDepth = 64;

// The whole text must be one number, with white space allowed around it: " 12 " gives 12, while
// "12px" and "" give nothing. strtod also accepts "inf" and "nan", so a result is not necessarily
// finite.
std::optional<double> parseNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin) {
        return std::nullopt;
    }
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') {
        ++end;
    }
    if (*end != '\0') {
        return std::nullopt;
    }
    return value;
}

Result<PropertyValue> convert(const pugi::xml_node& node, int depth);

// Children are read in pairs, a <key> and then the next element as its value, skipping nodes such
// as text in between. If a key occurs twice, the later value replaces the earlier one.
Result<PropertyValue> convertDict(const pugi::xml_node& node, int depth) {
    auto dict = std::make_shared<PropertyDict>();
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        if (std::strcmp(child.name(), "key") != 0) {
            return Error{std::string("expected <key> in <dict>, found <") + child.name() + ">"};
        }
        const std::string key = child.text().as_string();
        pugi::xml_node valueNode = child.next_sibling();
        while (valueNode && valueNode.type() != pugi::node_element) {
            valueNode = valueNode.next_sibling();
        }
        if (!valueNode) {
            return Error{"key \"" + key + "\" has no value"};
        }
        Result<PropertyValue> value = convert(valueNode, depth + 1);
        if (!value) {
            return value;
        }
        (*dict)[key] = std::move(value).value();
        // Moves on to the value just used, so that the loop's own step lands on the next key and
        // does not mistake the value for one.
        child = valueNode;
    }
    return PropertyValue(PropertyValue::Storage(dict));
}

Result<PropertyValue> convert(const pugi::xml_node& node, int depth) {
    // The top dictionary has depth 0, so elements down to depth 64 are accepted and one at 65
    // fails the whole document.
    if (depth > maxDepth) {
        return Error{"nested too deeply"};
    }
    const std::string name = node.name();
    if (name == "dict") {
        return convertDict(node, depth);
    }
    if (name == "array") {
        auto array = std::make_shared<PropertyArray>();
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            Result<PropertyValue> value = convert(child, depth + 1);
            if (!value) {
                return value;
            }
            array->push_back(std::move(value).value());
        }
        return PropertyValue(PropertyValue::Storage(array));
    }
    // Dates and data are kept as the text found in the element, without being decoded or checked.
    if (name == "string" || name == "date" || name == "data") {
        return PropertyValue(PropertyValue::Storage(std::string(node.text().as_string())));
    }
    // Integers are stored as double too, so whole numbers are exact only up to 2^53.
    if (name == "real" || name == "integer") {
        const std::optional<double> number = parseNumber(node.text().as_string());
        if (!number) {
            return Error{"<" + name + "> does not hold a number: \"" + node.text().as_string() + "\""};
        }
        return PropertyValue(PropertyValue::Storage(*number));
    }
    if (name == "true" || name == "false") {
        return PropertyValue(PropertyValue::Storage(name == "true"));
    }
    return Error{"unknown element <" + name + ">"};
}

// Splits "{a,b}" or "{{a,b},{c,d}}" into its numbers, braces ignored.
std::vector<double> numbersInBraces(const std::string& text) {
    std::vector<double> numbers;
    std::string current;
    auto flush = [&] {
        // Neighbouring separators produce nothing, so "{{1,2},{3,4}}" gives exactly 1, 2, 3, 4
        // despite its double braces and the "},{" in the middle.
        if (!current.empty()) {
            if (auto number = parseNumber(current)) {
                numbers.push_back(*number);
            } else {
                // NaN holds the place of an unreadable piece. Dropping it would let "{1,x,2}" pass
                // as the point 1, 2; with it the count is 3, and allFinite() also refuses the
                // list.
                numbers.push_back(std::nan(""));
            }
            current.clear();
        }
    };
    for (char ch : text) {
        if (ch == '{' || ch == '}' || ch == ',') {
            flush();
        } else if (ch != ' ' && ch != '\t') {
            current += ch;
        }
    }
    flush();
    return numbers;
}

// Finite and within float range: these numbers become floats.
bool allFinite(const std::vector<double>& numbers) {
    for (double n : numbers) {
        // A double such as 1e39 is finite but too large for a float, and converting it would be
        // undefined behaviour.
        if (!std::isfinite(n) || std::fabs(n) > std::numeric_limits<float>::max()) {
            return false;
        }
    }
    return true;
}

} // namespace

// The dictionary sits behind a shared pointer, so copies of a PropertyValue refer to the same one.
const PropertyDict& PropertyValue::dict() const {
    const auto* value = std::get_if<std::shared_ptr<PropertyDict>>(&storage_);
    return value ? **value : emptyDict;
}

const PropertyArray& PropertyValue::array() const {
    const auto* value = std::get_if<std::shared_ptr<PropertyArray>>(&storage_);
    return value ? **value : emptyArray;
}

const std::string& PropertyValue::string() const {
    const auto* value = std::get_if<std::string>(&storage_);
    return value ? *value : emptyString;
}

std::optional<double> PropertyValue::number() const {
    if (const auto* value = std::get_if<double>(&storage_)) {
        return *value;
    }
    // A number written as <string>3.5</string> is still read as 3.5; booleans and containers give
    // nothing.
    if (const auto* value = std::get_if<std::string>(&storage_)) {
        return parseNumber(*value);
    }
    return std::nullopt;
}

std::optional<bool> PropertyValue::boolean() const {
    if (const auto* value = std::get_if<bool>(&storage_)) {
        return *value;
    }
    return std::nullopt;
}

const PropertyValue* findKey(const PropertyDict& dict, const std::string& key) {
    // The pointer handed back refers into the dictionary and is valid only while that entry
    // exists.
    const auto found = dict.find(key);
    return found == dict.end() ? nullptr : &found->second;
}

double numberFor(const PropertyDict& dict, const std::string& key, double fallback) {
    const PropertyValue* value = findKey(dict, key);
    const std::optional<double> number = value ? value->number() : std::nullopt;
    return number.value_or(fallback);
}

std::string stringFor(const PropertyDict& dict, const std::string& key, const std::string& fallback) {
    const PropertyValue* value = findKey(dict, key);
    // Only a real string is returned; a number stored under the key gives the fallback and is not
    // turned into text.
    return value && value->isString() ? value->string() : fallback;
}

bool boolFor(const PropertyDict& dict, const std::string& key, bool fallback) {
    const PropertyValue* value = findKey(dict, key);
    const std::optional<bool> flag = value ? value->boolean() : std::nullopt;
    return flag.value_or(fallback);
}

std::optional<Vec2> parsePointString(const std::string& text) {
    const std::vector<double> n = numbersInBraces(text);
    // The count is what tells the shapes apart, since braces are ignored: "{1,2}" passes here, and
    // a rectangle's four numbers do not.
    if (n.size() != 2 || !allFinite(n)) {
        return std::nullopt;
    }
    return Vec2(static_cast<float>(n[0]), static_cast<float>(n[1]));
}

std::optional<Rect> parseRectString(const std::string& text) {
    const std::vector<double> n = numbersInBraces(text);
    if (n.size() != 4 || !allFinite(n)) {
        return std::nullopt;
    }
    return Rect(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]),
                static_cast<float>(n[3]));
}

std::optional<Color4F> parseColorString(const std::string& text) {
    const std::vector<double> n = numbersInBraces(text);
    if (n.size() != 4 || !allFinite(n)) {
        return std::nullopt;
    }
    return Color4F{static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]),
                   static_cast<float>(n[3])};
}

Result<PropertyDict> parsePropertyList(const std::string& xml) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        return Error{std::string("not a property list: ") + parsed.description() + " at offset " +
                     std::to_string(parsed.offset)};
    }
    pugi::xml_node root = document.child("plist");
    // The <plist> wrapper is optional: without it, the search for the dictionary starts at the
    // document's own first node.
    pugi::xml_node top = root ? root.first_child() : document.first_child();
    while (top && top.type() != pugi::node_element) {
        top = top.next_sibling();
    }
    // Insisting on a dictionary here means the dict() call at the end reads real contents and not
    // the shared empty one.
    if (!top || std::strcmp(top.name(), "dict") != 0) {
        return Error{"not a property list: no top-level <dict>"};
    }
    Result<PropertyValue> value = convert(top, 0);
    if (!value) {
        return Error{"not a property list: " + value.error()};
    }
    // The map is copied into the result, as the tree it belongs to ends with this function; nested
    // containers stay alive through their shared pointers.
    return value.value().dict();
}

} // namespace sparkle
