/*
 * Builds the fixed-size about box from labels, bitmap pictures, read-only texts and two links at
 * fixed positions. The version label is filled from the version resource each time the box is
 * shown. Loading pictures, opening links and reading the version all run inside Guarded with the
 * dialog as parent, so the box still appears with whatever did load.
 */
#include "ui/about_dialog.h"

#include <QDesktopServices>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include "ui/error_guard.h"
#include "ui/qt_text.h"
#include "ui/resources.h"

namespace kestrion::ui {

namespace {

constexpr const char* kMailAddress = "kestrion@example.org";
constexpr const char* kWebSite = "https://kestrion.example.org";

QLabel* Link(QWidget* parent, const char* name, const QString& text, const QString& url, int x, int y) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  // Only the visible text is HTML-escaped; the address is inserted as given, and the style keeps
  // the link blue.
  label->setText(QString("<a href=\"%1\" style=\"color:#0000ff;\">%2</a>").arg(url, text.toHtmlEscaped()));
  label->setTextFormat(Qt::RichText);
  label->setCursor(Qt::PointingHandCursor);
  // The label does not open links itself; linkActivated opens them inside Guarded.
  label->setOpenExternalLinks(false);
  label->move(x, y);
  label->adjustSize();
  QObject::connect(label, &QLabel::linkActivated, parent, [parent](const QString& link) {
    Guarded(parent, [&] { QDesktopServices::openUrl(QUrl(link)); });
  });
  return label;
}

QPlainTextEdit* ReadOnlyText(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
  auto* memo = new QPlainTextEdit(text, parent);
  memo->setObjectName(name);
  memo->setReadOnly(true);
  memo->setFrameStyle(QFrame::NoFrame);
  memo->setGeometry(geometry);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette palette = memo->palette();
  palette.setColor(QPalette::Base, parent->palette().color(QPalette::Window));
  memo->setPalette(palette);
  return memo;
}

QLabel* Picture(QWidget* parent, const char* name, const char* resource, const QRect& geometry) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setGeometry(geometry);
  // When the bitmap resource is missing, the label is still placed and returned, but it has no
  // picture.
  Guarded(parent, [&] {
    QImage image = LoadBitmapResource(resource);
    // Transparent as drawn: the bottom-left pixel's colour is the background.
    label->setPixmap(TransparentPixmap(image, image.pixel(0, image.height() - 1)));
  });
  return label;
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget* parent, ResourceLoader loader) : QDialog(parent), loader_(std::move(loader)) {
  if (!loader_) loader_ = LoadResource;
  setObjectName("frmAbout");
  setWindowTitle("About Kestrion");
  // Asks for a title bar without the default window buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(377, 289);

  Picture(this, "Image1", "About_Picture", QRect(160, 8, 203, 218));
  Picture(this, "Image2", "Kestrion_Logo", QRect(0, 0, 255, 76));

  lblVersion_ = new QLabel("0.0.0.0", this);
  lblVersion_->setObjectName("lblVersion");
  lblVersion_->move(16, 64);
  lblVersion_->resize(140, 16);

  auto* author = new QLabel("By the Kestrion developers", this);
  author->setObjectName("Label2");
  author->move(16, 80);
  author->adjustSize();

  Link(this, "lblMyEmail", kMailAddress, QString("mailto:") + kMailAddress, 16, 96);
  Link(this, "lblWebSite", kWebSite, kWebSite, 16, 112);

  auto* thanks = new QLabel("Special Thanks To", this);
  thanks->setObjectName("Label1");
  QFont bold = thanks->font();
  bold.setBold(true);
  thanks->setFont(bold);
  thanks->move(16, 136);
  thanks->adjustSize();

  ReadOnlyText(this, "Memo2",
               "The charters of the file formats\n"
               "Our early testers\n"
               "The Qt developers\n"
               "The GCC developers",
               QRect(16, 152, 137, 97));
  ReadOnlyText(this, "Memo1",
               "\"The falcon cannot hear the falconer; things fall apart.\"\n  - W. B. Yeats",
               QRect(160, 200, 217, 57));

  // The ampersand makes K the mnemonic; as the default button, it is also pressed by Enter.
  auto* ok = new QPushButton("O&K", this);
  ok->setObjectName("Button1");
  ok->setGeometry(296, 256, 75, 25);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmAbout::ReadVersion() {
  // These numbers select the "040904e4" string table. Only its FileVersion text is shown, not the
  // numeric version words.
  VersionInfo info = ReadVersionInfo(9, 1, 1252, loader_);
  lblVersion_->setText(ToQt(info.fileVersion));
}

void TfrmAbout::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Runs after the base show, so the box is already on screen when a read raises; Guarded keeps
  // the error from leaving the event.
  Guarded(this, [&] { ReadVersion(); });
}

}  // namespace kestrion::ui
