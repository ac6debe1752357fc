// Writes the program's version resource (a VS_VERSION_INFO structure) from the project's
// version:  make_version_info OUTPUT MAJOR MINOR PATCH
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "sections/shell_version.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: make_version_info OUTPUT MAJOR MINOR PATCH\n");
    return 2;
  }
  // strtoul in base 10 stops at the first non-digit and yields 0 for text with no digits, so a
  // malformed argument becomes a 0 field rather than an error.
  const uint32_t major = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
  const uint32_t minor = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10));
  const uint32_t patch = static_cast<uint32_t>(std::strtoul(argv[4], nullptr, 10));
  const std::string text = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch) + ".0";

  kestrion::VersionInfo info;
  // Major goes in the high 16 bits and minor in the low: 1 and 2 give 0x00010002; patch fills the
  // high half of the low word, 3 giving 0x00030000, with 0 below it.
  info.fileVersionMS = (major << 16) | (minor & 0xFFFF);
  info.fileVersionLS = (patch << 16);
  info.productVersionMS = info.fileVersionMS;
  info.productVersionLS = info.fileVersionLS;
  info.companyName = "Quillmarsh";
  info.fileDescription = "Kestrion, a viewer for the game client's data files";
  info.fileVersion = text;
  info.internalName = "kestrion";
  info.legalCopyright = "Copyright (C) 2026 the Kestrion developers";
  info.originalFileName = "kestrion";
  info.productName = "Kestrion";
  info.productVersion = text;
  try {
    const auto bytes = kestrion::BuildVersionInfo(info, kestrion::VersionLanguageKey(9, 1, 1252));
    // The stream is checked once, after writing; a failed open or a failed write both leave it
    // failed, and the error thrown becomes exit status 1 in the catch.
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_version_info: %s\n", e.what());
    return 1;
  }
  return 0;
}
