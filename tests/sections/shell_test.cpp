/*
 * Drives ShellState through a recording host that logs each host call as a short string. It checks
 * the order of steps for entering each section, and what happens on a repeated or out-of-range
 * choice. It also covers a missing file, a failed load, a leave that throws and a click that
 * arrives during loading. The section table's numbering and lookup and the signed Min and Max are
 * checked too.
 */
#include "sections/shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>

#include "platform/error.h"

namespace kestrion {
namespace {

// Records what the enter/leave pattern asks of the window, one word a call.
class RecordingHost : public ShellHost {
 public:
  // RequireFile reports false for each name in this set and true for any other.
  std::set<std::string> missing;  // files RequireFile refuses
  bool failLoad = false;
  std::vector<std::string> calls;

  bool RequireFile(const std::string& f) override {
    calls.push_back("require " + f);
    return missing.count(f) == 0;
  }
  void SetTitle(const std::string& c) override { calls.push_back("title " + c); }
  void BringPanelToFront(int i) override { calls.push_back("front " + Sections()[i].panel); }
  void SetStatusText(const std::string& t) override { calls.push_back("status " + t); }
  void SetStatusPanels(const std::vector<StatusPanelInfo>& p) override {
    calls.push_back("panels " + std::to_string(p.size()));
  }
  void SetHourglass(bool on) override { calls.push_back(on ? "hourglass" : "arrow"); }
  void ProcessMessages() override { calls.push_back("repaint"); }
  // The call is logged before the throw, so a failed load still shows in the call list.
  void LoadSection(int i) override {
    calls.push_back("load " + Sections()[i].caption);
    if (failLoad) throw Error("damaged");
  }
  void LeaveSection(int i) override { calls.push_back("leave " + Sections()[i].caption); }
  void ForgetSectionStreams() override { calls.push_back("forget"); }
};

using Calls = std::vector<std::string>;

TEST(ShellTable, SectionsAreNumberedInBarOrder) {
  ASSERT_EQ(Sections().size(), static_cast<size_t>(kSectionCount));
  for (int i = 0; i < kSectionCount; ++i) EXPECT_EQ(Sections()[i].number, i + 1);
  EXPECT_EQ(FindSection("Texture Maps")->picture, "MainMenu_TexMaps");
  EXPECT_EQ(FindSection("Nothing"), nullptr);
}

// Each row: section index, then the whole call sequence of entering it from no section.
struct EnterCase {
  int index;
  Calls calls;
};

TEST(ShellState, EnterStepsFollowEachSectionsOrder) {
  // The rows differ in where the panel comes to front, whether the hourglass and status text
  // appear and whether status panels are set; in these rows only Animation and Artwork end by
  // setting five status panels.
  const EnterCase cases[] = {
      {0, {"title Animation", "forget", "front pnlAnimation", "status Loading animation information...", "hourglass",
           "repaint", "load Animation", "arrow", "repaint", "panels 5"}},
      {1, {"title Artwork", "forget", "require ARTIDX.MUL", "require ART.MUL", "status Loading artwork index...",
           "hourglass", "repaint", "load Artwork", "front pnlArtwork", "arrow", "status ", "repaint", "panels 5"}},
      {2, {"title Fonts", "forget", "require FONTS.MUL", "front pnlFonts", "load Fonts", "repaint"}},
      {4, {"title Hues", "forget", "require HUES.MUL", "front pnlHues", "status Loading hue information...",
           "load Hues", "status Hues loaded...", "repaint"}},
      {5, {"title Map", "forget", "front pnlMap", "load Map", "repaint"}},
      {9, {"title Texture Maps", "forget", "require TEXIDX.MUL", "require TEXMAPS.MUL", "front pnlTexMaps",
           "status Loading texture maps...", "hourglass", "repaint", "load Texture Maps", "arrow", "status ",
           "repaint"}},
  };
  for (const EnterCase& c : cases) {
    SCOPED_TRACE(c.index);
    ShellState state;
    RecordingHost host;
    state.SelectSection(c.index, host);
    EXPECT_EQ(host.calls, c.calls);
    // CurrentSection is one-based, so index 0 reports 1.
    EXPECT_EQ(state.CurrentSection(), c.index + 1);
    EXPECT_TRUE(state.SectionReady());
  }
}

TEST(ShellState, SameSectionTwiceAndOutOfRangeDoNothing) {
  ShellState state;
  RecordingHost host;
  // Index 7 makes section 8 active; choosing 7 again, or -1 or 10, then calls nothing on the host.
  state.SelectSection(7, host);
  host.calls.clear();
  for (int index : {7, -1, 10}) state.SelectSection(index, host);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_TRUE(state.Active(8));
}

TEST(ShellState, MissingFileStopsAtFirstCheckAfterLeavingTheOldSection) {
  ShellState state;
  RecordingHost host;
  state.SelectSection(0, host);
  host.calls.clear();
  host.missing = {"ARTIDX.MUL", "ART.MUL"};
  state.SelectSection(1, host);
  // The title is set and the old section left before any file check, and checking stops at the
  // first missing name, so ART.MUL is never asked for.
  EXPECT_EQ(host.calls, (Calls{"title Artwork", "leave Animation", "forget", "require ARTIDX.MUL"}));
  EXPECT_EQ(state.CurrentSection(), 0);
  EXPECT_FALSE(state.SectionReady());

  // The earlier section is no longer current, so choosing it again loads it afresh.
  host.calls.clear();
  state.SelectSection(0, host);
  // The third call is the panel coming to front, which shows Animation is entered from scratch
  // rather than skipped as already current.
  EXPECT_EQ(host.calls.at(2), "front pnlAnimation");
  EXPECT_TRUE(state.Active(1));
}

TEST(ShellState, FailedLoadRestoresCursorAndStaysCurrentButNotReady) {
  ShellState state;
  RecordingHost host;
  host.failLoad = true;
  // Before the error escapes, the cursor is restored and the status text cleared, as the last two
  // calls show; the section stays current (7, for index 6) but is neither ready nor active.
  EXPECT_THROW(state.SelectSection(6, host), Error);  // Multi
  EXPECT_EQ(host.calls, (Calls{"title Multi", "forget", "require ARTIDX.MUL", "require ART.MUL", "front pnlMulti",
                               "status Loading multi index...", "hourglass", "repaint", "load Multi", "arrow",
                               "status "}));
  EXPECT_EQ(state.CurrentSection(), 7);
  EXPECT_FALSE(state.SectionReady());
  EXPECT_FALSE(state.Active(7));

  // Choosing it again does nothing until another section was chosen.
  host.calls.clear();
  // SelectSection returns early for the current section even when its load failed.
  state.SelectSection(6, host);
  EXPECT_TRUE(host.calls.empty());

  // A failing Hues load keeps its loading text: only the cleared sections clear it.
  ShellState hues;
  RecordingHost hueHost;
  hueHost.failLoad = true;
  EXPECT_THROW(hues.SelectSection(4, hueHost), Error);
  // Hues leaves its loading text in place, so its last call is the load itself.
  EXPECT_EQ(hueHost.calls.back(), "load Hues");
}

// A click that the repaint lets through while a section loads is ignored.
class ReentrantHost : public RecordingHost {
 public:
  ShellState* state = nullptr;
  // Each repaint during the load tries to choose Fonts; the title count of zero shows ShellState
  // ignores a choice while it is still entering a section.
  void ProcessMessages() override {
    RecordingHost::ProcessMessages();
    state->SelectSection(2, *this);
  }
};

TEST(ShellState, ClickDuringLoadIsIgnored) {
  ShellState state;
  ReentrantHost host;
  host.state = &state;
  state.SelectSection(7, host);  // Skills
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "title Fonts"), 0);
  EXPECT_TRUE(state.Active(8));
  // Entering is cleared again once SelectSection returns.
  EXPECT_FALSE(state.Entering());
}

TEST(ShellState, LeaveErrorStillForgetsEverything) {
  class FailingLeave : public RecordingHost {
    void LeaveSection(int) override { throw Error("leave failed"); }
  } host;
  ShellState state;
  state.SelectSection(3, host);
  host.calls.clear();
  EXPECT_THROW(state.LeaveSection(host), Error);
  // Even when the host's LeaveSection throws, the streams are forgotten and no section stays
  // current before the error reaches the caller.
  EXPECT_EQ(host.calls, Calls{"forget"});
  EXPECT_EQ(state.CurrentSection(), 0);
}

TEST(ShellMinMax, SignedComparison) {
  EXPECT_EQ(Min(-5, 3), -5);
  EXPECT_EQ(Max(-5, 3), 3);
  // The full int32 range checks that the comparison is signed and holds at the extremes.
  EXPECT_EQ(Min(INT32_MIN, INT32_MAX), INT32_MIN);
}

}  // namespace
}  // namespace kestrion
