/*
 * Finds files on a case-sensitive file system when the names in a path may differ in case from the
 * disk or use "\" separators, and supplies the temporary, home and configuration folders.
 * ResolveFileNoCase and FindFileNoCase both rely on MatchEntry, which tries the name exactly
 * before scanning the folder with EqualNoCase. Filesystem errors there are taken through error
 * codes, so an unreadable folder simply gives no match.
 */
#include "platform/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/error.h"

namespace kestrion {

namespace fs = std::filesystem;

namespace {

// Compares byte by byte, folding only ASCII a-z to upper case, so "Map0.MUL" equals "map0.mul" but
// other letters must match exactly; strings of different lengths never match.
bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// The entry of the folder whose name matches without regard to case; an exact match
// wins over the others.
std::string MatchEntry(const std::string& folder, const std::string& name, bool wantFolder) {
  // The exact name is tried first, so the usual case costs one check. Otherwise the first scanned
  // entry that matches in both case-folded name and kind is returned, in whatever order the system
  // lists entries. An empty folder means the current one.
  std::error_code ec;
  fs::path exact = fs::path(folder.empty() ? "." : folder) / name;
  if (wantFolder ? fs::is_directory(exact, ec) : fs::is_regular_file(exact, ec)) return name;
  fs::directory_iterator it(folder.empty() ? "." : folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string candidate = it->path().filename().string();
    if (!EqualNoCase(candidate, name)) continue;
    std::error_code kindError;
    bool ok = wantFolder ? it->is_directory(kindError) : it->is_regular_file(kindError);
    if (ok) return candidate;
  }
  return {};
}

}  // namespace

bool FileExists(const std::string& path) {
  struct stat st;
  // stat follows symbolic links, so a link to a regular file counts; folders, devices and missing
  // paths give false.
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ExtractFilePath(const std::string& path) {
  // Either separator counts: "a/b\c.txt" gives "a/b\", and "c.txt" gives empty.
  size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string FindFileNoCase(const std::string& folder, const std::string& name) {
  // Only a single name is looked up; a name containing "/" gives empty instead of being searched
  // for.
  if (name.empty() || name.find('/') != std::string::npos) return {};
  std::string found = MatchEntry(folder, name, false);
  if (found.empty()) return {};
  if (folder.empty()) return found;
  char last = folder.back();
  return folder + (last == '/' ? "" : "/") + found;
}

std::string ResolveFileNoCase(const std::string& path) {
  if (path.empty()) return {};
  // A path that already names a file is returned unchanged, skipping the per-folder scans.
  if (FileExists(path)) return path;
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '/' || c == '\\') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  // parts[0] is empty for an absolute path.
  std::string current = parts[0].empty() ? "/" : "";
  // An absolute path starts its walk at "/" and skips its empty first part.
  size_t first = 0;
  if (!parts[0].empty()) {
    current.clear();
  } else {
    first = 1;
  }
  // Builds the on-disk spelling part by part: every part but the last must match a folder, and the
  // last must match a regular file. Empty parts from doubled separators and "." are skipped, and
  // ".." is kept as written. "Data\MAPS\map0.mul" with a folder "data/Maps" yields
  // "data/Maps/map0.mul" if that file exists.
  for (size_t i = first; i < parts.size(); ++i) {
    const std::string& name = parts[i];
    if (name.empty() || name == ".") continue;
    bool last = i + 1 == parts.size();
    std::string found = name == ".." ? name : MatchEntry(current, name, !last);
    if (found.empty()) return {};
    if (!current.empty() && current.back() != '/') current += '/';
    current += found;
  }
  // The final check confirms the assembled path is a regular file, since ".." parts were not
  // checked on the way.
  return FileExists(current) ? current : std::string();
}

std::string TempFileName(const std::string& prefix) {
  std::string folder = fs::temp_directory_path().string();
  std::string pattern = folder + "/" + prefix + "XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  // mkstemp replaces the six X's in the buffer and creates the file exclusively, so the name is
  // unique when returned; the descriptor is closed and the empty file stays for the caller.
  int fd = ::mkstemp(buffer.data());
  if (fd < 0) throw Error("Cannot create a temporary file in " + folder);
  ::close(fd);
  return std::string(buffer.data());
}

std::string HomeFolder() {
  // An unset or empty HOME falls back to "/".
  const char* home = std::getenv("HOME");
  return home && *home ? home : "/";
}

std::string ConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg) return xdg;
  return HomeFolder() + "/.config";
}

}  // namespace kestrion
