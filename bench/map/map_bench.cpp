// Map rendering on a generated map of full size (768 x 512 blocks) with statics about
// as dense as a real client's and a few thousand patched blocks:
//   - one 1920 x 1080 viewport at one pixel a cell, statics and patches on;
//   - the whole map saved at 1x1 and at 1x8;
//   - the baseline the whole-map save is compared with: reading the map's input files
//     and writing a file of the saved bitmap's size. The ratio is printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "map/map_render.h"
#include "map/uo_map.h"
#include "platform/streams.h"

namespace {

using namespace kestrion;

constexpr int kWidth = 768, kHeight = 512;  // blocks

class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

 private:
  uint32_t state_;
};

void Put16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, uint16_t(x));
  Put16(v, uint16_t(x >> 16));
}
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Terrain height from a few overlapping waves, so that there are hills, valleys and
// sea; the kind of ground decides the statics: forests dense, plains sparse, towns
// with walls and roofs.
int Height(int x, int y) {
  auto wave = [](int v, int period) {
    int p = v % period;
    return p < period / 2 ? p : period - p;
  };
  return wave(x, 900) / 6 + wave(y, 700) / 5 + wave(x + y, 260) / 4 - 70;
}

struct Files {
  std::string folder;
  std::string Path(const char* name) const { return folder + "/" + name; }
};

Files Generate() {
  Files files{std::filesystem::temp_directory_path().string() + "/kestrion-map-bench"};
  std::filesystem::create_directories(files.folder);
  Random rnd(12345);
  std::vector<uint8_t> map, index, statics;
  map.reserve(size_t(kWidth) * kHeight * kBlockBytes);
  index.reserve(size_t(kWidth) * kHeight * kIndexEntryBytes);
  size_t staticCount = 0;
  for (int bx = 0; bx < kWidth; ++bx)
    for (int by = 0; by < kHeight; ++by) {
      Put32(map, rnd.Next());
      int landAlt[64];
      for (int k = 0; k < 64; ++k) {
        const int x = bx * 8 + k % 8, y = by * 8 + k / 8;
        const int h = Height(x, y) + rnd.Below(3);
        uint16_t tile = h < -5 ? 0xA8 + rnd.Below(4) : h < 0 ? 0x16 + rnd.Below(4) : h < 40 ? 0x03 + rnd.Below(4) : 0xDC + rnd.Below(8);
        if (h >= 0 && h < 40 && (x % 97 == 0 || y % 131 == 0)) tile = 0x71 + rnd.Below(8);  // roads
        landAlt[k] = h < -5 ? -5 : h;
        Put16(map, tile);
        map.push_back(uint8_t(int8_t(landAlt[k])));
      }
      const int h = Height(bx * 8, by * 8);
      const bool town = (bx / 16 + by / 16) % 9 == 0 && h >= 0 && h < 40;
      int count = h < -5 ? rnd.Below(2) : town ? 40 + rnd.Below(40) : h < 40 ? (h % 7 < 3 ? 25 + rnd.Below(30) : rnd.Below(6)) : rnd.Below(4);
      const size_t offset = statics.size();
      for (int i = 0; i < count; ++i) {
        const int k = rnd.Below(64);
        const uint16_t id = h < -5 ? 0x1796 + rnd.Below(28) : town ? 0x0006 + rnd.Below(300) : 0x0CCA + rnd.Below(16);
        Put16(statics, id);
        statics.push_back(uint8_t(k % 8));
        statics.push_back(uint8_t(k / 8));
        statics.push_back(uint8_t(int8_t(landAlt[k] + rnd.Below(20))));
        Put16(statics, 0);
      }
      staticCount += count;
      Put32(index, count ? uint32_t(offset) : 0xFFFFFFFFu);
      Put32(index, uint32_t(count * kStaticBytes));
      Put32(index, 0);
    }
  // Patches: 4000 map blocks and 3000 statics blocks spread over the map.
  std::vector<uint8_t> mapDifL, mapDif, staDifL, staDifI, staDif;
  for (int i = 0; i < 4000; ++i) {
    const int block = rnd.Below(kWidth * kHeight);
    Put32(mapDifL, uint32_t(block));
    mapDif.insert(mapDif.end(), map.begin() + size_t(block) * kBlockBytes, map.begin() + size_t(block + 1) * kBlockBytes);
    mapDif[mapDif.size() - kBlockBytes + 4] = 0x03;
  }
  for (int i = 0; i < 3000; ++i) {
    Put32(staDifL, uint32_t(rnd.Below(kWidth * kHeight)));
    const int count = rnd.Below(20);
    Put32(staDifI, uint32_t(staDif.size()));
    Put32(staDifI, uint32_t(count * kStaticBytes));
    Put32(staDifI, 0);
    for (int j = 0; j < count; ++j) {
      Put16(staDif, uint16_t(0x0CCA + rnd.Below(16)));
      staDif.push_back(uint8_t(rnd.Below(8)));
      staDif.push_back(uint8_t(rnd.Below(8)));
      staDif.push_back(uint8_t(rnd.Below(60)));
      Put16(staDif, 0);
    }
  }
  std::vector<uint8_t> radar;
  for (int t = 0; t < 65536; ++t) Put16(radar, uint16_t(rnd.Next() & 0x7FFF));
  WriteFile(files.Path("MAP0.MUL"), map);
  WriteFile(files.Path("STAIDX0.MUL"), index);
  WriteFile(files.Path("STATICS0.MUL"), statics);
  WriteFile(files.Path("MAPDIFL0.MUL"), mapDifL);
  WriteFile(files.Path("MAPDIF0.MUL"), mapDif);
  WriteFile(files.Path("STADIFL0.MUL"), staDifL);
  WriteFile(files.Path("STADIFI0.MUL"), staDifI);
  WriteFile(files.Path("STADIF0.MUL"), staDif);
  WriteFile(files.Path("RADARCOL.MUL"), radar);
  std::printf("generated map: %d x %d blocks, %zu statics (%.1f a block), %zu MB of files\n", kWidth, kHeight,
              staticCount, double(staticCount) / (kWidth * kHeight),
              (map.size() + index.size() + statics.size() + mapDif.size() + staDif.size()) >> 20);
  return files;
}

const char* const kInputs[] = {"MAP0.MUL",     "STAIDX0.MUL", "STATICS0.MUL", "RADARCOL.MUL", "MAPDIFL0.MUL",
                               "MAPDIF0.MUL", "STADIFL0.MUL", "STADIFI0.MUL", "STADIF0.MUL"};

const Files& TheFiles() {
  static const Files files = Generate();
  return files;
}

std::unique_ptr<UOMap> OpenMap() {
  const Files& f = TheFiles();
  auto map = std::make_unique<UOMap>();
  for (int i = 0; i < kMapFileCount; ++i) map->SetPath(MapFile(i), f.Path(kInputs[i]));
  map->SetMapArea({0, 0, kWidth, kHeight});
  return map;
}

void BM_Viewport1x1(benchmark::State& state) {
  auto map = OpenMap();
  const auto alt = static_cast<TMapAlt>(state.range(0));
  Picture picture;
  int shift = 0;
  for (auto _ : state) {
    // A different place each time, starting inside a block, as scrolling gives.
    const int left = 1000 + (shift % 7) * 301, top = 700 + (shift % 5) * 203;
    ++shift;
    RenderArea(*map, {left, top, left + 1920, top + 1080}, kDefaultMapFlags, picture, TMapZoom::zm1x1, alt);
    benchmark::DoNotOptimize(picture.Row(0));
  }
  state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(BM_Viewport1x1)->Arg(int(TMapAlt::asNormal))->Arg(int(TMapAlt::asNormalWithAlt))->Arg(int(TMapAlt::asAltitude))->Unit(benchmark::kMillisecond);

void BM_SaveWhole(benchmark::State& state) {
  auto map = OpenMap();
  const auto zoom = static_cast<TMapZoom>(state.range(0));
  const std::string out = TheFiles().Path("whole.bmp");
  const MapRect rect = UOMap::ViewBounds({0, 0, kWidth, kHeight}, zoom);
  for (auto _ : state) SaveArea(*map, out, rect, zoom, TMapAlt::asNormal, kDefaultMapFlags);
  state.SetBytesProcessed(state.iterations() * int64_t(std::filesystem::file_size(out)));
}
BENCHMARK(BM_SaveWhole)->Arg(int(TMapZoom::zm1x1))->Arg(int(TMapZoom::zm1x8))->Unit(benchmark::kMillisecond);

// What any whole-map save must at least do: read every input file and write a bitmap
// file of the 1x1 picture's size.
void BM_BaselineReadInputsWriteOutput(benchmark::State& state) {
  const Files& f = TheFiles();
  const size_t outBytes = 54 + size_t(kWidth) * 8 * kHeight * 8 * 2;
  std::vector<uint8_t> output(outBytes, 0x5A);
  for (auto _ : state) {
    size_t read = 0;
    for (const char* name : kInputs) read += ReadWholeFile(f.Path(name)).size();
    benchmark::DoNotOptimize(read);
    FileStream out(f.Path("baseline.bmp"), FileStream::Mode::Create);
    out.Write(output.data(), output.size());
  }
}
BENCHMARK(BM_BaselineReadInputsWriteOutput)->Unit(benchmark::kMillisecond);

// Remembers the times of the whole-map save and the baseline to print their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // Single runs, or the median of repeated ones.
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
        times_[r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args)] =
            r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto save = times_.find("BM_SaveWhole/0"), base = times_.find("BM_BaselineReadInputsWriteOutput");
    if (save != times_.end() && base != times_.end())
      std::printf("whole-map save at 1x1 / baseline (read inputs + write output) = %.2f\n",
                  save->second / base->second);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TheFiles();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
