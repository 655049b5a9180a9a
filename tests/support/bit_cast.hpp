// std::bit_cast where the library has it, else the same by memcpy (libc++ before 14, as
// Emscripten's): the tests compare bits on every build.
#pragma once

#include <cstring>
#include <type_traits>
#include <version>  // __cpp_lib_bit_cast

#ifdef __cpp_lib_bit_cast
#include <bit>
#endif

namespace quiquadrado::test_support {

template <typename To, typename From>
  requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>)
To bit_cast(const From& from) noexcept {
#ifdef __cpp_lib_bit_cast
  return std::bit_cast<To>(from);
#else
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
#endif
}

}  // namespace quiquadrado::test_support
