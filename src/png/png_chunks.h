#pragma once

// The PNG file structure: signature, chunk framing, the chunk classes the reader knows,
// and the IDAT data as one continuous stream. Numbers in PNG files are big-endian.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/streams.h"
#include "png/chunks.h"

namespace kestrion::png {

constexpr ChunkType kIHDR = MakeChunkType("IHDR");
constexpr ChunkType kPLTE = MakeChunkType("PLTE");
constexpr ChunkType kIDAT = MakeChunkType("IDAT");
constexpr ChunkType kIEND = MakeChunkType("IEND");
constexpr ChunkType kgAMA = MakeChunkType("gAMA");
constexpr ChunkType ksBIT = MakeChunkType("sBIT");
constexpr ChunkType ktIME = MakeChunkType("tIME");
constexpr ChunkType ktEXt = MakeChunkType("tEXt");
constexpr ChunkType ktRNS = MakeChunkType("tRNS");
constexpr ChunkType kzTXt = MakeChunkType("zTXt");

// Both PNG chunk bases carry the CRC read from the file; it is written back as read.
class TPNGChunk : public TChunk {
 public:
  uint32_t Crc() const { return crc_; }
  void SetCrc(uint32_t crc) { crc_ = crc; }

 private:
  uint32_t crc_ = 0;
};

class TPNGBlockChunk : public TBlockChunk {
 public:
  const char* ClassName() const override { return "TPNGBlockChunk"; }
  uint32_t Crc() const { return crc_; }
  void SetCrc(uint32_t crc) { crc_ = crc; }

 private:
  uint32_t crc_ = 0;
};

class TPNG_IHDR : public TPNGChunk {
 public:
  uint32_t Size() const override { return 13; }
  void LoadFromStream(Stream& stream, uint32_t size) override;
  void SaveToStream(Stream& stream) const override;
  void Assign(const TChunk& other) override;
  const char* ClassName() const override { return "TPNG_IHDR"; }

  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t bitDepth = 0;
  uint8_t colorType = 0;
  uint8_t compressionMethod = 0;
  uint8_t filterMethod = 0;
  uint8_t interlaceMethod = 0;
};

struct PaletteEntry {
  uint8_t red, green, blue;
};

class TPNG_PLTE : public TPNGChunk {
 public:
  uint32_t Size() const override { return count * 3; }
  void LoadFromStream(Stream& stream, uint32_t size) override;
  void SaveToStream(Stream& stream) const override;
  void Assign(const TChunk& other) override;
  const char* ClassName() const override { return "TPNG_PLTE"; }

  uint32_t count = 0;
  std::array<PaletteEntry, 256> entries{};
};

class TPNG_IDAT : public TPNGBlockChunk {
 public:
  const char* ClassName() const override { return "TPNG_IDAT"; }
};

class TPNG_IEND : public TPNGChunk {
 public:
  uint32_t Size() const override { return 0; }
  void LoadFromStream(Stream&, uint32_t) override {}
  void SaveToStream(Stream&) const override {}
  void Assign(const TChunk& other) override;
  const char* ClassName() const override { return "TPNG_IEND"; }
};

class TPNG_gAMA : public TPNGChunk {
 public:
  uint32_t Size() const override { return 4; }
  void LoadFromStream(Stream& stream, uint32_t size) override;
  void SaveToStream(Stream& stream) const override;
  void Assign(const TChunk& other) override;
  const char* ClassName() const override { return "TPNG_gAMA"; }

  uint32_t gamma = 0;
};

// One significant-bits byte per sample; how many depends on the picture's colour type.
class TPNG_sBIT : public TPNGChunk {
 public:
  uint32_t Size() const override;
  void LoadFromStream(Stream& stream, uint32_t size) override;
  void SaveToStream(Stream& stream) const override;
  void Assign(const TChunk& other) override;
  const char* ClassName() const override { return "TPNG_sBIT"; }

  std::array<uint8_t, 4> bits{};
};

class TPNG_tIME : public TPNGChunk {
 public:
  uint32_t Size() const override { return 7; }
  void LoadFromStream(Stream& stream, uint32_t size) override;
  void SaveToStream(Stream& stream) const override;
  void Assign(const TChunk& other) override;
  const char* ClassName() const override { return "TPNG_tIME"; }

  uint16_t year = 0;
  uint8_t month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

class TPNG_tEXt : public TPNGChunk {
 public:
  uint32_t Size() const override;
  void LoadFromStream(Stream& stream, uint32_t size) override;
  void SaveToStream(Stream& stream) const override;
  void Assign(const TChunk& other) override;
  const char* ClassName() const override { return "TPNG_tEXt"; }

  std::string keyword;
  std::string text;
};

// Transparency: a grey sample, a red/green/blue sample triple, or palette alphas,
// depending on the picture's colour type.
class TPNG_tRNS : public TPNGChunk {
 public:
  uint32_t Size() const override;
  void LoadFromStream(Stream& stream, uint32_t size) override;
  void SaveToStream(Stream& stream) const override;
  void Assign(const TChunk& other) override;
  const char* ClassName() const override { return "TPNG_tRNS"; }

  uint16_t grey = 0;
  uint16_t red = 0, green = 0, blue = 0;
  uint32_t count = 1;  // palette alphas held
  std::array<uint8_t, 256> alpha{};
};

// Keeps its bytes; keyword and text are parsed (and the text inflated) after loading.
class TPNG_zTXt : public TPNGBlockChunk {
 public:
  void LoadFromStream(Stream& stream, uint32_t size) override;
  void Assign(const TChunk& other) override;
  const char* ClassName() const override { return "TPNG_zTXt"; }

  std::string keyword;
  uint8_t compressionMethod = 0;
  std::string text;

 private:
  void Parse();
};

class TPNGChunks : public TChunks {
 public:
  // Reads a PNG file of `size` bytes from the stream's position.
  void LoadFromStream(Stream& stream, int64_t size);
  void SaveToStream(Stream& stream) const;
};

// The IDAT chunks of a file, in file order, read as one stream.
class TIDAT_Stream : public Stream {
 public:
  explicit TIDAT_Stream(TPNGChunks& chunks) : chunks_(chunks) {}
  int64_t Size() const override;
  int64_t Position() const override { return static_cast<int64_t>(delivered_); }
  void Seek(int64_t position) override;
  size_t Read(void* buffer, size_t count) override;
  void Write(const void* buffer, size_t count) override;

  // Set once every chunk of the file has been read. Chunks are always read in full
  // before decoding, so a read that runs out of IDAT data simply returns short.
  void SetLoaded(bool loaded) { loaded_ = loaded; }
  bool Loaded() const { return loaded_; }

 private:
  TPNGChunks& chunks_;
  size_t index_ = 0;
  size_t position_ = 0;
  uint64_t delivered_ = 0;
  bool loaded_ = false;
};

// The program-wide registry of PNG chunk classes (built on first use).
const TChunkClasses& PngChunkClasses();

}  // namespace kestrion::png
