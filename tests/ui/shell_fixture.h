#pragma once

#include <QApplication>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/error.h"
#include "support/temp_dir.h"
#include "ui/about_dialog.h"
#include "ui/main_window.h"
#include "ui/message_boxes.h"
#include "ui/options_dialog.h"

namespace kestrion::uitest {

// Every message box the code under test shows, answered with `answer`.
struct Box {
  QString caption, text;
  ui::BoxKind kind;
};

class BoxRecorder {
 public:
  BoxRecorder() {
    ui::SetBoxHook([this](const QString& caption, const QString& text, ui::BoxKind kind) {
      boxes.push_back({caption, text, kind});
      return answer;
    });
  }
  ~BoxRecorder() { ui::SetBoxHook(nullptr); }
  std::vector<Box> boxes;
  bool answer = true;
};

// A view that counts its steps; Load raises when `failLoad` is set.
class RecordingView : public ui::SectionView {
 public:
  using SectionView::SectionView;
  void Load() override {
    ++loads;
    readyDuringLoad = Ready();
    if (failLoad) throw Error("The file is damaged");
  }
  void Leave() override { ++leaves; }
  int loads = 0, leaves = 0;
  bool failLoad = false;
  bool readyDuringLoad = true;
};

// A client folder with a configuration listing `listed` and holding `present`, the
// main window with recording views, and the options dialog on an in-memory registry
// whose installation record points at the folder.
class Shell {
 public:
  Shell(const std::vector<std::string>& listed, const std::vector<std::string>& present, bool writeConfig = true) {
    if (writeConfig) {
      std::string xml = "<Kestrion><Files>";
      for (const auto& f : listed) xml += "<FILE vital=\"false\">" + f + "</FILE>";
      xml += "</Files></Kestrion>";
      dir.Write("Kestrion.xml", xml);
    }
    for (const auto& f : present) dir.Write(f, std::string("data"));
    auto registry = std::make_unique<MemoryRegistry>();
    registry->Values(RegistryRoot::LocalMachine, FileLocations::kInstallKey)["ExePath"] = dir.File("client.exe");
    this->registry = registry.get();
    window = std::make_unique<ui::TfrmMain>(nullptr, [this](const std::string&) -> ui::SectionViewFactory {
      return [this](ui::ShellServices& s, QWidget* parent) {
        auto* view = new RecordingView(s, parent);
        views.push_back(view);
        return view;
      };
    });
    options = std::make_unique<ui::TfrmOptions>(nullptr, std::move(registry));
    options->SetDocumentCandidates({dir.File("Kestrion.xml")});
    about = std::make_unique<ui::TfrmAbout>();
    window->SetForms(options.get(), about.get());
  }
  ~Shell() {
    window.reset();
    QApplication::processEvents();
  }
  // Shows the window, which runs the start-up steps.
  void Show() {
    window->show();
    QApplication::processEvents();
  }
  RecordingView& View(int index) { return *views.at(static_cast<size_t>(index)); }
  QString FrontPanel() const { return window->Panels()->currentWidget()->objectName(); }

  test::TempDir dir;
  MemoryRegistry* registry = nullptr;
  std::vector<RecordingView*> views;
  std::unique_ptr<ui::TfrmMain> window;
  std::unique_ptr<ui::TfrmOptions> options;
  std::unique_ptr<ui::TfrmAbout> about;
};

// The real main window with the real section views, on a client folder the test fills
// before calling Open; the installation record points at that folder.
class RealShell {
 public:
  ~RealShell() {
    window.reset();
    QApplication::processEvents();
  }
  // Creates the forms (the section's own dialogs through addForms, in start-up order)
  // and shows the window, which runs the start-up steps.
  void Open(const std::function<void(ui::TfrmMain&)>& addForms) {
    auto registry = std::make_unique<MemoryRegistry>();
    registry->Values(RegistryRoot::LocalMachine, FileLocations::kInstallKey)["ExePath"] = dir.File("client.exe");
    window = std::make_unique<ui::TfrmMain>();
    options = std::make_unique<ui::TfrmOptions>(nullptr, std::move(registry));
    options->SetDocumentCandidates({dir.File("Kestrion.xml")});
    about = std::make_unique<ui::TfrmAbout>();
    window->SetForms(options.get(), about.get());
    addForms(*window);
    window->resize(900, 600);
    window->show();
    QApplication::processEvents();
  }

  test::TempDir dir;
  std::unique_ptr<ui::TfrmMain> window;
  std::unique_ptr<ui::TfrmOptions> options;
  std::unique_ptr<ui::TfrmAbout> about;
};

}  // namespace kestrion::uitest
