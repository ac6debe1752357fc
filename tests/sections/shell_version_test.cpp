#include "sections/shell_version.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "support/temp_dir.h"

namespace kestrion {
namespace {

using test::Bytes;

// A UTF-16 key with its terminator, padded so that what follows starts on a 4-byte
// boundary, given the offset at which the key starts.
void Key(Bytes& b, const std::string& key) {
  for (char c : key) b.U16(static_cast<uint8_t>(c));
  b.U16(0);
  while (b.Size() % 4 != 0) b.U8(0);
}

// A hand-built structure: root with a 52-byte fixed value, one StringFileInfo holding one
// table under `tableKey` with a "CompanyName"-style entry `entryKey` = "ACME", and a
// VarFileInfo before it to be passed over.
std::vector<uint8_t> Fixture(const std::string& tableKey, const std::string& entryKey) {
  Bytes entry;  // String block
  entry.U16(0).U16(5).U16(1);        // length (patched), value length in words, text
  Key(entry, entryKey);
  for (char c : std::string("ACME")) entry.U16(static_cast<uint8_t>(c));
  entry.U16(0);
  std::vector<uint8_t> e = entry.Get();
  e[0] = static_cast<uint8_t>(e.size());

  Bytes table;  // StringTable block
  table.U16(0).U16(0).U16(1);
  Key(table, tableKey);
  table.Raw(e);
  std::vector<uint8_t> t = table.Get();
  t[0] = static_cast<uint8_t>(t.size());

  Bytes var;    // VarFileInfo with no children
  var.U16(0).U16(0).U16(1);
  Key(var, "VarFileInfo");
  std::vector<uint8_t> v = var.Get();
  v[0] = static_cast<uint8_t>(v.size());

  Bytes sfi;    // StringFileInfo block
  sfi.U16(0).U16(0).U16(1);
  Key(sfi, "StringFileInfo");
  sfi.Raw(t);
  while (sfi.Size() % 4 != 0) sfi.U8(0);
  std::vector<uint8_t> s = sfi.Get();
  s[0] = static_cast<uint8_t>(s.size());

  Bytes root;
  root.U16(0).U16(52).U16(0);        // length (patched), fixed value 52 bytes, binary
  Key(root, "VS_VERSION_INFO");
  root.U32(0xFEEF04BD).U32(0x10000); // signature, structure version
  root.U32(0x00020003).U32(0x00040005);  // file version 2.3.4.5
  root.U32(0x00060007).U32(0x00080009);  // product version 6.7.8.9
  root.Fill(28, 0);                  // flags, OS, type, subtype, date
  root.Raw(v);
  while (root.Size() % 4 != 0) root.U8(0);
  root.Raw(s);
  std::vector<uint8_t> r = root.Get();
  r[0] = static_cast<uint8_t>(r.size());
  r[1] = static_cast<uint8_t>(r.size() >> 8);
  return r;
}

TEST(VersionInfo, LanguageKeyIsLowerCaseHex) {
  EXPECT_EQ(VersionLanguageKey(9, 1, 1252), "040904e4");
  EXPECT_EQ(VersionLanguageKey(0x0A, 3, 0xFDE9), "0c0afde9");
}

TEST(VersionInfo, ReadsHandBuiltStructure) {
  struct Case {
    const char* tableKey;
    const char* entryKey;
    const char* company;    // expected CompanyName
    const char* fileVersion;  // expected FileVersion text
  };
  const Case cases[] = {
      {"040904e4", "CompanyName", "ACME", ""},
      {"040904E4", "COMPANYNAME", "ACME", ""},  // keys compared without regard to case
      {"040904e4", "fileversion", "", "ACME"},
      {"040704e4", "CompanyName", "", ""},      // another language: no text
      {"040904e4", "Comments", "", ""},         // other keys are ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tableKey) + " " + c.entryKey);
    auto bytes = Fixture(c.tableKey, c.entryKey);
    VersionInfo info = ParseVersionInfo(bytes.data(), bytes.size(), "040904e4");
    EXPECT_EQ(info.companyName, c.company);
    EXPECT_EQ(info.fileVersion, c.fileVersion);
    EXPECT_EQ(info.fileVersionMS, 0x00020003u);
    EXPECT_EQ(info.fileVersionLS, 0x00040005u);
    EXPECT_EQ(info.productVersionLS, 0x00080009u);
  }
}

TEST(VersionInfo, MalformedStructuresStayInsideTheBuffer) {
  auto good = Fixture("040904e4", "CompanyName");
  // Every truncation is parsed from its own exactly sized copy, so a read past the end
  // shows under the sanitizers.
  for (size_t size = 0; size < good.size(); ++size) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<ptrdiff_t>(size));
    VersionInfo info = ParseVersionInfo(cut.data(), cut.size(), "040904e4");
    EXPECT_EQ(info.companyName, "") << size;
  }
  struct Damage {
    size_t offset;
    uint8_t value;
    const char* what;
  };
  const Damage damages[] = {
      {0, 3, "root length below the header"},
      {2, 0xFF, "fixed value longer than the root"},
      {6, 'X', "root key not VS_VERSION_INFO"},
  };
  for (const Damage& d : damages) {
    auto bad = good;
    bad[d.offset] = d.value;
    VersionInfo info = ParseVersionInfo(bad.data(), bad.size(), "040904e4");
    EXPECT_EQ(info.companyName, "") << d.what;
  }
  // A key without a terminator inside its block.
  std::vector<uint8_t> keyOnly = {8, 0, 0, 0, 0, 0, 'V', 0};
  EXPECT_EQ(ParseVersionInfo(keyOnly.data(), keyOnly.size(), "040904e4").fileVersionMS, 0u);
}

TEST(VersionInfo, BuiltStructureReadsBack) {
  VersionInfo in;
  in.fileVersionMS = 0x00010002;
  in.fileVersionLS = 0x00030004;
  in.productVersionMS = 0x00050006;
  in.productVersionLS = 0x00070008;
  in.companyName = "Quillmarsh";
  in.fileDescription = "Kestrion";
  in.fileVersion = "1.2.3.4";
  in.internalName = "kestrion";
  in.legalCopyright = "(c) 2026";
  in.originalFileName = "kestrion";
  in.productName = "Kestrion";
  in.productVersion = "1.2";
  auto bytes = BuildVersionInfo(in, "040904e4");
  VersionInfo out = ParseVersionInfo(bytes.data(), bytes.size(), "040904e4");
  EXPECT_EQ(out.fileVersionLS, in.fileVersionLS);
  EXPECT_EQ(out.productVersionMS, in.productVersionMS);
  EXPECT_EQ(out.fileVersion, in.fileVersion);
  EXPECT_EQ(out.legalCopyright, in.legalCopyright);
  EXPECT_EQ(out.originalFileName, in.originalFileName);
  EXPECT_EQ(out.productVersion, in.productVersion);
}

TEST(ResourceStream, MissingResourceAndWritesAreErrors) {
  ResourceLoader none = [](const ResourceId&, const ResourceId&, std::vector<uint8_t>&) { return false; };
  try {
    ReadVersionInfo(9, 1, 1252, none);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Resource #1 of type #16 not found");
  }
  try {
    ResourceStream s(none, ResourceId{"LOGO"}, ResourceId{"BITMAP"});
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Resource LOGO of type BITMAP not found");
  }
  ResourceLoader one = [](const ResourceId& name, const ResourceId& type, std::vector<uint8_t>& bytes) {
    bytes = {1, 2, 3};
    return name.number == 1 && type.number == 16;
  };
  ResourceStream s(one, ResourceId::Number(1), ResourceId::Number(16));
  EXPECT_EQ(s.Size(), 3);
  EXPECT_EQ(s.ReadU8(), 1);
  try {
    s.WriteU8(4);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Can't write resource streams");
  }
}

}  // namespace
}  // namespace kestrion
