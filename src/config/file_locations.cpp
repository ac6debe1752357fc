/*
 * Builds the data-file list from the Files section of the configuration document and keeps each
 * listed file's path. LoadDocument parses the document and builds empty rows. LoadPaths then fills
 * the rows from the saved settings key, or from the installation record through LocateFiles, and
 * reads the stored background colour. LocateInFolder fills every row from one folder instead.
 * SetPath is the one writer of a row's path and reports each change through onPathChanged. PathOf
 * looks a file up by its edit-control name, and SaveSettings writes the paths and colour back to
 * the settings key.
 */
#include "config/file_locations.h"

#include "platform/error.h"
#include "platform/format.h"
#include "platform/paths.h"

namespace kestrion {

namespace {

// Only ASCII a to z are folded to upper case, and strings of different length never match.
bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// For example, "ART.MUL" becomes "ART_MUL".
std::string RowKey(std::string name) {
  for (char& c : name)
    if (c == '.') c = '_';
  return name;
}

const char kPathsError[] =
    "There was a problem loading the paths.  This may be caused by an improper installation of UO or it may "
    "be an NT registry issue.  Either correct the problem, or enter the paths manually in View:Options.";
const char kMissingWarning[] =
    "Some or all UO files could not be found.  Please check View:Options for misplaced files.";

}  // namespace

FileLocations::FileLocations(Registry& registry, MessageSink& messages) : registry_(registry), messages_(messages) {}

void FileLocations::LoadDocument(const std::string& documentPath) {
  // Everything is cleared before parsing, so a document that fails to parse leaves no document and
  // no rows behind.
  files_.clear();
  rows_.clear();
  document_.reset();
  document_ = std::make_unique<TXMLParser>(documentPath);

  TXMLNode* list = document_->Find("Kestrion/Files");
  for (int32_t i = 0; i < list->ChildCount(); ++i) {
    TXMLNode* child = list->Child(i);
    // Only children named FILE become files. A file is vital unless its VITAL attribute reads
    // FALSE.
    if (child->Name() != "FILE") continue;
    FileRow file;
    file.name = child->Text();
    file.vital = child->ValueOf("VITAL") != "FALSE";
    file.key = RowKey(file.name);
    files_.push_back(file);
  }
  background_ = kDefaultBackground;

  // Two names that give the same control names (case ignored) cannot both have a row.
  for (const FileRow& file : files_) {
    // Keys are compared without regard to case. "ART.MUL" and "art_mul" both give ART_MUL, so the
    // second one throws, leaving rows_ with only the rows built before it.
    for (const FileRow& row : rows_)
      if (EqualNoCase(row.key, file.key))
        throw Error(Format("A component named %s already exists", {file.LabelName()}));
    rows_.push_back(file);
  }
}

void FileLocations::LoadConfiguration(const std::string& documentPath) {
  LoadDocument(documentPath);
  LoadPaths();
}

void FileLocations::LoadPaths() {
  std::unique_ptr<RegistryKey> settings = registry_.OpenKey(RegistryRoot::CurrentUser, kSettingsKey, false);
  // With no settings key, every row is located from the installation record and existing paths are
  // overwritten.
  if (!settings) {
    LocateFiles(true);
    return;
  }
  // Each file's path is read from the value named by the file's name, such as ART.MUL.
  for (size_t i = 0; i < files_.size(); ++i) {
    try {
      SetPath(static_cast<int32_t>(i), settings->ReadString(files_[i].name));
    } catch (const Error&) {
      // A value that cannot be read leaves its row as it is.
    }
  }
  // An error here leaves the stored background colour unread.
  LocateFiles(false);
  // The colour is read only after LocateFiles returns, and only when the value exists; otherwise
  // the default set by LoadDocument stays.
  if (settings->ValueExists("AnimBkColor")) background_ = static_cast<uint32_t>(settings->ReadInteger("AnimBkColor"));
}

std::string FileLocations::PathOf(const std::string& fileName) const {
  // The lookup goes through the edit name with case ignored, so "art.mul" finds the row keyed
  // ART_MUL through edtART_MUL.
  const std::string editName = "edt" + RowKey(fileName);
  for (const FileRow& row : rows_)
    if (EqualNoCase(row.EditName(), editName)) return row.path;
  throw Error(Format("Internal error: Could not find component %s.  Does the <Files> tag in Kestrion.xml include %s?",
                     {editName, fileName}));
}

std::string FileLocations::RequireFileText(const std::string& fileName) {
  return "Configure Kestrion to point to an existing copy of " + fileName + " before accessing this option.";
}

bool FileLocations::RequireFile(const std::string& fileName) {
  if (FileExists(PathOf(fileName))) return true;
  messages_.ShowMessage("Error", RequireFileText(fileName));
  return false;
}

void FileLocations::SetPath(int32_t row, const std::string& path) {
  if (row < 0 || static_cast<size_t>(row) >= files_.size()) ListIndexError(row);
  // A row can be within files_ yet past the end of rows_ when LoadDocument stopped at a duplicate
  // name.
  if (static_cast<size_t>(row) >= rows_.size())
    throw Error(Format("Internal error: Could not find path %s", {files_[static_cast<size_t>(row)].EditName()}));
  rows_[static_cast<size_t>(row)].path = path;
  if (onPathChanged) onPathChanged(row);
}

void FileLocations::LocateFiles(bool overwrite) {
  std::string clientFolder, mediumFolder;
  {
    std::unique_ptr<RegistryKey> record = registry_.OpenKey(RegistryRoot::LocalMachine, kInstallKey, false);
    // Without the installation record nothing can be located, and the error text directs the user
    // to enter the paths by hand.
    if (!record) throw Error(kPathsError);
    clientFolder = ExtractFilePath(record->ReadString("ExePath"));
    // No separator is put between the medium's root and "Client\".
    mediumFolder = record->ReadString("InstCDPath") + "Client\\";
    record->Close();
  }
  bool vitalMissing = false;
  for (size_t i = 0; i < files_.size(); ++i) {
    // Without overwrite, a row that already has a path, for example one from the settings, is kept
    // as it is.
    if (!overwrite && i < rows_.size() && !rows_[i].path.empty()) continue;
    const FileRow& file = files_[i];
    // The record holds Windows paths; names are matched without regard to case and
    // either separator, as Windows would.
    std::string found = ResolveFileNoCase(clientFolder + file.name);
    // The medium's Client folder is tried only when the client folder has no such file. A file in
    // neither place gets an empty path.
    if (found.empty()) found = ResolveFileNoCase(mediumFolder + file.name);
    SetPath(static_cast<int32_t>(i), found);
    if (found.empty() && file.vital) vitalMissing = true;
  }
  // The warning appears at most once per call, and only when a vital file was missing. Missing
  // non-vital files stay silent.
  if (vitalMissing) messages_.ShowMessage("Warning", kMissingWarning);
}

void FileLocations::SaveSettings() {
  // With no files listed, the settings key is not opened at all.
  if (files_.empty()) return;
  std::unique_ptr<RegistryKey> settings = registry_.OpenKey(RegistryRoot::CurrentUser, kSettingsKey, true);
  try {
    for (const FileRow& file : files_) settings->WriteString(file.name, PathOf(file.name));
    settings->WriteInteger("AnimBkColor", static_cast<int32_t>(background_));
  } catch (...) {
    settings->Close();
    throw;
  }
  settings->Close();
}

void FileLocations::LocateInFolder(const std::string& folder) {
  // Every row is overwritten, and a file not found in the folder gets an empty path.
  for (size_t i = 0; i < rows_.size(); ++i) {
    const std::string found = FindFileNoCase(folder, rows_[i].name);
    // The path is the folder as given, "/", and the name as it stands on disk.
    SetPath(static_cast<int32_t>(i), found.empty() ? std::string() : folder + "/" + found.substr(found.find_last_of('/') + 1));
  }
}

}  // namespace kestrion
