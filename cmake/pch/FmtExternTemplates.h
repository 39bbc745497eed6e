#pragma once
// Precompiled with the shared headers (see cmake/Gapcar.cmake). fmt 9's format.h defines the type-erased
// formatter, detail::vformat_to<char>, without declaring the explicit instantiation that the fmt library
// exports, so every file that logs compiled its own copy of fmt's whole formatting engine (floats included);
// that was about a third of a typical file's compile. Declaring it here makes each file call the library's copy
// instead: the same code from the same fmt release, compiled once.
#include <fmt/format.h>

// Not under clang: it mangles the declaration's dependent return-type expression differently from the gcc that
// built Debian's libfmt, so the library's copy is not found at link time; clang compiles its own.
#if !defined(FMT_HEADER_ONLY) && !defined(__clang__) && FMT_VERSION >= 90000 && FMT_VERSION < 100000
FMT_BEGIN_NAMESPACE
namespace detail {
extern template FMT_API void vformat_to(buffer<char>&, string_view, basic_format_args<FMT_BUFFER_CONTEXT(char)>,
                                        locale_ref);
}  // namespace detail
FMT_END_NAMESPACE
#endif
