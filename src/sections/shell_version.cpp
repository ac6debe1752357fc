/*
 * Reads and writes the program's version resource as a tree of length-prefixed blocks. ReadBlock
 * decodes one block's header, UTF-16 key and clamped value range. ForEachChild steps through
 * children on 4-byte boundaries, and ParseVersionInfo walks from the root to StringFileInfo, then
 * to the wanted language table and its entries, filling VersionInfo through StringField.
 * BlockWriter works the other way round: each block is built with its children already encoded, so
 * BuildVersionInfo makes the entries first and the root last.
 */
#include "sections/shell_version.h"

#include <cctype>
#include <cstdlib>

#include "platform/error.h"
#include "platform/format.h"

namespace kestrion {

namespace {

constexpr uint32_t kFixedInfoSignature = 0xFEEF04BD;
constexpr uint16_t kBinaryValue = 0;
constexpr uint16_t kTextValue = 1;

// Rounds up to a multiple of four: 13 gives 16, and 12 stays 12.
size_t Align4(size_t n) { return (n + 3) & ~static_cast<size_t>(3); }

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Picks one to four bytes by the code point's range; 0xE9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// UTF-16 words from `begin` up to the first zero word or `end` (an odd last byte is
// ignored), as UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16Text(const uint8_t* data, size_t begin, size_t end) {
  std::string out;
  for (size_t i = begin; i + 2 <= end; i += 2) {
    uint32_t unit = LoadLE16(data + i);
    if (unit == 0) break;
    // A high surrogate followed by a low one forms one code point: 0xD800 then 0xDC00 gives
    // 0x10000 + 0 + 0 = 0x10000.
    if (unit >= 0xD800 && unit < 0xDC00 && i + 4 <= end) {
      uint32_t low = LoadLE16(data + i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    // Reached by a high surrogate with no low one after it, or by a low one that has no high one
    // before it.
    if (unit >= 0xD800 && unit < 0xE000) unit = 0xFFFD;
    AppendUtf8(out, unit);
  }
  return out;
}

// One block of the structure: length, value length, type, key, value, children. The
// value and the children start on 4-byte boundaries of the whole structure.
struct Block {
  size_t end = 0;
  uint16_t type = 0;
  std::string key;
  size_t valueStart = 0, valueSize = 0;
  size_t childrenStart = 0;
};

// Returns false when the six-byte header or the stated length does not fit before limit, or when
// the key has no zero word; callers stop walking there.
bool ReadBlock(const uint8_t* data, size_t offset, size_t limit, Block& block) {
  if (offset > limit || limit - offset < 6) return false;
  size_t length = LoadLE16(data + offset);
  uint16_t valueLength = LoadLE16(data + offset + 2);
  block.type = LoadLE16(data + offset + 4);
  if (length < 6 || length > limit - offset) return false;
  block.end = offset + length;
  size_t keyEnd = offset + 6;
  while (keyEnd + 2 <= block.end && LoadLE16(data + keyEnd) != 0) keyEnd += 2;
  if (keyEnd + 2 > block.end) return false;  // the key has no terminator inside the block
  block.key = Utf16Text(data, offset + 6, keyEnd);
  // The value starts on the 4-byte boundary after the key's zero word, and the clamp below keeps
  // it inside the block.
  block.valueStart = Align4(keyEnd + 2);
  if (block.valueStart > block.end) block.valueStart = block.end;
  // Text values state their length in UTF-16 words, so it is doubled to bytes; binary values state
  // bytes. The size is then cut to what is left of the block.
  size_t valueSize = block.type == kTextValue ? static_cast<size_t>(valueLength) * 2 : valueLength;
  block.valueSize = valueSize < block.end - block.valueStart ? valueSize : block.end - block.valueStart;
  // When the value fills the block, childrenStart equals end and ForEachChild finds no children.
  block.childrenStart = Align4(block.valueStart + block.valueSize);
  if (block.childrenStart > block.end) block.childrenStart = block.end;
  return true;
}

// Calls visit for each child of the block, in order, until one does not fit.
template <typename Visit>
void ForEachChild(const uint8_t* data, const Block& parent, Visit visit) {
  size_t pos = parent.childrenStart;
  Block child;
  while (ReadBlock(data, pos, parent.end, child)) {
    visit(child);
    pos = Align4(child.end);
  }
}

// Compares keys without regard to case. Keys the record does not hold give null, and the caller
// skips them.
std::string* StringField(VersionInfo& info, const std::string& key) {
  std::string k = Lower(key);
  if (k == "companyname") return &info.companyName;
  if (k == "filedescription") return &info.fileDescription;
  if (k == "fileversion") return &info.fileVersion;
  if (k == "internalname") return &info.internalName;
  if (k == "legalcopyright") return &info.legalCopyright;
  if (k == "originalfilename") return &info.originalFileName;
  if (k == "productname") return &info.productName;
  if (k == "productversion") return &info.productVersion;
  return nullptr;
}

// Writer side.
class BlockWriter {
 public:
  // Writes a zeroed six-byte header, then the key as one 16-bit word per byte plus a zero word,
  // padding and the value, then each child after padding. Length, value length and type are
  // patched into the header last.
  static std::vector<uint8_t> Make(const std::string& key, uint16_t type, const std::vector<uint8_t>& value,
                                   uint16_t valueLength, const std::vector<std::vector<uint8_t>>& children) {
    std::vector<uint8_t> out(6, 0);
    for (unsigned char c : key) Put16(out, c);
    Put16(out, 0);
    Pad(out);
    out.insert(out.end(), value.begin(), value.end());
    for (const auto& child : children) {
      Pad(out);
      out.insert(out.end(), child.begin(), child.end());
    }
    // The length field has only 16 bits.
    if (out.size() > 0xFFFF) throw Error("Version information too large");
    Set16(out, 0, static_cast<uint16_t>(out.size()));
    Set16(out, 2, valueLength);
    Set16(out, 4, type);
    return out;
  }
  static void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  }
  static void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v));
    Put16(out, static_cast<uint16_t>(v >> 16));
  }

 private:
  static void Pad(std::vector<uint8_t>& out) {
    while (out.size() % 4 != 0) out.push_back(0);
  }
  static void Set16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
  }
};

}  // namespace

std::string ResourceId::Text() const { return number >= 0 ? "#" + std::to_string(number) : name; }

ResourceStream::ResourceStream(const ResourceLoader& loader, const ResourceId& name, const ResourceId& type) {
  std::vector<uint8_t> bytes;
  if (!loader || !loader(name, type, bytes))
    throw Error(Format("Resource %s of type %s not found", {name.Text(), type.Text()}));
  // Fills the buffer through the base MemoryStream::Write, because this class's own Write always
  // raises; the seek then starts reading at the first byte.
  MemoryStream::Write(bytes.data(), bytes.size());
  Seek(0);
}

void ResourceStream::Write(const void*, size_t) { throw Error("Can't write resource streams"); }

std::string VersionLanguageKey(int language, int subLanguage, int codePage) {
  // Sub-language goes into the upper bits. Language 9 with sub-language 1 gives 1024 + 9 = 0x0409,
  // and code page 1252 gives 0x04e4.
  return Lower(Format("%0.4x%0.4x", {(subLanguage * 1024 + language) & 0xFFFF, codePage & 0xFFFF}));
}

VersionInfo ParseVersionInfo(const uint8_t* data, size_t size, const std::string& languageKey) {
  VersionInfo info;
  Block root;
  if (!ReadBlock(data, 0, size, root) || root.key != "VS_VERSION_INFO") return info;
  const uint8_t* fixed = data + root.valueStart;
  // The file version words are at bytes 8 to 15 of the fixed information, so 16 bytes are needed;
  // the product version words, at bytes 16 to 23, need 24.
  if (root.valueSize > 15) {
    info.fileVersionMS = LoadLE32(fixed + 8);
    info.fileVersionLS = LoadLE32(fixed + 12);
  }
  if (root.valueSize > 23) {
    info.productVersionMS = LoadLE32(fixed + 16);
    info.productVersionLS = LoadLE32(fixed + 20);
  }
  // Both the wanted key and each table key are lower-cased, so "040904E4" matches "040904e4".
  std::string wanted = Lower(languageKey);
  ForEachChild(data, root, [&](const Block& child) {
    if (child.key != "StringFileInfo") return;  // VarFileInfo and anything else
    ForEachChild(data, child, [&](const Block& table) {
      if (Lower(table.key) != wanted) return;
      ForEachChild(data, table, [&](const Block& entry) {
        // When an entry key appears twice, the later value overwrites the earlier one.
        if (std::string* field = StringField(info, entry.key))
          *field = Utf16Text(data, entry.valueStart, entry.valueStart + entry.valueSize);
      });
    });
  });
  return info;
}

VersionInfo ReadVersionInfo(int language, int subLanguage, int codePage, const ResourceLoader& loader) {
  ResourceStream stream(loader, ResourceId::Number(1), ResourceId::Number(16));
  return ParseVersionInfo(stream.Data(), stream.Bytes().size(), VersionLanguageKey(language, subLanguage, codePage));
}

std::vector<uint8_t> BuildVersionInfo(const VersionInfo& info, const std::string& languageKey) {
  using W = BlockWriter;
  // Thirteen 32-bit words, 52 bytes, which is also the root's value length.
  std::vector<uint8_t> fixed;
  W::Put32(fixed, kFixedInfoSignature);
  W::Put32(fixed, 0x00010000);  // structure version 1.0
  W::Put32(fixed, info.fileVersionMS);
  W::Put32(fixed, info.fileVersionLS);
  W::Put32(fixed, info.productVersionMS);
  W::Put32(fixed, info.productVersionLS);
  W::Put32(fixed, 0x3F);        // file flags mask
  W::Put32(fixed, 0);           // file flags
  W::Put32(fixed, 0x00040004);  // VOS_NT_WINDOWS32
  W::Put32(fixed, 1);           // VFT_APP
  W::Put32(fixed, 0);           // subtype
  W::Put32(fixed, 0);           // date, most significant
  W::Put32(fixed, 0);           // date, least significant

  const std::pair<const char*, const std::string*> strings[] = {
      {"CompanyName", &info.companyName},         {"FileDescription", &info.fileDescription},
      {"FileVersion", &info.fileVersion},         {"InternalName", &info.internalName},
      {"LegalCopyright", &info.legalCopyright},   {"OriginalFilename", &info.originalFileName},
      {"ProductName", &info.productName},         {"ProductVersion", &info.productVersion},
  };
  std::vector<std::vector<uint8_t>> entries;
  for (const auto& [key, text] : strings) {
    if (text->empty()) continue;
    std::vector<uint8_t> value;
    for (unsigned char c : *text) W::Put16(value, c);  // the texts are ASCII
    W::Put16(value, 0);
    // The value length counts words including the zero word, so "1.0" gives 4; ReadBlock doubles
    // it back to 8 bytes.
    entries.push_back(W::Make(key, kTextValue, value, static_cast<uint16_t>(text->size() + 1), {}));
  }
  auto table = W::Make(languageKey, kTextValue, {}, 0, entries);
  auto stringInfo = W::Make("StringFileInfo", kTextValue, {}, 0, {table});

  // Read as hexadecimal, "040904e4" gives 0x040904E4; its upper half 0x0409 is written first and
  // its lower half 0x04E4 second.
  unsigned long key = std::strtoul(languageKey.c_str(), nullptr, 16);
  std::vector<uint8_t> translation;
  W::Put16(translation, static_cast<uint16_t>(key >> 16));  // language
  W::Put16(translation, static_cast<uint16_t>(key));        // code page
  auto var = W::Make("Translation", kBinaryValue, translation, 4, {});
  auto varInfo = W::Make("VarFileInfo", kTextValue, {}, 0, {var});

  // The root is binary-typed, so its value length is in bytes and ReadBlock finds all 52 bytes of
  // the fixed information.
  return W::Make("VS_VERSION_INFO", kBinaryValue, fixed, static_cast<uint16_t>(fixed.size()), {stringInfo, varInfo});
}

}  // namespace kestrion
