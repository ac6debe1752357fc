// Runs after every other writer: lists in Files each file of the folder that no writer
// listed itself, and makes sure the document has all of its sections, so the sample's
// Kestrion.xml always names every file it ships and every section the viewer looks up.
#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <set>

#include "sample.h"

namespace sample {

namespace {

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The names inside <FILE ...>NAME</FILE> elements of the Files text, upper case.
std::set<std::string> ListedNames(const std::string& files) {
  std::set<std::string> names;
  const std::string upper = Upper(files);
  for (size_t end = upper.find("</FILE>"); end != std::string::npos; end = upper.find("</FILE>", end + 1)) {
    const size_t start = upper.rfind('>', end);
    if (start != std::string::npos) names.insert(upper.substr(start + 1, end - start - 1));
  }
  return names;
}

void ListRemainingFiles(Client& client) {
  const auto& sections = client.Sections();
  auto files = sections.find("Files");
  std::set<std::string> listed = ListedNames(files == sections.end() ? std::string() : files->second);
  // Written by main.cpp after the writers, and listed there.
  listed.insert("VERDATA.MUL");
  listed.insert("KESTRION.XML");

  std::vector<std::string> remaining;
  for (const auto& entry : std::filesystem::directory_iterator(client.Folder())) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    if (!listed.count(Upper(name))) remaining.push_back(name);
  }
  std::sort(remaining.begin(), remaining.end());  // directory order is not deterministic
  for (const std::string& name : remaining) client.AddToSection("Files", "    <FILE>" + name + "</FILE>\n");
  // Files the sections ask for by name but the sample does not hold yet are listed as
  // not vital, so entering such a section asks the user to configure the file instead
  // of reporting that the configuration lacks it.
  for (const char* name : {"FONTS.MUL", "GUMPIDX.MUL", "GUMPART.MUL", "SKILLS.IDX", "SKILLS.MUL", "SOUNDIDX.MUL",
                           "SOUND.MUL", "TEXIDX.MUL", "TEXMAPS.MUL"}) {
    if (listed.count(name) || std::find_if(remaining.begin(), remaining.end(), [&](const std::string& r) {
          return Upper(r) == name;
        }) != remaining.end())
      continue;
    client.AddToSection("Files", std::string("    <FILE vital=\"false\">") + name + "</FILE>\n");
  }
  for (const char* section : {"Animations", "Maps", "Multis"}) client.AddToSection(section, "");
}

const Writer writer{"base", INT_MAX, ListRemainingFiles};

}  // namespace

}  // namespace sample
