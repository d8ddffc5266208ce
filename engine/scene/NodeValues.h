#pragma once
// NodeValues: named values that game code hangs on a node (a counter, a painter, a flag) without
// making a child node to hold them. Each value keeps the type it was stored with; asking for it
// as another type gives nothing. The values die with their node and are never copied.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

namespace sparkle {

class NodeValues {
public:
    // How a value reads in a dump: numbers, text and flags as they are; anything else has none.
    using Scalar = std::variant<bool, int64_t, double, std::string>;

    NodeValues() = default;
    NodeValues(const NodeValues&) = delete;
    NodeValues& operator=(const NodeValues&) = delete;

    // Stores the value under the name, replacing whatever was there (of any type), and gives the
    // stored value back. Move-only types (a painter held by unique_ptr) are fine.
    template <typename T> std::decay_t<T>& set(const std::string& name, T&& value) {
        using Stored = std::decay_t<T>;
        auto holder = std::make_unique<Holder<Stored>>(std::forward<T>(value));
        Stored& stored = holder->value;
        values_[name] = std::move(holder);
        return stored;
    }

    // The value stored under the name as T, or null when there is none or it has another type.
    template <typename T> T* get(const std::string& name) {
        auto found = values_.find(name);
        if (found == values_.end() || found->second->type() != typeid(T)) {
            return nullptr;
        }
        return &static_cast<Holder<T>&>(*found->second).value;
    }
    template <typename T> const T* get(const std::string& name) const {
        return const_cast<NodeValues*>(this)->get<T>(name);
    }

    // The value as T, storing `initial` first when the name holds nothing of that type.
    template <typename T> T& obtain(const std::string& name, T initial = T{}) {
        if (T* existing = get<T>(name)) {
            return *existing;
        }
        return set(name, std::move(initial));
    }

    bool has(const std::string& name) const { return values_.count(name) != 0; }
    // True when there was a value to erase.
    bool erase(const std::string& name) { return values_.erase(name) != 0; }
    bool empty() const { return values_.empty(); }
    // In name order.
    std::vector<std::string> names() const;
    // The value read as a number, text or flag; none when absent or of another kind.
    std::optional<Scalar> scalar(const std::string& name) const;

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
        virtual const std::type_info& type() const = 0;
        virtual std::optional<Scalar> scalar() const = 0;
    };

    template <typename T> struct Holder final : HolderBase {
        template <typename U> explicit Holder(U&& initial) : value(std::forward<U>(initial)) {}
        const std::type_info& type() const override { return typeid(T); }
        std::optional<Scalar> scalar() const override { return scalarOf(value); }
        T value;
    };

    template <typename T> static std::optional<Scalar> scalarOf(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            return Scalar{value};
        } else if constexpr (std::is_integral_v<T>) {
            return Scalar{static_cast<int64_t>(value)};
        } else if constexpr (std::is_floating_point_v<T>) {
            return Scalar{static_cast<double>(value)};
        } else if constexpr (std::is_convertible_v<const T&, std::string>) {
            return Scalar{std::string(value)};
        } else if constexpr (requires {
                                 value.has_value();
                                 *value;
                             }) {
            // An optional number or text reads as its value when it has one.
            if (value.has_value()) {
                return scalarOf(*value);
            }
            return std::nullopt;
        } else {
            return std::nullopt;
        }
    }

    std::map<std::string, std::unique_ptr<HolderBase>> values_;
};

} // namespace sparkle
