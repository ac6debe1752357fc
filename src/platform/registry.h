#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace kestrion {

enum class RegistryRoot { LocalMachine, CurrentUser };

// An opened registry key. A missing string value reads as the empty string.
class RegistryKey {
 public:
  virtual ~RegistryKey() = default;
  virtual std::string ReadString(const std::string& name) = 0;
  virtual bool ValueExists(const std::string& name) = 0;
  // Raises "Invalid data type for '%s'" when the value is missing or not an integer.
  virtual int32_t ReadInteger(const std::string& name) = 0;
  virtual void WriteString(const std::string& name, const std::string& value) = 0;
  virtual void WriteInteger(const std::string& name, int32_t value) = 0;
  // Makes the writes lasting; also done when the key is destroyed.
  virtual void Close() {}
};

class Registry {
 public:
  virtual ~Registry() = default;
  // Opens the key at the path ("\Software\..."; case does not matter). Without create,
  // a key that does not exist gives nullptr.
  virtual std::unique_ptr<RegistryKey> OpenKey(RegistryRoot root, const std::string& path, bool create) = 0;
};

using RegistryValue = std::variant<std::string, int32_t>;
using RegistryValues = std::map<std::string, RegistryValue>;

// Keys held in memory, for tests.
class MemoryRegistry : public Registry {
 public:
  std::unique_ptr<RegistryKey> OpenKey(RegistryRoot root, const std::string& path, bool create) override;
  // The values of a key, created if needed; lets tests set up and inspect keys.
  RegistryValues& Values(RegistryRoot root, const std::string& path);
  bool KeyExists(RegistryRoot root, const std::string& path) const;

 private:
  std::map<std::pair<RegistryRoot, std::string>, RegistryValues> keys_;
};

// The registry of a desktop user on this system:
// - HKEY_CURRENT_USER keys are files under the configuration folder, one file a key
//   ("\Software\Quillmarsh\Kestrion" is <config>/Quillmarsh/Kestrion.conf);
// - HKEY_LOCAL_MACHINE keys are read from a Wine prefix's system.reg, where Windows
//   paths ("C:\Games\...") are mapped to this system's paths through the prefix's
//   dosdevices folder. They are read-only.
class SystemRegistry : public Registry {
 public:
  // Empty folders mean the defaults: $XDG_CONFIG_HOME (or ~/.config), and $WINEPREFIX
  // (or ~/.wine).
  SystemRegistry(std::string configFolder = {}, std::string winePrefix = {});
  std::unique_ptr<RegistryKey> OpenKey(RegistryRoot root, const std::string& path, bool create) override;

  const std::string& ConfigFolder() const { return configFolder_; }
  const std::string& WinePrefix() const { return winePrefix_; }

 private:
  std::string configFolder_;
  std::string winePrefix_;
};

// Maps a Windows path ("C:\Games\UO\client.exe") to this system's path inside a Wine
// prefix, matching folder and file names without regard to case where they exist.
// Returns the value unchanged when it is not a drive path or the drive is not mapped.
std::string MapWinePath(const std::string& winePrefix, const std::string& value);

// Parses the values of one key of a Wine registry file's text (key path without the
// root, case ignored). Returns false when the key is not there.
bool ParseWineRegistryKey(const std::string& text, const std::string& keyPath, RegistryValues& values);

}  // namespace kestrion
