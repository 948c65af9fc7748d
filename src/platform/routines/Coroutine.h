#pragma once
// C++20 coroutines. The browser build's libc++ (13) has no <coroutine> yet, only
// <experimental/coroutine> with the same types under std::experimental, which its compiler
// accepts for C++20 coroutines with a deprecation warning at every coroutine: the names are
// brought into std and that one warning is silenced for the files that include this.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
