/*
 * Lists the stored names and reads a value through its holder's virtual call, so neither needs to
 * know the stored type.
 */
#include "engine/scene/NodeValues.h"

namespace sparkle {

std::vector<std::string> NodeValues::names() const {
    std::vector<std::string> result;
    result.reserve(values_.size());
    for (const auto& entry : values_) {
        result.push_back(entry.first);
    }
    return result;
}

std::optional<NodeValues::Scalar> NodeValues::scalar(const std::string& name) const {
    auto found = values_.find(name);
    if (found == values_.end()) {
        return std::nullopt;
    }
    // Can still be none: a value whose type has no scalar form is found but not readable.
    return found->second->scalar();
}

} // namespace sparkle
