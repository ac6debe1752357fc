// ARTIDX.MUL and ART.MUL: varied land tiles for ids 0x00-0xFF (water at 0xA8-0xAB, see
// sample_tiledata.cpp for the classes) and 0x3FFF, 320 statics of many sizes (some
// wider or taller than a cell, one that is not a picture), six character tests, and
// VERDATA.MUL patches of art entries (file id 4).
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sample.h"

namespace sample {

const char* SampleLandName(int id);

namespace {

constexpr int kArtPatchFileId = 4;
constexpr int kStaticCount = 320;
constexpr int kTransparent = -1;

uint16_t Rgb(int r, int g, int b) {
  auto c = [](int v) { return std::clamp(v, 0, 31); };
  return static_cast<uint16_t>(c(r) << 10 | c(g) << 5 | c(b));
}

// A land tile: the 1012 pixels of the diamond, row by row.
std::vector<uint8_t> LandTile(int id, bool patched = false) {
  const std::string kind = SampleLandName(id);
  Random random(0x1A4D0000u + static_cast<uint32_t>(id));
  Bytes out;
  for (int row = 0; row < 44; ++row) {
    const int half = row < 22 ? row : 43 - row;
    for (int i = 0; i < 2 * (half + 1); ++i) {
      const int x = 21 - half + i;
      const int n = random.Below(4);
      uint16_t c;
      if (patched) c = ((x / 11 + row / 11) % 2) ? Rgb(31, 4, 4) : Rgb(31, 31, 31);
      else if (kind == "grass") c = Rgb(4 + n, 16 + n + (id % 5), 3 + n);
      else if (kind == "dirt") c = Rgb(17 + n, 11 + n, 5 + (id % 3));
      else if (kind == "sand") c = Rgb(27 + n / 2, 24 + n / 2, 15 + n);
      else if (kind == "rock") c = Rgb(13 + n, 13 + n, 14 + n);
      else if (kind == "water") c = Rgb(2, 8 + ((x + row + id) % 6 == 0 ? 6 : n), 20 + n);
      else if (kind == "snow") c = Rgb(28 + n / 2, 29 + n / 2, 31);
      else c = Rgb(8 + n, 6 + n, 5 + n);
      out.U16(c);
    }
  }
  return out.data;
}

// Encodes a picture (kTransparent where nothing is drawn) as a static entry.
std::vector<uint8_t> EncodeStatic(int width, int height, const std::function<int(int x, int y)>& pixel) {
  std::vector<uint16_t> table, words;
  for (int y = 0; y < height; ++y) {
    table.push_back(static_cast<uint16_t>(words.size()));
    int x = 0, column = 0;  // column: where the previous run ended
    while (x < width) {
      while (x < width && pixel(x, y) == kTransparent) ++x;
      if (x >= width) break;
      const int start = x;
      std::vector<uint16_t> run;
      while (x < width && pixel(x, y) != kTransparent) run.push_back(static_cast<uint16_t>(pixel(x++, y)));
      words.push_back(static_cast<uint16_t>(start - column));
      words.push_back(static_cast<uint16_t>(run.size()));
      words.insert(words.end(), run.begin(), run.end());
      column = x;
    }
    words.push_back(0);
    words.push_back(0);
  }
  Bytes out;
  out.U32(0x1234);  // header
  out.U16(static_cast<uint16_t>(width)).U16(static_cast<uint16_t>(height));
  for (uint16_t t : table) out.U16(t);
  for (uint16_t w : words) out.U16(w);
  return out.data;
}

// Static number s, drawn after its catalogue entry (sample_tiledata.cpp).
std::vector<uint8_t> StaticArt(int s, bool patched = false) {
  const int v = (s / 8) % 5;
  switch (s % 8) {
    case 0:  // stone wall, taller than a cell
      return EncodeStatic(44, 88 + v * 4, [](int x, int y) {
        return ((y / 8 + (x / 11) % 2) % 2 == 0 && x % 11 != 0) ? Rgb(18, 17, 15) : Rgb(10, 9, 8);
      });
    case 1:  // tree, wider and taller
      return EncodeStatic(64 + v * 4, 120, [v](int x, int y) {
        const int w = 64 + v * 4, cx = w / 2;
        if (y >= 70) return std::abs(x - cx) <= 5 ? int(Rgb(12, 7, 3)) : kTransparent;
        const int dx = x - cx, dy = y - 36;
        return dx * dx + dy * dy * 2 < (w / 2) * (w / 2) ? int(Rgb(3, 14 + (x + y) % 5, 4)) : kTransparent;
      });
    case 2:  // lantern
      return EncodeStatic(12, 24 + v, [](int x, int y) {
        if (y < 4) return x >= 4 && x < 8 ? int(Rgb(6, 6, 6)) : kTransparent;
        return (x == 0 || x == 11) ? int(Rgb(6, 6, 6)) : int(Rgb(31, 27, 8));
      });
    case 3:  // apple
      return EncodeStatic(8 + (patched ? 16 : 0), 8 + (patched ? 16 : 0), [patched](int x, int y) {
        const int r = patched ? 12 : 4, dx = x - r, dy = y - r;
        return dx * dx + dy * dy < r * r ? int(patched ? Rgb(4, 28, 4) : Rgb(28, 3, 3)) : kTransparent;
      });
    case 4:  // rug, wider than a cell
      return EncodeStatic(120, 40, [v](int x, int y) {
        return (x + y) % 10 < 5 ? Rgb(20, 4, 6 + v) : Rgb(26, 22, 6);
      });
    case 5:  // crate
      return EncodeStatic(30, 30, [](int x, int y) {
        return (x == 0 || y == 0 || x == 29 || y == 29 || x == y) ? Rgb(10, 6, 2) : Rgb(20, 14, 7);
      });
    case 6:  // small stone
      return EncodeStatic(5, 3, [](int, int) { return Rgb(16, 16, 16); });
    default:  // unnamed: a cell-sized pattern with holes
      return EncodeStatic(44, 44, [s](int x, int y) {
        return (x / 4 + y / 4) % 3 == 0 ? kTransparent : int(Rgb((s * 3) % 32, x % 32, y % 32));
      });
  }
}

// A character test: an 88-ish figure of greys (so hues could recolour it).
std::vector<uint8_t> CharacterTest(int n) {
  const int w = 70 + n * 8, h = 80 + n * 4;
  return EncodeStatic(w, h, [w, h](int x, int y) {
    const int cx = w / 2;
    const int head = (x - cx) * (x - cx) + (y - 12) * (y - 12);
    if (head < 100) return int(Rgb(24, 24, 24));
    if (y >= 22 && y < h - 20 && std::abs(x - cx) < 12) return int(Rgb(16, 16, 16));
    if (y >= h - 20 && (std::abs(x - cx + 7) < 4 || std::abs(x - cx - 7) < 4)) return int(Rgb(10, 10, 10));
    return kTransparent;
  });
}

void WriteArt(Client& client) {
  std::map<int, std::vector<uint8_t>> entries;
  for (int id = 0; id < 0x100; ++id) entries[id] = LandTile(id);
  entries[0x3FFF] = LandTile(0x3FFF);
  for (int s = 0; s < kStaticCount - 1; ++s) entries[0x4000 + s] = StaticArt(s);
  // Not a picture: a static claiming a width of 1024.
  entries[0x4000 + kStaticCount - 1] = Bytes().U32(0x1234).U16(1024).U16(1).U16(0).U16(0).U16(0).data;
  for (int n = 0; n < 6; ++n) entries[0x8000 + n] = CharacterTest(n);

  Bytes index, data;
  const int last = entries.rbegin()->first;
  for (int id = 0; id <= last; ++id) {
    auto it = entries.find(id);
    if (it == entries.end()) {
      index.I32(-1).I32(0).I32(0);  // empty entry
      continue;
    }
    index.U32(static_cast<uint32_t>(data.data.size())).I32(static_cast<int32_t>(it->second.size())).I32(id & 0xFFF);
    data.Raw(it->second);
  }
  client.WriteFile("ARTIDX.MUL", index.data);
  client.WriteFile("ART.MUL", data.data);
  client.AddToSection("Files", "    <FILE>ARTIDX.MUL</FILE>\n    <FILE>ART.MUL</FILE>\n");

  // Patched: a red and white land tile, a bigger green apple, and a static that the
  // index does not have at all.
  QueuePatch(kArtPatchFileId, 0x05, LandTile(0x05, true), 0x505);
  QueuePatch(kArtPatchFileId, 0x4003, StaticArt(3, true), 0x4003);
  QueuePatch(kArtPatchFileId, 0x4000 + kStaticCount, StaticArt(5), 0x4140);
}

const Writer writer{"art", 30, WriteArt};

}  // namespace

}  // namespace sample
