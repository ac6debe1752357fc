#pragma once

// How a section view plugs into the main window
// ------------------------------------------------
// Each section's panel is a SectionView. A section adds one file, src/ui/<section>_view.cpp
// (the folder is globbed; no other file changes), that derives from SectionView and
// registers a factory under the section's caption as the selection bar shows it:
//
//   class HuesView : public kestrion::ui::SectionView {
//    public:
//     using SectionView::SectionView;
//     void Load() override;   // enter step 5: read the files, fill the panel
//     void Leave() override;  // free what Load built, empty the lists, stop timers
//   };
//   static const kestrion::ui::SectionViewRegistration reg{
//       "Hues", [](kestrion::ui::ShellServices& s, QWidget* parent) { return new HuesView(s, parent); }};
//
// The main window creates every view once, when it is created itself and before the
// configuration is loaded (so a constructor builds widgets only and asks for no paths),
// as the section's panel (its objectName is set to the panel name, "pnlHues"). Views live
// until the program ends, so what must outlast a visit stays in the view. The window
// runs the enter/leave pattern around Load and Leave: the required-file checks, bringing
// the panel to the front, CurrentSection/SectionReady, the loading text, the hourglass
// and the status-bar panels all happen outside the view. Load asks for paths with Services().Locations().PathOf
// each time (a path typed in the Options dialog applies from the next entry). An Error
// raised by Load is shown in the "Error" box; the section stays current but not ready.
// Every handler of a view starts with `if (!Ready()) return;` and runs its body through
// Guarded (ui/error_guard.h), or connects through GuardedSlot below; paint handlers use
// GuardedPaint, which shows the error after the paint instead of inside it. A section
// without a registered view gets a plain SectionView: an empty panel with an empty load
// step.

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "config/file_locations.h"
#include "platform/picture.h"
#include "platform/streams.h"
#include "sections/shell.h"
#include "sections/shell_services.h"

namespace kestrion::ui {

// What the main window offers the section views.
class ShellServices {
 public:
  virtual ~ShellServices() = default;

  // The data-file locations and the configuration document (Options dialog).
  virtual FileLocations& Locations() = 0;
  // VERDATA.MUL, open from start-up to exit; null when there is none.
  virtual Stream* PatchStream() = 0;

  virtual uint8_t CurrentSection() const = 0;
  virtual bool SectionReady() const = 0;

  // The shared 15-bit picture (shown with PictureImage, ui/picture_image.h).
  virtual Picture& WorkPicture() = 0;
  virtual void PrepareWorkPicture(int width, int height, Color24 colour) = 0;
  virtual std::unique_ptr<Picture> NewFilledPicture(int width, int height, Color24 colour) = 0;

  // A modeless details window that frees itself when closed; several may be open.
  virtual void ShowDetails(const DetailsReport& report) = 0;
  // True when fileName does not exist or the user chose OK in the "Confirm" box.
  virtual bool ConfirmOverwrite(const std::string& fileName) = 0;

  // Status bar: the single text (switching to single-text mode), and the panels the
  // section's table row gives it after loading.
  virtual void SetStatusText(const std::string& text) = 0;
  virtual void SetStatusPanelText(int index, const std::string& text) = 0;
  // Calls pair up: every SetHourglass(true) is undone by one SetHourglass(false).
  virtual void SetHourglass(bool on) = 0;
  // Lets the window repaint (user input waits).
  virtual void ProcessMessages() = 0;
  // The title panel's caption (the Map section replaces it).
  virtual void SetTitle(const std::string& caption) = 0;

  // "Error", "Warning" and plain message boxes.
  virtual MessageSink& Messages() = 0;
  // The Animation section's character hue, -1 for none; set to -1 at start-up.
  virtual int32_t CharacterHue() const = 0;
  virtual void SetCharacterHue(int32_t hue) = 0;
  // One of the forms created at start-up, by object name ("frmMapSave"), or null.
  virtual QWidget* Form(const QString& objectName) = 0;
  // The main window, as parent for dialogs.
  virtual QWidget* Window() = 0;
};

class SectionView : public QWidget {
  Q_OBJECT
 public:
  SectionView(ShellServices& services, QWidget* parent = nullptr) : QWidget(parent), services_(services) {}

  // Enter step 5; may raise an Error.
  virtual void Load() {}
  // The leave step; runs only after Load was started.
  virtual void Leave() {}

  ShellServices& Services() { return services_; }
  // This section's number (1..10), set by the main window.
  uint8_t Number() const { return number_; }
  void SetNumber(uint8_t number) { number_ = number; }
  // True while this section is current and has finished loading.
  bool Ready() const { return services_.CurrentSection() == number_ && services_.SectionReady(); }

  // Wraps a handler so that it runs only when Ready() and through the error guard.
  std::function<void()> GuardedSlot(std::function<void()> body);

 private:
  ShellServices& services_;
  uint8_t number_ = 0;
};

using SectionViewFactory = std::function<SectionView*(ShellServices& services, QWidget* parent)>;

// Registers a section view at static initialisation, by section caption.
struct SectionViewRegistration {
  SectionViewRegistration(const char* caption, SectionViewFactory factory);
};

// The registered factory for the caption, or an empty function.
SectionViewFactory FindSectionView(const std::string& caption);

}  // namespace kestrion::ui
