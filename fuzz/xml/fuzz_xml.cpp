// Parses arbitrary bytes as a configuration document and walks what it built.
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/xml.h"
#include "platform/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    // The length is passed explicitly, so zero bytes in the input stay part of the text instead of
    // ending it.
    kestrion::TXMLParser parser("fuzz.xml", std::string(reinterpret_cast<const char*>(data), size));
    kestrion::TXMLNode* root = parser.Root();
    for (int32_t i = 0; i < root->ChildCount(); ++i) {
      kestrion::TXMLNode* child = root->Child(i);
      child->ValueOf("VITAL");
      // A path joined from names that really occur in the parsed tree, so Find gets queries that
      // can match as well as the fixed one below.
      if (child->ChildCount() > 0) parser.Find(child->Name() + "/" + child->Child(0)->Name());
    }
    parser.Find("Kestrion/Files");
  } catch (const kestrion::Error&) {
  }
  return 0;
}
