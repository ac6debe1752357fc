/*
 * Keeps the map from caption to factory that the section views fill at static initialisation. It
 * also wraps handlers in the Ready check and the error guard.
 */
#include "ui/section_view.h"

#include <map>

#include "ui/error_guard.h"

namespace kestrion::ui {

namespace {

std::map<std::string, SectionViewFactory>& Factories() {
  // A function-local static, so registrations made from other files' static initialisers find the
  // map already built.
  static std::map<std::string, SectionViewFactory> factories;
  return factories;
}

}  // namespace

SectionViewRegistration::SectionViewRegistration(const char* caption, SectionViewFactory factory) {
  // A second registration under the same caption replaces the first.
  Factories()[caption] = std::move(factory);
}

SectionViewFactory FindSectionView(const std::string& caption) {
  auto it = Factories().find(caption);
  return it == Factories().end() ? SectionViewFactory() : it->second;
}

std::function<void()> SectionView::GuardedSlot(std::function<void()> body) {
  return [this, body = std::move(body)] {
    // Ready() is checked at each call, not when the slot is connected.
    if (!Ready()) return;
    Guarded(this, body);
  };
}

}  // namespace kestrion::ui
