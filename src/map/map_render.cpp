/*
 * Draws a rectangle of the map into a picture, either as one pixel per cell (zm1x1) or as one
 * averaged pixel per block. RenderArea walks the block columns, and within each column chunks of
 * up to 1024 block rows. For each chunk, ColumnLoader reads the blocks' records, lays patch
 * records over them and gathers their statics, which ApplyStaticsToRecord then writes into each
 * record in place. Palette turns a record into radar colours, altitude grey indices or
 * slope-shaded colours, and RenderArea copies these into the picture rows. CellColour,
 * ApplyStatics, RenderBlock and BlockAverageColour do the same per-cell work on decoded MapCells.
 */
#include "map/map_render.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/error.h"
#include "platform/format.h"
#include "platform/streams.h"

namespace kestrion {

namespace {

// Rounds toward negative infinity for positive d, which plain C++ division does not: FloorDiv(-1,
// 8) is -1 and FloorDiv(-9, 8) is -2, so cells left of or above 0 fall into blocks -1 and below.
int64_t FloorDiv(int64_t v, int64_t d) { return v >= 0 ? v / d : -((-v + d - 1) / d); }

// A 16.16 fixed-point brightness factor of 1 + d/10, with d clamped to -10..10. For example, d = 5
// gives 98304 (1.5), d = -10 gives 0 (black) and d = 10 gives 131072 (double).
int32_t ShadeFactor(int32_t d) {
  int64_t v = std::clamp<int64_t>(int64_t{d} * 65536, -655360, 655360);
  return static_cast<int32_t>(v / 10 + 65536);
}

// Scales each 5-bit channel by factor / 65536 and caps it at 31. Example with d = 5: channel 20
// becomes 20 * 98304 >> 16 = 30, while channel 25 would become 37 and is capped at 31. Bit 15 is
// dropped.
Color16 Shade(Color16 colour, int32_t factor) {
  const uint32_t f = static_cast<uint32_t>(factor);
  const uint32_t r = std::min<uint32_t>(((colour >> 10) & 31) * f >> 16, 31);
  const uint32_t g = std::min<uint32_t>(((colour >> 5) & 31) * f >> 16, 31);
  const uint32_t b = std::min<uint32_t>((colour & 31) * f >> 16, 31);
  return static_cast<Color16>(r << 10 | g << 5 | b);
}

// Shaded channel values for altitude differences -10..10 (beyond that they are
// clamped) and channel values 0..31, so shading a pixel is three look-ups.
struct ShadeTable {
  uint8_t channel[21][32];
  // Built once during static initialisation. Row d + 10 holds exactly what Shade gives for
  // ShadeFactor(d), so table lookups and ShadeColour agree.
  ShadeTable() {
    for (int d = -10; d <= 10; ++d) {
      const uint32_t f = static_cast<uint32_t>(ShadeFactor(d));
      for (uint32_t c = 0; c < 32; ++c) channel[d + 10][c] = static_cast<uint8_t>(std::min<uint32_t>(c * f >> 16, 31));
    }
  }
  Color16 Shade(Color16 colour, int d) const {
    // Differences beyond ±10 use the end rows, which matches ShadeFactor's clamp.
    const uint8_t* t = channel[std::clamp(d, -10, 10) + 10];
    return static_cast<Color16>(t[(colour >> 10) & 31] << 10 | t[(colour >> 5) & 31] << 5 | t[colour & 31]);
  }
};
const ShadeTable kShades;

// Everything the per-cell work needs, resolved once per rendering: the radar colours
// with black water already folded in, so the inner loops are a single table look-up.
struct Palette {
  TMapAlt setting;
  TMapFlags flags;
  // Points either into the caller's radar table, which must outlive the Palette, or into
  // withBlackWater. It is indexed by tile number.
  const uint16_t* colour;
  std::vector<uint16_t> withBlackWater;

  Palette(const RadarTable& radar, TMapAlt s, TMapFlags f) : setting(s), flags(f), colour(radar.data()) {
    // Only the colour settings combined with flNulWater need a private copy; in altitude mode,
    // Cell checks water per cell instead.
    if (setting == TMapAlt::asAltitude || !(flags & flNulWater)) return;
    withBlackWater.assign(radar.begin(), radar.end());
    for (int t = 0; t < kRadarColourCount; ++t)
      if (IsWaterTile(static_cast<uint16_t>(t))) withBlackWater[t] = 0;
    colour = withBlackWater.data();
  }

  uint16_t Cell(uint16_t tile, int8_t alt) const {
    // In the colour settings, null water is already folded into the table. Altitude mode maps
    // -128..127 onto grey indices 0..255.
    if (setting != TMapAlt::asAltitude) return colour[tile];
    if ((flags & flNulWater) && IsWaterTile(tile)) return 0;
    return static_cast<uint16_t>(alt + 128);
  }

  // The functions below work on a 196-byte block record in place (statics already laid
  // over it), sparing a decoding pass: cell k's tile is at 4 + 3k, its altitude at 6 + 3k.
  static uint16_t TileAt(const uint8_t* record, int k) { return LoadLE16(record + 4 + 3 * k); }
  static int8_t AltAt(const uint8_t* record, int k) { return static_cast<int8_t>(record[6 + 3 * k]); }

  // In altitude mode, values are 8-bit grey indices held in 16-bit slots; RenderArea narrows them
  // when it writes.
  void Block(const uint8_t* record, uint16_t values[kBlockCells]) const {
    if (setting == TMapAlt::asAltitude) {
      for (int k = 0; k < kBlockCells; ++k) values[k] = Cell(TileAt(record, k), AltAt(record, k));
      return;
    }
    for (int k = 0; k < kBlockCells; ++k) values[k] = colour[TileAt(record, k)];
    if (setting != TMapAlt::asNormalWithAlt) return;
    // Each row's cells go in pairs (columns 2j, 2j+1), shaded by the pair's rise.
    for (int k = 0; k < kBlockCells; k += 2) {
      // d is the right cell's altitude minus the left cell's: a rise of 4 brightens both cells by
      // 40%, and a fall darkens them.
      const int d = AltAt(record, k + 1) - AltAt(record, k);
      values[k] = kShades.Shade(values[k], d);
      values[k + 1] = kShades.Shade(values[k + 1], d);
    }
  }

  // A colour is averaged channel by channel, since averaging whole words would carry bits between
  // channels. Example: 32 cells with red 31 and 32 with red 0 give red 992 / 64 = 15.
  uint16_t Average(const uint8_t* record) const {
    if (setting == TMapAlt::asAltitude) {
      uint32_t sum = 0;
      for (int k = 0; k < kBlockCells; ++k) sum += Cell(TileAt(record, k), AltAt(record, k));
      return static_cast<uint16_t>(sum / kBlockCells);
    }
    uint32_t r = 0, g = 0, b = 0;
    for (int k = 0; k < kBlockCells; ++k) {
      const uint16_t c = colour[TileAt(record, k)];
      r += (c >> 10) & 31;
      g += (c >> 5) & 31;
      b += c & 31;
    }
    return static_cast<uint16_t>((r / 64) << 10 | (g / 64) << 5 | (b / 64));
  }
};

// ApplyStatics on a block record in place.
void ApplyStaticsToRecord(uint8_t* record, const uint8_t* statics, size_t count, bool xray) {
  for (size_t i = 0; i < count; ++i, statics += kStaticBytes) {
    const uint8_t x = statics[2], y = statics[3];
    // Coordinates outside 0-7 are skipped so they cannot write into another cell or past the
    // record.
    if (x > 7 || y > 7) continue;
    uint8_t* cell = record + 4 + 3 * (y * 8 + x);
    const int8_t z = static_cast<int8_t>(statics[4]);
    const int8_t alt = static_cast<int8_t>(cell[2]);
    // Each static is compared with the altitude left by earlier statics. Normally the highest
    // static ends up on the cell; with x-ray, the lowest one not above the ground does. On ties,
    // the later static wins.
    if (xray ? z <= alt : z >= alt) {
      const uint16_t tile = static_cast<uint16_t>(LoadLE16(statics) + kStaticTileOffset);
      cell[0] = static_cast<uint8_t>(tile);
      cell[1] = static_cast<uint8_t>(tile >> 8);
      cell[2] = static_cast<uint8_t>(z);
    }
  }
}

// The blocks of one stretch of a block column with their effective statics, read in
// bulk: the map records with one read (a column's blocks are consecutive in the file),
// patched records one by one, and the statics of all blocks in as few reads as their
// placement in the statics files allows.
class ColumnLoader {
 public:
  // Patching needs the flag, the location list and every file the patch reads from. If any of them
  // is missing, the plain records or statics are used.
  ColumnLoader(UOMap& map, TMapFlags flags) : map_(map), flags_(flags) {
    patchBlocks_ = (flags & flPatch) && map.MapDifList() && map.HasFile(MapFile::MapDif);
    patchStatics_ = (flags & flPatch) && map.StaDifList() && map.HasFile(MapFile::StaDif) &&
                    map.HasFile(MapFile::StaticsDif);
  }

  // Blocks first .. first + rows - 1, all inside the map's area.
  void Load(int64_t first, int rows) {
    const size_t bytes = static_cast<size_t>(rows) * kBlockBytes;
    records_.resize(bytes);
    const size_t got = map_.ReadFileAt(MapFile::Map, first * kBlockBytes, records_.data(), bytes);
    // Bytes the map file did not deliver become zero, so records from a previous chunk never show
    // through.
    std::memset(records_.data() + got, 0, bytes - got);
    // Patches come after the bulk read so that they overwrite it. Statics are gathered last, and
    // RenderArea applies them.
    if (patchBlocks_) ApplyBlockPatches(first, rows);
    // Every row starts with no statics, so rows without an index entry or a usable request draw
    // bare.
    statics_.assign(static_cast<size_t>(rows), {nullptr, 0});
    if (flags_ & flStatics) LoadStatics(first, rows);
  }

  uint8_t* Record(int row) { return &records_[static_cast<size_t>(row) * kBlockBytes]; }
  const uint8_t* Statics(int row, size_t& count) const {
    count = statics_[row].count;
    return statics_[row].data;
  }

 private:
  struct Request {
    int row;
    int64_t offset;
    size_t bytes;
    // The index into spans_ of the span that holds this run; Read sets it.
    size_t span;
  };
  struct Found {
    const uint8_t* data;
    size_t count;
  };
  struct Span {
    int64_t start, end;
    size_t at, got;
  };

  // The entries of a location list that name blocks first .. first + rows - 1.
  static std::pair<const TBlockLocation*, const TBlockLocation*> InRange(const std::vector<TBlockLocation>& list,
                                                                         int64_t first, int rows) {
    // Both searches assume the list is sorted by block number, as BuildLocationList leaves it. The
    // result covers the half-open range [first, first + rows).
    auto lo = std::lower_bound(list.begin(), list.end(), first,
                               [](const TBlockLocation& e, int64_t b) { return e.BlockNumber < b; });
    auto hi = std::lower_bound(lo, list.end(), first + rows,
                               [](const TBlockLocation& e, int64_t b) { return e.BlockNumber < b; });
    return {list.data() + (lo - list.begin()), list.data() + (hi - list.begin())};
  }

  void ApplyBlockPatches(int64_t first, int rows) {
    auto [begin, end] = InRange(*map_.MapDifList(), first, rows);
    for (const TBlockLocation* e = begin; e != end; ++e) {
      // BlockNumber - first is the row within the chunk; InRange keeps it in 0..rows-1.
      uint8_t* record = &records_[static_cast<size_t>(e->BlockNumber - first) * kBlockBytes];
      const size_t got =
          map_.ReadFileAt(MapFile::MapDif, static_cast<int64_t>(e->PatchIndex) * kBlockBytes, record, kBlockBytes);
      std::memset(record + got, 0, kBlockBytes - got);
    }
  }

  static void AddRequest(std::vector<Request>& requests, int row, int32_t offset, int32_t length) {
    // An empty or negative index entry means the block has no statics.
    if (length <= 0 || offset < 0) return;
    // The length is cut to whole static records and to at most kMaxBlockStatics of them; 2.5
    // records' worth yields 2.
    const size_t count = std::min<size_t>(static_cast<size_t>(length) / kStaticBytes, kMaxBlockStatics);
    if (count > 0) requests.push_back({row, offset, count * kStaticBytes, 0});
  }

  void LoadStatics(int64_t first, int rows) {
    base_.clear();
    patched_.clear();
    std::vector<bool> inPatch;
    if (patchStatics_) {
      inPatch.assign(static_cast<size_t>(rows), false);
      auto [begin, end] = InRange(*map_.StaDifList(), first, rows);
      for (const TBlockLocation* e = begin; e != end; ++e) {
        const int row = static_cast<int>(e->BlockNumber - first);
        // A block named in the patch list is marked even when its patch entry is empty, so its
        // base statics are skipped and it shows none.
        inPatch[row] = true;
        uint8_t entry[kIndexEntryBytes] = {};
        // A negative PatchIndex leaves the entry zeroed, and AddRequest then drops it.
        if (e->PatchIndex >= 0)
          map_.ReadFileAt(MapFile::StaDif, static_cast<int64_t>(e->PatchIndex) * kIndexEntryBytes, entry,
                          kIndexEntryBytes);
        AddRequest(patched_, row, LoadLE32s(entry), LoadLE32s(entry + 4));
      }
    }
    const std::vector<uint8_t>& index = map_.StaticsIndex();
    const size_t entries = index.size() / kIndexEntryBytes;
    for (int row = 0; row < rows; ++row) {
      if (!inPatch.empty() && inPatch[row]) continue;
      const uint64_t block = static_cast<uint64_t>(first + row);
      // The rows ascend, so once one block lies past the end of the index, every later block does
      // too.
      if (block >= entries) break;
      const uint8_t* entry = &index[block * kIndexEntryBytes];
      AddRequest(base_, row, LoadLE32s(entry), LoadLE32s(entry + 4));
    }
    // Base and patched statics come from different files, so each gets its own requests and
    // buffer. statics_ points into these buffers until the next Load.
    Read(MapFile::Statics, base_, baseBytes_);
    Read(MapFile::StaticsDif, patched_, patchedBytes_);
  }

  // Reads the requested record runs, joining runs that lie close together in the file
  // into one read. Only whole records that the file holds are handed out.
  void Read(MapFile file, std::vector<Request>& requests, std::vector<uint8_t>& buffer) {
    if (requests.empty()) return;
    // Sorting by offset lets adjacent runs merge in a single pass. The check skips the sort when
    // the runs are already in file order.
    if (!std::is_sorted(requests.begin(), requests.end(),
                        [](const Request& a, const Request& b) { return a.offset < b.offset; }))
      std::sort(requests.begin(), requests.end(),
                [](const Request& a, const Request& b) { return a.offset < b.offset; });
    constexpr int64_t kGap = 4096;
    constexpr int64_t kMaxSpan = 1 << 20;
    spans_.clear();
    size_t total = 0;
    for (Request& r : requests) {
      const int64_t end = r.offset + static_cast<int64_t>(r.bytes);
      // A run joins the last span when it starts no more than 4096 bytes past the span's end and
      // the span stays within 1 MiB. The gap bytes are read along with the span and ignored.
      // Example: a span [0, 700) and a 70-byte run at 1000 become [0, 1070), and total grows by
      // 370.
      if (!spans_.empty() && r.offset >= spans_.back().start && r.offset <= spans_.back().end + kGap &&
          std::max(end, spans_.back().end) - spans_.back().start <= kMaxSpan) {
        Span& s = spans_.back();
        if (end > s.end) {
          total += static_cast<size_t>(end - s.end);
          s.end = end;
        }
      } else {
        spans_.push_back({r.offset, end, total, 0});
        total += r.bytes;
      }
      r.span = spans_.size() - 1;
    }
    // The buffer only grows, so its memory is reused from chunk to chunk.
    if (buffer.size() < total) buffer.resize(total);
    for (Span& s : spans_)
      s.got = map_.ReadFileAt(file, s.start, buffer.data() + s.at, static_cast<size_t>(s.end - s.start));
    for (const Request& r : requests) {
      const Span& s = spans_[r.span];
      const size_t pos = static_cast<size_t>(r.offset - s.start);
      // From a span that came up short, each run gets only the whole records that arrived; a run
      // starting beyond them gets none.
      const size_t available = s.got > pos ? std::min(s.got - pos, r.bytes) : 0;
      statics_[r.row] = {buffer.data() + s.at + pos, available / kStaticBytes};
    }
  }

  UOMap& map_;
  TMapFlags flags_;
  bool patchBlocks_ = false;
  bool patchStatics_ = false;
  std::vector<uint8_t> records_;
  // One entry per row of the current chunk, pointing into baseBytes_ or patchedBytes_.
  std::vector<Found> statics_;
  std::vector<Request> base_, patched_;
  std::vector<uint8_t> baseBytes_, patchedBytes_;
  // Read's spans (file range, place in the buffer, bytes that arrived), kept to reuse
  // their memory.
  std::vector<Span> spans_;
};

}  // namespace

uint16_t CellColour(uint16_t tile, int8_t alt, TMapAlt setting, TMapFlags flags, const RadarTable& radar) {
  // Unlike Palette, which folds null water into a table, this checks the flag for every cell, in
  // both settings.
  if ((flags & flNulWater) && IsWaterTile(tile)) return 0;
  if (setting == TMapAlt::asAltitude) return static_cast<uint16_t>(alt + 128);
  return radar[tile];
}

void ApplyStatics(MapCells& cells, const uint8_t* records, size_t count, TMapFlags flags) {
  const bool xray = flags & flXRay;
  for (size_t i = 0; i < count; ++i, records += kStaticBytes) {
    const uint8_t x = records[2], y = records[3];
    if (x > 7 || y > 7) continue;
    const int k = y * 8 + x;
    const int8_t z = static_cast<int8_t>(records[4]);
    if (xray ? z <= cells.alt[k] : z >= cells.alt[k]) {
      cells.tile[k] = static_cast<uint16_t>(LoadLE16(records) + kStaticTileOffset);
      cells.alt[k] = z;
    }
  }
}

Color16 ShadeColour(Color16 colour, int32_t d) { return Shade(colour, ShadeFactor(d)); }

void RenderBlock(const MapCells& cells, TMapAlt setting, TMapFlags flags, const RadarTable& radar,
                 uint16_t values[kBlockCells]) {
  for (int k = 0; k < kBlockCells; ++k) values[k] = CellColour(cells.tile[k], cells.alt[k], setting, flags, radar);
  if (setting != TMapAlt::asNormalWithAlt) return;
  // These loops visit each row's column pairs (2j, 2j+1), the same pairs Palette::Block shades in
  // its single pass.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int row = 2 * i; row <= 2 * i + 1; ++row) {
        const int left = row * 8 + 2 * j;
        const int32_t d = cells.alt[left + 1] - cells.alt[left];
        values[left] = ShadeColour(values[left], d);
        values[left + 1] = ShadeColour(values[left + 1], d);
      }
}

uint16_t BlockAverageColour(const MapCells& cells, TMapAlt setting, TMapFlags flags, const RadarTable& radar) {
  uint32_t sum = 0, r = 0, g = 0, b = 0;
  for (int k = 0; k < kBlockCells; ++k) {
    const uint16_t v = CellColour(cells.tile[k], cells.alt[k], setting, flags, radar);
    sum += v;
    r += (v >> 10) & 31;
    g += (v >> 5) & 31;
    b += v & 31;
  }
  // In altitude mode the result is the mean grey index; otherwise it is the per-channel mean, as
  // in Palette::Average.
  if (setting == TMapAlt::asAltitude) return static_cast<uint16_t>(sum / kBlockCells);
  return static_cast<uint16_t>((r / 64) << 10 | (g / 64) << 5 | (b / 64));
}

void RenderArea(UOMap& map, const MapRect& rect, TMapFlags flags, Picture& bitmap, TMapZoom zoom,
                TMapAlt setting) {
  map.CheckArea();
  // W and H are the map's size in blocks. They clip the drawing, and H also numbers blocks column
  // by column (block = column * H + row).
  const int64_t W = map.MapArea().Width, H = map.MapArea().Height;
  const bool altitude = setting == TMapAlt::asAltitude;
  const bool cellZoom = zoom == TMapZoom::zm1x1;

  int64_t c0, c1, r0, r1, width, height;
  if (cellZoom) {
    // At cell zoom, the rectangle is given in cells. The block range rounds outward and the
    // picture spans whole blocks: left 3 and right 20 give c0 = 0, c1 = FloorDiv(27, 8) = 3 and a
    // width of 24.
    c0 = FloorDiv(rect.left, 8);
    c1 = FloorDiv(int64_t{rect.right} + 7, 8);
    r0 = FloorDiv(rect.top, 8);
    r1 = FloorDiv(int64_t{rect.bottom} + 7, 8);
    width = std::max<int64_t>(0, (c1 - c0) * 8);
    height = std::max<int64_t>(0, (r1 - r0) * 8);
  } else {
    // Otherwise, the rectangle is given in blocks, with one pixel per block.
    c0 = rect.left;
    c1 = rect.right;
    r0 = rect.top;
    r1 = rect.bottom;
    if (W < c1 - c0) c1 = W;
    if (H < r1 - r0) r1 = r0 + H;
    width = std::max<int64_t>(0, c1 - c0);
    height = std::max<int64_t>(0, r1 - r0);
  }
  const int64_t pixelBytes = altitude ? 1 : 2;
  // A bitmap file holds at most 4 GiB; refuse before allocating.
  const int64_t rowBytes = (width * pixelBytes + 3) & ~int64_t{3};
  if (width > INT32_MAX || height > INT32_MAX || (height > 0 && rowBytes > (int64_t{0xFFFFFFFF} - 1078) / height))
    throw Error(Format("The area of %d x %d pixels is too large to draw.", {width, height}));
  bitmap.SetSize(static_cast<int>(width), static_cast<int>(height),
                 altitude ? Picture::Format::Indexed8 : Picture::Format::Color15);
  // Altitude pictures are 8-bit with a grey ramp, so index i shows grey level i.
  if (altitude)
    for (int i = 0; i < 256; ++i) bitmap.Palette()[i] = RGB24(i, i, i);
  // An empty area still leaves a picture sized to zero.
  if (width == 0 || height == 0) return;

  const Palette palette(map.RadarColours(), setting, flags);
  ColumnLoader loader(map, flags);
  uint16_t values[kBlockCells];
  // Chunks cap the loader's buffers at 1024 records while keeping each map read large.
  constexpr int kChunk = 1024;

  // Block rows and columns to draw: inside the map and under the rectangle.
  int64_t rowBegin = std::max<int64_t>(r0, 0), rowEnd = std::min<int64_t>(r1, H);
  const int64_t colBegin = std::max<int64_t>(c0, 0), colEnd = std::min<int64_t>(c1, W);
  if (cellZoom) {
    rowBegin = std::max(rowBegin, FloorDiv(rect.top, 8));
    rowEnd = std::min(rowEnd, FloorDiv(int64_t{rect.bottom} - 1, 8) + 1);
  }
  for (int64_t n = colBegin; n < colEnd; ++n) {
    for (int64_t chunk = rowBegin; chunk < rowEnd; chunk += kChunk) {
      const int rows = static_cast<int>(std::min<int64_t>(kChunk, rowEnd - chunk));
      // Rows chunk .. chunk + rows - 1 of column n are consecutive blocks in the map file.
      loader.Load(n * H + chunk, rows);
      for (int i = 0; i < rows; ++i) {
        uint8_t* record = loader.Record(i);
        if (flags & flStatics) {
          size_t count;
          const uint8_t* statics = loader.Statics(i, count);
          if (count) ApplyStaticsToRecord(record, statics, count, (flags & flXRay) != 0);
        }
        const int64_t blockRow = chunk + i;
        if (!cellZoom) {
          const uint16_t v = palette.Average(record);
          // At block zoom, a block's pixel sits at its offset from the rectangle's corner.
          const int x = static_cast<int>(n - c0), y = static_cast<int>(blockRow - r0);
          if (altitude)
            bitmap.Bytes(y)[x] = static_cast<uint8_t>(v);
          else
            bitmap.Row(y)[x] = v;
          continue;
        }
        palette.Block(record, values);
        // The block's cells that lie inside the rectangle.
        const int64_t x0 = std::max<int64_t>(n * 8, rect.left), x1 = std::min<int64_t>(n * 8 + 8, rect.right);
        const int64_t y0 = std::max<int64_t>(blockRow * 8, rect.top),
                      y1 = std::min<int64_t>(blockRow * 8 + 8, rect.bottom);
        for (int64_t y = y0; y < y1; ++y) {
          const uint16_t* src = values + (y - blockRow * 8) * 8 + (x0 - n * 8);
          const int64_t count = x1 - x0;
          // A full 8-cell row in colour is one 16-byte copy, while altitude values are narrowed to
          // bytes one at a time.
          if (!altitude && count == 8) {
            std::memcpy(bitmap.Row(static_cast<int>(y - rect.top)) + (x0 - rect.left), src, 16);
          } else if (altitude) {
            uint8_t* dst = bitmap.Bytes(static_cast<int>(y - rect.top)) + (x0 - rect.left);
            for (int64_t j = 0; j < count; ++j) dst[j] = static_cast<uint8_t>(src[j]);
          } else {
            std::memcpy(bitmap.Row(static_cast<int>(y - rect.top)) + (x0 - rect.left), src,
                        static_cast<size_t>(count) * 2);
          }
        }
      }
    }
  }
}

void SaveArea(UOMap& map, const std::string& fileName, const MapRect& rect, TMapZoom zoom, TMapAlt setting,
              TMapFlags flags) {
  if (!map.IsReady()) throw Error("All necessary files have not been set for Save.");
  Picture bitmap;
  // The whole area is rendered in memory, and the file is written only after RenderArea returns.
  RenderArea(map, rect, flags, bitmap, zoom, setting);
  bitmap.SaveToFile(fileName);
}

}  // namespace kestrion
