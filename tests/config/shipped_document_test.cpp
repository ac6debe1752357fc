/*
 * Loads the Kestrion.xml from KESTRION_RESOURCES and checks it against what the program reads. The
 * wanted set starts with the files the viewer opens directly. It then gains the text of every
 * child whose name ends in _FILE inside the Animations, Maps and Multis entries.
 */
#include <gtest/gtest.h>

#include <set>

#include "config/file_locations.h"
#include "config/xml.h"

namespace kestrion {
namespace {

struct NoMessages : MessageSink {
  // Discards messages, since only the rows matter here.
  void ShowMessage(const std::string&, const std::string&) override {}
};

// Every file name a section asks for, or that the document's own sections name, must
// have a row; otherwise the section fails with the internal path error.
TEST(ShippedDocument, ListsEveryFileItsSectionsAndTheViewerAskFor) {
  MemoryRegistry registry;
  NoMessages messages;
  FileLocations locations(registry, messages);
  locations.LoadDocument(std::string(KESTRION_RESOURCES) + "/Kestrion.xml");
  TXMLParser& document = *locations.Document();

  std::set<std::string> wanted = {"ARTIDX.MUL", "ART.MUL", "TILEDATA.MUL", "FONTS.MUL", "GUMPIDX.MUL",
                                  "GUMPART.MUL", "HUES.MUL", "RADARCOL.MUL", "SKILLS.IDX", "SKILLS.MUL",
                                  "SOUNDIDX.MUL", "SOUND.MUL", "TEXIDX.MUL", "TEXMAPS.MUL", "VERDATA.MUL"};
  int maps = 0;
  for (const char* section : {"Kestrion/Animations", "Kestrion/Maps", "Kestrion/Multis"}) {
    TXMLNode* list = document.Find(section);
    ASSERT_GT(list->ChildCount(), 0) << section;
    for (int32_t i = 0; i < list->ChildCount(); ++i) {
      TXMLNode* entry = list->Child(i);
      // The parser upper-cases names, so MAP and _FILE match whatever case the document uses.
      if (entry->Name() == "MAP") {
        ++maps;
        EXPECT_NE("", entry->ValueOf("AREA"));
        EXPECT_NE(nullptr, entry->ChildByName("VIEW"));
      }
      for (int32_t j = 0; j < entry->ChildCount(); ++j) {
        const TXMLNode* value = entry->Child(j);
        const std::string& name = value->Name();
        if (name.size() > 5 && name.compare(name.size() - 5, 5, "_FILE") == 0) wanted.insert(value->Text());
      }
    }
  }
  EXPECT_EQ(5, maps);
  // PathOf throws when no row matches the name.
  for (const std::string& file : wanted) EXPECT_NO_THROW(locations.PathOf(file)) << file;
  EXPECT_EQ(wanted.size(), locations.Rows().size()) << "no file is listed that nothing reads";
}

}  // namespace
}  // namespace kestrion
