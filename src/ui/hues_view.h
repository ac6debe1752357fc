#pragma once

// The Hues section's panel: one row per hue with its number, name and 32 colours.

#include "sections/hues.h"
#include "ui/section_view.h"

namespace kestrion::ui {

class TDrawGrid;

class HuesView : public SectionView {
  Q_OBJECT
 public:
  HuesView(ShellServices& services, QWidget* parent);
  void Load() override;
  void Leave() override;
  TDrawGrid* Grid() const { return grid_; }
  const HuesSection& Section() const { return section_; }

 private:
  void ResizeColumns();

  HuesSection section_;
  HighlightTracker highlight_;
  TDrawGrid* grid_;
};

}  // namespace kestrion::ui
