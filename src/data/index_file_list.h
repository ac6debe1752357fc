#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/indexed_file.h"

namespace kestrion {

// One file pair of an index file set.
struct TIndexFile {
  std::string dataName;   // lower case
  std::string indexName;  // lower case
  std::unique_ptr<TIndexedFile> file;  // null when a file was missing when added
};

// The distinct index+data pairs that the configuration document names for the
// Animation or Multi section, each opened once and shared by position.
class TIndexFileList {
 public:
  // Position of the pair with both names (compared without regard to case), or -1.
  int32_t IndexOf(const std::string& dataName, const std::string& indexName) const;
  int32_t Add(const std::string& dataName, const std::string& indexName, const std::string& dataPath,
              const std::string& indexPath, Stream* patchStream, int32_t patchFileId);
  // The list-index error outside the list.
  TIndexedFile* FileAt(int32_t position) const;
  int32_t Count() const { return static_cast<int32_t>(files_.size()); }

 private:
  std::vector<TIndexFile> files_;
};

}  // namespace kestrion
