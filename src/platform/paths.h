#pragma once

#include <string>

namespace kestrion {

// True when a regular file (not a folder) exists at the path.
bool FileExists(const std::string& path);

// The folder part of a path, with its trailing separator ("/" or "\"); empty when the
// path has none.
std::string ExtractFilePath(const std::string& path);

// Looks for a file whose name equals the name without regard to ASCII case in the
// folder (not its subfolders). Returns the folder as given, joined by one "/" where it
// has no trailing separator, and the name as it stands on disk; empty when there is
// none.
std::string FindFileNoCase(const std::string& folder, const std::string& name);

// Resolves a path whose folders and file name may differ in case from the disk, and
// whose separators may be "\" as well as "/". Returns the path as it stands on disk,
// or empty when no file matches.
std::string ResolveFileNoCase(const std::string& path);

// A new, empty, uniquely named file in the temporary folder; the caller deletes it.
std::string TempFileName(const std::string& prefix);

// The user's home folder ($HOME), and the per-user configuration folder
// ($XDG_CONFIG_HOME, default ~/.config).
std::string HomeFolder();
std::string ConfigFolder();

}  // namespace kestrion
