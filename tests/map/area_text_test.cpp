/*
 * Checks ParseAreaText, which turns comma-separated text into a TMapViewArea. It reads up to four
 * signed decimal numbers in order, allows whitespace around them, leaves any missing ones at zero
 * and ignores anything after the fourth. Empty, non-decimal or out-of-range pieces raise an Error
 * that quotes the offending piece.
 */
#include "map/area_text.h"

#include <gtest/gtest.h>

#include "platform/error.h"

namespace kestrion {
namespace {

TEST(ParseAreaText, ReadsUpToFourNumbersInOrder) {
  struct Case {
    const char* text;
    TMapViewArea expected;
  };
  const Case cases[] = {
      {"0,0,768,512", {0, 0, 768, 512}},
      {"10,20", {10, 20, 0, 0}},
      {"1,2,3,4,junk", {1, 2, 3, 4}},
      {" 5, -6 ,+7,\n8\n", {5, -6, 7, 8}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, ParseAreaText(c.text)) << c.text;
}

TEST(ParseAreaText, RejectsEmptyAndNonNumericPieces) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"", "'' is not a valid integer value"},
      {"1,,3,4", "'' is not a valid integer value"},
      {"1,2,3,4x", "'4x' is not a valid integer value"},
      {"0x10", "'0x10' is not a valid integer value"},
      {"1,99999999999", "'99999999999' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    try {
      ParseAreaText(c.text);
      ADD_FAILURE() << c.text << ": no error";
    } catch (const Error& e) {
      EXPECT_STREQ(c.message, e.what()) << c.text;
    }
  }
}

}  // namespace
}  // namespace kestrion
