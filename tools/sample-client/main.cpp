// Writes a complete synthetic client folder with its Kestrion.xml, for running the
// viewer and its tests without a real client:  sample-client FOLDER
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <tuple>

#include "sample.h"

namespace sample {

namespace {

// A registered writer; order decides when it runs, and name breaks ties.
struct Entry {
  std::string name;
  int order;
  std::function<void(Client&)> write;
};

std::vector<Entry>& Writers() {
  static std::vector<Entry> writers;
  return writers;
}

// One queued VERDATA.MUL entry; its file offset is computed only when the file is built.
struct Patch {
  int32_t fileId, entryId;
  std::vector<uint8_t> bytes;
  int32_t extra;
};

std::vector<Patch>& Patches() {
  static std::vector<Patch> patches;
  return patches;
}

// VERDATA.MUL: a count, that many 20-byte records, then the patch data.
std::vector<uint8_t> BuildPatchFile() {
  const auto& patches = Patches();
  Bytes out;
  out.I32(static_cast<int32_t>(patches.size()));
  // Data begins after the count and the records: with two patches of 100 and 30 bytes, their
  // offsets are 44 and 144.
  uint32_t offset = static_cast<uint32_t>(4 + 20 * patches.size());
  for (const Patch& p : patches) {
    out.I32(p.fileId).I32(p.entryId).U32(offset).I32(static_cast<int32_t>(p.bytes.size())).I32(p.extra);
    offset += static_cast<uint32_t>(p.bytes.size());
  }
  for (const Patch& p : patches) out.Raw(p.bytes);
  return out.data;
}

}  // namespace

void Client::WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
  std::ofstream out(folder_ + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Checked after the write, so an unopenable path or a failed write both throw.
  if (!out) throw std::runtime_error("cannot write " + folder_ + "/" + name);
}

Writer::Writer(const char* name, int order, std::function<void(Client&)> write) {
  Writers().push_back({name, order, std::move(write)});
}

void QueuePatch(int32_t fileId, int32_t entryId, std::vector<uint8_t> bytes, int32_t extra) {
  Patches().push_back({fileId, entryId, std::move(bytes), extra});
}

}  // namespace sample

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sample-client FOLDER\n");
    return 2;
  }
  try {
    std::filesystem::create_directories(argv[1]);
    sample::Client client(argv[1]);
    auto& writers = sample::Writers();
    // Sorted by order and then name, so the run order does not depend on which file's static
    // writer registered first; base, at INT_MAX, runs last.
    std::stable_sort(writers.begin(), writers.end(), [](const auto& a, const auto& b) {
      return std::tie(a.order, a.name) < std::tie(b.order, b.name);
    });
    for (auto& w : writers) w.write(client);
    // Written after all writers, since they queue its patches while running.
    client.WriteFile("VERDATA.MUL", sample::BuildPatchFile());

    // VERDATA.MUL is listed here as not vital, and the Files section is always written first.
    std::string xml =
        "<!-- Configuration of the Kestrion sample client. -->\n<Kestrion>\n  <Files>\n"
        "    <FILE vital=\"false\">VERDATA.MUL</FILE>\n";
    const auto& sections = client.Sections();
    if (auto it = sections.find("Files"); it != sections.end()) xml += it->second;
    xml += "  </Files>\n";
    // The other sections follow in the map's name order.
    for (const auto& [name, body] : sections) {
      if (name == "Files") continue;
      xml += "  <" + name + ">\n" + body + "  </" + name + ">\n";
    }
    xml += "</Kestrion>\n";
    client.WriteFile("Kestrion.xml", std::vector<uint8_t>(xml.begin(), xml.end()));
  } catch (const std::exception& e) {
    // Any failure ends with status 1, against 2 for wrong usage.
    std::fprintf(stderr, "sample-client: %s\n", e.what());
    return 1;
  }
  return 0;
}
