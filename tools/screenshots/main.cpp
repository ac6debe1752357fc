// kestrion-screenshots CLIENT_FOLDER OUTPUT_FOLDER
//
// Opens the main window offscreen on a client folder (its Kestrion.xml, the files found
// through an installation record pointing at the folder, settings kept in memory),
// enters each section in turn and writes a PNG of the window for each, then of the
// Options dialog, a details window and the about box. Message boxes are printed, not
// shown. Prints how long the program took from its start to the first paint of the
// main window.
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "sections/shell.h"
#include "ui/about_dialog.h"
#include "ui/application.h"
#include "ui/forms.h"
#include "ui/main_window.h"
#include "ui/message_boxes.h"
#include "ui/options_dialog.h"

namespace {

// Milliseconds since this process started, from the kernel's record of its start.
double MillisecondsSinceStart() {
  std::ifstream statFile("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
  size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  unsigned long long startTicks = 0;
  for (int i = 3; i <= 22 && fields >> field; ++i)
    if (i == 22) startTicks = std::stoull(field);
  double uptime = 0;
  std::ifstream("/proc/uptime") >> uptime;
  return (uptime - static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK))) * 1000.0;
}

// Reports the first paint of the watched window.
class FirstPaint : public QObject {
 public:
  double at = -1;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && at < 0) at = MillisecondsSinceStart();
    return QObject::eventFilter(watched, event);
  }
};

void Save(QWidget* widget, const QString& path) {
  QCoreApplication::processEvents();
  if (!widget->grab().save(path, "PNG")) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  else std::printf("wrote %s\n", qPrintable(path));
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  kestrion::ui::Application app(argc, argv);
  kestrion::ui::RegisterPictureFormats();
  if (argc != 3) {
    std::fprintf(stderr, "usage: kestrion-screenshots CLIENT_FOLDER OUTPUT_FOLDER\n");
    return 2;
  }
  const QString client = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  const QString output = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
  QDir().mkpath(output);
  QDir::setCurrent(client);

  kestrion::ui::SetBoxHook([](const QString& caption, const QString& text, kestrion::ui::BoxKind) {
    std::printf("[%s] %s\n", qPrintable(caption), qPrintable(text));
    return true;
  });

  // The installation record points at the client folder; the settings stay in memory.
  auto registry = std::make_unique<kestrion::MemoryRegistry>();
  registry->Values(kestrion::RegistryRoot::LocalMachine, kestrion::FileLocations::kInstallKey)["ExePath"] =
      client.toStdString() + "/client.exe";

  auto frmMain = std::make_unique<kestrion::ui::TfrmMain>();
  auto frmOptions = std::make_unique<kestrion::ui::TfrmOptions>(nullptr, std::move(registry));
  auto frmAbout = std::make_unique<kestrion::ui::TfrmAbout>();
  frmMain->SetForms(frmOptions.get(), frmAbout.get());
  for (const QString& name : kestrion::ui::SectionFormNames())
    if (auto factory = kestrion::ui::FindForm(name)) {
      QWidget* form = factory(frmMain.get());
      form->setObjectName(name);
      frmMain->AddForm(form);
    }

  FirstPaint firstPaint;
  frmMain->installEventFilter(&firstPaint);
  frmMain->show();
  QElapsedTimer wait;
  wait.start();
  while (firstPaint.at < 0 && wait.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  std::printf("first window painted %.0f ms after the program started\n", firstPaint.at);

  Save(frmMain.get(), output + "/00-start.png");
  const auto& sections = kestrion::Sections();
  for (int i = 0; i < kestrion::kSectionCount; ++i) {
    QElapsedTimer timer;
    timer.start();
    frmMain->Shell().SelectSection(i);
    std::printf("%s entered in %lld ms\n", sections[static_cast<size_t>(i)].caption.c_str(),
                static_cast<long long>(timer.elapsed()));
    QString name = QString::fromStdString(sections[static_cast<size_t>(i)].caption).toLower().replace(' ', '-');
    Save(frmMain.get(), QString("%1/%2-%3.png").arg(output).arg(i + 1, 2, 10, QChar('0')).arg(name));
  }

  frmOptions->show();
  Save(frmOptions.get(), output + "/options.png");
  frmOptions->hide();

  kestrion::DetailsReport report{"Details for Sample",
                                 {{"Model Number: 12 (0xC)", 13}, {"Name: sample entry", 5}, {"Size: 44 x 44", 5}}};
  frmMain->Shell().ShowDetails(report);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "frmDetails" && w->isVisible()) Save(w, output + "/details.png");

  frmAbout->show();
  Save(frmAbout.get(), output + "/about.png");
  frmAbout->hide();

  frmMain->FormHide();
  return 0;
}
