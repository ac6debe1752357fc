// png info FILE, png draw FILE OUT [--background RRGGBB], inflate IN OUT: the program's
// own PNG reader and inflater.
#include <ostream>
#include <string>

#include "cli/command.h"
#include "platform/picture.h"
#include "platform/streams.h"
#include "png/inflate.h"
#include "png/png_chunks.h"
#include "png/png_image.h"

namespace kestrion::cli {

namespace {

// args[0] is info. The whole file is read into memory and its chunks are loaded over the full
// stream size.
int RunPngInfo(Context& context, const CommandArgs& args) {
  if (args.size() != 2) throw UsageError("png info needs exactly one FILE");
  MemoryStream stream(ReadWholeFile(args[1]));
  png::TPNGChunks chunks;
  chunks.LoadFromStream(stream, stream.Size());
  std::ostream& out = *context.out;
  for (const png::ChunkRef& chunk : chunks) out << png::ChunkTypeText(chunk->Type()) << '\t' << chunk->Size() << '\n';
  // The texts are printed after every chunk line, as CollectTexts gathers them from the loaded
  // chunk list.
  for (const auto& [keyword, text] : png::CollectTexts(chunks)) out << keyword << '=' << text << '\n';
  return 0;
}

// Words are read from index 1. The first two non-option words become FILE and OUT, in that order,
// and a third is a usage error. --background may appear anywhere, and a repeated one overrides the
// earlier. The colour starts from context.background, so the global option, or FFFFFF when that is
// absent, is the fallback.
int RunPngDraw(Context& context, const CommandArgs& args) {
  std::string file, target;
  uint32_t background = context.background;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--background") {
      if (i + 1 >= args.size()) throw UsageError("--background needs a value");
      background = ParseRgb(args[++i]);
    } else if (file.empty()) {
      file = args[i];
    } else if (target.empty()) {
      target = args[i];
    } else {
      throw UsageError("png draw takes FILE and OUT");
    }
  }
  // Only target needs checking: words fill file before target, so a set target means file is set
  // too.
  if (target.empty()) throw UsageError("png draw needs FILE and OUT");
  png::TPNGBitmap picture;
  picture.LoadFromFile(file);
  const int width = static_cast<int>(picture.Width());
  const int height = static_cast<int>(picture.Height());
  // The canvas has the picture's own size, so drawing at 0,0 with the full width and height covers
  // it. The background shows only where the drawn picture lets it through.
  Picture canvas(width, height, Picture::Format::Rgb24);
  // The shifts bring red, green and blue into the low byte of each argument. For 0x336699 those
  // low bytes are 33, 66 and 99.
  canvas.Fill(RGB24(background >> 16, background >> 8, background));
  picture.Draw(canvas, 0, 0, width, height);
  canvas.SaveToFile(target);
  return 0;
}

// The sub-word stays in args, so RunPngInfo and RunPngDraw read their file names from index 1.
int RunPng(Context& context, const CommandArgs& args) {
  if (args.empty()) throw UsageError("png needs info or draw");
  if (args[0] == "info") return RunPngInfo(context, args);
  if (args[0] == "draw") return RunPngDraw(context, args);
  throw UsageError("unknown png command " + args[0]);
}

// inflate is its own command, so IN and OUT are args[0] and args[1]. OUT is opened before
// decompressing starts.
int RunInflate(Context&, const CommandArgs& args) {
  if (args.size() != 2) throw UsageError("inflate needs IN and OUT");
  MemoryStream input(ReadWholeFile(args[0]));
  FileStream output(args[1], FileStream::Mode::Create);
  png::TZLib::Decompress(input, output);
  return 0;
}

const Registration pngReg{{"png", "list a PNG file's chunks and texts, or draw it into a bitmap file",
                           "usage: kestrion-cli png info FILE\n"
                           "       kestrion-cli png draw FILE OUT [--background RRGGBB]\n"
                           "\n"
                           "info: one line per chunk in file order, TYPE<TAB>SIZE, then one line\n"
                           "per text of the picture, KEYWORD=VALUE.\n"
                           "draw: decodes FILE with the program's own PNG reader and writes OUT, a\n"
                           "24-bit bitmap file of the picture's size filled with the background\n"
                           "(this option, else the global --background, else FFFFFF) with the\n"
                           "picture drawn over it. Only pictures with 8 bits per sample are decoded;\n"
                           "truecolour, palette and truecolour-with-alpha pictures can be drawn.\n"
                           "Needs no configuration.\n",
                           RunPng}};

// One file makes two registrations, and each adds its own command to the table.
const Registration inflateReg{{"inflate", "decompress a zlib stream with the program's own inflater",
                               "usage: kestrion-cli inflate IN OUT\n"
                               "\n"
                               "Writes to OUT the bytes of the zlib stream in IN. On an error OUT keeps\n"
                               "the whole 32768-byte pieces written before it, and the message is\n"
                               "printed with exit status 1. Needs no configuration.\n",
                               RunInflate}};

}  // namespace

}  // namespace kestrion::cli
