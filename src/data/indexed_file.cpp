#include "data/indexed_file.h"

#include <algorithm>
#include <limits>

#include "platform/error.h"
#include "platform/format.h"

namespace kestrion {

namespace {

constexpr size_t kIndexRecordSize = 12;
constexpr size_t kPatchRecordSize = 20;
constexpr size_t kCacheSize = 50;

// An entry whose data cannot be read: a negative offset marks it empty in the index,
// and a negative length (which a patch may bring in) has no bytes to read either.
bool IsEmpty(const TIndex& entry) { return entry.offset < 0 || entry.length < 0; }

}  // namespace

TIndexedFile::TIndexedFile(const std::string& indexFileName, const std::string& dataFileName,
                           Stream* patchStream, int32_t patchFileId, bool skipEmpty)
    : patchStream_(patchStream), patchFileId_(patchFileId) {
  dataFile_ = std::make_unique<FileStream>(dataFileName);
  const std::vector<uint8_t> index = ReadWholeFile(indexFileName);

  // Trailing bytes that do not make a whole record are ignored.
  const size_t records = index.size() / kIndexRecordSize;
  if (records > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    throw Error(Format("Index file %s is too large", {indexFileName}));
  for (size_t n = 0; n < records; ++n) {
    const uint8_t* record = index.data() + n * kIndexRecordSize;
    TIndex entry;
    entry.id = static_cast<int32_t>(n);
    entry.offset = LoadLE32s(record);
    entry.length = LoadLE32s(record + 4);
    entry.extra = LoadLE32s(record + 8);
    entry.source = dataFile_.get();
    if (!skipEmpty || (entry.offset >= 0 && entry.length > 0)) entries_.push_back(entry);
  }

  if (patchStream_) ApplyPatches();
}

TIndexedFile::~TIndexedFile() = default;

// The patch file: a 32-bit count, then that many 20-byte records (file id, entry id,
// offset, length, extra). Only records that are wholly inside the file are applied: a
// count that runs past the end stops at the last whole record.
void TIndexedFile::ApplyPatches() {
  Stream& patches = *patchStream_;
  patches.Seek(0);
  uint8_t countBytes[4];
  if (patches.Read(countBytes, 4) != 4) return;
  const int64_t count = LoadLE32s(countBytes);
  if (count <= 0) return;
  const int64_t available = std::max<int64_t>(0, patches.Size() - 4) / static_cast<int64_t>(kPatchRecordSize);
  const int64_t wanted = std::min(count, available);
  std::vector<uint8_t> table(static_cast<size_t>(wanted) * kPatchRecordSize);
  table.resize(patches.Read(table.data(), table.size()) / kPatchRecordSize * kPatchRecordSize);

  for (size_t at = 0; at < table.size(); at += kPatchRecordSize) {
    const uint8_t* record = table.data() + at;
    if (LoadLE32s(record) != patchFileId_) continue;
    TIndex patch;
    patch.id = LoadLE32s(record + 4);
    patch.offset = LoadLE32s(record + 8);
    patch.length = LoadLE32s(record + 12);
    patch.extra = LoadLE32s(record + 16);
    patch.source = patchStream_;
    int32_t position = 0;
    if (FindId(patch.id, position))
      entries_[static_cast<size_t>(position)] = patch;
    else
      entries_.insert(entries_.begin() + position, patch);
  }
}

bool TIndexedFile::FindIdFrom(int32_t id, int32_t start, int32_t& position) const {
  const int32_t count = Count();
  int32_t at = std::clamp(start, 0, count);
  while (at < count && entries_[static_cast<size_t>(at)].id < id) ++at;
  position = at;
  return at < count && entries_[static_cast<size_t>(at)].id == id;
}

void TIndexedFile::CountRange(int32_t low, int32_t high, int32_t& first, int32_t& count) const {
  FindId(low, first);
  int32_t end = first;
  while (end < Count() && entries_[static_cast<size_t>(end)].id < high) ++end;
  count = end - first;
}

TIndexEntry TIndexedFile::GetEntry(int32_t position) const {
  if (position < 0 || position >= Count())
    throw Error(Format("Invalid entry request %d for indexed file", {position}));
  const TIndex& entry = entries_[static_cast<size_t>(position)];
  return {entry.id, entry.extra, entry.source};
}

TIndexedData* TIndexedFile::GetData(int32_t position) {
  if (position < 0 || position >= Count())
    throw Error(Format("Invalid data request %d for indexed file", {position}));
  const TIndex& entry = entries_[static_cast<size_t>(position)];
  if (IsEmpty(entry)) throw Error("Trying to access empty entry");

  auto byPosition = [](const std::unique_ptr<TIndexedData>& d, int32_t p) { return d->position_ < p; };
  auto place = std::lower_bound(cache_.begin(), cache_.end(), position, byPosition);
  if (place != cache_.end() && (*place)->position_ == position) {
    TIndexedData* hit = place->get();
    recency_.splice(recency_.begin(), recency_, hit->recency_);
    return hit;
  }

  // The size check comes before the buffer is made, so a corrupt length never
  // allocates more than the source holds.
  Stream& source = *entry.source;
  if (static_cast<int64_t>(entry.offset) + entry.length > source.Size()) throw Error("Stream read error");
  auto data = std::make_unique<TIndexedData>();
  data->position_ = position;
  data->id_ = entry.id;
  data->extra_ = entry.extra;
  data->source_ = entry.source;
  data->data_.SetSize(static_cast<size_t>(entry.length));
  source.Seek(entry.offset);
  source.ReadBuffer(data->data_.Data(), static_cast<size_t>(entry.length));
  data->data_.Seek(entry.length);

  if (recency_.size() >= kCacheSize) {
    TIndexedData* oldest = recency_.back();
    auto victim = std::find_if(cache_.begin(), cache_.end(),
                               [oldest](const std::unique_ptr<TIndexedData>& d) { return d.get() == oldest; });
    if (victim == cache_.end()) AssertionFailure("IndexedFile", 308);
    recency_.pop_back();
    cache_.erase(victim);
  }
  TIndexedData* result = data.get();
  cache_.insert(std::lower_bound(cache_.begin(), cache_.end(), position, byPosition), std::move(data));
  recency_.push_front(result);
  result->recency_ = recency_.begin();
  return result;
}

}  // namespace kestrion
