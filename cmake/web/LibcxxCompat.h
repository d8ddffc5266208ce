#pragma once
// What the browser build's standard library (Emscripten's libc++ 13) lacks of C++20 and the code
// uses, given to every file of that build only, so that the code itself stays plain C++20.

#include <version>

#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_bit_cast)
#include <type_traits>

namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
} // namespace std
#endif
