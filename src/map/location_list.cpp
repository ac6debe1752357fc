#include "map/location_list.h"

#include <algorithm>

#include "platform/error.h"
#include "platform/format.h"
#include "platform/streams.h"

namespace kestrion {

namespace {

// Sorts by block number and keeps, of the entries naming one block, the one with the
// highest position: the same list as looking each block up among the entries made so
// far, without the quadratic cost on lists of many thousand entries.
void Collapse(std::vector<TBlockLocation>& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const TBlockLocation& a, const TBlockLocation& b) { return a.BlockNumber < b.BlockNumber; });
  size_t out = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (out > 0 && list[out - 1].BlockNumber == list[i].BlockNumber)
      list[out - 1].PatchIndex = list[i].PatchIndex;
    else
      list[out++] = list[i];
  }
  list.resize(out);
}

}  // namespace

void BuildLocationList(Stream& file, const std::string& word, std::vector<TBlockLocation>& list) {
  list.clear();
  const int64_t size = file.Size();
  const int64_t count = size > 0 ? size / 4 : 0;
  if (count > INT32_MAX) throw Error(Format("Unexpected error while reading %s.", {word}));
  std::vector<uint8_t> bytes(static_cast<size_t>(count) * 4);
  file.Seek(0);
  const size_t got = bytes.empty() ? 0 : file.Read(bytes.data(), bytes.size());
  const size_t entries = got / 4;
  list.reserve(entries);
  for (size_t i = 0; i < entries; ++i)
    list.push_back({LoadLE32s(&bytes[4 * i]), static_cast<int32_t>(i)});
  Collapse(list);
  if (entries < static_cast<size_t>(count)) throw Error(Format("Unexpected error while reading %s.", {word}));
}

int32_t FindBlockLocation(const std::vector<TBlockLocation>& list, int32_t block) {
  if (list.empty()) return -1;
  // mid starts halfway between lo and hi: starting at count div 2 would put it on hi for a
  // two-entry list and fail the check below for every block between the two.
  size_t lo = 0, hi = list.size() - 1, mid = hi / 2;
  if (list[lo].BlockNumber >= block) return list[lo].BlockNumber == block ? list[lo].PatchIndex : -1;
  if (list[hi].BlockNumber <= block) return list[hi].BlockNumber == block ? list[hi].PatchIndex : -1;
  for (;;) {
    if (list[mid].BlockNumber == block) return list[mid].PatchIndex;
    if (mid == lo) return -1;
    if (mid >= hi) AssertionFailure("RURazIzuz", 311);
    if (list[mid].BlockNumber < block)
      lo = mid;
    else
      hi = mid;
    mid = (lo + hi) / 2;
  }
}

}  // namespace kestrion
