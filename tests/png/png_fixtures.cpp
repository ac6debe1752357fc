/*
 * Builds PNG and zlib byte streams by hand for the tests, and wraps libpng as a reference writer
 * and reader. BitWriter packs DEFLATE fields into bytes. ZlibWrap or ZlibCompress makes an IDAT
 * payload, Chunk frames each payload with its length and CRC, and PngFile puts the signature in
 * front; SimplePng chains these steps for an 8-bit picture. WriteWithLibpng and ReadWithLibpng
 * route libpng's I/O through callbacks that append to, or read from, a byte vector. A libpng
 * failure comes back through setjmp and becomes a std::runtime_error.
 */
#include "png_fixtures.h"

#include <png.h>
#include <zlib.h>

#include <cstring>
#include <stdexcept>

namespace kestrion::png::test {

// Takes the low `count` bits of value, lowest first, and puts each at bit position pendingBits_ of
// the pending byte; a full byte is pushed and the pending state is cleared. For example, Bits(5,
// 3) on an empty writer leaves pending_ = 5 with 3 bits pending. count is expected to be at most
// 32, the width of value.
BitWriter& BitWriter::Bits(uint32_t value, unsigned count) {
  for (unsigned i = 0; i < count; ++i) {
    pending_ |= ((value >> i) & 1u) << pendingBits_;
    if (++pendingBits_ == 8) {
      bytes_.push_back(static_cast<uint8_t>(pending_));
      pending_ = 0;
      pendingBits_ = 0;
    }
  }
  return *this;
}

BitWriter& BitWriter::Code(uint32_t code, unsigned length) {
  // Feeds the code one bit at a time, from bit length-1 down to bit 0, so its most significant bit
  // enters the stream first; Code(6, 3) emits 1, 1, 0.
  for (unsigned i = length; i-- > 0;) Bits((code >> i) & 1u, 1);
  return *this;
}

BitWriter& BitWriter::Align() {
  // Pads with zero bits up to the next byte boundary and does nothing when already aligned, so
  // Byte and Finish never add an empty byte.
  if (pendingBits_ > 0) Bits(0, 8 - pendingBits_);
  return *this;
}

std::vector<uint8_t> BitWriter::Finish() {
  // The partial byte is flushed with zero padding; the writer keeps its bytes, so later calls go
  // on appending to the same stream.
  Align();
  return bytes_;
}

std::vector<uint8_t> ZlibWrap(const std::vector<uint8_t>& deflate) {
  // The deflate bytes are copied through untouched, so they have to be a complete DEFLATE stream
  // already, such as the output of BitWriter::Finish.
  std::vector<uint8_t> out = {0x78, 0x9C};
  out.insert(out.end(), deflate.begin(), deflate.end());
  out.insert(out.end(), {0, 0, 0, 1});
  return out;
}

std::vector<uint8_t> ZlibCompress(const std::vector<uint8_t>& data, int level, int strategy, int memLevel) {
  z_stream z{};
  // Window bits 15 selects the zlib wrapper (header and Adler-32 trailer) with a 32 KiB window, so
  // the result can go straight into an IDAT chunk; level 0 gives stored, uncompressed blocks.
  if (deflateInit2(&z, level, Z_DEFLATED, 15, memLevel, strategy) != Z_OK) throw std::runtime_error("deflateInit2");
  // Sized from deflateBound plus a margin so that a single Z_FINISH call can finish the stream;
  // any other result from deflate throws.
  std::vector<uint8_t> out(deflateBound(&z, data.size()) + 64);
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
  // total_out is the number of bytes actually written; the spare room is cut off.
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

std::vector<uint8_t> Chunk(const std::string& type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out;
  const uint32_t n = static_cast<uint32_t>(data.size());
  out.insert(out.end(), {static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 8),
                         static_cast<uint8_t>(n)});
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  // The CRC covers the type and data but not the length, which is why it starts 4 bytes in. For
  // example, Chunk("IEND", {}) is 12 bytes: four zero length bytes, the type, and four CRC bytes.
  // The type is copied as given, with no check on its size.
  uLong crc = crc32(0, out.data() + 4, static_cast<uInt>(out.size() - 4));
  out.insert(out.end(), {static_cast<uint8_t>(crc >> 24), static_cast<uint8_t>(crc >> 16),
                         static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc)});
  return out;
}

std::vector<uint8_t> IhdrData(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType, uint8_t interlace) {
  // 13 bytes: width and height big-endian, bit depth, colour type, compression and filter method
  // both 0, then the interlace method (1 for Adam7).
  return {static_cast<uint8_t>(width >> 24),  static_cast<uint8_t>(width >> 16),  static_cast<uint8_t>(width >> 8),
          static_cast<uint8_t>(width),        static_cast<uint8_t>(height >> 24), static_cast<uint8_t>(height >> 16),
          static_cast<uint8_t>(height >> 8),  static_cast<uint8_t>(height),       depth,
          colorType,                          0,                                  0,
          interlace};
}

std::vector<uint8_t> PngFile(const std::vector<std::vector<uint8_t>>& chunks) {
  // The fixed eight-byte PNG signature. The chunks are joined in the given order without checks,
  // so tests can build files with no IHDR or no IEND.
  std::vector<uint8_t> out = {137, 80, 78, 71, 13, 10, 26, 10};
  for (const auto& c : chunks) out.insert(out.end(), c.begin(), c.end());
  return out;
}

std::vector<uint8_t> SimplePng(uint32_t width, uint32_t height, uint8_t colorType,
                               const std::vector<uint8_t>& filteredRows,
                               const std::vector<std::vector<uint8_t>>& extraChunks) {
  // The bit depth is always 8; extra chunks such as PLTE, tRNS or tEXt go between IHDR and the
  // single IDAT holding all rows.
  std::vector<std::vector<uint8_t>> chunks = {Chunk("IHDR", IhdrData(width, height, 8, colorType))};
  chunks.insert(chunks.end(), extraChunks.begin(), extraChunks.end());
  chunks.push_back(Chunk("IDAT", ZlibCompress(filteredRows)));
  chunks.push_back(Chunk("IEND", {}));
  return PngFile(chunks);
}

namespace {

void WriteData(png_structp png, png_bytep data, png_size_t length) {
  // The I/O pointer is the output vector handed to png_set_write_fn.
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Output goes straight into a vector, so there is nothing to flush.
void Flush(png_structp) {}

// Warnings are dropped to keep test output quiet.
void Warn(png_structp, png_const_charp) {}

struct ReadCursor {
  const std::vector<uint8_t>* file;
  // Offset of the next unread byte in file.
  size_t position;
};

void ReadData(png_structp png, png_bytep data, png_size_t length) {
  auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
  // png_error does not return: it jumps back to the setjmp in ReadInto, so a truncated file ends
  // as a failed read rather than a read past the buffer.
  if (cursor->position + length > cursor->file->size()) png_error(png, "read past end");
  std::memcpy(data, cursor->file->data() + cursor->position, length);
  cursor->position += length;
}

// Samples per pixel at 8 bits; grey and palette pictures give 1.
size_t Channels(int colorType) {
  switch (colorType) {
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGBA: return 4;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    default: return 1;
  }
}

}  // namespace

// libpng reports errors by jumping back to the setjmp of its caller: everything with a
// destructor is made before the jump point.
std::vector<uint8_t> WriteWithLibpng(const LibpngPicture& p) {
  std::vector<uint8_t> out;
  std::vector<png_color> palette;
  // Palette bytes are grouped into triples, and one or two trailing bytes that do not fill a
  // triple are dropped; 7 bytes give 2 entries.
  for (size_t i = 0; i + 2 < p.palette.size(); i += 3)
    palette.push_back({p.palette[i], p.palette[i + 1], p.palette[i + 2]});
  std::vector<png_text> texts;
  // Each png_text points into the strings of p, which stays alive for the whole call.
  for (const auto& [k, v] : p.texts)
    texts.push_back({PNG_TEXT_COMPRESSION_NONE, const_cast<char*>(k.c_str()), const_cast<char*>(v.c_str()),
                     v.size(), 0, nullptr, nullptr});
  for (const auto& [k, v] : p.compressedTexts)
    texts.push_back({PNG_TEXT_COMPRESSION_zTXt, const_cast<char*>(k.c_str()), const_cast<char*>(v.c_str()),
                     v.size(), 0, nullptr, nullptr});
  // Rows are width × channels bytes at 8 bits per sample, with no filter byte; samples has to hold
  // height such rows.
  const size_t rowBytes = p.width * Channels(p.colorType);
  std::vector<png_bytep> rows(p.height);
  // const_cast only because libpng's row type is non-const; writing only reads the rows.
  for (uint32_t y = 0; y < p.height; ++y) rows[y] = const_cast<png_bytep>(p.samples.data() + y * rowBytes);

  // With no error callback, libpng's default error handler reports failures by jumping to
  // png_jmpbuf.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, Warn);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng could not write the picture");
  }
  png_set_write_fn(png, &out, WriteData, Flush);
  png_set_IHDR(png, info, p.width, p.height, 8, p.colorType,
               p.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // 0 leaves the choice of row filters to libpng.
  if (p.filters) png_set_filter(png, PNG_FILTER_TYPE_BASE, p.filters);
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  if (!p.transparency.empty())
    png_set_tRNS(png, info, p.transparency.data(), static_cast<int>(p.transparency.size()), nullptr);
  if (!texts.empty()) png_set_text(png, info, texts.data(), static_cast<int>(texts.size()));
  // The info chunks (IHDR, PLTE, tRNS, texts) are written first, then all rows, then the end of
  // the file.
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

namespace {

// Fills `result`; returns false when libpng gave up.
bool ReadInto(const std::vector<uint8_t>& file, bool expandToRgba, LibpngRead& result,
              std::vector<png_bytep>& rows) {
  // result and rows belong to the caller, so no object with a destructor is created in this frame
  // after setjmp; when libpng jumps out of png_read_image, ReadWithLibpng destroys them normally.
  ReadCursor cursor{&file, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, Warn);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &cursor, ReadData);
  png_read_info(png, info);
  if (expandToRgba) {
    // Palettes become RGB, tRNS becomes an alpha channel and grey becomes RGB; pixels without
    // alpha get 0xFF appended, so 8-bit input comes out as four samples a pixel.
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  }
  // Makes png_read_image run every Adam7 pass and deliver the final rows.
  png_set_interlace_handling(png);
  // After this, the row size, colour type and bit depth describe the transformed output, not the
  // file.
  png_read_update_info(png, info);
  result.width = png_get_image_width(png, info);
  result.height = png_get_image_height(png, info);
  result.colorType = png_get_color_type(png, info);
  result.bitDepth = png_get_bit_depth(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  // One contiguous buffer, with each row pointer aimed at its slice.
  result.rows.resize(rowBytes * result.height);
  rows.resize(result.height);
  for (uint32_t y = 0; y < result.height; ++y) rows[y] = result.rows.data() + y * rowBytes;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

// Turns a failed read into an exception so tests cannot mistake it for an empty picture.
LibpngRead ReadWithLibpng(const std::vector<uint8_t>& file, bool expandToRgba) {
  LibpngRead result;
  std::vector<png_bytep> rows;
  if (!ReadInto(file, expandToRgba, result, rows)) throw std::runtime_error("libpng could not read the picture");
  return result;
}

}  // namespace kestrion::png::test
