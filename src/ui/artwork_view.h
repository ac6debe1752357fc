#pragma once

// The Artwork section's panel: three tabs of thumbnail grids (land tiles, statics,
// character tests) and the context menu. What each cell shows and what each command
// does is decided by ArtworkSection; this view turns clicks into calls and pictures
// into pixels.

#include <QMenu>
#include <QTabWidget>
#include <array>
#include <memory>

#include "sections/artwork.h"
#include "ui/section_view.h"

namespace kestrion::ui {

class TDrawGrid;

class ArtworkView : public SectionView {
  Q_OBJECT
 public:
  ArtworkView(ShellServices& services, QWidget* parent);
  void Load() override;
  void Leave() override;

  ArtworkSection& Section() { return *section_; }
  TDrawGrid* Grid(int group) const { return grids_[static_cast<size_t>(group)]; }
  QTabWidget* Tabs() const { return tabs_; }
  QMenu* Menu() const { return pmArt_; }
  QAction* Action(const char* objectName) const;

  // The commands of the context menu.
  void ViewSelected();
  void CopySelected();
  void SaveSelectedAs();
  void ShowSelectedDetails();
  void FindByName();
  void FindByNumber();
  void FindNext();
  void SaveArtInformation();

 private:
  void BuildMenu();
  void ArtworkResize();
  void SelectCell(int group, int col, int row);
  void RightButtonUp(int group, const QPoint& local, const QPoint& global);
  void UpdateStatus();
  void EnableFindNext();
  Color24 WindowColour() const;
  Color24 HighlightColour() const;

  std::unique_ptr<ArtworkSection> section_;
  QTabWidget* tabs_;
  std::array<TDrawGrid*, kArtGroupCount> grids_{};
  QMenu* pmArt_ = nullptr;
  QAction* actFindNext_ = nullptr;
  QAction* actSaveAs_ = nullptr;
  QAction* actFindByName_ = nullptr;
  QAction* actFindByNumber_ = nullptr;
};

}  // namespace kestrion::ui
