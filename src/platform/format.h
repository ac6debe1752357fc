#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace kestrion {

// One argument of Format: an integer or a string.
class FormatArg {
 public:
  template <typename T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
  FormatArg(T value) : isText_(false), number_(static_cast<int64_t>(value)),
                       bits_(sizeof(T) <= 4 ? 32 : 64) {}
  FormatArg(const char* text) : isText_(true), text_(text ? text : "") {}
  FormatArg(std::string_view text) : isText_(true), text_(text) {}
  FormatArg(const std::string& text) : isText_(true), text_(text) {}

  bool IsText() const { return isText_; }
  int64_t Number() const { return number_; }
  int Bits() const { return bits_; }
  std::string_view Text() const { return text_; }

 private:
  bool isText_;
  int64_t number_ = 0;
  int bits_ = 64;
  std::string_view text_;
};

// printf-like formatting with the program's conventions: %d, %u, %x (upper-case
// hexadecimal digits; a negative number prints as its two's complement), %s, %%, with
// an optional "-", a width and a precision ("%0.4x" gives at least four digits, zero
// padded; "%.8x" eight). A directive without a matching argument, or of the wrong kind,
// raises an Error.
std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args);

}  // namespace kestrion
