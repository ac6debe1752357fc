// Reads arbitrary bytes as a version resource in the language the about box asks for.
#include <cstdint>
#include <vector>

#include "sections/shell_version.h"

using namespace kestrion;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exactly sized copy, so a read past the end is caught.
  std::vector<uint8_t> bytes(data, data + size);
  VersionInfo info = ParseVersionInfo(bytes.data(), bytes.size(), "040904e4");
  // A text can never be longer than the structure holding it.
  for (const std::string* text : {&info.companyName, &info.fileVersion, &info.productVersion})
    if (text->size() > 2 * size) __builtin_trap();
  return 0;
}
