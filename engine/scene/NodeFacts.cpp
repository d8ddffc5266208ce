/*
 * Turns a runtime type into a readable class name by demangling it and cutting off the enclosing
 * scopes.
 */
#include "engine/scene/NodeFacts.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace sparkle {

std::string unqualifiedClassName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    const std::string full =
        status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
    // The last "::" outside template arguments starts the class's own name.
    size_t start = 0;
    int depth = 0;
    // For a::Box<b::C> start ends at 3, giving Box<b::C>: the "::" between the angle brackets is
    // met at depth 1 and passed over.
    for (size_t i = 0; i + 1 < full.size(); ++i) {
        if (full[i] == '<') {
            ++depth;
        } else if (full[i] == '>') {
            --depth;
        } else if (depth == 0 && full[i] == ':' && full[i + 1] == ':') {
            start = i + 2;
        }
    }
    return full.substr(start);
}

} // namespace sparkle
