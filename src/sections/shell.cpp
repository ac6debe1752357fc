/*
 * Holds the fixed table of the main window's ten sections and switches sections through a
 * ShellHost. A switch leaves the shown section, checks the new one's files, brings its panel
 * forward at the point its order says, shows its status text and hourglass, loads it and sets its
 * status panels. current_ holds the shown section's number, 0 for none, and entering_ refuses
 * clicks while a load runs. The table is built on first use and then shared.
 */
#include "sections/shell.h"

namespace kestrion {

int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }

namespace {

std::vector<SectionInfo> BuildSections() {
  using P = PanelOrder;
  using S = StatusAfterLoad;
  std::vector<SectionInfo> s;
  s.push_back({1, "Animation", "MainMenu_Animation", "pnlAnimation", {}, "Loading animation information...", true,
               P::First, S::Keep, "",
               {{60, false, "Character", true}, {150, true, "", false}, {60, false, "Model No.", false},
                {80, true, "0", false}, {10, false, "", false}}});
  s.push_back({2, "Artwork", "MainMenu_Art", "pnlArtwork", {"ARTIDX.MUL", "ART.MUL"}, "Loading artwork index...", true,
               P::Last, S::Clear, "",
               {{40, false, "Name", true}, {150, true, "", false}, {60, false, "Model No.", false},
                {100, true, "0", false}, {10, false, "", false}}});
  s.push_back({3, "Fonts", "MainMenu_Fonts", "pnlFonts", {"FONTS.MUL"}, "", false, P::AfterChecks, S::Clear, "", {}});
  s.push_back({4, "Gumps", "MainMenu_Gumps", "pnlGumps", {"GUMPIDX.MUL", "GUMPART.MUL"}, "Loading index file...", true,
               P::AfterChecks, S::Clear, "",
               {{60, false, "Model No.", false}, {150, true, "", false}, {10, false, "", false}}});
  // Hues shows its text without the hourglass and leaves a text of its own behind.
  s.push_back({5, "Hues", "MainMenu_Hues", "pnlHues", {"HUES.MUL"}, "Loading hue information...", false,
               P::AfterChecks, S::Replace, "Hues loaded...", {}});
  s.push_back({6, "Map", "MainMenu_Map", "pnlMap", {}, "", false, P::First, S::Clear, "", {}});
  s.push_back({7, "Multi", "MainMenu_Multi", "pnlMulti", {"ARTIDX.MUL", "ART.MUL"}, "Loading multi index...", true,
               P::AfterChecks, S::Clear, "", {}});
  s.push_back({8, "Skills", "MainMenu_Skills", "pnlSkills", {"SKILLS.IDX", "SKILLS.MUL"}, "Loading skills index...",
               true, P::AfterChecks, S::Clear, "", {}});
  s.push_back({9, "Sound", "MainMenu_Sound", "pnlSound", {"SOUNDIDX.MUL", "SOUND.MUL"}, "Loading sound list...", true,
               P::AfterChecks, S::Clear, "", {}});
  s.push_back({10, "Texture Maps", "MainMenu_TexMaps", "pnlTexMaps", {"TEXIDX.MUL", "TEXMAPS.MUL"},
               "Loading texture maps...", true, P::AfterChecks, S::Clear, "", {}});
  return s;
}

}  // namespace

const std::vector<SectionInfo>& Sections() {
  // A function-local static, built once on first call.
  static const std::vector<SectionInfo> sections = BuildSections();
  return sections;
}

const SectionInfo* FindSection(const std::string& caption) {
  for (const SectionInfo& s : Sections())
    if (s.caption == caption) return &s;
  return nullptr;
}

void ShellState::SelectSection(int index, ShellHost& host) {
  if (index < 0 || index >= kSectionCount) return;
  // The table numbers each section index + 1, so choosing the shown section again does nothing.
  if (current_ == index + 1) return;
  // A click that arrives while a section loads would free what the load is building.
  if (entering_) return;
  // The title is set before the switch, even if the new section's file checks later stop it.
  host.SetTitle(Sections()[static_cast<size_t>(index)].caption);
  LeaveSection(host);
  Enter(index, host);
}

void ShellState::LeaveSection(ShellHost& host) {
  // State is cleared before the host call, so even if that call throws, no section counts as
  // shown; Forget runs ForgetSectionStreams on return and on a throw alike.
  uint8_t leaving = current_;
  current_ = 0;
  ready_ = false;
  struct Forget {
    ShellHost& host;
    ~Forget() { host.ForgetSectionStreams(); }
  } forget{host};
  if (leaving != 0) host.LeaveSection(leaving - 1);
}

void ShellState::Enter(int index, ShellHost& host) {
  const SectionInfo& info = Sections()[static_cast<size_t>(index)];
  // entering_ stays true for the whole of Enter and is reset on every return and on a throw.
  struct Flag {
    bool& flag;
    explicit Flag(bool& f) : flag(f) { flag = true; }
    ~Flag() { flag = false; }
  } entering{entering_};

  // First panels come forward before the file checks, AfterChecks panels once every file is found,
  // and Last panels only after a successful load.
  if (info.order == PanelOrder::First) host.BringPanelToFront(index);
  for (const std::string& file : info.requiredFiles)
    if (!host.RequireFile(file)) return;
  if (info.order == PanelOrder::AfterChecks) host.BringPanelToFront(index);

  current_ = info.number;
  ready_ = false;

  bool hourglass = false;
  if (!info.loadingText.empty()) {
    host.SetStatusText(info.loadingText);
    if (info.hourglass) {
      host.SetHourglass(true);
      hourglass = true;
      // Lets the status text and hourglass appear before the load blocks.
      host.ProcessMessages();
    }
  }

  try {
    host.LoadSection(index);
  } catch (...) {
    if (hourglass) host.SetHourglass(false);
    if (info.after == StatusAfterLoad::Clear && !info.loadingText.empty()) host.SetStatusText("");
    throw;
  }

  if (info.order == PanelOrder::Last) host.BringPanelToFront(index);
  if (hourglass) host.SetHourglass(false);
  // Keep leaves the loading text showing, as Animation does.
  if (info.after == StatusAfterLoad::Clear) {
    if (!info.loadingText.empty()) host.SetStatusText("");
  } else if (info.after == StatusAfterLoad::Replace) {
    host.SetStatusText(info.loadedText);
  }
  host.ProcessMessages();
  ready_ = true;
  // Panels are set only after a successful load and only for sections that define some.
  if (!info.panels.empty()) host.SetStatusPanels(info.panels);
}

}  // namespace kestrion
