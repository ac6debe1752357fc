/*
 * Keeps an ordered list of data and index file name pairs, stored in lower case, and lets callers
 * find a pair's position or its opened TIndexedFile by position. Add always appends, opening the
 * files only when both paths exist. IndexOf is a linear search by both names. FileAt returns null
 * for a pair whose files were missing.
 */
#include "data/index_file_list.h"

#include "platform/error.h"
#include "platform/paths.h"

namespace kestrion {

namespace {

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

int32_t TIndexFileList::IndexOf(const std::string& dataName, const std::string& indexName) const {
  const std::string data = Lower(dataName), index = Lower(indexName);
  for (size_t i = 0; i < files_.size(); ++i)
    if (files_[i].dataName == data && files_[i].indexName == index) return static_cast<int32_t>(i);
  return -1;
}

int32_t TIndexFileList::Add(const std::string& dataName, const std::string& indexName, const std::string& dataPath,
                            const std::string& indexPath, Stream* patchStream, int32_t patchFileId) {
  TIndexFile pair;
  pair.dataName = Lower(dataName);
  pair.indexName = Lower(indexName);
  // A pair with a missing file is still added, so the position it gets stays valid.
  if (FileExists(dataPath) && FileExists(indexPath))
    pair.file = std::make_unique<TIndexedFile>(indexPath, dataPath, patchStream, patchFileId, true);
  files_.push_back(std::move(pair));
  // The returned position is the new pair's index, the same value IndexOf returns for these names
  // afterwards unless an earlier pair has equal names.
  return static_cast<int32_t>(files_.size() - 1);
}

TIndexedFile* TIndexFileList::FileAt(int32_t position) const {
  if (position < 0 || static_cast<size_t>(position) >= files_.size()) ListIndexError(position);
  return files_[static_cast<size_t>(position)].file.get();
}

}  // namespace kestrion
