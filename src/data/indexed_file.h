#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/streams.h"

namespace kestrion {

// One entry of an indexed file: where its bytes are and in which stream.
struct TIndex {
  int32_t id = 0;
  int32_t offset = 0;
  int32_t length = 0;
  int32_t extra = 0;
  Stream* source = nullptr;  // the data file or the patch stream; not owned
};

// What GetEntry answers: an entry's fields without its data.
struct TIndexEntry {
  int32_t id = 0;
  int32_t extra = 0;
  Stream* source = nullptr;
};

class TIndexedFile;

// One entry's bytes, copied into memory. Owned by its TIndexedFile and valid while it
// is among the file's 50 most recently used data objects.
class TIndexedData {
 public:
  int32_t Position() const { return position_; }
  int32_t Id() const { return id_; }
  int32_t Extra() const { return extra_; }
  // The stream the bytes came from; equal to the patch stream for a patched entry.
  Stream* Source() const { return source_; }
  // The bytes; its position is left at its end after reading, users seek it to 0.
  MemoryStream& Data() { return data_; }
  const MemoryStream& Data() const { return data_; }

 private:
  friend class TIndexedFile;
  int32_t position_ = 0;
  int32_t id_ = 0;
  int32_t extra_ = 0;
  Stream* source_ = nullptr;
  MemoryStream data_;
  std::list<TIndexedData*>::iterator recency_;
};

// An index file and its data file, with the patches of the patch file laid over it.
class TIndexedFile {
 public:
  // Opens both files read-only ("Cannot open file %s"). patchStream may be null; it is
  // not owned and must outlive the object.
  TIndexedFile(const std::string& indexFileName, const std::string& dataFileName, Stream* patchStream,
               int32_t patchFileId, bool skipEmpty);
  ~TIndexedFile();
  TIndexedFile(const TIndexedFile&) = delete;
  TIndexedFile& operator=(const TIndexedFile&) = delete;

  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  // The first position at or after start whose id is not less than id (Count() if
  // none); true when that entry's id equals id.
  bool FindId(int32_t id, int32_t& position) const { return FindIdFrom(id, 0, position); }
  bool FindIdFrom(int32_t id, int32_t start, int32_t& position) const;
  // first: the first position whose id is not less than low; count: the entries from
  // there whose id is less than high.
  void CountRange(int32_t low, int32_t high, int32_t& first, int32_t& count) const;
  // "Invalid entry request %d for indexed file" outside 0..Count()-1.
  TIndexEntry GetEntry(int32_t position) const;
  // "Invalid data request %d for indexed file", "Trying to access empty entry",
  // "Stream read error".
  TIndexedData* GetData(int32_t position);

  Stream* PatchStream() const { return patchStream_; }
  Stream& DataStream() { return *dataFile_; }

 private:
  void ApplyPatches();

  std::unique_ptr<FileStream> dataFile_;
  Stream* patchStream_;
  int32_t patchFileId_;
  std::vector<TIndex> entries_;
  std::vector<std::unique_ptr<TIndexedData>> cache_;  // sorted by position
  std::list<TIndexedData*> recency_;                  // most recently used first
};

}  // namespace kestrion
