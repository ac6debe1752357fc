#include "map/area_text.h"

#include <charconv>

#include "platform/error.h"
#include "platform/format.h"

namespace kestrion {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A decimal 32-bit integer with an optional sign; blanks around it are allowed, as
// hand-written configuration often has them after the commas.
int32_t ToInteger(const std::string& piece) {
  size_t begin = 0, end = piece.size();
  while (begin < end && IsBlank(piece[begin])) ++begin;
  while (end > begin && IsBlank(piece[end - 1])) --end;
  const char* first = piece.data() + begin;
  const char* last = piece.data() + end;
  if (first != last && *first == '+') ++first;
  int32_t value = 0;
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (first == last || ec != std::errc() || ptr != last)
    throw Error(Format("'%s' is not a valid integer value", {piece}));
  return value;
}

}  // namespace

TMapViewArea ParseAreaText(const std::string& text) {
  int32_t values[4] = {0, 0, 0, 0};
  int next = 0;
  std::string piece;
  for (size_t i = 0; i <= text.size() && next < 4; ++i) {
    if (i == text.size() || text[i] == ',') {
      values[next++] = ToInteger(piece);
      piece.clear();
    } else {
      piece += text[i];
    }
  }
  return {values[0], values[1], values[2], values[3]};
}

}  // namespace kestrion
