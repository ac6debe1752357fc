#pragma once

#include <memory>
#include <string>

#include "cli/command.h"
#include "config/file_locations.h"
#include "platform/streams.h"

namespace kestrion::cli {

// The configuration and data-file locations a command works with, found as the global
// options say: with --client, every listed file in that folder; without it, from the
// per-user settings and the installation record, as the program does at start-up
// (notices go to standard error).
class Client {
 public:
  // Loads the configuration document. withPatch: also open VERDATA.MUL when it is
  // listed and found, as start-up does.
  Client(Context& context, bool withPatch = true);
  ~Client();

  FileLocations& Locations() { return *locations_; }
  TXMLParser& Document() { return *locations_->Document(); }
  // The open patch file, or null.
  Stream* PatchStream() { return patch_.get(); }
  // PathOf with the RequireFile check: raises the text of the "Error" box when the
  // file does not exist.
  std::string Require(const std::string& fileName);
  // The window colour as a 24-bit colour 0x00BBGGRR (from --background).
  uint32_t WindowColour() const;

 private:
  Context& context_;
  std::unique_ptr<MessageSink> messages_;
  std::unique_ptr<Registry> registry_;
  std::unique_ptr<FileLocations> locations_;
  std::unique_ptr<FileStream> patch_;
};

}  // namespace kestrion::cli
