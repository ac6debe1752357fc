#pragma once

// The program's own version resource: a Windows VS_VERSION_INFO structure (resource
// number 1 of type 16), read for the about box and written by the build from the
// project's version.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/streams.h"

namespace kestrion {

// A resource name or type: a text, or a number when `number` is 0 or more.
struct ResourceId {
  std::string name;
  int32_t number = -1;
  static ResourceId Number(int32_t n) { return {std::string(), n}; }
  // "#16" for a number, the name otherwise.
  std::string Text() const;
};

// Finds a resource of the program's own file; false when there is none.
using ResourceLoader = std::function<bool(const ResourceId& name, const ResourceId& type, std::vector<uint8_t>& bytes)>;

// A read-only stream over one resource. "Resource %s of type %s not found" when the
// loader has no such resource; writing raises "Can't write resource streams".
class ResourceStream : public MemoryStream {
 public:
  ResourceStream(const ResourceLoader& loader, const ResourceId& name, const ResourceId& type);
  void Write(const void* buffer, size_t count) override;
};

struct VersionInfo {
  uint32_t fileVersionMS = 0, fileVersionLS = 0;
  uint32_t productVersionMS = 0, productVersionLS = 0;
  std::string companyName, fileDescription, fileVersion, internalName, legalCopyright, originalFileName,
      productName, productVersion;
};

// "040904e4" for language 9, sub-language 1, code page 1252.
std::string VersionLanguageKey(int language, int subLanguage, int codePage);

// Walks a VS_VERSION_INFO structure. A root whose key is not "VS_VERSION_INFO" gives an
// empty record. Blocks whose lengths do not fit their parent end the walk at that block;
// what was read before stays.
VersionInfo ParseVersionInfo(const uint8_t* data, size_t size, const std::string& languageKey);

// Opens resource 1 of type 16 through the loader and parses it.
VersionInfo ReadVersionInfo(int language, int subLanguage, int codePage, const ResourceLoader& loader);

// Builds the structure: the fixed file information with the four version numbers, one
// string table under languageKey with the record's non-empty texts, and a translation
// entry for languageKey.
std::vector<uint8_t> BuildVersionInfo(const VersionInfo& info, const std::string& languageKey);

}  // namespace kestrion
