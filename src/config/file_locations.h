#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/xml.h"
#include "platform/registry.h"

namespace kestrion {

// How the program shows a modal notice ("Error", "Warning" boxes with an OK button).
// The window implements it with message boxes, the command-line tool with standard
// error, tests with a recorder.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void ShowMessage(const std::string& caption, const std::string& text) = 0;
};

// One row of the Options dialog: a listed data file and its path.
struct FileRow {
  std::string name;  // as listed in Files, for example "ART.MUL"
  bool vital = true;
  std::string key;   // the name with "." turned into "_"
  std::string path;  // the edit box's text: the only copy of the file's location
  std::string LabelName() const { return "lbl" + key; }
  std::string EditName() const { return "edt" + key; }
};

// The data-file list, the configuration document and the locations of the files: the
// logic of the Options dialog, which the dialog's widgets show and edit.
class FileLocations {
 public:
  // Background colour default: the system's button-face colour.
  static constexpr uint32_t kDefaultBackground = 0x8000000F;
  static constexpr const char* kSettingsKey = "\\Software\\Quillmarsh\\Kestrion";
  static constexpr const char* kInstallKey = "\\SOFTWARE\\Origin Worlds Online\\Ultima Online\\1.0";

  FileLocations(Registry& registry, MessageSink& messages);

  // Parses the document, builds the rows and fills them from the settings and the
  // installation record. Errors propagate; the caller shows them.
  void LoadConfiguration(const std::string& documentPath = "Kestrion.xml");
  // The first part of LoadConfiguration: parses the document and builds the rows, all
  // empty, without consulting the settings or the installation record.
  void LoadDocument(const std::string& documentPath);
  // The second part: fills the rows from the settings and the installation record.
  void LoadPaths();
  // The file's path as typed in its row ("" when not located). "Internal error: Could
  // not find component %s.  Does the <Files> tag in Kestrion.xml include %s?" when the
  // file is not listed.
  std::string PathOf(const std::string& fileName) const;
  // True when a file exists at PathOf(fileName); otherwise shows the "Error" box.
  bool RequireFile(const std::string& fileName);
  void SetPath(int32_t row, const std::string& path);
  void LocateFiles(bool overwrite);
  void SaveSettings();
  // The text of RequireFile's "Error" box for a file.
  static std::string RequireFileText(const std::string& fileName);
  // For the command-line tool's --client: every listed file looked for in folder by
  // name without regard to case; a file not there gets an empty path.
  void LocateInFolder(const std::string& folder);

  const std::vector<FileRow>& Rows() const { return rows_; }
  // The parsed document; null until LoadConfiguration has parsed it.
  TXMLParser* Document() const { return document_.get(); }
  uint32_t BackgroundColour() const { return background_; }
  void SetBackgroundColour(uint32_t colour) { background_ = colour; }

  // Called after a row's path changed through SetPath, so a dialog can show it.
  std::function<void(int32_t row)> onPathChanged;

 private:
  Registry& registry_;
  MessageSink& messages_;
  std::unique_ptr<TXMLParser> document_;
  // Every FILE of the document in order; rows_ are the rows built from it, which fall
  // short of it only when building stopped at a duplicate name.
  std::vector<FileRow> files_;
  std::vector<FileRow> rows_;
  uint32_t background_ = kDefaultBackground;
};

}  // namespace kestrion
