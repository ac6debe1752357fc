// map: the Map section's maps and views, the Save Map dialog and the Map Point Data
// report.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>

#include "cli/client.h"
#include "cli/command.h"
#include "map/uo_map.h"
#include "platform/error.h"
#include "platform/format.h"
#include "sections/map_section.h"

namespace kestrion::cli {

namespace {

// The section loaded on the named map, as choosing it in the window's map chooser does.
struct MapSession {
  // The name is checked against ListMaps before any section is built, so an unknown map fails with
  // a message and nothing is loaded. The two callbacks capture this and reach into client, so the
  // session must stay where it was built while the section lives.
  MapSession(Context& context, const std::string& mapName) : client(context) {
    const std::vector<MapListing> maps = ListMaps(client.Document());
    if (std::none_of(maps.begin(), maps.end(), [&](const MapListing& m) { return m.name == mapName; }))
      throw Error(Format("No map named \"%s\" in Kestrion.xml.", {mapName}));
    section = std::make_unique<MapSection>([this](const std::string& name) { return client.Locations().PathOf(name); },
                                           [this] { return &client.Document(); }, host);
    section->SetCurrentMapName(mapName);
    section->Load();
  }

  Client client;
  MapSectionHost host;
  // Declared last, so it is destroyed first, before host and client, which its callbacks and its
  // constructor argument refer to.
  std::unique_ptr<MapSection> section;
};

// args still holds the subcommand word, so a size of 1 means map list with nothing after it.
int RunList(Context& context, const CommandArgs& args) {
  if (args.size() != 1) throw UsageError("map list takes no arguments");
  Client client(context);
  for (const MapListing& map : ListMaps(client.Document())) {
    *context.out << map.name << '\n';
    for (const auto& [name, a] : map.views)
      *context.out << "  " << name << '\t' << a.X << ',' << a.Y << ',' << a.Width << ',' << a.Height << '\n';
  }
  return 0;
}

// args[0] is save, and args[1] to args[3] are MAP, VIEW and FILE, so options are read from index
// 4.
int RunSave(Context& context, const CommandArgs& args) {
  if (args.size() < 4)
    throw UsageError("usage: map save MAP VIEW FILE [--zoom 1x1|1x8] [--type radar|radar-alt|altitude] "
                     "[--no-statics] [--no-patch] [--black-water]");
  MapSaveChoices choices;
  int type = 0;
  for (size_t i = 4; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A --zoom or --type given as the last word fails the i + 1 test, falls through the chain and
    // is reported as an unknown argument.
    if (a == "--zoom" && i + 1 < args.size()) {
      const std::string& z = args[++i];
      if (z != "1x1" && z != "1x8") throw UsageError("--zoom must be 1x1 or 1x8");
      // zoom 0 stands for 1x1 and 1 for 1x8.
      choices.zoom = z == "1x1" ? 0 : 1;
    } else if (a == "--type" && i + 1 < args.size()) {
      const std::string& t = args[++i];
      // The type is held in a local until every option is read, so that TypeClick runs after the
      // zoom is set whatever order the options came in.
      if (t == "radar") type = 0;
      else if (t == "radar-alt") type = 1;
      else if (t == "altitude") type = 2;
      else throw UsageError("--type must be radar, radar-alt or altitude");
    } else if (a == "--no-statics") {
      choices.statics = false;
    } else if (a == "--no-patch") {
      choices.patch = false;
    } else if (a == "--black-water") {
      choices.blackWater = true;
    } else {
      throw UsageError("unknown argument " + a);
    }
  }
  // The zoom is chosen first; choosing the type afterwards may force 1x1.
  choices.TypeClick(type);

  // The session is built only after every option has parsed, so a bad option raises a usage error
  // before any data file is read.
  MapSession session(context, args[1]);
  UOMap& map = *session.section->SectionMap();
  const std::vector<std::string> views = SaveMapViewNames(map);
  // The view name must match exactly, case included. Its position in SaveMapViewNames becomes
  // choices.area: the third name in the list gives area 2.
  auto view = std::find(views.begin(), views.end(), args[2]);
  if (view == views.end()) throw Error(Format("The map %s has no view named \"%s\".", {args[1], args[2]}));
  choices.area = static_cast<int32_t>(view - views.begin());
  SaveMapView(map, MapSaveArguments(map, choices), args[3]);
  return 0;
}

// ParseNumber returns an int64_t, so values outside int32_t are caught here. For example,
// 3000000000 raises a usage error instead of wrapping. A hex form such as 0x10 is accepted as 16.
int32_t Coordinate(const std::string& text) {
  const int64_t v = ParseNumber(text);
  if (v < INT32_MIN || v > INT32_MAX) throw UsageError("coordinate out of range: " + text);
  return static_cast<int32_t>(v);
}

// Both coordinates are parsed before the session is built, so a bad number fails before any map is
// loaded.
int RunPoint(Context& context, const CommandArgs& args) {
  if (args.size() != 4) throw UsageError("usage: map point MAP X Y");
  const int32_t x = Coordinate(args[2]), y = Coordinate(args[3]);
  MapSession session(context, args[1]);
  const MapPointReport report = session.section->LocationDetailsAt(x, y);
  *context.out << "X: " << report.x << '\n' << "Y: " << report.y << '\n';
  for (const std::string& line : report.lines) *context.out << line << '\n';
  return 0;
}

// Each handler receives the whole argument list, subcommand word included, which is why they index
// their own arguments from 1.
int RunMap(Context& context, const CommandArgs& args) {
  if (args.empty()) throw UsageError("map needs a subcommand: list, save, point");
  const std::string& sub = args[0];
  if (sub == "list") return RunList(context, args);
  if (sub == "save") return RunSave(context, args);
  if (sub == "point") return RunPoint(context, args);
  throw UsageError("unknown map subcommand " + sub);
}

const Registration reg{{"map", "list the maps, save a map view, report a map cell",
                        "usage: kestrion-cli [global options] map SUBCOMMAND ...\n"
                        "\n"
                        "  map list                     each map's name, then per view two spaces,\n"
                        "                               its name, a TAB and X,Y,WIDTH,HEIGHT\n"
                        "  map save MAP VIEW FILE [--zoom 1x1|1x8] [--type radar|radar-alt|altitude]\n"
                        "           [--no-statics] [--no-patch] [--black-water]\n"
                        "                               the view as the Save Map dialog saves it;\n"
                        "                               defaults 1x1, radar, statics and patches on;\n"
                        "                               radar-alt always saves at 1x1\n"
                        "  map point MAP X Y            the Map Point Data report of cell (X, Y)\n"
                        "\n"
                        "MAP and VIEW are names as map list shows them.\n",
                        RunMap}};

}  // namespace

}  // namespace kestrion::cli
