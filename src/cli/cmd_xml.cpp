// xml FILE: the tree the configuration reader builds from a document.
#include <ostream>
#include <utility>
#include <vector>

#include "cli/command.h"
#include "config/xml.h"

namespace kestrion::cli {

namespace {

// A backslash or double quote gets a backslash put before it, and every other character passes
// unchanged. For example, a"b is printed as "a\"b".
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The root node itself is never printed: its children start at depth 0, which is why top-level
// elements are not indented.
int RunXml(Context& context, const CommandArgs& args) {
  if (args.size() != 1) throw UsageError("xml needs exactly one FILE");
  TXMLParser parser(args[0]);
  std::ostream& out = *context.out;
  // Depth first in children order, with an explicit stack so deep documents print too.
  std::vector<std::pair<const TXMLNode*, int>> pending;
  const TXMLNode* root = parser.Root();
  // Children are pushed last to first, so the first child sits on top of the stack and prints
  // first, keeping document order.
  for (int32_t i = root->ChildCount(); i-- > 0;) pending.emplace_back(root->Child(i), 0);
  while (!pending.empty()) {
    // The pair is copied out by value before pop_back, so node and depth stay valid after the
    // element is removed.
    auto [node, depth] = pending.back();
    pending.pop_back();
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << node->Name() << '=' << Quoted(node->Text()) << '\n';
    // Each child is one level deeper, which adds two spaces of indentation per level.
    for (int32_t i = node->ChildCount(); i-- > 0;) pending.emplace_back(node->Child(i), depth + 1);
  }
  return 0;
}

const Registration reg{{"xml", "print the tree the configuration reader builds from a document",
                        "usage: kestrion-cli xml FILE\n"
                        "\n"
                        "Reads FILE with the reader of the configuration document and prints its\n"
                        "tree below the root, depth first: one line per node, indented by two\n"
                        "spaces per level (top-level elements not indented), NAME=\"TEXT\".\n"
                        "Attributes come first among an element's children, as the reader keeps\n"
                        "them. Names and attribute values are upper case; in TEXT a backslash and\n"
                        "a double quote are escaped with a backslash. A syntax error exits with\n"
                        "status 1 and the reader's message. Needs no configuration.\n",
                        RunXml}};

}  // namespace

}  // namespace kestrion::cli
