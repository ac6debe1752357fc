// art: the Artwork section's list, exports, details report, listing and searches.
#include <cstdint>
#include <memory>
#include <ostream>

#include "cli/client.h"
#include "cli/command.h"
#include "data/indexed_file.h"
#include "graphics/art.h"
#include "graphics/tiledata.h"
#include "platform/error.h"
#include "platform/format.h"
#include "platform/streams.h"
#include "sections/artwork.h"

namespace kestrion::cli {

namespace {

// Gives the word art list prints; any value other than Land or Static prints none.
const char* KindName(ArtKind kind) {
  switch (kind) {
    case ArtKind::Land: return "land";
    case ArtKind::Static: return "static";
    default: return "none";
  }
}

// The section entered as the window enters it: both art files required, then loaded.
struct ArtSession {
  // Both files are checked before the section is built, so a missing one raises the error box's
  // text and nothing is loaded.
  explicit ArtSession(Context& context) : client(context) {
    client.Require("ARTIDX.MUL");
    client.Require("ART.MUL");
    // The section resolves file names through the client's locations; client is declared before
    // section, so it is built first and outlives the section.
    section = std::make_unique<ArtworkSection>([this](const std::string& name) {
      return client.Locations().PathOf(name);
    });
    // Loads with the open patch stream, or with null when no patch file was opened.
    section->Load(client.PatchStream());
  }

  // Selects the entry of an id as a click on its cell would; its list position.
  int32_t Select(int64_t id) {
    int32_t position = -1;
    // The range is checked before the cast so that an id beyond int32 cannot wrap into a different
    // id; FindId gives the entry's list position.
    if (id < 0 || id > INT32_MAX || !section->SectionFile()->FindId(static_cast<int32_t>(id), position))
      throw Error(Format("No art entry with id 0x%0.4x", {id}));
    const int group = ArtGroupOfId(static_cast<int32_t>(id));
    // SelectCell takes a position within the group: with the group starting at list position 100
    // and the entry at 130, cell 30 is selected.
    section->SelectCell(group, position - section->GroupFirst(group));
    return position;
  }

  Client client;
  std::unique_ptr<ArtworkSection> section;
};

int GroupArgument(const std::string& text) {
  if (text == "land") return 0;
  if (text == "static") return 1;
  throw UsageError("--group must be land or static");
}

int RunList(Context& context, const CommandArgs& args) {
  // args[0] is the subcommand itself, so a size of 1 means nothing follows it.
  if (args.size() != 1) throw UsageError("art list takes no arguments");
  ArtSession session(context);
  TIndexedFile& file = *session.section->SectionFile();
  // Opened once and reused for every tile-name lookup in the loop.
  FileStream tileData(session.client.Locations().PathOf("TILEDATA.MUL"));
  std::ostream& out = *context.out;
  for (int32_t position = 0; position < file.Count(); ++position) {
    TIndexedData* data = file.GetData(position);
    uint16_t w = 0, h = 0;
    ArtKind kind = ArtKind::None;
    GetArtInfo(data, w, h, kind);
    // The first test keeps a file with no patch stream from counting an entry whose source is also
    // null as patched.
    const bool patched = file.PatchStream() && data->Source() == file.PatchStream();
    out << Format("0x%0.4x", {data->Id()}) << '\t' << KindName(kind) << '\t' << w << '\t' << h << '\t'
        << (patched ? "p" : "-") << '\t' << GetTileName(tileData, data->Id(), "Unlabeled") << '\n';
  }
  return 0;
}

int RunSave(Context& context, const CommandArgs& args) {
  if (args.size() != 3) throw UsageError("usage: art save ID FILE");
  // Parsed before the session, so a bad number fails without loading the art files.
  const int64_t id = ParseNumber(args[1]);
  ArtSession session(context);
  session.Select(id);
  // The window colour in 0x00BBGGRR form is the colour the save is given.
  session.section->SaveSelected(args[2], session.client.WindowColour());
  return 0;
}

int RunDetails(Context& context, const CommandArgs& args) {
  if (args.size() != 2) throw UsageError("usage: art details ID");
  const int64_t id = ParseNumber(args[1]);
  ArtSession session(context);
  session.Select(id);
  const DetailsReport report = session.section->Details();
  *context.out << report.caption << '\n';
  for (const DetailsLine& line : report.lines) *context.out << line.text << '\n';
  return 0;
}

int RunInfo(Context& context, const CommandArgs& args) {
  if (args.size() != 2) throw UsageError("usage: art info FILE");
  ArtSession session(context);
  // Opened only after the session has loaded, so a missing art file raises before the output file
  // is created.
  FileStream out(args[1], FileStream::Mode::Create);
  session.section->SaveArtInformation(out);
  return 0;
}

// find-name TEXT --group G [--start N] and find-number N --group G.
int RunFind(Context& context, const CommandArgs& args, bool byName) {
  if (args.size() < 2) throw UsageError(byName ? "usage: art find-name TEXT --group land|static [--start N]"
                                               : "usage: art find-number N --group land|static");
  int group = -1;
  int64_t start = 0;
  // Options begin at index 2, after the subcommand and TEXT or N; an option with no value after it
  // falls through to the unknown-argument error, as --start does for find-number.
  for (size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--group" && i + 1 < args.size()) group = GroupArgument(args[++i]);
    else if (byName && args[i] == "--start" && i + 1 < args.size()) start = ParseNumber(args[++i]);
    else throw UsageError("unknown argument " + args[i]);
  }
  if (group < 0) throw UsageError("--group is required");
  // start defaults to 0, so only an explicit --start can fail here.
  if (start < 0 || start > INT32_MAX) throw UsageError("--start out of range");
  int64_t number = 0;
  if (!byName) {
    number = ParseNumber(args[1]);
    if (number < 0 || number > INT32_MAX) throw Error(Format("'%s' is not a valid integer value", {args[1]}));
  }
  ArtSession session(context);
  ArtworkSection& section = *session.section;
  // Names the group without a cell, so the search runs over that group.
  section.SelectCell(group, -1);  // the grid the search runs in, with no cell named
  // The search text is lowercased first.
  const int32_t found = byName ? section.FindByName(static_cast<int32_t>(start), LowerAscii(args[1]))
                               : section.FindByNumber(static_cast<int32_t>(number));
  // found is a position within the group, so the group's first list position is added to reach the
  // entry and its id.
  const int32_t id = section.SectionFile()->GetEntry(section.GroupFirst(group) + found).id;
  *context.out << Format("0x%0.4x", {id}) << '\n';
  return 0;
}

int RunArt(Context& context, const CommandArgs& args) {
  // args[0] picks the handler; each handler receives the whole args, subcommand included.
  if (args.empty()) throw UsageError("art needs a subcommand: list, save, details, info, find-name, find-number");
  const std::string& sub = args[0];
  if (sub == "list") return RunList(context, args);
  if (sub == "save") return RunSave(context, args);
  if (sub == "details") return RunDetails(context, args);
  if (sub == "info") return RunInfo(context, args);
  if (sub == "find-name") return RunFind(context, args, true);
  if (sub == "find-number") return RunFind(context, args, false);
  throw UsageError("unknown art subcommand " + sub);
}

// A namespace-scope object, so it is constructed before main runs; its help text describes the
// subcommands RunArt dispatches.
const Registration reg{{"art", "list, save, describe and search the art of ART.MUL",
                        "usage: kestrion-cli [global options] art SUBCOMMAND ...\n"
                        "\n"
                        "  art list                     one line per entry: ID, KIND (land, static or\n"
                        "                               none), width, height, p for a patched entry\n"
                        "                               else -, and the tile's name\n"
                        "  art save ID FILE             the entry as a bitmap, as Save As writes it\n"
                        "  art details ID               the details window: caption, then its lines\n"
                        "  art info FILE                the art information listing (XML)\n"
                        "  art find-name TEXT --group land|static [--start N]\n"
                        "                               the id Find by Name selects, searching from\n"
                        "                               group position N (default 0)\n"
                        "  art find-number N --group land|static\n"
                        "                               the id Find by Number selects\n"
                        "\n"
                        "IDs and numbers are decimal, or hexadecimal with a 0x prefix.\n",
                        RunArt}};

}  // namespace

}  // namespace kestrion::cli
