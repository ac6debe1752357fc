#include "cli/client.h"

#include <algorithm>
#include <cctype>
#include <ostream>

#include "platform/error.h"
#include "platform/paths.h"

namespace kestrion::cli {

namespace {

bool EqualsNoCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
  });
}

// What the window shows in message boxes goes to standard error, one line each.
class StderrSink : public MessageSink {
 public:
  explicit StderrSink(std::ostream* err) : err_(err) {}
  void ShowMessage(const std::string&, const std::string& text) override {
    if (err_) *err_ << text << "\n";
  }

 private:
  std::ostream* err_;
};

// With --client nothing is shown: missing files simply have empty paths.
class SilentSink : public MessageSink {
 public:
  void ShowMessage(const std::string&, const std::string&) override {}
};

}  // namespace

Client::Client(Context& context, bool withPatch) : context_(context) {
  if (!context.clientDir.empty()) {
    messages_ = std::make_unique<SilentSink>();
    // No store is consulted with --client; an empty one stands in for the registry.
    registry_ = std::make_unique<MemoryRegistry>();
    locations_ = std::make_unique<FileLocations>(*registry_, *messages_);
    std::string document = context.configFile;
    if (document.empty()) document = FindFileNoCase(context.clientDir, "Kestrion.xml");
    if (document.empty()) document = "Kestrion.xml";
    locations_->LoadDocument(document);
    locations_->LocateInFolder(context.clientDir);
  } else {
    messages_ = std::make_unique<StderrSink>(context.err);
    registry_ = std::make_unique<SystemRegistry>();
    locations_ = std::make_unique<FileLocations>(*registry_, *messages_);
    // A document that cannot be read or built is an error; what goes wrong while
    // locating the files is shown, and the command goes on as start-up does.
    locations_->LoadDocument(context.configFile.empty() ? "Kestrion.xml" : context.configFile);
    try {
      locations_->LoadPaths();
    } catch (const Error& e) {
      messages_->ShowMessage("Error", e.what());
    }
  }
  if (withPatch) {
    // Opened when listed and found, as start-up does; otherwise there are no patches.
    const bool listed = std::any_of(locations_->Rows().begin(), locations_->Rows().end(),
                                    [](const FileRow& row) { return EqualsNoCase(row.key, "VERDATA_MUL"); });
    if (listed) {
      const std::string path = locations_->PathOf("VERDATA.MUL");
      try {
        if (FileExists(path)) patch_ = std::make_unique<FileStream>(path);
      } catch (const Error& e) {
        messages_->ShowMessage("Error", e.what());
      }
    }
  }
}

Client::~Client() = default;

std::string Client::Require(const std::string& fileName) {
  std::string path = locations_->PathOf(fileName);
  if (!FileExists(path)) throw Error(FileLocations::RequireFileText(fileName));
  return path;
}

uint32_t Client::WindowColour() const {
  const uint32_t rgb = context_.background;
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

}  // namespace kestrion::cli
