#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrion {

class Stream;

// One entry of a patch location list: the block that record PatchIndex of the patch
// file replaces.
struct TBlockLocation {
  int32_t BlockNumber = 0;
  int32_t PatchIndex = 0;
  bool operator==(const TBlockLocation&) const = default;
};

// Builds a location list from a file of 4-byte block numbers (entry count = size div 4,
// trailing bytes ignored): one entry per block, a block named twice keeping its last
// position, ordered by ascending block number. When the file delivers fewer bytes than
// its size promised, raises "Unexpected error while reading %s." with word ("MapDifL",
// "StaDifL"); the list then holds the entries read before, in order.
void BuildLocationList(Stream& file, const std::string& word, std::vector<TBlockLocation>& list);

// The PatchIndex of block in a list built as above, or -1.
int32_t FindBlockLocation(const std::vector<TBlockLocation>& list, int32_t block);

}  // namespace kestrion
