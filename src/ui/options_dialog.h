#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QScrollArea>
#include <memory>
#include <vector>

#include "config/file_locations.h"
#include "platform/registry.h"
#include "ui/message_boxes.h"

namespace kestrion::ui {

// The Options dialog: one row per listed data file, whose edit box is the file's path.
// Typing in a row changes the path at once (FileLocations::SetPath), whether or not the
// dialog is confirmed; OK saves the settings, Cancel only closes.
class TfrmOptions : public QDialog {
  Q_OBJECT
 public:
  // registry: the settings stores; null means the desktop user's (SystemRegistry).
  explicit TfrmOptions(QWidget* parent = nullptr, std::unique_ptr<Registry> registry = nullptr);
  ~TfrmOptions() override;

  // Finds Kestrion.xml (current folder, then beside the program, then the installed
  // data folder), loads it and builds the rows. Errors propagate to the caller.
  void LoadConfiguration();
  // As above with a given document path.
  void LoadConfiguration(const std::string& documentPath);

  FileLocations& Locations() { return *locations_; }
  QLineEdit* EditFor(const std::string& fileName) const;

  // Where the configuration document is looked for, in order; tests may set their own.
  std::vector<std::string> DocumentCandidates() const;
  void SetDocumentCandidates(std::vector<std::string> candidates) { candidates_ = std::move(candidates); }

 private:
  void BuildRows();
  void RowEdited(int row, const QString& text);
  void ShowRowPath(int row);

  std::unique_ptr<Registry> registry_;
  BoxMessageSink messages_;
  std::unique_ptr<FileLocations> locations_;
  QScrollArea* scrollBox_;
  QWidget* rowsArea_;
  std::vector<QLineEdit*> edits_;
  bool showingPath_ = false;
  std::vector<std::string> candidates_;
};

}  // namespace kestrion::ui
