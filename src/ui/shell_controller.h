#pragma once

#include <QLabel>
#include <QStackedWidget>
#include <map>
#include <memory>
#include <vector>

#include "platform/streams.h"
#include "sections/shell.h"
#include "ui/section_view.h"
#include "ui/status_bar.h"

namespace kestrion::ui {

class TfrmOptions;

// The main window's state and the services it offers the sections: it runs the
// enter/leave pattern (ShellState) on the window's widgets and owns the patch stream and
// the work picture.
class ShellController : public ShellHost, public ShellServices {
 public:
  ShellController(QWidget* window, QLabel* title, QStackedWidget* panels, StatusBar* status);
  ~ShellController() override;

  void SetOptions(TfrmOptions* options) { options_ = options; }
  void AddForm(QWidget* form);
  // Creates the ten section views inside the panels: what lookup gives for each caption,
  // or an empty panel.
  void CreateViews(const std::function<SectionViewFactory(const std::string& caption)>& lookup);
  SectionView* View(int index) const { return views_.at(static_cast<size_t>(index)); }

  // The click of selection button `index`; errors are shown, never raised.
  void SelectSection(int index);
  // Leaves the current section and closes the patch file (the window is hidden at exit).
  void Shutdown();
  // Looks up VERDATA.MUL and opens it when it exists (start-up step 6).
  void OpenPatchStream();
  ShellState& State() { return state_; }

  // ShellHost
  bool RequireFile(const std::string& fileName) override;
  void BringPanelToFront(int index) override;
  void SetStatusPanels(const std::vector<StatusPanelInfo>& panels) override;
  void LoadSection(int index) override;
  void LeaveSection(int index) override;

  // ShellHost and ShellServices
  void SetTitle(const std::string& caption) override;
  void SetStatusText(const std::string& text) override;
  void SetHourglass(bool on) override;
  void ProcessMessages() override;

  // ShellServices
  FileLocations& Locations() override;
  Stream* PatchStream() override { return patch_.get(); }
  uint8_t CurrentSection() const override { return state_.CurrentSection(); }
  bool SectionReady() const override { return state_.SectionReady(); }
  Picture& WorkPicture() override { return workPicture_; }
  void PrepareWorkPicture(int width, int height, Color24 colour) override;
  std::unique_ptr<Picture> NewFilledPicture(int width, int height, Color24 colour) override;
  void ShowDetails(const DetailsReport& report) override;
  bool ConfirmOverwrite(const std::string& fileName) override;
  void SetStatusPanelText(int index, const std::string& text) override;
  MessageSink& Messages() override;
  int32_t CharacterHue() const override { return characterHue_; }
  void SetCharacterHue(int32_t hue) override { characterHue_ = hue; }
  QWidget* Form(const QString& objectName) override;
  QWidget* Window() override { return window_; }

 private:
  QWidget* window_;
  QLabel* title_;
  QStackedWidget* panels_;
  StatusBar* status_;
  TfrmOptions* options_ = nullptr;
  std::vector<SectionView*> views_;
  std::map<QString, QWidget*> forms_;
  ShellState state_;
  std::unique_ptr<FileStream> patch_;
  Picture workPicture_;
  int32_t characterHue_ = -1;
  int hourglass_ = 0;  // hourglass requests not yet restored
  std::unique_ptr<MessageSink> messages_;
};

}  // namespace kestrion::ui
