/*
 * Decodes the inflated IDAT data of an 8-bit PNG into a row-major buffer and draws it into 24-bit
 * bitmaps. TPNG::LoadFromStream loads the chunks, calls AllocateImage to size the buffer and reset
 * the row state, then inflates the IDAT stream into a TPNGDecodedImageStream, whose writes go to
 * WriteDecodedBytes. That method splits the bytes into a filter byte followed by a row, and
 * RowComplete unfilters each row against the one above; interlaced rows are built in passRow_ and
 * scattered into the picture pass by pass. DrawToBitmap converts the buffer and blends alpha over
 * the bitmap's existing pixels, which TPNGBitmap::Draw fills from the canvas.
 */
#include "png/png_image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/error.h"
#include "platform/format.h"
#include "png/inflate.h"

namespace kestrion::png {

namespace {

// Adam7 passes.
const uint32_t kStartRow[7] = {0, 0, 4, 0, 2, 0, 1};
// Per pass: the first row and column, the row and column steps, and the block a pass pixel covers
// when progressive drawing fills the gaps.
const uint32_t kStartCol[7] = {0, 4, 0, 2, 0, 1, 0};
const uint32_t kRowStep[7] = {8, 8, 8, 4, 4, 2, 2};
const uint32_t kColStep[7] = {8, 8, 4, 4, 2, 2, 1};
const uint32_t kBlockWidth[7] = {8, 4, 4, 2, 2, 1, 1};
const uint32_t kBlockHeight[7] = {8, 8, 4, 4, 2, 2, 1};

// Columns of a pass, rounded up: width 10 in pass 1 (start 4, step 8) gives (10 + 8 - 4 - 1) / 8 =
// 1, the pixel at x = 4, while width 3 gives 0 and the pass is skipped. The 64-bit sum cannot
// overflow.
uint64_t PassColumns(uint32_t width, int pass) {
  return (uint64_t{width} + kColStep[pass] - kStartCol[pass] - 1) / kColStep[pass];
}
// The same count for rows: height 3 in pass 2 (start 4, step 8) gives 6 / 8 = 0 rows.
uint64_t PassRows(uint32_t height, int pass) {
  return (uint64_t{height} + kRowStep[pass] - kStartRow[pass] - 1) / kRowStep[pass];
}

// One byte per sample at 8 bits, so this is also bytes per pixel. An unknown colour type gives 0,
// which makes every row empty.
size_t SamplesPerPixel(uint8_t colorType) {
  switch (colorType) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 1;
    case 4: return 2;
    case 6: return 4;
    default: return 0;
  }
}

// Picks whichever of left a, above b and upper-left c is nearest a + b - c, preferring a and then
// b on ties: a = 10, b = 20, c = 15 give pa = 5, pb = 5, pc = 0, so c is returned.
inline uint8_t Paeth(int a, int b, int c) {
  int pa = std::abs(b - c);
  int pb = std::abs(a - c);
  int pc = std::abs(a + b - 2 * c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

#if defined(__SSE2__)
// Pixels of 3 or 4 bytes are unfiltered one pixel at a time with the samples of a pixel
// side by side in 16-bit lanes: the dependency on the left pixel stays, the per-sample
// work runs in parallel.
// A pixel of 3 bytes is read as 4 wherever a fourth byte exists (the extra lane is
// never stored): a 3-byte read would go through memory and stall on the last store.
template <size_t Bpp>
inline __m128i LoadPixel(const uint8_t* p, bool fourBytesThere) {
  // Widens each byte to a 16-bit lane, so sums such as a + b in the Average and Paeth filters
  // cannot overflow.
  uint32_t v = 0;
  // fourBytesThere is true only when i + 4 fits in the row, so the wider read never goes past the
  // row end.
  if (Bpp == 4 || fourBytesThere) std::memcpy(&v, p, 4);
  else std::memcpy(&v, p, Bpp);
  return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(v)), _mm_setzero_si128());
}

template <size_t Bpp>
inline void StorePixel(uint8_t* p, __m128i pixel) {
  // Lanes already hold 0..255, so the saturating pack only narrows them; only Bpp bytes are
  // stored, which leaves the next pixel intact.
  uint32_t v = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(pixel, pixel)));
  std::memcpy(p, &v, Bpp);
}

// Absolute value of each signed 16-bit lane.
inline __m128i Abs16(__m128i x) { return _mm_max_epi16(x, _mm_sub_epi16(_mm_setzero_si128(), x)); }

// Per-lane pick: lanes where mask is all ones take yes, the rest take no.
inline __m128i Select(__m128i mask, __m128i yes, __m128i no) {
  return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

template <size_t Bpp>
void PaethPixels(uint8_t* row, const uint8_t* prior, size_t length) {
  // a carries the pixel just decoded and c the prior-row pixel from the previous step. Both are
  // zero for the first pixel, which reduces the predictor to b, as in the scalar code.
  __m128i a = _mm_setzero_si128(), c = _mm_setzero_si128();
  const __m128i mask = _mm_set1_epi16(0xFF);
  for (size_t i = 0; i + Bpp <= length; i += Bpp) {
    const __m128i b = LoadPixel<Bpp>(prior + i, i + 4 <= length);
    const __m128i x = LoadPixel<Bpp>(row + i, i + 4 <= length);
    __m128i pa = _mm_sub_epi16(b, c);  // |p - a| = |b - c|
    __m128i pb = _mm_sub_epi16(a, c);  // |p - b| = |a - c|
    __m128i pc = Abs16(_mm_add_epi16(pa, pb));
    pa = Abs16(pa);
    pb = Abs16(pb);
    const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
    const __m128i predictor =
        Select(_mm_cmpeq_epi16(smallest, pa), a, Select(_mm_cmpeq_epi16(smallest, pb), b, c));
    // Adds modulo 256 by masking each lane to its low byte; the result is the left pixel for the
    // next step.
    a = _mm_and_si128(_mm_add_epi16(predictor, x), mask);
    StorePixel<Bpp>(row + i, a);
    c = b;
  }
}

template <size_t Bpp>
void AveragePixels(uint8_t* row, const uint8_t* prior, size_t length) {
  // A zero left pixel for the first step gives prior >> 1, the same as the scalar first-pixel
  // loop.
  __m128i a = _mm_setzero_si128();
  const __m128i mask = _mm_set1_epi16(0xFF);
  for (size_t i = 0; i + Bpp <= length; i += Bpp) {
    const __m128i b = LoadPixel<Bpp>(prior + i, i + 4 <= length);
    const __m128i x = LoadPixel<Bpp>(row + i, i + 4 <= length);
    a = _mm_and_si128(_mm_add_epi16(x, _mm_srli_epi16(_mm_add_epi16(a, b), 1)), mask);
    StorePixel<Bpp>(row + i, a);
  }
}

template <size_t Bpp>
void SubPixels(uint8_t* row, size_t length) {
  __m128i a = _mm_setzero_si128();
  for (size_t i = 0; i + Bpp <= length; i += Bpp) {
    // A byte-wise add wraps each sample modulo 256, while the zero high bytes stay zero.
    a = _mm_add_epi8(a, LoadPixel<Bpp>(row + i, i + 4 <= length));
    a = _mm_and_si128(a, _mm_set1_epi16(0xFF));
    StorePixel<Bpp>(row + i, a);
  }
}

// Whole pixels only: a row length is always a multiple of the pixel size.
template <size_t Bpp>
bool UnfilterWide(uint8_t filter, uint8_t* row, const uint8_t* prior, size_t length) {
  // Only Sub, Average and Paeth with 3- or 4-byte pixels take this path. Up, None, the cases
  // without a prior row and the other pixel sizes return false and fall to the scalar loops.
  if constexpr (Bpp == 3 || Bpp == 4) {
    switch (filter) {
      case 1: SubPixels<Bpp>(row, length); return true;
      case 3: if (!prior) return false; AveragePixels<Bpp>(row, prior, length); return true;
      case 4: if (!prior) return false; PaethPixels<Bpp>(row, prior, length); return true;
      default: return false;
    }
  }
  return false;
}
#else
// Without SSE2, every filter takes the scalar path.
template <size_t Bpp>
bool UnfilterWide(uint8_t, uint8_t*, const uint8_t*, size_t) { return false; }
#endif

// The four filters with a fixed pixel size, so the loops stay tight.
template <size_t Bpp>
void Unfilter(uint8_t filter, uint8_t* row, const uint8_t* prior, size_t length) {
  // Filter 0 leaves the row as it is. Without a prior row, Up adds nothing and Average adds half
  // the left byte, leaving the first pixel unchanged.
  if (UnfilterWide<Bpp>(filter, row, prior, length)) return;
  switch (filter) {
    case 1:
      for (size_t i = Bpp; i < length; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - Bpp]);
      break;
    case 2:
      if (prior)
        for (size_t i = 0; i < length; ++i) row[i] = static_cast<uint8_t>(row[i] + prior[i]);
      break;
    case 3:
      if (prior) {
        // The first pixel has no left neighbour, which counts as zero.
        for (size_t i = 0; i < Bpp && i < length; ++i) row[i] = static_cast<uint8_t>(row[i] + (prior[i] >> 1));
        for (size_t i = Bpp; i < length; ++i)
          row[i] = static_cast<uint8_t>(row[i] + ((row[i - Bpp] + prior[i]) >> 1));
      } else {
        for (size_t i = Bpp; i < length; ++i) row[i] = static_cast<uint8_t>(row[i] + (row[i - Bpp] >> 1));
      }
      break;
    case 4:
      if (prior) {
        // With a and c zero the Paeth predictor is b, so the first pixel adds the byte above.
        for (size_t i = 0; i < Bpp && i < length; ++i) row[i] = static_cast<uint8_t>(row[i] + prior[i]);
        for (size_t i = Bpp; i < length; ++i)
          row[i] = static_cast<uint8_t>(row[i] + Paeth(row[i - Bpp], prior[i], prior[i - Bpp]));
      } else {
        // With no prior row the predictor is always the left byte.
        for (size_t i = Bpp; i < length; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - Bpp]);
      }
      break;
    default:
      break;
  }
}

// Mixes color over background by alpha out of 255, truncating: background 0, color 200 and alpha
// 128 give 25600 / 255 = 100.
uint8_t Blend(unsigned background, unsigned color, unsigned alpha) {
  return static_cast<uint8_t>((background * (255 - alpha) + color * alpha) / 255);
}

}  // namespace

// idat_ reads from chunks_, so this object's own chunks feed its IDAT stream.
TPNGImage::TPNGImage() : idat_(chunks_) {}

// Raises an error when the first IHDR entry is missing or is not a TPNG_IHDR.
const TPNG_IHDR& TPNGImage::Header() {
  TChunkList& headers = chunks_.ChunksOfType(kIHDR);
  const TPNG_IHDR* header = headers.Count() ? dynamic_cast<const TPNG_IHDR*>(headers.Item(0).get()) : nullptr;
  if (!header) throw Error("Must have an IHDR chunk in order to draw");
  return *header;
}

// Must run after the chunks are loaded and before any decoded byte arrives. allocated_ stays false
// until every check has passed, so DrawToBitmap reruns this for a refused picture and surfaces the
// same error.
void TPNGImage::AllocateImage() {
  const TPNG_IHDR& header = Header();
  allocated_ = false;
  imageData_.clear();
  width_ = header.width;
  height_ = header.height;
  interlace_ = header.interlaceMethod;
  colorType_ = header.colorType;
  // Unfiltering and drawing walk one byte per sample: other depths would not fit.
  if (header.bitDepth != 8)
    throw Error(Format("Unsupported bit depth %d: only pictures with 8 bits per sample can be decoded",
                       {header.bitDepth}));
  if (width_ > 0x7FFFFFFF || height_ > 0x7FFFFFFF)
    throw Error(Format("Invalid picture size %ux%u", {width_, height_}));
  const uint64_t samples = SamplesPerPixel(colorType_);
  bytesPerPixel_ = static_cast<size_t>(samples);
  // Row bytes, total bytes and pixel count are bounded by dividing rather than multiplying, so the
  // products cannot overflow; the pixel bound uses a quarter of kMaxImageBytes.
  const uint64_t rowBytes = samples * width_;
  // A picture is also drawn into a 24-bit bitmap of its size: bound the pixels as well.
  if (rowBytes > kMaxImageBytes || (rowBytes != 0 && height_ > kMaxImageBytes / rowBytes) ||
      uint64_t{width_} * height_ > kMaxImageBytes / 4)
    throw Error(Format("Picture too large to decode (%ux%u)", {width_, height_}));
  rowBytes_ = static_cast<size_t>(rowBytes);
  imageData_.assign(rowBytes_ * height_, 0);
  allocated_ = true;

  done_ = false;
  haveFilter_ = false;
  received_ = 0;
  hasPrior_ = false;
  pass_ = 0;
  // An interlaced picture starts at its first non-empty pass and a plain one at row 0; a
  // zero-height plain picture is done at once.
  if (Interlaced()) {
    SkipEmptyPasses();
  } else {
    row_ = 0;
    rowLength_ = rowBytes_;
    done_ = height_ == 0;
  }
  // Every chunk has been read by the time the image is allocated.
  idat_.SetLoaded(true);
}

// Steps pass_ past passes that have no columns or no rows in this picture, then sizes both pass
// buffers and clears hasPrior_, because the first row of a pass is unfiltered with no row above
// it. Running past pass 6 marks the image done.
void TPNGImage::SkipEmptyPasses() {
  while (pass_ < 7 && (PassColumns(width_, pass_) == 0 || PassRows(height_, pass_) == 0)) ++pass_;
  if (pass_ >= 7) {
    done_ = true;
    return;
  }
  row_ = kStartRow[pass_];
  rowLength_ = static_cast<size_t>(PassColumns(width_, pass_)) * bytesPerPixel_;
  passRow_.assign(rowLength_, 0);
  priorPassRow_.assign(rowLength_, 0);
  hasPrior_ = false;
}

// Returns how many bytes it took, and takes none once done_ is set. A row may span calls: with
// rowLength_ 6 and 10 bytes, it takes a filter byte and six bytes, completes that row, then takes
// the next filter byte and keeps two bytes with received_ 2.
size_t TPNGImage::WriteDecodedBytes(const uint8_t* bytes, size_t count) {
  size_t used = 0;
  while (used < count && !done_) {
    if (!haveFilter_) {
      filter_ = bytes[used++];
      haveFilter_ = true;
      received_ = 0;
    }
    size_t n = std::min(rowLength_ - received_, count - used);
    if (n > 0) {
      // Plain rows fill the picture in place; interlaced rows collect in passRow_ until complete.
      uint8_t* dest = Interlaced() ? passRow_.data() : imageData_.data() + size_t{row_} * rowBytes_;
      std::memcpy(dest + received_, bytes + used, n);
      used += n;
      received_ += n;
    }
    if (received_ == rowLength_) RowComplete();
  }
  return used;
}

void TPNGImage::UnfilterRow(uint8_t* row, const uint8_t* prior, size_t length) {
  // Values above 4 raise an error naming the filter and the row. The pixel size then picks the
  // template, so each loop has a fixed stride.
  if (filter_ > 4) throw Error(Format("Invalid filter %d on row %d", {filter_, row_}));
  switch (bytesPerPixel_) {
    case 1: Unfilter<1>(filter_, row, prior, length); break;
    case 2: Unfilter<2>(filter_, row, prior, length); break;
    case 3: Unfilter<3>(filter_, row, prior, length); break;
    case 4: Unfilter<4>(filter_, row, prior, length); break;
    default: break;  // no samples: nothing to unfilter
  }
}

void TPNGImage::RowComplete() {
  // Clearing haveFilter_ first makes the next byte a filter byte. A plain row is unfiltered in
  // place against the row above it in imageData_.
  haveFilter_ = false;
  if (!Interlaced()) {
    uint8_t* row = imageData_.data() + size_t{row_} * rowBytes_;
    UnfilterRow(row, hasPrior_ ? row - rowBytes_ : nullptr, rowBytes_);
    hasPrior_ = true;
    if (++row_ >= height_) {
      done_ = true;
      if (onImageComplete) onImageComplete();
    }
    return;
  }
  // The pass row is unfiltered against the previous row of the same pass and placed, then the
  // buffers swap so it becomes the prior row.
  UnfilterRow(passRow_.data(), hasPrior_ ? priorPassRow_.data() : nullptr, rowLength_);
  PlaceInterlacedRow();
  std::swap(passRow_, priorPassRow_);
  hasPrior_ = true;
  // In pass 0 of a 20-row picture the rows are 0, 8 and 16, and 24 ends the pass. onPassComplete
  // fires when a pass ends with more to come, and onImageComplete after the last pass.
  row_ += kRowStep[pass_];
  if (row_ >= height_) {
    ++pass_;
    SkipEmptyPasses();
    if (done_) {
      if (onImageComplete) onImageComplete();
    } else if (onPassComplete) {
      onPassComplete();
    }
  }
}

// Copies each pass pixel to its column: in pass 1 with 3-byte pixels, the first lands at byte 12
// of the row and each next one 24 bytes further.
void TPNGImage::PlaceInterlacedRow() {
  const size_t bpp = bytesPerPixel_;
  if (bpp == 0) return;
  const size_t columns = rowLength_ / bpp;
  const size_t step = kColStep[pass_] * bpp;
  uint8_t* dest = imageData_.data() + size_t{row_} * rowBytes_ + kStartCol[pass_] * bpp;
  const uint8_t* src = passRow_.data();
  for (size_t i = 0; i < columns; ++i, dest += step, src += bpp) std::memcpy(dest, src, bpp);
  if (progressive) FillBlocks(row_);
}

// Copies each pass pixel over the rest of its block, clipped at the right and bottom edges, so
// pixels that later passes will supply show a coarse copy until then.
void TPNGImage::FillBlocks(uint32_t y) {
  const size_t bpp = bytesPerPixel_;
  const uint32_t blockHeight = std::min<uint32_t>(kBlockHeight[pass_], height_ - y);
  uint8_t* row = imageData_.data() + size_t{y} * rowBytes_;
  for (uint64_t x = kStartCol[pass_]; x < width_; x += kColStep[pass_]) {
    const uint8_t* pixel = row + x * bpp;
    const uint64_t blockWidth = std::min<uint64_t>(kBlockWidth[pass_], width_ - x);
    for (uint32_t dy = 0; dy < blockHeight; ++dy) {
      uint8_t* target = row + size_t{dy} * rowBytes_ + x * bpp;
      for (uint64_t dx = 0; dx < blockWidth; ++dx)
        if (dy != 0 || dx != 0) std::memcpy(target + dx * bpp, pixel, bpp);
    }
  }
}

void TPNGImage::DrawToBitmap(Picture& bitmap) {
  // Raises the error when there is no IHDR. Only the overlap of the picture and the bitmap is
  // drawn.
  Header();
  if (!allocated_) AllocateImage();  // raises the reason the picture cannot be drawn
  if (bitmap.PixelFormat() != Picture::Format::Rgb24) AssertionFailure("PNGImage", __LINE__);
  const uint32_t w = std::min<uint32_t>(width_, static_cast<uint32_t>(bitmap.Width()));
  const uint32_t h = std::min<uint32_t>(height_, static_cast<uint32_t>(bitmap.Height()));
  // Colour types 0 and 4 fall to the default case and raise an error.
  switch (colorType_) {
    case 2:
      for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* src = imageData_.data() + size_t{y} * rowBytes_;
        uint8_t* dst = bitmap.Bytes(static_cast<int>(y));
        for (uint32_t x = 0; x < w; ++x, src += 3, dst += 3) {
          // The first byte of a bitmap pixel takes the blue sample, then green, then red.
          dst[0] = src[2];
          dst[1] = src[1];
          dst[2] = src[0];
        }
      }
      break;
    case 3: {
      TChunkList& palettes = chunks_.ChunksOfType(kPLTE);
      auto* palette = palettes.Count() ? dynamic_cast<const TPNG_PLTE*>(palettes.Item(0).get()) : nullptr;
      if (!palette) throw Error("Must have a PLTE chunk to draw this image");
      TChunkList& transparencies = chunks_.ChunksOfType(ktRNS);
      auto* trns = transparencies.Count() ? dynamic_cast<const TPNG_tRNS*>(transparencies.Item(0).get()) : nullptr;
      for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* src = imageData_.data() + size_t{y} * rowBytes_;
        uint8_t* dst = bitmap.Bytes(static_cast<int>(y));
        for (uint32_t x = 0; x < w; ++x, dst += 3) {
          const uint8_t index = src[x];
          // Indexes beyond the palette leave the bitmap pixel untouched, and indexes without a
          // tRNS alpha are drawn opaque.
          if (index >= palette->count) continue;
          const PaletteEntry& c = palette->entries[index];
          if (trns && index < trns->count) {
            const uint8_t a = trns->alpha[index];
            dst[0] = Blend(dst[0], c.blue, a);
            dst[1] = Blend(dst[1], c.green, a);
            dst[2] = Blend(dst[2], c.red, a);
          } else {
            dst[0] = c.blue;
            dst[1] = c.green;
            dst[2] = c.red;
          }
        }
      }
      break;
    }
    case 6:
      for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* src = imageData_.data() + size_t{y} * rowBytes_;
        uint8_t* dst = bitmap.Bytes(static_cast<int>(y));
        for (uint32_t x = 0; x < w; ++x, src += 4, dst += 3) {
          // Alpha blends over whatever the bitmap already holds, which TPNGBitmap::Draw fills from
          // the canvas.
          const uint8_t a = src[3];
          dst[0] = Blend(dst[0], src[2], a);
          dst[1] = Blend(dst[1], src[1], a);
          dst[2] = Blend(dst[2], src[0], a);
        }
      }
      break;
    default:
      throw Error("Unhandled color type");
  }
}

void TPNGDecodedImageStream::Seek(int64_t) { throw Error("Cannot seek in TPNGImage"); }

size_t TPNGDecodedImageStream::Read(void*, size_t) { throw Error("Cannot read from a TPNGImage"); }

void TPNGDecodedImageStream::Write(const void* buffer, size_t count) {
  if (!image_) throw Error("Cannot write to TPNGDecodedImageStream until PNGImage is assigned");
  // Bytes beyond the end of the image are accepted and ignored.
  image_->WriteDecodedBytes(static_cast<const uint8_t*>(buffer), count);
  // Counts every byte given, whether or not the image took it.
  written_ += count;
}

// Keeps one entry per keyword in order of first appearance, and a later chunk with the same
// keyword replaces the text. zTXt chunks are applied after all tEXt chunks, so a zTXt wins over a
// tEXt with the same keyword.
std::vector<std::pair<std::string, std::string>> CollectTexts(TPNGChunks& chunks) {
  std::vector<std::pair<std::string, std::string>> texts;
  auto set = [&texts](const std::string& keyword, const std::string& text) {
    for (auto& entry : texts)
      if (entry.first == keyword) {
        entry.second = text;
        return;
      }
    texts.emplace_back(keyword, text);
  };
  for (const ChunkRef& chunk : chunks.ChunksOfType(ktEXt))
    if (auto* t = dynamic_cast<const TPNG_tEXt*>(chunk.get())) set(t->keyword, t->text);
  for (const ChunkRef& chunk : chunks.ChunksOfType(kzTXt))
    if (auto* z = dynamic_cast<const TPNG_zTXt*>(chunk.get())) set(z->keyword, z->text);
  return texts;
}

void TPNG::LoadFromStream(Stream* stream) {
  if (!stream) throw Error("Stream must be set before TPNGLoadThread will function");
  // image_ is set before loading, so after a failure it holds the partly loaded picture. Detach
  // clears the callbacks whether the load returns or throws.
  image_.reset();
  texts_.clear();
  auto image = std::make_shared<TPNGImage>();
  image_ = image;
  image->progressive = progressive;
  image->onPassComplete = [this] { PassComplete(); };
  image->onImageComplete = [this] { ImageComplete(); };
  // The callbacks point at this picture: they must not outlive the load.
  struct Detach {
    TPNGImage& image;
    ~Detach() {
      image.onPassComplete = nullptr;
      image.onImageComplete = nullptr;
    }
  } detach{*image};

  // The rest of the stream from its current position is read as the file.
  image->Chunks().LoadFromStream(*stream, stream->Size() - stream->Position());
  image->AllocateImage();
  TPNGDecodedImageStream decoded(image.get());
  // Inflation pushes bytes through decoded into WriteDecodedBytes, so rows complete and the
  // callbacks fire during this call.
  TZLib::Decompress(image->IDATStream(), decoded);
  texts_ = CollectTexts(image->Chunks());
}

void TPNG::LoadFromFile(const std::string& fileName) {
  MemoryStream stream(ReadWholeFile(fileName));
  LoadFromStream(&stream);
}

void TPNG::SaveToStream(Stream& stream) const {
  if (image_) image_->Chunks().SaveToStream(stream);
}

void TPNG::LoadFromClipboard() { throw Error("PNG loading from the clipboard not supported"); }
void TPNG::SaveToClipboard() const { throw Error("PNG saving to the clipboard not supported"); }
void TPNG::SetWidth(uint32_t) { throw Error("Cannot set width on a TPNG"); }
void TPNG::SetHeight(uint32_t) { throw Error("Cannot set height on a TPNG"); }

// image_ is a shared pointer, so both pictures then refer to the same decoded image.
void TPNG::Assign(const TPNG& other) {
  image_ = other.image_;
  texts_ = other.texts_;
}

// Draws into an offscreen bitmap of the target size so DrawToBitmap can blend; the part of the
// target that lies on the canvas is copied into the bitmap first and copied back afterwards. With
// x = -5, width 20 and a canvas 10 wide, left is 0 and right 10, so canvas columns 0-9 pair with
// bitmap columns 5-14.
void TPNGBitmap::Draw(Picture& canvas, int x, int y, int width, int height) const {
  if (!Image() || width <= 0 || height <= 0) return;
  Picture bitmap(width, height, Picture::Format::Rgb24);
  // The part of the rectangle that lies on the canvas, in canvas coordinates.
  const int left = std::max(x, 0), top = std::max(y, 0);
  const int right = std::min<int64_t>(int64_t{x} + width, canvas.Width());
  const int bottom = std::min<int64_t>(int64_t{y} + height, canvas.Height());
  if (canvas.PixelFormat() != Picture::Format::Rgb24) AssertionFailure("PNGImage", __LINE__);
  // No columns fall on the canvas: the picture is still drawn into the bitmap, but nothing reaches
  // the canvas.
  if (right <= left) {
    Image()->DrawToBitmap(bitmap);
    return;
  }
  for (int cy = top; cy < bottom; ++cy)
    std::memcpy(bitmap.Bytes(cy - y) + size_t(left - x) * 3, canvas.Bytes(cy) + size_t(left) * 3,
                size_t(right - left) * 3);
  Image()->DrawToBitmap(bitmap);
  for (int cy = top; cy < bottom; ++cy)
    std::memcpy(canvas.Bytes(cy) + size_t(left) * 3, bitmap.Bytes(cy - y) + size_t(left - x) * 3,
                size_t(right - left) * 3);
}

}  // namespace kestrion::png
