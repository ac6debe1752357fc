#pragma once

// The main window's state and the enter/leave pattern every section follows, without a
// window: the window implements ShellHost, and ShellState decides what happens when.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kestrion {

int32_t Min(int32_t a, int32_t b);
int32_t Max(int32_t a, int32_t b);

// When a section's enter step brings its panel to the front.
enum class PanelOrder {
  First,        // before anything else, even before the file checks
  AfterChecks,  // once the required files are there, before loading
  Last,         // after loading
};

// What the status bar holds once a section has loaded.
enum class StatusAfterLoad {
  Clear,    // the single text is emptied (also when loading fails)
  Keep,     // the loading text stays
  Replace,  // the loading text is replaced by SectionInfo::loadedText
};

// One panel of the status bar in panel mode.
struct StatusPanelInfo {
  int width = 0;
  bool bevel = true;  // panels without a bevel carry a fixed label
  std::string text;
  bool rightAligned = false;
};

struct SectionInfo {
  uint8_t number;          // the value of CurrentSection while the section is current
  std::string caption;     // the button's caption and the title
  std::string picture;     // the 32 x 32 bitmap resource of its button
  std::string panel;       // the panel's object name
  std::vector<std::string> requiredFiles;  // checked in this order before entering
  std::string loadingText;                 // empty: none
  bool hourglass = false;                  // set with the loading text
  PanelOrder order = PanelOrder::AfterChecks;
  StatusAfterLoad after = StatusAfterLoad::Clear;
  std::string loadedText;                  // for StatusAfterLoad::Replace
  std::vector<StatusPanelInfo> panels;     // empty: the status bar stays single-text
};

constexpr int kSectionCount = 10;

// The ten sections in the order of the selection bar (index 0..9; number = index + 1).
const std::vector<SectionInfo>& Sections();
// The section whose caption is given (exact match), or null.
const SectionInfo* FindSection(const std::string& caption);

// What the pattern asks of the window. Every call may raise an Error.
class ShellHost {
 public:
  virtual ~ShellHost() = default;
  // Shows the "Error" box itself when the file is missing.
  virtual bool RequireFile(const std::string& fileName) = 0;
  virtual void SetTitle(const std::string& caption) = 0;
  virtual void BringPanelToFront(int index) = 0;
  // Switches the status bar to single-text mode with this text.
  virtual void SetStatusText(const std::string& text) = 0;
  virtual void SetStatusPanels(const std::vector<StatusPanelInfo>& panels) = 0;
  virtual void SetHourglass(bool on) = 0;
  // Lets the window repaint before and after a long load.
  virtual void ProcessMessages() = 0;
  // The section's own steps.
  virtual void LoadSection(int index) = 0;
  virtual void LeaveSection(int index) = 0;
  // Forgets the section streams some sections open (Sound, Fonts).
  virtual void ForgetSectionStreams() {}
};

class ShellState {
 public:
  // 0: no section; 1..10: the section of that number.
  uint8_t CurrentSection() const { return current_; }
  bool SectionReady() const { return ready_; }
  // True while an enter step runs; the window processes only paint messages then.
  bool Entering() const { return entering_; }
  // Whether the handlers of the section numbered `number` may act.
  bool Active(uint8_t number) const { return current_ == number && ready_; }

  // The click of selection button `index` (0..9). Out of range, the current section,
  // or a click while another section is being entered: nothing happens.
  void SelectSection(int index, ShellHost& host);
  // Runs the current section's leave step, if any; afterwards no section is current.
  void LeaveSection(ShellHost& host);

 private:
  void Enter(int index, ShellHost& host);

  uint8_t current_ = 0;
  bool ready_ = false;
  bool entering_ = false;
};

}  // namespace kestrion
