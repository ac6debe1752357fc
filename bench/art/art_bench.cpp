// Art decoding speed: one land tile and one static decoded again and again, a full
// 1920 x 1080 screen of 44 x 44 cells drawn as the Artwork grids draw them (every cell
// decodes its entry into the work picture, which is then copied onto the screen), and
// the art information listing over an art file of 0x10000 entries.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/indexed_file.h"
#include "graphics/art.h"
#include "graphics/tiledata.h"
#include "platform/streams.h"
#include "sections/artwork.h"
#include "sections/shell_services.h"

namespace kestrion {
namespace {

struct Writer {
  std::vector<uint8_t> bytes;
  void U16(uint16_t v) { bytes.push_back(static_cast<uint8_t>(v)); bytes.push_back(static_cast<uint8_t>(v >> 8)); }
  void U32(uint32_t v) { U16(static_cast<uint16_t>(v)); U16(static_cast<uint16_t>(v >> 16)); }
};

std::vector<uint8_t> LandEntry(uint32_t seed) {
  std::mt19937 random(seed);
  Writer w;
  for (int i = 0; i < 1012; ++i) w.U16(static_cast<uint16_t>(random() & 0x7FFF));
  return w.bytes;
}

// A static of width x height in which every row holds `runs` runs with gaps between.
std::vector<uint8_t> StaticEntry(int width, int height, int runs, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint16_t> table, words;
  const int runLength = std::max(1, width / (2 * runs));
  for (int y = 0; y < height; ++y) {
    table.push_back(static_cast<uint16_t>(words.size()));
    for (int r = 0; r < runs; ++r) {
      words.push_back(static_cast<uint16_t>(runLength));  // skip a gap as wide as a run
      words.push_back(static_cast<uint16_t>(runLength));
      for (int i = 0; i < runLength; ++i) words.push_back(static_cast<uint16_t>(random() & 0x7FFF));
    }
    words.push_back(0);
    words.push_back(0);
  }
  Writer w;
  w.U32(0x1234);
  w.U16(static_cast<uint16_t>(width));
  w.U16(static_cast<uint16_t>(height));
  for (uint16_t t : table) w.U16(t);
  for (uint16_t v : words) w.U16(v);
  return w.bytes;
}

void BM_DecodeLand(benchmark::State& state) {
  const auto entry = LandEntry(1);
  Picture picture(44, 44);
  for (auto _ : state) {
    DrawArt(entry, picture, 0, 0);
    benchmark::DoNotOptimize(picture.Row(0));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * entry.size()));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeLand);

void BM_DecodeStatic(benchmark::State& state) {
  const auto entry = StaticEntry(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 3, 2);
  Picture picture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    DrawArt(entry, picture, 0, 0);
    benchmark::DoNotOptimize(picture.Row(0));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * entry.size()));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeStatic)->Args({44, 44})->Args({64, 120})->Args({300, 300});

// A full screen of cells from entries in memory: half land tiles, half statics (a
// quarter of them taller than the cell and cut).
void BM_FullScreenFromMemory(benchmark::State& state) {
  constexpr int kWidth = 1920, kHeight = 1080, kCell = 44;
  const int columns = (kWidth + kCell - 1) / kCell, rows = (kHeight + kCell - 1) / kCell;
  std::vector<std::vector<uint8_t>> entries;
  for (int i = 0; i < columns * rows; ++i)
    entries.push_back(i % 2 ? LandEntry(i) : StaticEntry(40 + i % 8, i % 4 == 0 ? 90 : 40, 2, i));
  Picture screen(kWidth, kHeight);
  Picture work;
  for (auto _ : state) {
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        const auto& entry = entries[static_cast<size_t>(r * columns + c)];
        PrepareWorkPicture(work, kCell, kCell, RGB24(255, 255, 255));
        DrawArt(entry, work, 0, 0);
        work.DrawOnto(screen, c * kCell, r * kCell);
      }
    benchmark::DoNotOptimize(screen.Row(0));
  }
  state.counters["cells"] = columns * rows;
}
BENCHMARK(BM_FullScreenFromMemory)->Unit(benchmark::kMillisecond);

// Files of a sample art set in a temporary folder: `count` entries, land below 0x4000,
// small statics above, and a tile data file naming them.
class ArtFolder {
 public:
  explicit ArtFolder(int32_t count) {
    folder_ = std::filesystem::temp_directory_path() / ("kestrion-art-bench-" + std::to_string(count));
    std::filesystem::create_directories(folder_);
    Writer index, data;
    const auto land = LandEntry(7);
    for (int32_t id = 0; id < count; ++id) {
      const auto entry = id < 0x4000 ? land : StaticEntry(20 + id % 30, 20 + id % 40, 2, static_cast<uint32_t>(id));
      index.U32(static_cast<uint32_t>(data.bytes.size()));
      index.U32(static_cast<uint32_t>(entry.size()));
      index.U32(0);
      data.bytes.insert(data.bytes.end(), entry.begin(), entry.end());
    }
    Write("ARTIDX.MUL", index.bytes);
    Write("ART.MUL", data.bytes);
    std::vector<uint8_t> tiles(static_cast<size_t>(StaticRecordOffset(0x4000)), 0);
    for (int32_t n = 0; n < 0x8000; n += 3) {
      const std::string name = "tile " + std::to_string(n);
      std::copy(name.begin(), name.end(), tiles.begin() + TileNameOffset(n));
    }
    Write("TILEDATA.MUL", tiles);
  }
  ~ArtFolder() { std::filesystem::remove_all(folder_); }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

 private:
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(folder_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::filesystem::path folder_;
};

// The same screen drawn through the section: every cell fetches its entry from the
// indexed file (its 50-entry cache cannot hold a screenful) and decodes it.
void BM_FullScreenThroughSection(benchmark::State& state) {
  constexpr int kWidth = 1920, kHeight = 1080, kCell = 44;
  ArtFolder folder(0x4000 + 0x2000);
  ArtworkSection section([&folder](const std::string& name) { return folder.Path(name); });
  section.Load(nullptr);
  const int columns = ArtworkSection::ColumnCount(1, kWidth + 16);
  const int rows = (kHeight + kCell - 1) / kCell;
  Picture screen(kWidth, kHeight);
  Picture work;
  int first = 0;
  for (auto _ : state) {
    // Each screenful shows other entries, as scrolling does.
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        const int group = (r + c) % 2;
        const int cell = (first + r * columns + c) % section.GroupCount(group);
        if (section.DrawArtCell(group, cell, false, RGB24(0, 0, 128), RGB24(255, 255, 255), work))
          work.DrawOnto(screen, c * kCell, r * kCell);
      }
    first += rows * columns;
    benchmark::DoNotOptimize(screen.Row(0));
  }
  state.counters["cells"] = columns * rows;
}
BENCHMARK(BM_FullScreenThroughSection)->Unit(benchmark::kMillisecond);

void BM_ArtInformationListing(benchmark::State& state) {
  ArtFolder folder(0x10000);
  ArtworkSection section([&folder](const std::string& name) { return folder.Path(name); });
  section.Load(nullptr);
  for (auto _ : state) {
    MemoryStream out;
    section.SaveArtInformation(out);
    benchmark::DoNotOptimize(out.Data());
  }
  state.counters["entries"] = section.SectionFile()->Count();
}
BENCHMARK(BM_ArtInformationListing)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kestrion

BENCHMARK_MAIN();
