#pragma once

// A general container of typed, shared chunks, and the registry that maps a chunk type
// to the class that parses it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestrion {
class Stream;
}

namespace kestrion::png {

// The four type characters as they stand in the file, read as one little-endian number
// (the lowest byte is the first character).
using ChunkType = uint32_t;

constexpr ChunkType MakeChunkType(const char (&text)[5]) {
  return static_cast<ChunkType>(static_cast<uint8_t>(text[0])) |
         (static_cast<ChunkType>(static_cast<uint8_t>(text[1])) << 8) |
         (static_cast<ChunkType>(static_cast<uint8_t>(text[2])) << 16) |
         (static_cast<ChunkType>(static_cast<uint8_t>(text[3])) << 24);
}
std::string ChunkTypeText(ChunkType type);

class TChunks;

// A chunk is shared: the container's list of all chunks and the list of its type both
// hold it; it goes away with the last list that holds it.
class TChunk {
 public:
  virtual ~TChunk() = default;
  TChunk(const TChunk&) = delete;
  TChunk& operator=(const TChunk&) = delete;

  TChunks* Parent() const { return parent_; }
  void SetParent(TChunks* parent) { parent_ = parent; }
  ChunkType Type() const { return type_; }
  void SetType(ChunkType type) { type_ = type; }

  virtual uint32_t Size() const = 0;
  virtual void LoadFromStream(Stream& stream, uint32_t size) = 0;
  virtual void SaveToStream(Stream& stream) const = 0;
  virtual void Assign(const TChunk& other);
  virtual const char* ClassName() const = 0;

 protected:
  TChunk() = default;
  // The container, for chunks whose layout depends on other chunks.
  TChunks& NeedParent() const;
  [[noreturn]] void AssignError(const TChunk& other) const;

 private:
  TChunks* parent_ = nullptr;
  ChunkType type_ = 0;
};

using ChunkRef = std::shared_ptr<TChunk>;

// A chunk that keeps its bytes unparsed.
class TBlockChunk : public TChunk {
 public:
  uint32_t Size() const override;
  void LoadFromStream(Stream& stream, uint32_t size) override;
  void SaveToStream(Stream& stream) const override;
  void Assign(const TChunk& other) override;
  const char* ClassName() const override { return "TBlockChunk"; }

  bool Loaded() const { return loaded_; }
  const std::vector<uint8_t>& Data() const { return data_; }

 protected:
  bool loaded_ = false;
  std::vector<uint8_t> data_;
};

class TChunkList {
 public:
  virtual ~TChunkList() = default;
  size_t Count() const { return items_.size(); }
  const ChunkRef& Item(size_t index) const;
  void Add(ChunkRef chunk) { items_.push_back(std::move(chunk)); }
  // Replaces an item; the list lets go of the old chunk.
  virtual void SetItem(size_t index, ChunkRef chunk);
  void Clear() { items_.clear(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<ChunkRef> items_;
};

struct TChunkLookup {
  ChunkType type;
  std::unique_ptr<TChunkList> list;
};

class TChunkLookupList {
 public:
  // Linear search; -1 when the type is absent.
  int IndexOf(ChunkType type) const;
  // Raises "Cannot find chunk %s" when absent.
  TChunkList& Get(ChunkType type) const;
  // Adds an entry, replaces the list of an existing one, or with no list deletes it.
  void Set(ChunkType type, std::unique_ptr<TChunkList> list);
  bool Contains(ChunkType type) const { return IndexOf(type) >= 0; }

 private:
  std::vector<TChunkLookup> entries_;
};

// All chunks in file order, and per type the chunks of that type.
class TChunks : public TChunkList {
 public:
  TChunks() = default;
  ~TChunks() override;
  TChunks(const TChunks&) = delete;
  TChunks& operator=(const TChunks&) = delete;

  // The list of that type, created empty on first request.
  TChunkList& ChunksOfType(ChunkType type);
  uint64_t TotalSize() const;
  void SetItem(size_t index, ChunkRef chunk) override;

 private:
  TChunkLookupList lookup_;
};

// Type -> chunk class, with a default class for every other type.
class TChunkClasses {
 public:
  using Factory = std::function<ChunkRef()>;
  void RegisterChunkClass(ChunkType type, Factory factory);
  void SetDefaultClass(Factory factory) { default_ = std::move(factory); }
  // Creates and loads a chunk of the registered class; on success it joins the
  // container's list of all chunks and the list of its type. A chunk that fails to load
  // is dropped and the error passes on.
  ChunkRef CreateChunk(TChunks& container, ChunkType type, uint32_t size, Stream& stream) const;

 private:
  std::vector<std::pair<ChunkType, Factory>> classes_;
  Factory default_;
};

}  // namespace kestrion::png
