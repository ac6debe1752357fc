#pragma once

#include <stdexcept>
#include <string>

namespace kestrion {

// An error the user can act on: malformed input, a missing file, a refused request.
// Its message is the text shown in the error box.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// An internal consistency check that failed. Shown like any other error; the program
// goes on.
[[noreturn]] void AssertionFailure(const char* unit, int line);

// The list-index error of the platform's lists, for an index outside the list.
[[noreturn]] void ListIndexError(long long index);

}  // namespace kestrion
