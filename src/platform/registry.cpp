/*
 * Provides registry keys with three backings: an in-memory map for tests, per-user text files
 * under the configuration folder, and read-only keys parsed from a Wine prefix's system.reg.
 * ValuesKey serves reads and writes from a RegistryValues map it does not own. FileKey owns its
 * map, loads it from its file on construction and writes it back on Close or destruction, while
 * WineKey owns a parsed map and passes each string it reads through MapWinePath.
 * SystemRegistry::OpenKey picks the backing by root, and NormalKeyPath makes key paths comparable
 * regardless of case and separators.
 */
#include "platform/registry.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/error.h"
#include "platform/format.h"
#include "platform/paths.h"

namespace kestrion {

namespace fs = std::filesystem;

namespace {

// Folds only ASCII A-Z; other bytes pass unchanged.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

// "\Software\Quillmarsh\Kestrion\" -> "software\quillmarsh\kestrion"
std::string NormalKeyPath(const std::string& path) {
  // Both separators become a backslash, runs of them collapse to one, and leading and trailing
  // ones are dropped, so "/Software//Quillmarsh/" and "SOFTWARE\Quillmarsh" give the same key.
  std::string out;
  for (char c : path) {
    if (c == '/') c = '\\';
    if (c == '\\' && (out.empty() || out.back() == '\\')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == '\\') out.pop_back();
  return Lower(out);
}

// Reads and writes a map owned elsewhere, so that map must outlive the key. readOnly makes every
// write throw, and dirty_ records that a write happened so a subclass knows whether to save.
class ValuesKey : public RegistryKey {
 public:
  explicit ValuesKey(RegistryValues* values, bool readOnly = false) : values_(values), readOnly_(readOnly) {}
  std::string ReadString(const std::string& name) override {
    auto it = values_->find(name);
    // A missing value reads as empty, but a value stored as an integer is an error rather than
    // being converted.
    if (it == values_->end()) return {};
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    throw Error(Format("Invalid data type for '%s'", {name}));
  }
  bool ValueExists(const std::string& name) override { return values_->count(name) != 0; }
  int32_t ReadInteger(const std::string& name) override {
    auto it = values_->find(name);
    // Unlike ReadString, a missing value throws the same error as a wrong type.
    if (it != values_->end())
      if (auto* n = std::get_if<int32_t>(&it->second)) return *n;
    throw Error(Format("Invalid data type for '%s'", {name}));
  }
  void WriteString(const std::string& name, const std::string& value) override {
    CheckWritable(name);
    (*values_)[name] = value;
    dirty_ = true;
  }
  void WriteInteger(const std::string& name, int32_t value) override {
    CheckWritable(name);
    (*values_)[name] = value;
    dirty_ = true;
  }

 protected:
  void CheckWritable(const std::string& name) {
    if (readOnly_) throw Error(Format("Failed to set data for '%s'", {name}));
  }
  RegistryValues* values_;
  bool readOnly_;
  bool dirty_ = false;
};

// Per-user key file: one value a line, "s:NAME=VALUE" or "i:NAME=NUMBER", with "\n",
// "\r" and "\\" escaped in names and values.
std::string Escape(const std::string& s) {
  // Besides the escapes named above, "=" is written as "\e", so the first literal "=" on a line
  // always separates name from value: the name "a=b" with the string "1" is saved as "s:a\eb=1".
  std::string out;
  for (char c : s) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '=') out += "\\e";
    else out += c;
  }
  return out;
}

std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as is; any escaped character
    // other than n, r and e stands for itself, so "\\" gives one backslash.
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    char c = s[++i];
    out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 'e' ? '=' : c;
  }
  return out;
}

class FileKey : public ValuesKey {
 public:
  // The base stores only the address of storage_; the map is fully constructed before the body
  // calls Load.
  explicit FileKey(std::string file) : ValuesKey(&storage_), file_(std::move(file)) { Load(); }
  ~FileKey() override {
    try {
      Close();
    } catch (...) {
      // A destructor must not throw; Close() reports failures to callers that ask.
    }
  }
  void Close() override {
    // Nothing is written unless a value was set since loading or since the last save.
    if (!dirty_) return;
    fs::create_directories(fs::path(file_).parent_path());
    // The values go to a sibling ".new" file that is then renamed over the real one, so a failed
    // write leaves the earlier key file in place instead of half of a new one.
    std::string temp = file_ + ".new";
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      for (const auto& [name, value] : storage_) {
        if (auto* s = std::get_if<std::string>(&value))
          out << "s:" << Escape(name) << '=' << Escape(*s) << '\n';
        else
          out << "i:" << Escape(name) << '=' << std::get<int32_t>(value) << '\n';
      }
      // The stream state is checked once after all lines, so a failed open or any failed write is
      // reported; the inner scope closes the file before the rename.
      if (!out) throw Error(Format("Cannot create file %s", {temp}));
    }
    std::error_code ec;
    fs::rename(temp, file_, ec);
    if (ec) throw Error(Format("Cannot create file %s", {file_}));
    dirty_ = false;
  }

 private:
  void Load() {
    std::ifstream in(file_, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      size_t eq = line.find('=');
      // A line needs a type letter, a colon and an "="; others are ignored. Because names escape
      // "=", eq falls between the name and the value.
      if (line.size() < 2 || line[1] != ':' || eq == std::string::npos) continue;
      std::string name = Unescape(line.substr(2, eq - 2));
      std::string value = Unescape(line.substr(eq + 1));
      if (line[0] == 's') {
        storage_[name] = value;
      } else if (line[0] == 'i') {
        try {
          // Numbers are parsed as long long and then narrowed to 32 bits, so a value out of range
          // wraps instead of failing; text that is not a number throws and is caught below.
          storage_[name] = static_cast<int32_t>(std::stoll(value));
        } catch (...) {
          // A damaged line is dropped, as if the value had never been written.
        }
      }
    }
  }
  std::string file_;
  RegistryValues storage_;
};

class WineKey : public ValuesKey {
 public:
  WineKey(RegistryValues values, std::string prefix)
      : ValuesKey(&storage_, true), storage_(std::move(values)), prefix_(std::move(prefix)) {}
  std::string ReadString(const std::string& name) override {
    return MapWinePath(prefix_, ValuesKey::ReadString(name));
  }

 private:
  RegistryValues storage_;
  std::string prefix_;
};

std::string UnquoteWine(const std::string& s, size_t& i) {
  // s[i] is the opening quote.
  std::string out;
  // Stops at the next unescaped quote or at the end of the line; the escapes n, t, r and 0 are
  // translated and any other escaped character is kept as is.
  for (++i; i < s.size() && s[i] != '"'; ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      char c = s[++i];
      out += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c == '0' ? '\0' : c;
    } else {
      out += s[i];
    }
  }
  // Leaves i just past the closing quote, where the caller expects "=" after a name.
  ++i;
  return out;
}

}  // namespace

std::unique_ptr<RegistryKey> MemoryRegistry::OpenKey(RegistryRoot root, const std::string& path, bool create) {
  // Keys are stored under their normalised path, so different spellings of a path open the same
  // values.
  auto key = std::make_pair(root, NormalKeyPath(path));
  auto it = keys_.find(key);
  if (it == keys_.end()) {
    if (!create) return nullptr;
    it = keys_.emplace(key, RegistryValues{}).first;
  }
  // The key points into the map's node, which stays in place as other keys are added, so the
  // returned key is valid as long as the registry and that entry are.
  return std::make_unique<ValuesKey>(&it->second);
}

RegistryValues& MemoryRegistry::Values(RegistryRoot root, const std::string& path) {
  // operator[] inserts an empty key when it is missing.
  return keys_[std::make_pair(root, NormalKeyPath(path))];
}

bool MemoryRegistry::KeyExists(RegistryRoot root, const std::string& path) const {
  return keys_.count(std::make_pair(root, NormalKeyPath(path))) != 0;
}

SystemRegistry::SystemRegistry(std::string configFolder, std::string winePrefix)
    : configFolder_(std::move(configFolder)), winePrefix_(std::move(winePrefix)) {
  // Defaults are resolved once here, so later changes to the environment do not move the registry.
  if (configFolder_.empty()) configFolder_ = kestrion::ConfigFolder();
  if (winePrefix_.empty()) {
    const char* env = std::getenv("WINEPREFIX");
    winePrefix_ = env && *env ? env : HomeFolder() + "/.wine";
  }
}

std::unique_ptr<RegistryKey> SystemRegistry::OpenKey(RegistryRoot root, const std::string& path, bool create) {
  std::string key = NormalKeyPath(path);
  if (root == RegistryRoot::CurrentUser) {
    // Drop the leading "Software" folder: ~/.config/Quillmarsh/Kestrion.conf
    std::string rel;
    // The file name comes from the path as given, not from the normalised key. Separators become
    // "/", leading and trailing ones are removed, and only a leading "Software/" is dropped
    // regardless of case; the other folders keep their case. "\Software\Quillmarsh\Kestrion"
    // becomes <config>/Quillmarsh/Kestrion.conf, and "\Software" alone becomes Software.conf.
    std::string original = path;
    for (char& c : original)
      if (c == '\\') c = '/';
    while (!original.empty() && original.front() == '/') original.erase(original.begin());
    if (Lower(original.substr(0, 9)) == "software/") original.erase(0, 9);
    while (!original.empty() && original.back() == '/') original.pop_back();
    if (original.empty()) original = "Software";
    std::string file = configFolder_ + "/" + original + ".conf";
    // With create the file need not exist; FileKey then starts empty, and the file is written on
    // the first save after a write.
    if (!create && !fs::exists(file)) return nullptr;
    auto opened = std::make_unique<FileKey>(file);
    return opened;
  }
  // Machine keys come only from the Wine registry, which is never written, so asking to create one
  // fails.
  if (create) throw Error(Format("Failed to create key %s", {path}));
  std::ifstream in(winePrefix_ + "/system.reg", std::ios::binary);
  if (!in) return nullptr;
  std::stringstream text;
  text << in.rdbuf();
  RegistryValues values;
  std::string wow = key;
  // A 32-bit program's keys live under Wow6432Node, so "software\quillmarsh\kestrion" is also
  // tried as "software\wow6432node\quillmarsh\kestrion" when the plain path is absent.
  if (wow.rfind("software\\", 0) == 0) wow.insert(9, "wow6432node\\");
  if (ParseWineRegistryKey(text.str(), key, values) || ParseWineRegistryKey(text.str(), wow, values))
    return std::make_unique<WineKey>(std::move(values), winePrefix_);
  return nullptr;
}

bool ParseWineRegistryKey(const std::string& text, const std::string& keyPath, RegistryValues& values) {
  std::string wanted = NormalKeyPath(keyPath);
  std::istringstream in(text);
  std::string line;
  bool inKey = false, found = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      // [Software\\Origin Worlds Online\\Ultima Online\\1.0] 1234567890
      size_t i = 0;
      std::string name;
      // Key headers double their backslashes; each doubled pair is read as one, and reading stops
      // at "]" so the number after the header is ignored.
      for (i = 1; i < line.size() && line[i] != ']'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '\\') ++i;
        name += line[i];
      }
      inKey = NormalKeyPath(name) == wanted;
      // A key counts as found as soon as its header appears, even with no values under it; values
      // under later repeats of the same header go into the same map.
      found = found || inKey;
      continue;
    }
    // Only lines starting with a quoted name are values, so "@=" default values and other lines
    // are skipped.
    if (!inKey || line.empty() || line[0] != '"') continue;
    size_t i = 0;
    std::string name = UnquoteWine(line, i);
    if (i >= line.size() || line[i] != '=') continue;
    ++i;
    if (i < line.size() && line[i] == '"') {
      values[name] = UnquoteWine(line, i);
    } else if (line.compare(i, 6, "dword:") == 0) {
      try {
        values[name] = static_cast<int32_t>(std::stoul(line.substr(i + 6), nullptr, 16));
      } catch (...) {
      }
    } else if (line.compare(i, 7, "str(2):") == 0 && i + 7 < line.size() && line[i + 7] == '"') {
      // str(2): values are read like quoted strings; other value types, such as hex:, are ignored.
      size_t j = i + 7;
      values[name] = UnquoteWine(line, j);
    }
  }
  return found;
}

std::string MapWinePath(const std::string& winePrefix, const std::string& value) {
  // Only a value starting with a letter and ":" is treated as a drive path.
  if (value.size() < 2 || value[1] != ':' || !std::isalpha(static_cast<unsigned char>(value[0]))) return value;
  std::string drive = Lower(value.substr(0, 2));
  std::error_code ec;
  // The drive's entry in dosdevices is named like "c:"; weakly_canonical follows it to the real
  // folder, and a missing or non-folder target leaves the value unchanged.
  fs::path device = fs::path(winePrefix) / "dosdevices" / drive;
  fs::path target = fs::weakly_canonical(device, ec);
  if (ec || !fs::is_directory(target, ec)) return value;
  std::string rest = value.substr(2);
  // Walk the folders with case-insensitive matching while they exist; keep the
  // remainder as written, with "/" separators.
  std::string current = target.string();
  std::string part;
  bool matching = true;
  auto step = [&](const std::string& name, bool final) {
    if (name.empty()) return;
    std::string next = current + (current.back() == '/' ? "" : "/");
    if (matching) {
      std::string found;
      fs::directory_iterator it(current, ec), end;
      for (; !ec && it != end; it.increment(ec)) {
        std::string candidate = it->path().filename().string();
        if (Lower(candidate) == Lower(name)) {
          found = candidate;
          if (candidate == name) break;
        }
      }
      if (found.empty()) matching = false;
      current = next + (found.empty() ? name : found);
    } else {
      current = next + name;
    }
    (void)final;
  };
  for (char c : rest) {
    if (c == '\\' || c == '/') {
      step(part, false);
      part.clear();
    } else {
      part += c;
    }
  }
  step(part, true);
  // A trailing separator in the Windows path is kept as a trailing "/".
  bool trailing = !rest.empty() && (rest.back() == '\\' || rest.back() == '/');
  if (trailing && current.back() != '/') current += '/';
  return current;
}

}  // namespace kestrion
