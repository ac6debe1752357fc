#pragma once

// PNG pictures: the decoded image several pictures may share, the stream the inflater
// writes decoded bytes into, and the picture classes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/picture.h"
#include "platform/streams.h"
#include "png/png_chunks.h"

namespace kestrion::png {

// Largest image data the decoder allocates; larger pictures are refused.
constexpr uint64_t kMaxImageBytes = uint64_t{256} << 20;

class TPNGImage {
 public:
  TPNGImage();
  TPNGImage(const TPNGImage&) = delete;
  TPNGImage& operator=(const TPNGImage&) = delete;

  TPNGChunks& Chunks() { return chunks_; }
  const TPNGChunks& Chunks() const { return chunks_; }
  TIDAT_Stream& IDATStream() { return idat_; }

  // Sizes the image from IHDR and allocates zero-filled image data. Pictures whose
  // samples are not 8 bits, or whose data would exceed kMaxImageBytes, are refused.
  void AllocateImage();
  // Takes decoded (still filtered) bytes in stream order; returns the count used.
  size_t WriteDecodedBytes(const uint8_t* bytes, size_t count);
  // Draws over a 24-bit picture (rows of blue, green, red) on the area both share.
  void DrawToBitmap(Picture& bitmap);

  uint32_t Width() const { return width_; }
  uint32_t Height() const { return height_; }
  bool Interlaced() const { return interlace_ == 1; }
  size_t BytesPerPixel() const { return bytesPerPixel_; }
  size_t RowBytes() const { return rowBytes_; }
  // Rows top to bottom, the unfiltered samples of each pixel in file order.
  const std::vector<uint8_t>& ImageData() const { return imageData_; }
  bool Complete() const { return done_; }

  // Fill each pass's pixels out to blocks, so a partly decoded interlaced picture
  // already looks whole.
  bool progressive = false;
  std::function<void()> onPassComplete;
  std::function<void()> onImageComplete;

 private:
  const TPNG_IHDR& Header();
  void StartPass();
  void SkipEmptyPasses();
  void RowComplete();
  void UnfilterRow(uint8_t* row, const uint8_t* prior, size_t length);
  void PlaceInterlacedRow();
  void FillBlocks(uint32_t y);

  TPNGChunks chunks_;
  TIDAT_Stream idat_;
  uint32_t width_ = 0, height_ = 0;
  uint8_t interlace_ = 0;
  uint8_t colorType_ = 0;
  size_t bytesPerPixel_ = 0, rowBytes_ = 0;
  std::vector<uint8_t> imageData_;
  bool allocated_ = false;

  // Decoding state.
  int pass_ = 0;
  uint32_t row_ = 0;
  bool hasPrior_ = false;
  size_t rowLength_ = 0;
  size_t received_ = 0;
  bool haveFilter_ = false;
  uint8_t filter_ = 0;
  bool done_ = false;
  std::vector<uint8_t> passRow_, priorPassRow_;  // interlaced rows, contiguous
};

// A write-only stream handing every byte written to its image.
class TPNGDecodedImageStream : public Stream {
 public:
  explicit TPNGDecodedImageStream(TPNGImage* image = nullptr) : image_(image) {}
  void SetImage(TPNGImage* image) { image_ = image; }
  int64_t Size() const override { return static_cast<int64_t>(written_); }
  int64_t Position() const override { return static_cast<int64_t>(written_); }
  void Seek(int64_t position) override;
  size_t Read(void* buffer, size_t count) override;
  void Write(const void* buffer, size_t count) override;

 private:
  TPNGImage* image_;
  uint64_t written_ = 0;
};

// A picture holding a shared decoded image and the texts of its file.
class TPNG {
 public:
  virtual ~TPNG() = default;

  void LoadFromStream(Stream* stream);
  void LoadFromFile(const std::string& fileName);
  void SaveToStream(Stream& stream) const;
  void LoadFromClipboard();
  void SaveToClipboard() const;

  uint32_t Width() const { return image_ ? image_->Width() : 0; }
  uint32_t Height() const { return image_ ? image_->Height() : 0; }
  void SetWidth(uint32_t);
  void SetHeight(uint32_t);
  bool Empty() const { return !image_; }
  void Assign(const TPNG& other);

  const std::shared_ptr<TPNGImage>& Image() const { return image_; }
  // name=value pairs from tEXt, then zTXt chunks; a later keyword replaces a value.
  const std::vector<std::pair<std::string, std::string>>& Texts() const { return texts_; }

  bool progressive = false;

 protected:
  virtual void PassComplete() {}
  virtual void ImageComplete() {}

 private:
  std::shared_ptr<TPNGImage> image_;
  std::vector<std::pair<std::string, std::string>> texts_;
};

class TPNGBitmap : public TPNG {
 public:
  // Draws the picture unscaled from the rectangle's top-left corner, cut to the
  // rectangle, over what the 24-bit canvas holds there.
  void Draw(Picture& canvas, int x, int y, int width, int height) const;

 protected:
  void PassComplete() override {}
  void ImageComplete() override {}
};

// The texts of a set of chunks, as a picture collects them.
std::vector<std::pair<std::string, std::string>> CollectTexts(TPNGChunks& chunks);

}  // namespace kestrion::png
