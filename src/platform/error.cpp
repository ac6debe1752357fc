/*
 * Turns the two common failure kinds into Error exceptions with formatted messages; both functions
 * always throw.
 */
#include "platform/error.h"

#include "platform/format.h"

namespace kestrion {

void AssertionFailure(const char* unit, int line) {
  throw Error(Format("Assertion failure (%s, line %d)", {unit, line}));
}

void ListIndexError(long long index) {
  throw Error(Format("List index out of bounds (%d)", {index}));
}

}  // namespace kestrion
