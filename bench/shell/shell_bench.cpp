// How long the desktop program takes from creating its forms to the first paint of its
// main window, with the shipped configuration document and a client folder holding
// every file it lists. Runs offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "ui/about_dialog.h"
#include "ui/application.h"
#include "ui/main_window.h"
#include "ui/message_boxes.h"
#include "ui/options_dialog.h"

namespace {

class PaintWatch : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return QObject::eventFilter(watched, event);
  }
};

// A client folder with an empty file for every file the configuration lists.
struct Client {
  QTemporaryDir dir;
  Client() {
    QFile::copy(KESTRION_DEFAULT_CONFIG, dir.filePath("Kestrion.xml"));
    kestrion::ui::TfrmOptions probe(nullptr, std::make_unique<kestrion::MemoryRegistry>());
    try {
      probe.LoadConfiguration(dir.filePath("Kestrion.xml").toStdString());
    } catch (const std::exception&) {
      // No installation record here: the rows are built all the same.
    }
    for (const auto& row : probe.Locations().Rows()) {
      QFile file(dir.filePath(QString::fromStdString(row.name)));
      file.open(QIODevice::WriteOnly);
    }
  }
};

void BM_StartUpToFirstPaint(benchmark::State& state) {
  static Client client;
  kestrion::ui::SetBoxHook([](const QString&, const QString&, kestrion::ui::BoxKind) { return true; });
  for (auto _ : state) {
    auto registry = std::make_unique<kestrion::MemoryRegistry>();
    registry->Values(kestrion::RegistryRoot::LocalMachine, kestrion::FileLocations::kInstallKey)["ExePath"] =
        client.dir.filePath("client.exe").toStdString();
    auto main = std::make_unique<kestrion::ui::TfrmMain>();
    auto options = std::make_unique<kestrion::ui::TfrmOptions>(nullptr, std::move(registry));
    options->SetDocumentCandidates({client.dir.filePath("Kestrion.xml").toStdString()});
    auto about = std::make_unique<kestrion::ui::TfrmAbout>();
    main->SetForms(options.get(), about.get());
    PaintWatch watch;
    main->installEventFilter(&watch);
    main->show();
    while (!watch.painted) QCoreApplication::processEvents();
    state.PauseTiming();
    main.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  kestrion::ui::SetBoxHook(nullptr);
}
BENCHMARK(BM_StartUpToFirstPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  kestrion::ui::Application app(argc, argv);
  kestrion::ui::RegisterPictureFormats();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
