#pragma once

// The picture viewer: one picture in its own window with a frame around it, its
// number, and "Save". Several may be open at once; each keeps its own copy of the
// picture and frees itself when closed.

#include <QLabel>
#include <QWidget>
#include <functional>
#include <string>

#include "platform/picture.h"

class QAction;

namespace kestrion::ui {

class ShellServices;

class TfrmArtView : public QWidget {
  Q_OBJECT
 public:
  // confirmOverwrite is asked before "Save" writes over an existing file.
  TfrmArtView(QWidget* parent, std::function<bool(const std::string&)> confirmOverwrite);
  explicit TfrmArtView(ShellServices& services);

  // Shows the viewer (not modal) and keeps a copy of the picture.
  void ShowPicture(const std::string& caption, const Picture& picture, bool numbered, int32_t number,
                   const std::string& numberTitle);

  const Picture& KeptPicture() const { return kept_; }
  // The file name the save dialog proposes.
  const std::string& SaveFileName() const { return saveName_; }
  // Writes the kept picture (after the overwrite question); false when refused.
  bool SaveTo(const std::string& path);
  QAction* SaveAction() const { return actSave_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CentreImage();
  void Save();

  std::function<bool(const std::string&)> confirm_;
  QWidget* pnlHeader_;
  QWidget* pnlOuter_;
  QLabel* lblBlockNumTitle_;
  QLabel* lblBlockNum_;
  QLabel* imgTile_;
  QAction* actSave_;
  Picture kept_;
  std::string saveName_;
};

}  // namespace kestrion::ui
