/*
 * Checks that Format expands printf-style directives from a list of mixed integer and string
 * arguments, that mismatched or unknown directives raise Error rather than crashing, and the exact
 * message AssertionFailure throws.
 */
#include "platform/format.h"

#include <gtest/gtest.h>

#include "platform/error.h"

namespace kestrion {
namespace {

// The cases show that %0.4x pads hex to four digits but never truncates a wider value (0x1F2E3
// keeps five), that hex is upper case, and that -1 under %x prints as the 32-bit FFFFFFFF.
TEST(Format, DirectivesFollowTheProgramsConventions) {
  struct Case {
    std::string expected, got;
  } cases[] = {
      {"Invalid data request -1 for indexed file", Format("Invalid data request %d for indexed file", {-1})},
      {"0x00AB", Format("0x%0.4x", {0xAB})},
      {"0x1F2E3", Format("0x%0.4x", {0x1F2E3})},
      {"000000FF", Format("%.8x", {255})},
      {"FFFFFFFF", Format("%x", {-1})},
      {"12 (0x000C)", Format("%d (0x%0.4x)", {12, 12})},
      {"Cannot open file a b.mul", Format("Cannot open file %s", {"a b.mul"})},
      {"100%", Format("%d%%", {100})},
      {"  7|7  ", Format("%3d|%-3d", {7, 7})},
      {"abc", Format("%.3s", {"abcdef"})},
      {"-0042", Format("%.4d", {-42})},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, c.got);
}

TEST(Format, MismatchedArgumentsAreAnErrorNotACrash) {
  EXPECT_THROW(Format("%d %d", {1}), Error);
  EXPECT_THROW(Format("%s", {1}), Error);
  EXPECT_THROW(Format("%d", {"x"}), Error);
  // A lone % at the end of the format has no directive letter, so it fails just like the unknown
  // %q.
  EXPECT_THROW(Format("50%", {}), Error);
  EXPECT_THROW(Format("%q", {1}), Error);
}

TEST(Errors, AssertionFailureNamesUnitAndLine) {
  try {
    // AssertionFailure must throw, so FAIL is reached only if it returns.
    AssertionFailure("IndexedFile", 308);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(std::string("Assertion failure (IndexedFile, line 308)"), e.what());
  }
}

}  // namespace
}  // namespace kestrion
