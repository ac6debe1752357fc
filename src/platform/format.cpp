/*
 * A printf-like formatter for messages. It copies pattern text and expands each
 * %[-][width][.precision]kind directive with the next argument in order. Numbers take d, u, x or
 * X, and text takes s. A mismatch, a missing argument, an unknown kind or a trailing % throws an
 * Error naming the pattern, while extra arguments are ignored.
 */
#include "platform/format.h"

#include <vector>

#include "platform/error.h"

namespace kestrion {

namespace {

std::string Digits(uint64_t value, unsigned base) {
  // Only uppercase digits exist, so %x and %X both print uppercase hex. The do-while makes zero
  // print as "0".
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  do {
    out.insert(out.begin(), kDigits[value % base]);
    value /= base;
  } while (value != 0);
  return out;
}

[[noreturn]] void BadFormat(std::string_view pattern) {
  throw Error("Format '" + std::string(pattern) + "' invalid or incompatible with argument");
}

}  // namespace

std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args) {
  std::vector<FormatArg> list(args);
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c != '%') {
      out += c;
      continue;
    }
    // A lone % at the end is invalid, and "%%" prints a single %.
    if (++i >= pattern.size()) BadFormat(pattern);
    if (pattern[i] == '%') {
      out += '%';
      continue;
    }
    bool leftAlign = false;
    if (pattern[i] == '-') {
      leftAlign = true;
      ++i;
    }
    size_t width = 0;
    while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9')
      width = width * 10 + static_cast<size_t>(pattern[i++] - '0');
    int precision = -1;
    if (i < pattern.size() && pattern[i] == '.') {
      precision = 0;
      ++i;
      while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9')
        precision = precision * 10 + (pattern[i++] - '0');
    }
    if (i >= pattern.size() || next >= list.size()) BadFormat(pattern);
    const FormatArg& arg = list[next++];
    char kind = pattern[i];
    std::string field;
    switch (kind) {
      case 'd':
      case 'u':
      case 'x':
      case 'X': {
        if (arg.IsText()) BadFormat(pattern);
        int64_t n = arg.Number();
        bool negative = false;
        uint64_t magnitude;
        if (kind == 'x' || kind == 'X') {
          // An argument reporting 32 bits is reinterpreted as unsigned 32-bit, so -1 prints as
          // FFFFFFFF rather than sixteen Fs.
          magnitude = arg.Bits() == 32 ? static_cast<uint32_t>(n) : static_cast<uint64_t>(n);
        } else if (kind == 'u') {
          magnitude = arg.Bits() == 32 ? static_cast<uint32_t>(n) : static_cast<uint64_t>(n);
        } else {
          negative = n < 0;
          // Negating in unsigned arithmetic lets the most negative int64 print without overflow.
          magnitude = negative ? static_cast<uint64_t>(0) - static_cast<uint64_t>(n)
                               : static_cast<uint64_t>(n);
        }
        field = Digits(magnitude, (kind == 'x' || kind == 'X') ? 16 : 10);
        // Zero padding applies to the digits before the sign is added, so %.3d of -5 gives "-005".
        if (precision > 0 && field.size() < static_cast<size_t>(precision))
          field.insert(0, static_cast<size_t>(precision) - field.size(), '0');
        if (negative) field.insert(field.begin(), '-');
        break;
      }
      case 's': {
        if (!arg.IsText()) BadFormat(pattern);
        field = std::string(arg.Text());
        // For text, precision is a maximum length: %.2s of "abc" gives "ab".
        if (precision >= 0 && field.size() > static_cast<size_t>(precision))
          field.resize(static_cast<size_t>(precision));
        break;
      }
      default:
        BadFormat(pattern);
    }
    // Width pads with spaces outside the sign: %5d of 42 gives "   42", and %-5d gives "42   ".
    if (field.size() < width) {
      if (leftAlign)
        field.append(width - field.size(), ' ');
      else
        field.insert(0, width - field.size(), ' ');
    }
    out += field;
  }
  return out;
}

}  // namespace kestrion
