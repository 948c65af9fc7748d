#pragma once
// Forced into every C++ file of the browser build (preset "web"): what the game uses from C++20
// that the toolchain's libc++ 13 does not have yet, std::bit_cast and std::from_chars for
// float and double. Newer libc++ versions have both, and then this adds nothing.
#if defined(__EMSCRIPTEN__) && defined(__cplusplus)
#include <version>
#endif
#if defined(__EMSCRIPTEN__) && defined(__cplusplus) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace std {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

namespace libcxx13_detail {
// Like from_chars: no leading blanks or '+', the longest decimal number at the start.
template <class T>
from_chars_result parseFloating(const char* first, const char* last, T& value) {
    char buf[128];
    const size_t n = static_cast<size_t>(last - first);
    if (n == 0 || n >= sizeof buf || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n')
        return {first, errc::invalid_argument};
    memcpy(buf, first, n);
    buf[n] = '\0';
    char* end = nullptr;
    errno = 0;
    T parsed;
    if constexpr (is_same_v<T, float>)
        parsed = strtof(buf, &end);
    else
        parsed = strtod(buf, &end);
    if (end == buf) return {first, errc::invalid_argument};
    const char* stop = first + (end - buf);
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc{}};
}
}  // namespace libcxx13_detail

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return libcxx13_detail::parseFloating(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return libcxx13_detail::parseFloating(first, last, value);
}

}  // namespace std
#endif
