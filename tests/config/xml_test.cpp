/*
 * Tests TXMLParser on strings and files: the tree it builds, its syntax errors, and lookups by
 * path, name and index. Tree prints the parser's unnamed root and then every node through Dump, so
 * each case compares a whole tree as one string. ParseError turns a failed parse into its message.
 */
#include "config/xml.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "support/temp_dir.h"

namespace kestrion {
namespace {

// Returns "(no error)" when parsing succeeds, so the cases can list the exact message.
std::string ParseError(const std::string& text) {
  try {
    TXMLParser parser("test.xml", text);
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

// The tree as "NAME=TEXT" lines, children indented by two spaces.
void Dump(const TXMLNode* node, int depth, std::string& out) {
  for (int32_t i = 0; i < node->ChildCount(); ++i) {
    const TXMLNode* child = node->Child(i);
    // The | marks where the text ends, so trailing spaces and tabs stay visible.
    out += std::string(static_cast<size_t>(depth) * 2, ' ') + child->Name() + "=" + child->Text() + "|\n";
    Dump(child, depth + 1, out);
  }
}

std::string Tree(const std::string& text) {
  TXMLParser parser("test.xml", text);
  // The root has no name; it holds the text that stands outside any element.
  std::string out = "Root=" + parser.Root()->Text() + "|\n";
  Dump(parser.Root(), 1, out);
  return out;
}

TEST(XmlReader, BuildsTheTreeWithFoldedNamesAndJoinedText) {
  struct Case {
    const char* xml;
    const char* tree;
  } cases[] = {
      {"", "Root=|\n"},
      {"<Files><file vital='false'>art.mul</file></Files>",
       "Root=|\n  FILES=|\n    FILE=art.mul|\n      VITAL=FALSE|\n"},
      // Line breaks and carriage returns add nothing; leading spaces never enter the
      // text; a run of spaces is one; a trailing space stays; tabs are kept.
      {"<a>\r\n   x   y \n <b/>  z\tw  </a>", "Root=|\n  A=x y z\tw |\n    B=|\n"},
      // Attributes come first, then elements; a quote of the other kind is kept.
      {"<m name=\"it's\"other='say \"hi\"'><name>inner</name></m>",
       "Root=|\n  M=|\n    NAME=IT'S|\n    OTHER=SAY \"HI\"|\n    NAME=inner|\n"},
      // A comment inside an element does not break its text; "-" and "--" inside it
      // do not end it.
      {"<a>one<!-- - -- x -->two</a>", "Root=|\n  A=onetwo|\n"},
      {"text <a/>&amp; more", "Root=text &amp; more|\n  A=|\n"},
      {"<a  b ='x' ></a >", "Root=|\n  A=|\n    B=X|\n"},
  };
  // Names and attribute values are upper-cased, element text keeps its case, and each attribute
  // becomes a child node with its value as text.
  for (const Case& c : cases) EXPECT_EQ(c.tree, Tree(c.xml)) << c.xml;
  // A zero byte ends the input.
  EXPECT_EQ("Root=x|\n", Tree(std::string("x\0<b", 4)));
}

TEST(XmlReader, SyntaxErrorsNameTheLine) {
  struct Case {
    const char* xml;
    const char* error;
  } cases[] = {
      {"<a>", "Unexpected end of file at line 1"},
      {"<a\n\n", "Unexpected end of file at line 3"},
      {"<a b='x", "Unexpected end of file at line 1"},
      {"<a b=", "Unexpected end of file at line 1"},
      {"<a><!-- never closed", "Unexpected end of file at line 1"},
      {"<a><!-- x -", "Unexpected end of file at line 1"},
      {"<a><!-- x --", "Unexpected end of file at line 1"},
      {"<!x>", "Unexpected end of file at line 1"},
      {"<?xml version='1.0'?>", "Unexpected character \"?\" at line 1"},
      {"<!DOCTYPE a>", "Unexpected end of file at line 1"},
      {"< a>", "Unexpected whitspace at line 1"},
      {"<a></ a>", "Unexpected whitspace at line 1"},
      {"<a></-a>", "Unexpected character \"-\" at line 1"},
      {"<a></a-", "Unexpected character \"-\" at line 1"},
      {"<a b = 'x'/>", "Unexpected character \" \" at line 1"},
      {"<a b 'x'/>", "Unexpected character \"'\" at line 1"},
      {"<a b=x/>", "Unexpected character \"X\" at line 1"},
      {"<a/ >", "Unexpected character \" \" at line 1"},
      {"<a></a", "Unexpected end of file at line 1"},
      {"<a>\n<b>\n<c>\n\n\n\n</d></c></b></a>", "End tag at line 7 (D) does not match start tag (C)"},
      {"\r\n</Files>", "End tag at line 2 (FILES) does not match start tag ()"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error, ParseError(c.xml)) << c.xml;
}

TEST(XmlReader, LookupsByPathNameAndValue) {
  TXMLParser parser("test.xml",
                    "<Kestrion><Files count='2'><FILE>A.MUL</FILE><other/></Files>"
                    "<Map name='attr'><NAME>element</NAME></Map></Kestrion>");
  // Find compares path parts ignoring case.
  TXMLNode* files = parser.Find("kestrion/files");
  EXPECT_EQ("FILES", files->Name());
  // The spaces and the trailing ! in this path do not change the result.
  EXPECT_EQ(files, parser.Find("Kestrion / Files!"));
  EXPECT_EQ(parser.Root(), parser.Find(""));
  // The count attribute is a child too, so Files has three children.
  EXPECT_EQ(3, files->ChildCount());
  EXPECT_EQ("2", files->ValueOf("COUNT"));
  EXPECT_EQ("", files->ValueOf("MISSING"));
  EXPECT_EQ(0, files->ChildByName("COUNT")->ChildCount());
  // ChildByName finds attributes and elements alike.
  EXPECT_EQ(0, files->ChildByName("OTHER")->ChildCount());
  EXPECT_EQ("ATTR", parser.Find("Kestrion/Map")->ValueOf("NAME")) << "the attribute comes first";
  // Child throws for any index outside 0 to ChildCount - 1.
  EXPECT_THROW(files->Child(3), Error);
  EXPECT_THROW(files->Child(-1), Error);
  try {
    parser.Find("Kestrion/Animations");
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ("Node \"ANIMATIONS\" not found", e.what());
  }
  try {
    files->ChildByName("File");
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ("Node \"File\" not found", e.what()) << "ChildByName compares exactly";
  }
}

TEST(XmlReader, ReadsFilesAndSurvivesDeepNesting) {
  test::TempDir dir;
  std::string path = dir.Write("doc.xml", std::string("<a>\r\n<b c='d'/></a>"));
  // Read from a file, the carriage return and line feed add nothing to the tree.
  TXMLParser parser(path);
  EXPECT_EQ(path, parser.FileName());
  EXPECT_EQ("D", parser.Find("A/B/C")->Text());
  try {
    TXMLParser missing(dir.File("none.xml"));
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ("Cannot open file " + dir.File("none.xml"), e.what());
  }
  std::string deep;
  for (int i = 0; i < 200000; ++i) deep += "<a>";
  // 200000 open elements still end in the ordinary end-of-file error.
  EXPECT_EQ("Unexpected end of file at line 1", ParseError(deep));
  for (int i = 0; i < 200000; ++i) deep += "</a>";
  TXMLParser nested("deep.xml", deep);
  // Once closed, the same depth parses to one top-level element.
  EXPECT_EQ(1, nested.Root()->ChildCount());
}

}  // namespace
}  // namespace kestrion
