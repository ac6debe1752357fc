/*
 * Implements the map's data side. Each file kind is attached as a stream: the statics index and
 * the radar colours are copied into memory at once, the two location lists are built from their
 * streams, and the map, statics and dif files stay open for ReadFileAt. A lookup turns a cell
 * position into a column-major block number, then reads that block's record or its static records,
 * keeping only the cell asked for. The patched lookups first map the block number to a dif-file
 * entry through a location list. Zoom, flags and the altitude setting notify onChange only when
 * their value changes, while selecting a view always notifies.
 */
#include "map/uo_map.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/error.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/streams.h"

namespace kestrion {

namespace {

// Rounds toward negative infinity: -1 and -8 give -1, and -9 gives -2. FloorMod8 therefore always
// lies in 0..7, so -1 gives 7.
int64_t FloorDiv8(int64_t v) { return v >= 0 ? v / 8 : -((-v + 7) / 8); }
int64_t FloorMod8(int64_t v) { return v - FloorDiv8(v) * 8; }

// Layout of a 7-byte record: id as LE16 at 0, x at 2, y at 3, signed z at 4, and the extra LE16 at
// 5.
StaticRecord DecodeStatic(const uint8_t* p) {
  return {LoadLE16(p), p[2], p[3], static_cast<int8_t>(p[4]), LoadLE16(p + 5)};
}

}  // namespace

// Needs the full 196 bytes: a 4-byte header, then 64 triples of tile LE16 and signed altitude,
// since 4 + 64 * 3 = 196.
void DecodeBlock(const uint8_t* record, MapCells& cells) {
  cells.header = LoadLE32(record);
  const uint8_t* p = record + 4;
  for (int k = 0; k < kBlockCells; ++k, p += 3) {
    cells.tile[k] = LoadLE16(p);
    cells.alt[k] = static_cast<int8_t>(p[2]);
  }
}

UOMap::UOMap() = default;
UOMap::~UOMap() = default;

void UOMap::SetPath(MapFile which, const std::string& path) {
  // Closing first means a failed open still leaves this kind absent and its in-memory data
  // cleared. An empty path or a missing file opens nothing.
  Attach(which, nullptr);
  // The path is kept even when opening fails, so the loader can name it.
  paths_[static_cast<int>(which)] = path;
  if (!path.empty() && FileExists(path)) Attach(which, std::make_unique<FileStream>(path));
}

void UOMap::Attach(MapFile which, std::unique_ptr<Stream> stream) {
  const int i = static_cast<int>(which);
  // For the statics index and the radar the stream is never stored. It is read whole and then
  // dropped when Attach returns, which is why HasFile reports their loaded flags.
  files_[i].reset();
  switch (which) {
    case MapFile::StaticsIndex: {
      staticsIndex_.clear();
      staticsIndex_.shrink_to_fit();
      staticsIndexLoaded_ = false;
      if (!stream) return;
      const int64_t size = stream->Size();
      // An empty file still counts as loaded, but every entry lookup then fails, so no statics
      // appear.
      if (size > 0) {
        if (static_cast<uint64_t>(size) > std::numeric_limits<size_t>::max() / 2)
          throw Error("Statics index file too large");
        staticsIndex_.resize(static_cast<size_t>(size));
        stream->Seek(0);
        // Shrinks the index to the bytes actually delivered, so a short read leaves only whole
        // entries that can be found.
        staticsIndex_.resize(stream->Read(staticsIndex_.data(), staticsIndex_.size()));
      }
      staticsIndexLoaded_ = true;
      return;
    }
    case MapFile::Radar: {
      radarLoaded_ = false;
      if (!stream) return;
      // The buffer is zero-filled and the read count is ignored, so a short radar file leaves the
      // remaining colours at 0.
      std::vector<uint8_t> bytes(kRadarFileBytes, 0);
      stream->Seek(0);
      stream->Read(bytes.data(), bytes.size());
      for (int t = 0; t < kRadarColourCount; ++t) radar_[t] = LoadLE16(&bytes[2 * t]);
      radarLoaded_ = true;
      return;
    }
    case MapFile::MapDifLoc:
    case MapFile::StaDifLoc: {
      // The dif location stream stays open in files_. The list exists only while such a stream is
      // attached, which is what the patched lookups test for.
      auto& list = which == MapFile::MapDifLoc ? mapDifList_ : staDifList_;
      list.reset();
      files_[i] = std::move(stream);
      if (!files_[i]) return;
      list = std::make_unique<std::vector<TBlockLocation>>();
      BuildLocationList(*files_[i], which == MapFile::MapDifLoc ? "MapDifL" : "StaDifL", *list);
      return;
    }
    default:
      files_[i] = std::move(stream);
      return;
  }
}

bool UOMap::HasFile(MapFile which) const {
  switch (which) {
    case MapFile::StaticsIndex: return staticsIndexLoaded_;
    case MapFile::Radar: return radarLoaded_;
    default: return files_[static_cast<int>(which)] != nullptr;
  }
}

bool UOMap::IsReady() const {
  // The dif files are optional. Only the map, the statics index, the statics and the radar are
  // required.
  return HasFile(MapFile::Map) && staticsIndexLoaded_ && HasFile(MapFile::Statics) && radarLoaded_;
}

void UOMap::CheckArea() const {
  // The product is computed in 64 bits so it cannot overflow itself. For example, 896 x 512 =
  // 458752 blocks passes.
  if (area_.Width <= 0 || area_.Height <= 0 ||
      static_cast<int64_t>(area_.Width) * area_.Height > std::numeric_limits<int32_t>::max())
    throw Error(Format("The map's area of %d x %d blocks is not usable: width and height must be greater than 0 "
                       "and the map must have fewer than 2147483648 blocks.",
                       {area_.Width, area_.Height}));
}

int64_t UOMap::BlockNumberAt(int64_t x, int64_t y) const {
  // Column-major: with Height 512, cell (17, 9) lies in block 2 * 512 + 1 = 1025. The result is
  // not checked against the area, so readers reject negative or out-of-range numbers themselves.
  return FloorDiv8(x) * area_.Height + FloorDiv8(y);
}

size_t UOMap::ReadFileAt(MapFile which, int64_t offset, void* buffer, size_t count) {
  Stream* file = files_[static_cast<int>(which)].get();
  if (!file || offset < 0 || count == 0) return 0;
  // Seeking past the end is allowed; the read then delivers nothing.
  file->Seek(offset);
  return file->Read(buffer, count);
}

int64_t UOMap::FileSize(MapFile which) const {
  const Stream* file = files_[static_cast<int>(which)].get();
  return file ? file->Size() : 0;
}

std::array<uint8_t, kBlockBytes> UOMap::ReadBlock(int64_t block) {
  std::array<uint8_t, kBlockBytes> record{};
  // The upper bound keeps block * 196 from overflowing. A negative or huge block number returns an
  // all-zero record.
  if (block >= 0 && block <= std::numeric_limits<int64_t>::max() / kBlockBytes)
    ReadFileAt(MapFile::Map, block * kBlockBytes, record.data(), record.size());
  return record;
}

bool UOMap::ReadPatchedBlock(int64_t block, std::array<uint8_t, kBlockBytes>& record) {
  if (!mapDifList_ || !HasFile(MapFile::MapDif)) return false;
  // Location lists hold 32-bit block numbers, so a block outside that range is never patched.
  if (block < std::numeric_limits<int32_t>::min() || block > std::numeric_limits<int32_t>::max()) return false;
  const int32_t index = FindBlockLocation(*mapDifList_, static_cast<int32_t>(block));
  if (index < 0) return false;
  // Zeroed first so that a dif file shorter than the entry yields zeros. The block still counts as
  // patched.
  record.fill(0);
  ReadFileAt(MapFile::MapDif, static_cast<int64_t>(index) * kBlockBytes, record.data(), record.size());
  return true;
}

bool UOMap::ReadIndexEntry(MapFile which, const uint8_t* memory, size_t memorySize, int64_t entry, int32_t& offset,
                           int32_t& length) {
  // Both outputs are reset so that every failing return leaves them at zero. The file path needs
  // at least 8 bytes, because the third value is unused.
  offset = length = 0;
  if (entry < 0) return false;
  uint8_t bytes[kIndexEntryBytes] = {};
  if (memory) {
    if (static_cast<uint64_t>(entry) >= memorySize / kIndexEntryBytes) return false;
    std::memcpy(bytes, memory + entry * kIndexEntryBytes, kIndexEntryBytes);
  } else if (ReadFileAt(which, entry * kIndexEntryBytes, bytes, kIndexEntryBytes) < 8) {
    return false;
  }
  offset = LoadLE32s(bytes);
  length = LoadLE32s(bytes + 4);
  // A length of zero or less, or a negative offset, means the block has no statics.
  return length > 0 && offset >= 0;
}

void UOMap::ReadStaticsAt(MapFile index, MapFile data, int64_t entry, int64_t x, int64_t y,
                          std::vector<StaticRecord>& list) {
  int32_t offset, length;
  const bool inMemory = index == MapFile::StaticsIndex;
  if (!ReadIndexEntry(index, inMemory ? staticsIndex_.data() : nullptr, staticsIndex_.size(), entry, offset, length))
    return;
  // Example: a length of 20 gives 2 records, with the trailing 6 bytes dropped; at most 1024 are
  // read. got counts only whole records that actually arrived.
  const size_t count = std::min<size_t>(static_cast<size_t>(length) / kStaticBytes, kMaxBlockStatics);
  std::vector<uint8_t> bytes(count * kStaticBytes);
  const size_t got = ReadFileAt(data, offset, bytes.data(), bytes.size()) / kStaticBytes;
  const uint8_t cx = static_cast<uint8_t>(FloorMod8(x)), cy = static_cast<uint8_t>(FloorMod8(y));
  for (size_t i = 0; i < got; ++i) {
    StaticRecord r = DecodeStatic(&bytes[i * kStaticBytes]);
    if (r.x == cx && r.y == cy) list.push_back(r);
  }
}

void UOMap::GetStaticsAt(int64_t x, int64_t y, std::vector<StaticRecord>& list) {
  // In the main statics index, the entry number is the block number itself.
  ReadStaticsAt(MapFile::StaticsIndex, MapFile::Statics, BlockNumberAt(x, y), x, y, list);
}

void UOMap::GetPatchedStaticsAt(int64_t x, int64_t y, std::vector<StaticRecord>& list) {
  // All three are needed: the location list, the statics-dif index and its record file. The list
  // maps the block to an entry of that index.
  if (!staDifList_ || !HasFile(MapFile::StaDif) || !HasFile(MapFile::StaticsDif)) return;
  const int64_t block = BlockNumberAt(x, y);
  if (block < std::numeric_limits<int32_t>::min() || block > std::numeric_limits<int32_t>::max()) return;
  const int32_t index = FindBlockLocation(*staDifList_, static_cast<int32_t>(block));
  if (index < 0) return;
  ReadStaticsAt(MapFile::StaDif, MapFile::StaticsDif, index, x, y, list);
}

void UOMap::ClearViews() {
  views_.clear();
  currentView_ = -1;
}

void UOMap::SelectView(int32_t index) {
  // ListIndexError throws, so the current view stays unchanged.
  if (index < 0 || static_cast<size_t>(index) >= views_.size()) ListIndexError(index);
  currentView_ = index;
  Notify(Change::View);
}

const UOMap::View* UOMap::CurrentView() const {
  return currentView_ >= 0 && static_cast<size_t>(currentView_) < views_.size() ? &views_[currentView_] : nullptr;
}

MapRect UOMap::ViewBounds(const TMapViewArea& area, TMapZoom zoom) {
  // Saturated, so that absurd views from the configuration cannot overflow.
  auto clamp = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
  };
  const int64_t scale = zoom == TMapZoom::zm1x1 ? 8 : 1;
  return {clamp(int64_t{area.X} * scale), clamp(int64_t{area.Y} * scale),
          clamp((int64_t{area.X} + area.Width) * scale), clamp((int64_t{area.Y} + area.Height) * scale)};
}

MapRect UOMap::SurfaceBounds() const {
  const View* view = CurrentView();
  return view ? ViewBounds(view->area, zoom_) : MapRect{};
}

void UOMap::SetZoom(TMapZoom zoom) {
  if (zoom == zoom_) return;
  zoom_ = zoom;
  Notify(Change::Zoom);
}

void UOMap::SetFlags(TMapFlags flags) {
  // Masking before the comparison means undefined bits are never stored and never trigger a
  // repaint.
  flags &= flXRay | flStatics | flNulWater | flPatch;
  if (flags == flags_) return;
  flags_ = flags;
  Notify(Change::Repaint);
}

void UOMap::SetAltSetting(TMapAlt setting) {
  if (setting == altSetting_) return;
  altSetting_ = setting;
  Notify(Change::Repaint);
}

}  // namespace kestrion
