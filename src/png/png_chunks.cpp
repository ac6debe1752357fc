/*
 * Reads and writes PNG chunk streams. LoadFromStream checks the signature, then for each chunk
 * reads its length and type, lets the registry from PngChunkClasses build and load the right
 * class, reads the CRC and stores it on the chunk, and stops after IEND or at the end of the given
 * size. SaveToStream writes the same framing back with each chunk's stored CRC. Several chunk
 * classes size and parse themselves from the colour type of their container's IHDR, so that header
 * must be loaded before them. TIDAT_Stream presents the loaded IDAT chunks as one read-only byte
 * stream for the inflater, and zTXt text is inflated through a capped sink.
 */
#include "png/png_chunks.h"

#include <algorithm>
#include <cstring>

#include "platform/error.h"
#include "platform/format.h"
#include "png/inflate.h"

namespace kestrion::png {

namespace {

// The eight bytes every file must begin with; LoadFromStream compares them and SaveToStream writes
// them first.
const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// Raised when a chunk's length field disagrees with the size its class requires or allows.
[[noreturn]] void SizeMismatch() {
  throw Error("Expected chunk size is not compatible with incoming chunk size");
}

// Big-endian: the first byte is the most significant, so bytes 00 00 01 02 give 258.
uint32_t ReadBE32(Stream& stream) {
  uint8_t b[4];
  stream.ReadBuffer(b, 4);
  return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
}

// Big-endian 16-bit read, used for tIME and tRNS fields: bytes 01 00 give 256.
uint16_t ReadBE16(Stream& stream) {
  uint8_t b[2];
  stream.ReadBuffer(b, 2);
  return static_cast<uint16_t>((b[0] << 8) | b[1]);
}

// Inverse of ReadBE32: 258 is written as 00 00 01 02.
void WriteBE32(Stream& stream, uint32_t v) {
  uint8_t b[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                  static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
  stream.Write(b, 4);
}

void WriteBE16(Stream& stream, uint16_t v) {
  uint8_t b[2] = {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
  stream.Write(b, 2);
}

// The colour type of the picture a chunk belongs to, from its container's IHDR.
uint8_t ColorTypeOf(TChunks& parent) {
  // Takes the first IHDR of the container; an entry there that is not a TPNG_IHDR is treated as an
  // internal error, not a file error.
  TChunkList& headers = parent.ChunksOfType(kIHDR);
  auto* header = dynamic_cast<const TPNG_IHDR*>(headers.Item(0).get());
  if (!header) AssertionFailure("PNGChunks", __LINE__);
  return header->colorType;
}

// Checks that an Assign source has the same chunk class as the target and returns it cast;
// otherwise it raises an error naming both classes.
template <typename T>
const T& SameClass(const TChunk& self, const TChunk& other) {
  auto* same = dynamic_cast<const T*>(&other);
  if (!same) throw Error(Format("Cannot assign a %s to a %s", {other.ClassName(), self.ClassName()}));
  return *same;
}

// Receives an inflated text. The text ends at its first zero byte, as a terminated
// string would; later bytes are counted but not kept, and a text beyond kMaxTextBytes is
// refused, so a small chunk cannot make the reader hold gigabytes.
constexpr size_t kMaxTextBytes = size_t{16} << 20;

// Keeps bytes up to the first zero across calls, since ended_ stays set once a zero is seen, and
// only kept bytes count towards kMaxTextBytes. Writing "ab", 0, "cd" and then "ef" leaves text
// "ab" and Size 7. Reads return nothing and seeks throw, so it serves only as the output of
// TZLib::Decompress.
class TextSink : public Stream {
 public:
  int64_t Size() const override { return written_; }
  int64_t Position() const override { return written_; }
  void Seek(int64_t) override { throw Error("Stream seek error"); }
  size_t Read(void*, size_t) override { return 0; }
  void Write(const void* buffer, size_t count) override {
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    if (!ended_) {
      const uint8_t* zero = std::find(bytes, bytes + count, uint8_t{0});
      ended_ = zero != bytes + count;
      // The limit is checked before appending, so text never grows past kMaxTextBytes.
      if (text.size() + static_cast<size_t>(zero - bytes) > kMaxTextBytes)
        throw Error("Compressed text is too large");
      text.append(bytes, zero);
    }
    written_ += static_cast<int64_t>(count);
  }

  std::string text;

 private:
  bool ended_ = false;
  int64_t written_ = 0;
};

}  // namespace

// Always 13 bytes: width and height as 32-bit big-endian values, then five one-byte fields in file
// order.
void TPNG_IHDR::LoadFromStream(Stream& stream, uint32_t size) {
  if (size != 13) SizeMismatch();
  width = ReadBE32(stream);
  height = ReadBE32(stream);
  uint8_t b[5];
  stream.ReadBuffer(b, 5);
  bitDepth = b[0];
  colorType = b[1];
  compressionMethod = b[2];
  filterMethod = b[3];
  interlaceMethod = b[4];
}

void TPNG_IHDR::SaveToStream(Stream& stream) const {
  WriteBE32(stream, width);
  WriteBE32(stream, height);
  uint8_t b[5] = {bitDepth, colorType, compressionMethod, filterMethod, interlaceMethod};
  stream.Write(b, 5);
}

void TPNG_IHDR::Assign(const TChunk& other) {
  const auto& o = SameClass<TPNG_IHDR>(*this, other);
  width = o.width;
  height = o.height;
  bitDepth = o.bitDepth;
  colorType = o.colorType;
  compressionMethod = o.compressionMethod;
  filterMethod = o.filterMethod;
  interlaceMethod = o.interlaceMethod;
}

// At most 256 three-byte entries. A length that is not a multiple of three keeps only whole
// entries: 10 bytes give count 3 and 9 bytes read, and the seek in TPNGChunks::LoadFromStream
// steps over the leftover byte.
void TPNG_PLTE::LoadFromStream(Stream& stream, uint32_t size) {
  if (size > 768) SizeMismatch();
  count = size / 3;
  uint8_t bytes[768];
  stream.ReadBuffer(bytes, count * 3);
  for (uint32_t i = 0; i < count; ++i) entries[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
}

// Writes count entries, so the bytes written match Size's count * 3.
void TPNG_PLTE::SaveToStream(Stream& stream) const {
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t b[3] = {entries[i].red, entries[i].green, entries[i].blue};
    stream.Write(b, 3);
  }
}

void TPNG_PLTE::Assign(const TChunk& other) {
  const auto& o = SameClass<TPNG_PLTE>(*this, other);
  count = o.count;
  entries = o.entries;
}

void TPNG_IEND::Assign(const TChunk& other) { SameClass<TPNG_IEND>(*this, other); }

void TPNG_gAMA::LoadFromStream(Stream& stream, uint32_t size) {
  if (size != 4) SizeMismatch();
  gamma = ReadBE32(stream);
}

void TPNG_gAMA::SaveToStream(Stream& stream) const { WriteBE32(stream, gamma); }

void TPNG_gAMA::Assign(const TChunk& other) { gamma = SameClass<TPNG_gAMA>(*this, other).gamma; }

// The byte count follows the IHDR colour type, so this chunk needs a parent whose IHDR was loaded
// first. Colour types other than 0, 2, 3, 4 and 6 raise an error.
uint32_t TPNG_sBIT::Size() const {
  switch (ColorTypeOf(NeedParent())) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 3;
    case 4: return 2;
    case 6: return 4;
    default: throw Error("Unhandled color type in header");
  }
}

// Reads exactly Size() bytes into bits, which holds four, the largest count.
void TPNG_sBIT::LoadFromStream(Stream& stream, uint32_t size) {
  uint32_t expected = Size();
  if (size != expected) SizeMismatch();
  stream.ReadBuffer(bits.data(), expected);
}

void TPNG_sBIT::SaveToStream(Stream& stream) const { stream.Write(bits.data(), Size()); }

void TPNG_sBIT::Assign(const TChunk& other) {
  const auto& o = SameClass<TPNG_sBIT>(*this, other);
  // Each chunk's size comes from its own parent's header, so sBIT can only be copied between
  // pictures whose colour types give the same count.
  if (o.Size() != Size()) throw Error("sBIT is dependent on IHDR being assigned first");
  bits = o.bits;
}

void TPNG_tIME::LoadFromStream(Stream& stream, uint32_t size) {
  if (size != 7) SizeMismatch();
  year = ReadBE16(stream);
  uint8_t b[5];
  stream.ReadBuffer(b, 5);
  month = b[0];
  day = b[1];
  hour = b[2];
  minute = b[3];
  second = b[4];
}

void TPNG_tIME::SaveToStream(Stream& stream) const {
  WriteBE16(stream, year);
  uint8_t b[5] = {month, day, hour, minute, second};
  stream.Write(b, 5);
}

void TPNG_tIME::Assign(const TChunk& other) {
  const auto& o = SameClass<TPNG_tIME>(*this, other);
  year = o.year;
  month = o.month;
  day = o.day;
  hour = o.hour;
  minute = o.minute;
  second = o.second;
}

uint32_t TPNG_tEXt::Size() const { return static_cast<uint32_t>(keyword.size() + 1 + text.size()); }

// Compares the length with the bytes left in the stream before allocating, so a corrupt length
// cannot make it allocate more than the stream holds.
void TPNG_tEXt::LoadFromStream(Stream& stream, uint32_t size) {
  int64_t available = stream.Size() - stream.Position();
  if (available < 0 || size > static_cast<uint64_t>(available)) throw Error("Stream read error");
  std::string bytes(size, '\0');
  stream.ReadBuffer(bytes.data(), size);
  // Keyword and text are split at the first zero; with no zero the whole chunk becomes the keyword
  // and the text is empty.
  size_t zero = bytes.find('\0');
  if (zero == std::string::npos) {
    keyword = bytes;
    text.clear();
  } else {
    keyword = bytes.substr(0, zero);
    text = bytes.substr(zero + 1);
  }
}

// Always writes the zero separator, matching Size's keyword + 1 + text.
void TPNG_tEXt::SaveToStream(Stream& stream) const {
  stream.Write(keyword.data(), keyword.size());
  stream.WriteU8(0);
  stream.Write(text.data(), text.size());
}

void TPNG_tEXt::Assign(const TChunk& other) {
  const auto& o = SameClass<TPNG_tEXt>(*this, other);
  keyword = o.keyword;
  text = o.text;
}

// Two bytes of grey, six of red/green/blue, or one alpha per palette entry held, chosen by the
// IHDR colour type.
uint32_t TPNG_tRNS::Size() const {
  switch (ColorTypeOf(NeedParent())) {
    case 0: return 2;
    case 2: return 6;
    case 3: return count;
    default: throw Error("tRNS is prohibited for the current color type");
  }
}

// Palette alphas may number at most 256, and count records how many were read, so that Size and
// SaveToStream match them.
void TPNG_tRNS::LoadFromStream(Stream& stream, uint32_t size) {
  switch (ColorTypeOf(NeedParent())) {
    case 0:
      if (size != 2) SizeMismatch();
      grey = ReadBE16(stream);
      break;
    case 2:
      if (size != 6) SizeMismatch();
      red = ReadBE16(stream);
      green = ReadBE16(stream);
      blue = ReadBE16(stream);
      break;
    case 3:
      if (size > 256) SizeMismatch();
      stream.ReadBuffer(alpha.data(), size);
      count = size;
      break;
    default:
      throw Error("tRNS is prohibited for the current color type");
  }
}

void TPNG_tRNS::SaveToStream(Stream& stream) const {
  switch (ColorTypeOf(NeedParent())) {
    case 0:
      WriteBE16(stream, grey);
      break;
    case 2:
      WriteBE16(stream, red);
      WriteBE16(stream, green);
      WriteBE16(stream, blue);
      break;
    case 3:
      stream.Write(alpha.data(), count);
      break;
    default:
      throw Error("tRNS is prohibited for the current color type");
  }
}

void TPNG_tRNS::Assign(const TChunk& other) {
  const auto& o = SameClass<TPNG_tRNS>(*this, other);
  grey = o.grey;
  red = o.red;
  green = o.green;
  blue = o.blue;
  count = o.count;
  alpha = o.alpha;
}

// The block base keeps the raw bytes, which are what gets saved; Parse then fills keyword and text
// from them.
void TPNG_zTXt::LoadFromStream(Stream& stream, uint32_t size) {
  TPNGBlockChunk::LoadFromStream(stream, size);
  Parse();
}

// Copies the raw bytes. Keyword and text are rebuilt by Parse only when loaded_ is set, and
// otherwise stay empty.
void TPNG_zTXt::Assign(const TChunk& other) {
  const auto& o = SameClass<TPNG_zTXt>(*this, other);
  TBlockChunk::Assign(o);
  keyword.clear();
  text.clear();
  if (loaded_) Parse();
}

// Layout: keyword, zero byte, method byte, zlib data. For the bytes "Title", 0, 0 and then
// compressed data, the keyword is "Title", the method sits at index 6 and inflation starts at
// index 7. With no zero byte, keyword and text stay empty.
void TPNG_zTXt::Parse() {
  keyword.clear();
  text.clear();
  compressionMethod = 0;
  auto zero = std::find(data_.begin(), data_.end(), uint8_t{0});
  if (zero == data_.end()) return;
  keyword.assign(data_.begin(), zero);
  size_t method = static_cast<size_t>(zero - data_.begin()) + 1;
  // A keyword that fills the chunk leaves no method byte: nothing to inflate.
  if (method >= data_.size()) return;
  compressionMethod = data_[method];
  // Only method 0, zlib, is inflated; any other method raises an error.
  if (compressionMethod != 0) throw Error("Unknown compression method in zTXt");
  MemoryStream input(std::vector<uint8_t>(data_.begin() + static_cast<long>(method) + 1, data_.end()));
  // The sink caps the text and cuts it at its first zero byte.
  TextSink sink;
  TZLib::Decompress(input, sink);
  text = std::move(sink.text);
}

// Chunks are read until end (the starting position plus size) or until IEND, whichever comes
// first.
void TPNGChunks::LoadFromStream(Stream& stream, int64_t size) {
  int64_t end = stream.Position() + size;
  uint8_t signature[8];
  if (stream.Read(signature, 8) != 8 || std::memcmp(signature, kSignature, 8) != 0)
    throw Error("Not a PNG file");
  const TChunkClasses& classes = PngChunkClasses();
  while (stream.Position() < end) {
    uint32_t length = ReadBE32(stream);
    uint8_t typeBytes[4];
    stream.ReadBuffer(typeBytes, 4);
    ChunkType type = LoadLE32(typeBytes);
    // next is the position after this chunk's CRC: for a 13-byte chunk whose data starts at p,
    // next is p + 17 and the CRC sits at p + 13.
    int64_t next = stream.Position() + int64_t{length} + 4;
    ChunkRef chunk = classes.CreateChunk(*this, type, length, stream);
    // A class that read fewer bytes than the length must not disturb the framing.
    stream.Seek(next - 4);
    uint32_t crc = ReadBE32(stream);
    // The CRC goes to whichever PNG base the created chunk derives from; other classes keep none.
    if (auto* c = dynamic_cast<TPNGChunk*>(chunk.get())) c->SetCrc(crc);
    if (auto* c = dynamic_cast<TPNGBlockChunk*>(chunk.get())) c->SetCrc(crc);
    stream.Seek(next);
    if (type == kIEND) break;
  }
}

// Writes the signature, then for each chunk its length, type, data and the CRC kept from loading.
// A chunk with neither PNG base stops the save with an error before any of its own bytes are
// written.
void TPNGChunks::SaveToStream(Stream& stream) const {
  stream.Write(kSignature, 8);
  for (const ChunkRef& chunk : *this) {
    uint32_t crc;
    if (auto* c = dynamic_cast<const TPNGChunk*>(chunk.get())) {
      crc = c->Crc();
    } else if (auto* b = dynamic_cast<const TPNGBlockChunk*>(chunk.get())) {
      crc = b->Crc();
    } else {
      throw Error(std::string("Cannot write non PNG chunks to a PNG file (") + chunk->ClassName() + ")");
    }
    WriteBE32(stream, chunk->Size());
    uint8_t type[4];
    // Type bytes go out low byte first, the order LoadLE32 reads them back in.
    for (int i = 0; i < 4; ++i) type[i] = static_cast<uint8_t>(chunk->Type() >> (8 * i));
    stream.Write(type, 4);
    chunk->SaveToStream(stream);
    WriteBE32(stream, crc);
  }
}

// The total of all IDAT data, while Position counts only the bytes already delivered.
int64_t TIDAT_Stream::Size() const {
  int64_t total = 0;
  for (const ChunkRef& chunk : chunks_.ChunksOfType(kIDAT))
    total += static_cast<const TBlockChunk&>(*chunk).Data().size();
  return total;
}

void TIDAT_Stream::Seek(int64_t) { throw Error("Cannot seek in IDAT stream"); }

void TIDAT_Stream::Write(const void*, size_t) { throw Error("Cannot write to an IDAT stream"); }

// Copies from the current chunk at position_ and moves on when a chunk is used up, passing over
// empty chunks and entries that are not TBlockChunks. With chunks of 5 and 3 bytes and count 6, it
// gives 5 bytes and then 1, leaving index_ 1 and position_ 1.
size_t TIDAT_Stream::Read(void* buffer, size_t count) {
  TChunkList& idats = chunks_.ChunksOfType(kIDAT);
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    // Out of chunks: every chunk is read before decoding, so there is nothing to wait
    // for whether or not the loaded flag is set.
    if (index_ >= idats.Count()) break;
    auto* block = dynamic_cast<const TBlockChunk*>(idats.Item(index_).get());
    const std::vector<uint8_t>* data = block ? &block->Data() : nullptr;
    size_t available = data && position_ < data->size() ? data->size() - position_ : 0;
    size_t n = std::min(count - done, available);
    if (n > 0) std::memcpy(out + done, data->data() + position_, n);
    done += n;
    position_ += n;
    // When data is null the size counts as 0, so that entry is skipped.
    if (position_ >= (data ? data->size() : 0)) {
      ++index_;
      position_ = 0;
    }
  }
  delivered_ += done;
  return done;
}

// Built once in a function-local static, whose initialisation C++ runs only once even with
// concurrent callers. Chunk types with no registered class load as plain TPNGBlockChunk and keep
// their bytes for saving.
const TChunkClasses& PngChunkClasses() {
  static const TChunkClasses classes = [] {
    TChunkClasses c;
    c.RegisterChunkClass(kIHDR, [] { return std::make_shared<TPNG_IHDR>(); });
    c.RegisterChunkClass(kPLTE, [] { return std::make_shared<TPNG_PLTE>(); });
    c.RegisterChunkClass(kIDAT, [] { return std::make_shared<TPNG_IDAT>(); });
    c.RegisterChunkClass(kIEND, [] { return std::make_shared<TPNG_IEND>(); });
    c.RegisterChunkClass(kgAMA, [] { return std::make_shared<TPNG_gAMA>(); });
    c.RegisterChunkClass(ksBIT, [] { return std::make_shared<TPNG_sBIT>(); });
    c.RegisterChunkClass(ktIME, [] { return std::make_shared<TPNG_tIME>(); });
    c.RegisterChunkClass(ktEXt, [] { return std::make_shared<TPNG_tEXt>(); });
    c.RegisterChunkClass(ktRNS, [] { return std::make_shared<TPNG_tRNS>(); });
    c.RegisterChunkClass(kzTXt, [] { return std::make_shared<TPNG_zTXt>(); });
    c.SetDefaultClass([] { return std::make_shared<TPNGBlockChunk>(); });
    return c;
  }();
  return classes;
}

}  // namespace kestrion::png
