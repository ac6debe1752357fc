/*
 * Keeps each loaded chunk in two places: the container's ordered list of all chunks and a per-type
 * list found by linear search over type entries. TChunkClasses picks a factory by type, falling
 * back to the default one. It sets the new chunk's type and parent, loads it from the stream, and
 * only then adds it to both lists. Block chunks keep raw bytes and refuse Size and saving until
 * loaded. A container being destroyed clears the parent pointer of each chunk that still names it.
 */
#include "png/chunks.h"

#include "platform/error.h"
#include "platform/format.h"
#include "platform/streams.h"

namespace kestrion::png {

std::string ChunkTypeText(ChunkType type) {
  std::string text(4, ' ');
  // The lowest byte becomes the first character; for example, 0x52444849 gives "IHDR".
  for (int i = 0; i < 4; ++i) text[i] = static_cast<char>((type >> (8 * i)) & 0xFF);
  return text;
}

void TChunk::Assign(const TChunk& other) { AssignError(other); }

void TChunk::AssignError(const TChunk& other) const {
  throw Error(Format("Cannot assign a %s to a %s", {other.ClassName(), ClassName()}));
}

TChunks& TChunk::NeedParent() const {
  if (!parent_) throw Error("TChunk.Parent needs to be assigned");
  return *parent_;
}

uint32_t TBlockChunk::Size() const {
  if (!loaded_) throw Error("Cannot poll size until after chunk is loaded.");
  return static_cast<uint32_t>(data_.size());
}

void TBlockChunk::LoadFromStream(Stream& stream, uint32_t size) {
  // The length comes from the file: never allocate more than the stream can deliver.
  int64_t available = stream.Size() - stream.Position();
  // For example, a stream of size 100 at position 90 has 10 bytes left, so a size of 20 throws
  // before anything is allocated.
  if (available < 0 || size > static_cast<uint64_t>(available)) throw Error("Stream read error");
  std::vector<uint8_t> bytes(size);
  stream.ReadBuffer(bytes.data(), size);
  // The data and the loaded flag change only after the whole read succeeds, so a failed load
  // leaves the chunk as it was.
  data_ = std::move(bytes);
  loaded_ = true;
}

void TBlockChunk::SaveToStream(Stream& stream) const {
  if (!loaded_) throw Error("Cannot save to stream until after chunk is loaded.");
  if (!data_.empty()) stream.Write(data_.data(), data_.size());
}

void TBlockChunk::Assign(const TChunk& other) {
  auto* block = dynamic_cast<const TBlockChunk*>(&other);
  if (!block) AssignError(other);
  // An unloaded source leaves this chunk's data and flag untouched rather than clearing them.
  if (!block->loaded_) return;
  data_ = block->data_;
  loaded_ = true;
}

const ChunkRef& TChunkList::Item(size_t index) const {
  if (index >= items_.size()) ListIndexError(static_cast<long long>(index));
  return items_[index];
}

void TChunkList::SetItem(size_t index, ChunkRef chunk) {
  if (index >= items_.size()) ListIndexError(static_cast<long long>(index));
  items_[index] = std::move(chunk);
}

int TChunkLookupList::IndexOf(ChunkType type) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].type == type) return static_cast<int>(i);
  return -1;
}

TChunkList& TChunkLookupList::Get(ChunkType type) const {
  int index = IndexOf(type);
  if (index < 0) throw Error(Format("Cannot find chunk %s", {ChunkTypeText(type)}));
  return *entries_[static_cast<size_t>(index)].list;
}

void TChunkLookupList::Set(ChunkType type, std::unique_ptr<TChunkList> list) {
  int index = IndexOf(type);
  // A null list for a type that is absent is ignored.
  if (index < 0) {
    if (list) entries_.push_back({type, std::move(list)});
  } else if (list) {
    entries_[static_cast<size_t>(index)].list = std::move(list);
  } else {
    entries_.erase(entries_.begin() + index);
  }
}

TChunks::~TChunks() {
  // Chunks may outlive their container through other lists; they must not point back.
  for (const ChunkRef& chunk : *this)
    if (chunk && chunk->Parent() == this) chunk->SetParent(nullptr);
}

TChunkList& TChunks::ChunksOfType(ChunkType type) {
  // The list is created first, so Get cannot throw here.
  if (!lookup_.Contains(type)) lookup_.Set(type, std::make_unique<TChunkList>());
  return lookup_.Get(type);
}

uint64_t TChunks::TotalSize() const {
  uint64_t total = 0;
  // Size throws for an unloaded block chunk, so the whole total throws too.
  for (const ChunkRef& chunk : *this) total += chunk->Size();
  return total;
}

void TChunks::SetItem(size_t index, ChunkRef chunk) {
  if (chunk) ChunksOfType(chunk->Type()).Add(chunk);
  TChunkList::SetItem(index, std::move(chunk));
}

void TChunkClasses::RegisterChunkClass(ChunkType type, Factory factory) {
  // Registering a type again replaces its factory, so each type has at most one entry.
  for (auto& entry : classes_)
    if (entry.first == type) {
      entry.second = std::move(factory);
      return;
    }
  classes_.emplace_back(type, std::move(factory));
}

ChunkRef TChunkClasses::CreateChunk(TChunks& container, ChunkType type, uint32_t size,
                                    Stream& stream) const {
  const Factory* factory = &default_;
  for (const auto& entry : classes_)
    if (entry.first == type) factory = &entry.second;
  // It is reached when the type has no registered factory and no default has been set.
  if (!*factory) AssertionFailure("Chunks", __LINE__);
  ChunkRef chunk = (*factory)();
  chunk->SetType(type);
  // The parent is set before loading, so a chunk can reach its container through NeedParent during
  // LoadFromStream.
  chunk->SetParent(&container);
  chunk->LoadFromStream(stream, size);  // on error the chunk is simply dropped
  container.Add(chunk);
  container.ChunksOfType(type).Add(chunk);
  return chunk;
}

}  // namespace kestrion::png
