// Opens an index, a data file and a patch file cut from the input, and reads every
// entry, in range and out of it.
//   input: index size (2 bytes), data size (2 bytes), patch file id (1 byte), then the
//   index bytes, the data bytes, and the rest as the patch file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "data/indexed_file.h"
#include "platform/error.h"

namespace {

const std::string& Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/kestrion-fuzz-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) std::abort();
    return std::string(made);
  }();
  return folder;
}

std::string WriteFile(const std::string& name, const uint8_t* data, size_t size) {
  std::string path = Folder() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  size_t indexSize = static_cast<size_t>(data[0] | (data[1] << 8));
  size_t dataSize = static_cast<size_t>(data[2] | (data[3] << 8));
  const int32_t patchId = data[4];
  data += 5;
  size -= 5;
  if (indexSize > size) indexSize = size;
  if (dataSize > size - indexSize) dataSize = size - indexSize;
  const std::string index = WriteFile("IDX.MUL", data, indexSize);
  const std::string file = WriteFile("DATA.MUL", data + indexSize, dataSize);
  const uint8_t* patchBytes = data + indexSize + dataSize;
  kestrion::MemoryStream patch(std::vector<uint8_t>(patchBytes, data + size));

  for (bool skipEmpty : {true, false}) {
    kestrion::TIndexedFile indexed(index, file, &patch, patchId, skipEmpty);
    const int32_t count = indexed.Count();
    for (int32_t p = -1; p <= count; ++p) {
      try {
        indexed.GetEntry(p);
      } catch (const kestrion::Error&) {
      }
      try {
        kestrion::TIndexedData* entry = indexed.GetData(p);
        entry->Data().Seek(0);
      } catch (const kestrion::Error&) {
      }
    }
    int32_t first = 0, inRange = 0, position = 0;
    indexed.CountRange(0, 0x4000, first, inRange);
    indexed.FindIdFrom(count / 2, count / 3, position);
  }
  return 0;
}
