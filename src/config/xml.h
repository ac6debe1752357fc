#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kestrion {

// A node of the configuration document: an element (name upper case, text its joined
// character data as written) or an attribute (name and value upper case). An element's
// attributes come first among its children, then its child elements.
class TXMLNode {
 public:
  TXMLNode(std::string name, std::string text) : name_(std::move(name)), text_(std::move(text)) {}
  // Frees the subtree without recursion, so a deeply nested document cannot exhaust
  // the stack.
  ~TXMLNode();
  TXMLNode(const TXMLNode&) = delete;
  TXMLNode& operator=(const TXMLNode&) = delete;
  const std::string& Name() const { return name_; }
  const std::string& Text() const { return text_; }
  int32_t ChildCount() const { return static_cast<int32_t>(children_.size()); }
  // The list-index error outside 0..ChildCount()-1.
  TXMLNode* Child(int32_t index) const;
  // "Node \"%s\" not found" when no child has exactly that name.
  TXMLNode* ChildByName(const std::string& name) const;
  // The first child's text with exactly that name, or "".
  std::string ValueOf(const std::string& name) const;

  // For the reader.
  std::string& MutableText() { return text_; }
  TXMLNode* AddChild(std::unique_ptr<TXMLNode> child);

 private:
  std::string name_;
  std::string text_;
  std::vector<std::unique_ptr<TXMLNode>> children_;
};

// Loads and parses a document whole; every syntax error is an Error naming the line.
class TXMLParser {
 public:
  explicit TXMLParser(const std::string& fileName);
  // Parses bytes already in memory (the file name is only kept for reference).
  TXMLParser(const std::string& fileName, const std::string& bytes);

  const std::string& FileName() const { return fileName_; }
  TXMLNode* Root() const { return root_.get(); }
  // "Kestrion/Files": each step looked up with ChildByName, folded to upper case;
  // an empty path is the root.
  TXMLNode* Find(const std::string& path) const;

 private:
  std::string fileName_;
  std::unique_ptr<TXMLNode> root_;
};

}  // namespace kestrion
