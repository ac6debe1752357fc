// Throughput of our inflater against zlib and of our PNG decoder against libpng, on the
// same inputs in the same run; prints the ratio of each pair at the end.
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/streams.h"
#include "png/inflate.h"
#include "png/png_image.h"
#include "png_fixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Picks words from the list with a fixed seed, so every run compresses the same text; the resize
// cuts the last word so the result is exactly size bytes long.
Bytes Text(size_t size) {
  std::mt19937 random(1);
  const char* words[] = {"picture ", "window ", "the ", "of ", "art ", "tile ", "gump ", "hue ", "map ", "static ",
                         "and ", "a ", "land ", "animation ", "sound ", "\n", "multi ", "texture ", "font "};
  Bytes out;
  while (out.size() < size) {
    // The modulus must equal the number of words in the list (19); a word added without raising it
    // is never picked.
    const char* w = words[random() % 19];
    out.insert(out.end(), w, w + std::strlen(w));
  }
  out.resize(size);
  return out;
}

// Photo-like samples: smooth gradients with a little noise.
Bytes Photo(uint32_t width, uint32_t height, int channels, unsigned seed) {
  std::mt19937 random(seed);
  // Samples are stored row by row with the channels of a pixel side by side, and each value wraps
  // to 8 bits: for x = 100, y = 0, c = 0 it is 25 + 0 + 0 plus noise 0 to 5.
  Bytes out(size_t{width} * height * channels);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c)
        out[(size_t{y} * width + x) * channels + c] =
            static_cast<uint8_t>((x * (c + 1) / 4 + y * (3 - c) / 5 + (x * y >> 9)) + random() % 6);
  return out;
}

// Flat art: large areas of few colours, as in game graphics.
Bytes Flat(uint32_t width, uint32_t height, int channels) {
  // Each value stays the same over blocks of 37 x 23 pixels: for x = 40, y = 0, c = 1 it is (1 ^
  // 0) * 70 = 70, wrapped to 8 bits where larger.
  Bytes out(size_t{width} * height * channels);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c)
        out[(size_t{y} * width + x) * channels + c] = static_cast<uint8_t>(((x / 37) ^ (y / 23)) * (40 + c * 30));
  return out;
}

// A picture written by libpng with its default filters and compression.
Bytes WritePng(uint32_t width, uint32_t height, int colorType, const Bytes& samples, bool interlaced) {
  kestrion::png::test::LibpngPicture picture;
  picture.width = width;
  picture.height = height;
  picture.colorType = colorType;
  picture.interlaced = interlaced;
  picture.samples = samples;
  // A palette picture gets all 256 entries, so every one-byte sample that Flat can give has a
  // colour.
  if (colorType == PNG_COLOR_TYPE_PALETTE)
    for (int i = 0; i < 256; ++i)
      picture.palette.insert(picture.palette.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)});
  return kestrion::png::test::WriteWithLibpng(picture);
}

// Read position in the file bytes, handed to libpng as its io pointer.
struct Cursor {
  const Bytes* file;
  size_t position;
};
// A request past the end calls png_error, which jumps back to the setjmp in LibpngDecode instead
// of returning here.
void ReadData(png_structp png, png_bytep data, png_size_t length) {
  auto* c = static_cast<Cursor*>(png_get_io_ptr(png));
  if (c->position + length > c->file->size()) png_error(png, "short");
  std::memcpy(data, c->file->data() + c->position, length);
  c->position += length;
}

// Decodes to raw samples, as our decoder does (no transforms).
bool LibpngDecode(const Bytes& file, Bytes& pixels, std::vector<png_bytep>& rows) {
  Cursor cursor{&file, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // Every libpng failure lands here, so the structs are freed and the caller sees false instead of
  // a crash.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &cursor, ReadData);
  png_read_info(png, info);
  // With interlace handling, png_read_image runs every pass itself and the rows come out whole;
  // png_read_update_info must follow it so the row size reflects the settings.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  const uint32_t height = png_get_image_height(png, info);
  // pixels and rows belong to the caller and keep their size between iterations, so repeat decodes
  // of one picture do not allocate again.
  pixels.resize(rowBytes * height);
  rows.resize(height);
  for (uint32_t y = 0; y < height; ++y) rows[y] = pixels.data() + y * rowBytes;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

struct Input {
  std::string name;
  Bytes raw, compressed;
};

// Built once on first call and shared, so the zlib and our inflater benchmarks for an index
// decompress the same bytes, compressed at level 6.
const std::vector<Input>& InflateInputs() {
  static const std::vector<Input> inputs = [] {
    std::vector<Input> v;
    auto add = [&v](const std::string& name, Bytes raw) {
      Bytes compressed = kestrion::png::test::ZlibCompress(raw, 6);
      v.push_back({name, std::move(raw), std::move(compressed)});
    };
    // 4 MiB of text and 4 MiB of pixels for each picture (1024 x 1024 x 4), 3 MiB for the RGB one.
    add("text", Text(4 << 20));
    add("photo_rgb", Photo(1024, 1024, 3, 7));
    add("flat_rgba", Flat(1024, 1024, 4));
    return v;
  }();
  return inputs;
}

struct Picture {
  std::string name;
  Bytes file;
  // Size of the decoded samples (width x height x channels); the byte rate counts these, not the
  // file size.
  size_t pixelBytes;
};

const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> pictures = [] {
    std::vector<Picture> v;
    v.push_back({"photo_rgb", WritePng(1024, 768, PNG_COLOR_TYPE_RGB, Photo(1024, 768, 3, 1), false), 1024 * 768 * 3});
    v.push_back({"photo_rgba", WritePng(1024, 768, PNG_COLOR_TYPE_RGBA, Photo(1024, 768, 4, 2), false), 1024 * 768 * 4});
    v.push_back({"photo_rgba_interlaced", WritePng(1024, 768, PNG_COLOR_TYPE_RGBA, Photo(1024, 768, 4, 3), true), 1024 * 768 * 4});
    v.push_back({"flat_rgb", WritePng(1024, 768, PNG_COLOR_TYPE_RGB, Flat(1024, 768, 3), false), 1024 * 768 * 3});
    v.push_back({"flat_palette", WritePng(1024, 768, PNG_COLOR_TYPE_PALETTE, Flat(1024, 768, 1), false), 1024 * 768});
    return v;
  }();
  return pictures;
}

void InflateOurs(benchmark::State& state, size_t index) {
  const Input& input = InflateInputs()[index];
  // Streams made once, with room for the output up front, as zlib's caller gives it.
  kestrion::MemoryStream in(input.compressed);
  kestrion::MemoryStream out;
  out.SetSize(input.raw.size());
  for (auto _ : state) {
    // Both streams are rewound each pass, so every pass reads the whole input and writes over the
    // same output.
    in.Seek(0);
    out.Seek(0);
    kestrion::png::TZLib::Decompress(in, out);
    benchmark::DoNotOptimize(out.Data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.raw.size()));
}

void InflateZlib(benchmark::State& state, size_t index) {
  const Input& input = InflateInputs()[index];
  Bytes out(input.raw.size());
  for (auto _ : state) {
    // Reset each pass because uncompress replaces it with the length it produced.
    uLongf size = out.size();
    if (uncompress(out.data(), &size, input.compressed.data(), input.compressed.size()) != Z_OK)
      state.SkipWithError("uncompress failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.raw.size()));
}

void DecodeOurs(benchmark::State& state, size_t index) {
  const Picture& picture = Pictures()[index];
  kestrion::MemoryStream in(picture.file);
  for (auto _ : state) {
    in.Seek(0);
    // A new decoder each pass, so no state carries over from the last decode.
    kestrion::png::TPNG png;
    png.LoadFromStream(&in);
    benchmark::DoNotOptimize(png.Image()->ImageData().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * picture.pixelBytes));
}

void DecodeLibpng(benchmark::State& state, size_t index) {
  const Picture& picture = Pictures()[index];
  Bytes pixels;
  std::vector<png_bytep> rows;
  for (auto _ : state) {
    if (!LibpngDecode(picture.file, pixels, rows)) state.SkipWithError("libpng failed");
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * picture.pixelBytes));
}

// Collects the time per iteration of every run to print the ratios of the pairs.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Keeps only plain iteration runs that did not fail, by full name, with CPU time in the run's
  // own unit; both members of a pair use milliseconds, so their times compare directly.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        times[run.benchmark_name()] = run.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Names differ only in the middle part ("zlib" against "ours"), which is how the ratio loop
  // finds pairs; calling InflateInputs and Pictures here builds the inputs before any timing
  // starts.
  for (size_t i = 0; i < InflateInputs().size(); ++i) {
    const std::string& name = InflateInputs()[i].name;
    benchmark::RegisterBenchmark(("inflate/zlib/" + name).c_str(), InflateZlib, i)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("inflate/ours/" + name).c_str(), InflateOurs, i)->Unit(benchmark::kMillisecond);
  }
  for (size_t i = 0; i < Pictures().size(); ++i) {
    const std::string& name = Pictures()[i].name;
    benchmark::RegisterBenchmark(("png/libpng/" + name).c_str(), DecodeLibpng, i)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("png/ours/" + name).c_str(), DecodeOurs, i)->Unit(benchmark::kMillisecond);
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nSpeed of ours relative to the reference (higher is faster):\n");
  // Each reference run is paired with the run of the same name with "/ours/" in its place, e.g.
  // png/libpng/flat_rgb with png/ours/flat_rgb; the ratio is reference time over ours, so 2.00x
  // means ours took half the time, and a missing partner prints nothing.
  for (const auto& [name, time] : reporter.times) {
    for (const char* ref : {"/zlib/", "/libpng/"}) {
      size_t at = name.find(ref);
      if (at == std::string::npos) continue;
      std::string ours = name.substr(0, at) + "/ours/" + name.substr(at + std::strlen(ref));
      auto it = reporter.times.find(ours);
      if (it != reporter.times.end()) std::printf("  %-36s %.2fx\n", ours.c_str(), time / it->second);
    }
  }
  benchmark::Shutdown();
  return 0;
}
