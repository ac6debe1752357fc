/*
 * Implements the main window's side of the section shell. It builds one view per section inside
 * the stacked panels, and forwards selection and shutdown to ShellState with itself as host. It
 * carries out the host and service calls as changes to the title label, panel stack, status bar,
 * cursor and message boxes. It also owns the optional patch stream and counts the override cursors
 * it has set.
 */
#include "ui/shell_controller.h"

#include <QApplication>
#include <QCursor>

#include "platform/error.h"
#include "platform/paths.h"
#include "ui/details_window.h"
#include "ui/error_guard.h"
#include "ui/message_boxes.h"
#include "ui/options_dialog.h"
#include "ui/qt_text.h"

namespace kestrion::ui {

ShellController::ShellController(QWidget* window, QLabel* title, QStackedWidget* panels, StatusBar* status)
    : window_(window), title_(title), panels_(panels), status_(status),
      messages_(std::make_unique<BoxMessageSink>(window)) {}

// Qt keeps override cursors on a stack, so each one still set is popped here.
ShellController::~ShellController() {
  while (hourglass_-- > 0) QApplication::restoreOverrideCursor();
}

void ShellController::AddForm(QWidget* form) {
  // Forms are keyed by object name: a later form with the same name replaces the earlier one, and
  // null is ignored.
  if (form) forms_[form->objectName()] = form;
}

QWidget* ShellController::Form(const QString& objectName) {
  auto it = forms_.find(objectName);
  return it == forms_.end() ? nullptr : it->second;
}

void ShellController::CreateViews(const std::function<SectionViewFactory(const std::string&)>& lookup) {
  for (const SectionInfo& info : Sections()) {
    SectionView* view = nullptr;
    // An empty factory, or one that returns null, falls back to a plain SectionView, so views_ and
    // the panel stack get one entry per section, in Sections() order.
    if (SectionViewFactory factory = lookup(info.caption)) view = factory(*this, panels_);
    if (!view) view = new SectionView(*this, panels_);
    view->setObjectName(ToQt(info.panel));
    view->SetNumber(info.number);
    view->setContentsMargins(3, 3, 3, 3);
    panels_->addWidget(view);
    views_.push_back(view);
  }
}

void ShellController::SelectSection(int index) {
  Guarded(window_, [&] { state_.SelectSection(index, *this); });
}

void ShellController::Shutdown() {
  // The section is left while the patch stream is still open; only then is the stream released.
  Guarded(window_, [&] { state_.LeaveSection(*this); });
  patch_.reset();
}

void ShellController::OpenPatchStream() {
  // Resetting first means that when the file is missing, PatchStream returns null rather than the
  // previous stream.
  patch_.reset();
  const std::string path = Locations().PathOf("VERDATA.MUL");
  if (FileExists(path)) patch_ = std::make_unique<FileStream>(path);
}

bool ShellController::RequireFile(const std::string& fileName) { return Locations().RequireFile(fileName); }

void ShellController::BringPanelToFront(int index) { panels_->setCurrentWidget(View(index)); }

void ShellController::SetStatusPanels(const std::vector<StatusPanelInfo>& panels) { status_->SetPanels(panels); }

void ShellController::LoadSection(int index) { View(index)->Load(); }

void ShellController::LeaveSection(int index) {
  // The flag is taken before Leave, and the destructor switches the status bar back to single text
  // whether Leave returns or throws.
  struct SingleText {
    StatusBar* status;
    bool panels;
    ~SingleText() {
      if (panels) status->SetSimpleMode();
    }
  } single{status_, !Sections()[static_cast<size_t>(index)].panels.empty()};
  View(index)->Leave();
}

void ShellController::SetTitle(const std::string& caption) { title_->setText(ToQt(caption)); }

void ShellController::SetStatusText(const std::string& text) { status_->SetSimpleText(ToQt(text)); }

void ShellController::SetStatusPanelText(int index, const std::string& text) {
  status_->SetPanelText(index, ToQt(text));
}

// Calls pair up: a handler that sets the hourglass inside an enter step leaves the
// step's own hourglass in place when it restores its own.
void ShellController::SetHourglass(bool on) {
  if (on) {
    ++hourglass_;
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (hourglass_ > 0) {
    --hourglass_;
    QApplication::restoreOverrideCursor();
  }
}

// User input is excluded, so clicks and keys during long work are not handled mid-task.
void ShellController::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

FileLocations& ShellController::Locations() {
  // SetOptions must have been called before any path lookup.
  if (!options_) AssertionFailure("Main", __LINE__);
  return options_->Locations();
}

void ShellController::PrepareWorkPicture(int width, int height, Color24 colour) {
  kestrion::PrepareWorkPicture(workPicture_, width, height, colour);
}

std::unique_ptr<Picture> ShellController::NewFilledPicture(int width, int height, Color24 colour) {
  return kestrion::NewFilledPicture(width, height, colour);
}

void ShellController::ShowDetails(const DetailsReport& report) {
  // The window is parented to the main window, which deletes it along with itself.
  auto* details = new TfrmDetails(window_);
  details->ShowReport(report);
}

bool ShellController::ConfirmOverwrite(const std::string& fileName) {
  return kestrion::ConfirmOverwrite(fileName, [this](const std::string& caption, const std::string& text) {
    return ShowBox(window_, ToQt(caption), ToQt(text), BoxKind::Question);
  });
}

MessageSink& ShellController::Messages() { return *messages_; }

}  // namespace kestrion::ui
