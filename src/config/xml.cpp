/*
 * Parses a small XML-like configuration text into a tree of TXMLNode objects and looks nodes up by
 * slash-separated paths. ByteSource hands bytes to Parser::Run, which is a single state machine.
 * Elements become child nodes of the element that is open. Attributes become children of their
 * element, added ahead of any child element. Element and attribute names, attribute values and
 * end-tag names are upper-cased, while element text keeps its case. Errors are thrown as Error
 * with the current line, and TXMLParser::Find later walks the finished tree through ChildByName.
 */
#include "config/xml.h"

#include "platform/error.h"
#include "platform/format.h"
#include "platform/streams.h"

namespace kestrion {

namespace {

// Only ASCII a to z change; every other byte, including 0, is returned as it is, so the
// end-of-input marker survives folding.
uint8_t Fold(uint8_t b) { return b >= 'a' && b <= 'z' ? static_cast<uint8_t>(b - 'a' + 'A') : b; }

bool IsNameChar(uint8_t folded) {
  return (folded >= '0' && folded <= '9') || (folded >= 'A' && folded <= 'Z') || folded == '_';
}

// Byte source of the parser. Carriage returns and line feeds never reach the states:
// both are skipped, and every line feed moves the line counter on. The end of the
// bytes, and a zero byte, read as 0.
class ByteSource {
 public:
  explicit ByteSource(const std::string& bytes) : bytes_(bytes) {}

  uint8_t Next() {
    for (;;) {
      uint8_t b = Raw();
      if (b != '\n') return b;
    }
  }
  // The next byte with only carriage returns skipped: a line feed is returned (and
  // counted). Used where a single byte must be exactly "-".
  uint8_t Raw() {
    for (;;) {
      // last_ is refreshed on each pass, so after skipped carriage returns Back lands on the byte
      // actually returned. A line feed that Next skipped before it stays consumed and counted.
      last_ = position_;
      lastWasLineFeed_ = false;
      if (position_ >= bytes_.size()) return 0;
      uint8_t b = static_cast<uint8_t>(bytes_[position_++]);
      if (b == '\r') continue;
      if (b == '\n') {
        ++line_;
        lastWasLineFeed_ = true;
      }
      return b;
    }
  }
  // Steps back over the byte Next returned last (only ever one byte).
  void Back() {
    position_ = last_;
    if (lastWasLineFeed_) --line_;
  }
  int Line() const { return line_; }

 private:
  const std::string& bytes_;
  size_t position_ = 0;
  size_t last_ = 0;
  bool lastWasLineFeed_ = false;
  int line_ = 1;
};

enum class State {
  Content, TagOpen, StartTagName, EndTagOpen, EndTagName, EndTagClose, Comment,
  InTag, AttributeName, BeforeEquals, BeforeValue, Value, EmptyClose,
};

class Parser {
 public:
  Parser(const std::string& bytes, TXMLNode& root) : in_(bytes), root_(root) {}

  // One loop over both state tables; the open elements are kept on an explicit stack,
  // so nesting depth costs no call stack.
  void Run() {
    // open[0] is always the root, so text outside any element collects in the root's text, and the
    // loop ends cleanly only when the input runs out with nothing else open.
    std::vector<TXMLNode*> open{&root_};
    TXMLNode* tag = nullptr;  // the element whose start tag is being read
    std::string name, value;
    uint8_t quote = 0;
    State state = State::Content;
    for (;;) {
      const uint8_t raw = in_.Next();
      const uint8_t b = Fold(raw);
      switch (state) {
        case State::Content:
          if (b == 0) {
            if (open.size() == 1) return;
            EndOfFile();
          }
          // Runs of spaces shrink to one and leading spaces are dropped: "  a   b" becomes "a b".
          // Other bytes are appended unfolded (raw), so text keeps its case.
          if (b == ' ') {
            std::string& text = open.back()->MutableText();
            if (!text.empty() && text.back() != ' ') text += ' ';
          } else if (b == '<') {
            state = State::TagOpen;
          } else {
            open.back()->MutableText() += static_cast<char>(raw);
          }
          break;
        case State::TagOpen:
          if (b == 0) EndOfFile();
          if (b == ' ') Whitespace();
          if (b == '!') {
            // Raw rather than Next, so a line feed between the dashes is a wrong byte. "<!x" and
            // "<!-x" both end with the end-of-file error.
            if (in_.Raw() != '-' || in_.Raw() != '-') EndOfFile();
            state = State::Comment;
          } else if (b == '/') {
            state = State::EndTagOpen;
          } else if (IsNameChar(b)) {
            // Stepping back lets StartTagName read the first name byte itself.
            in_.Back();
            name.clear();
            state = State::StartTagName;
          } else {
            Unexpected(b);
          }
          break;
        case State::StartTagName:
          if (b == 0) EndOfFile();
          if (IsNameChar(b)) {
            name += static_cast<char>(b);
          } else {
            in_.Back();
            // The element is attached to its parent as soon as its name ends. The pointer stays
            // valid while later children are added, because each node is its own allocation owned
            // through a unique_ptr.
            tag = open.back()->AddChild(std::make_unique<TXMLNode>(name, std::string()));
            state = State::InTag;
          }
          break;
        case State::EndTagOpen:
          if (b == 0) EndOfFile();
          if (b == ' ') Whitespace();
          // A space between "</" and the name throws the whitespace error, and any other non-name
          // byte throws the unexpected-character error.
          if (!IsNameChar(b)) Unexpected(b);
          in_.Back();
          name.clear();
          state = State::EndTagName;
          break;
        case State::EndTagName:
          if (b == 0) EndOfFile();
          if (IsNameChar(b)) {
            name += static_cast<char>(b);
          } else if (b == ' ' || b == '>') {
            in_.Back();
            state = State::EndTagClose;
          } else {
            Unexpected(b);
          }
          break;
        case State::EndTagClose:
          if (b == 0) EndOfFile();
          if (b == '>') {
            // The root has no element name: an end tag at the top level never matches.
            const std::string startName = open.size() == 1 ? std::string() : open.back()->Name();
            // Both names are folded, so "<item>" closes with "</ITEM>". Below the root, an end tag
            // for the wrong element throws instead of popping.
            if (name != startName)
              throw Error(Format("End tag at line %d (%s) does not match start tag (%s)",
                                 {in_.Line(), name, startName}));
            open.pop_back();
            state = State::Content;
          }
          break;
        case State::Comment:
          if (b == 0) EndOfFile();
          // Only "--" followed directly by ">" leaves the comment. Each look-ahead uses Raw, so a
          // line feed inside the sequence breaks it.
          if (b == '-') {
            uint8_t next = in_.Raw();
            if (next == 0) EndOfFile();
            if (next == '-') {
              next = in_.Raw();
              if (next == 0) EndOfFile();
              if (next == '>') state = State::Content;
            }
          }
          break;
        case State::InTag:
          if (b == 0) EndOfFile();
          // '>' makes the element the new parent. '/' goes to EmptyClose, which never pushes it,
          // so "<A/>" can hold no text or children. Spaces and any other non-name byte are passed
          // over here.
          if (b == '>') {
            open.push_back(tag);
            state = State::Content;
          } else if (b == '/') {
            state = State::EmptyClose;
          } else if (IsNameChar(b)) {
            in_.Back();
            name.clear();
            state = State::AttributeName;
          }
          break;
        case State::AttributeName:
          if (b == 0) EndOfFile();
          if (IsNameChar(b)) {
            name += static_cast<char>(b);
          } else {
            in_.Back();
            state = State::BeforeEquals;
          }
          break;
        case State::BeforeEquals:
          if (b == 0) EndOfFile();
          // Spaces may come before '=' but not after it, since BeforeValue accepts only a quote
          // byte.
          if (b == '=') state = State::BeforeValue;
          else if (b != ' ') Unexpected(b);
          break;
        case State::BeforeValue:
          if (b == 0) EndOfFile();
          if (b != '"' && b != '\'') Unexpected(b);
          // Fold leaves both quote bytes unchanged, so the stored byte matches the closing quote,
          // and the other quote kind may appear inside the value.
          quote = b;
          value.clear();
          state = State::Value;
          break;
        case State::Value:
          if (b == 0) EndOfFile();
          if (b == quote) {
            // The value is stored folded: "<Item a='x y'>" gives ITEM a child A whose text is "X
            // Y".
            tag->AddChild(std::make_unique<TXMLNode>(name, value));
            state = State::InTag;
          } else {
            value += static_cast<char>(b);
          }
          break;
        case State::EmptyClose:
          if (b == 0) EndOfFile();
          if (b != '>') Unexpected(b);
          state = State::Content;
          break;
      }
    }
  }

 private:
  [[noreturn]] void EndOfFile() { throw Error(Format("Unexpected end of file at line %d", {in_.Line()})); }
  [[noreturn]] void Whitespace() { throw Error(Format("Unexpected whitspace at line %d", {in_.Line()})); }
  [[noreturn]] void Unexpected(uint8_t folded) {
    throw Error(Format("Unexpected character \"%s\" at line %d", {std::string(1, static_cast<char>(folded)), in_.Line()}));
  }

  ByteSource in_;
  TXMLNode& root_;
};

}  // namespace

TXMLNode::~TXMLNode() {
  // Each popped node has its children moved into pending before it is destroyed, so destroying it
  // never recurses into a grandchild; nesting depth costs heap space, not stack.
  std::vector<std::unique_ptr<TXMLNode>> pending = std::move(children_);
  while (!pending.empty()) {
    std::unique_ptr<TXMLNode> node = std::move(pending.back());
    pending.pop_back();
    for (auto& child : node->children_) pending.push_back(std::move(child));
    node->children_.clear();
  }
}

TXMLNode* TXMLNode::Child(int32_t index) const {
  if (index < 0 || index >= ChildCount()) ListIndexError(index);
  return children_[static_cast<size_t>(index)].get();
}

TXMLNode* TXMLNode::ChildByName(const std::string& name) const {
  for (const auto& child : children_)
    if (child->name_ == name) return child.get();
  throw Error(Format("Node \"%s\" not found", {name}));
}

std::string TXMLNode::ValueOf(const std::string& name) const {
  for (const auto& child : children_)
    if (child->name_ == name) return child->text_;
  return {};
}

TXMLNode* TXMLNode::AddChild(std::unique_ptr<TXMLNode> child) {
  children_.push_back(std::move(child));
  return children_.back().get();
}

// The whole file is read into a string that lives until the delegated constructor has finished
// parsing it.
TXMLParser::TXMLParser(const std::string& fileName) : TXMLParser(fileName, [&] {
  std::vector<uint8_t> bytes = ReadWholeFile(fileName);
  return std::string(bytes.begin(), bytes.end());
}()) {}

TXMLParser::TXMLParser(const std::string& fileName, const std::string& bytes)
    : fileName_(fileName), root_(std::make_unique<TXMLNode>("Root", std::string())) {
  // Parsing fills the root, named "Root", in place. An Error from Run leaves the constructor, so
  // no parser object exists for a malformed document.
  Parser(bytes, *root_).Run();
}

TXMLNode* TXMLParser::Find(const std::string& path) const {
  TXMLNode* node = root_.get();
  std::string step;
  // For "Kestrion/Files", "KESTRION" is looked up at the '/', and "FILES" is looked up after the
  // loop. Bytes that are neither name characters nor '/' are ignored. A leading or doubled '/'
  // looks up an empty name, and a trailing '/' returns the node found so far.
  for (char c : path) {
    const uint8_t b = Fold(static_cast<uint8_t>(c));
    if (IsNameChar(b)) {
      step += static_cast<char>(b);
    } else if (b == '/') {
      node = node->ChildByName(step);
      step.clear();
    }
  }
  return step.empty() ? node : node->ChildByName(step);
}

}  // namespace kestrion
