#pragma once

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QStackedWidget>
#include <memory>

#include "ui/selection_bar.h"
#include "ui/shell_controller.h"
#include "ui/status_bar.h"

namespace kestrion::ui {

class TfrmOptions;
class TfrmAbout;

// The main window: the selection bar, the title, the eleven stacked panels, the status
// bar and the menu. It wires these together; the state and the services live in
// ShellController, each section in its SectionView.
class TfrmMain : public QMainWindow {
  Q_OBJECT
 public:
  // viewLookup: where the section views come from (the registered ones by default).
  using ViewLookup = std::function<SectionViewFactory(const std::string& caption)>;
  explicit TfrmMain(QWidget* parent = nullptr, const ViewLookup& viewLookup = FindSectionView);
  ~TfrmMain() override;

  // The forms created after the main window.
  void SetForms(TfrmOptions* options, TfrmAbout* about);
  void AddForm(QWidget* form) { shell_->AddForm(form); }

  // The start-up steps, run once when the window is first shown.
  void FormShow();
  // At exit: leaves the current section and closes the patch file.
  void FormHide();

  TSelectionBar* SelectionBar() const { return sbSelection_; }
  StatusBar* Status() const { return sbMain_; }
  QLabel* SectionTitle() const { return pnlSectionTitle_; }
  QStackedWidget* Panels() const { return panels_; }
  ShellController& Shell() { return *shell_; }
  const ImageList& SelectionImages() const { return ilSelection_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* BuildIntroPanel();
  void BuildMenu();
  void LoadSelectionPictures();
  void FillSelectionBar();

  TSelectionBar* sbSelection_;
  StatusBar* sbMain_;
  QLabel* pnlSectionTitle_;
  QStackedWidget* panels_;
  QWidget* pnlIntro_;
  ImageList ilSelection_;
  std::unique_ptr<ShellController> shell_;
  TfrmOptions* options_ = nullptr;
  TfrmAbout* about_ = nullptr;
  bool formShown_ = false;
  bool hidden_ = false;
};

}  // namespace kestrion::ui
