// The property-list reader and its brace strings: any document parses or fails with a message.

#include "engine/data/PropertyList.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Declared ahead because walk() and visit() call each other for nested dictionaries.
void walk(const sparkle::PropertyDict& dict, int depth);

// Number and boolean are read whatever the value's type, so reads of a mismatched type are
// exercised too.
void visit(const sparkle::PropertyValue& value, int depth) {
    (void)value.number();
    (void)value.boolean();
    if (value.isString()) {
        (void)sparkle::parsePointString(value.string());
        (void)sparkle::parseRectString(value.string());
        (void)sparkle::parseColorString(value.string());
    }
    if (value.isDict()) {
        walk(value.dict(), depth + 1);
    }
    // Items go back through visit(), so dictionaries inside arrays are reached as well.
    for (const sparkle::PropertyValue& item : value.array()) {
        visit(item, depth + 1);
    }
}

void walk(const sparkle::PropertyDict& dict, int depth) {
    for (const auto& [key, value] : dict) {
        (void)key;
        visit(value, depth);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sparkle::fuzz::quietLog();
    sparkle::Result<sparkle::PropertyDict> parsed =
        sparkle::parsePropertyList(sparkle::fuzz::text(data, size));
    // A refused document is an ordinary outcome and returns 0 just like an accepted one.
    if (parsed) {
        walk(parsed.value(), 0);
    }
    return 0;
}
