#pragma once
// nuvrasim's files and streams in memory: files are strings, read line by line under the line
// bound; an output reaches `files` only once it is closed (as a real one is renamed into place),
// and standard output and standard error are captured. A name is its own file unless
// `sameFileAs` makes it another's (a link), and `streamBehind` makes a name the file behind
// standard output or standard error.

#include <cerrno>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "common/failure/diagnostic_line.h"
#include "common/failure/fatal_error.h"
#include "common/text/line_bound.h"
#include "simulator/platform/platform.h"

namespace nuvrasim {

class MemorySimulatorPlatform : public Platform {
 public:
  MemorySimulatorPlatform() = default;
  // A fresh platform with the same files (the streams are its own).
  explicit MemorySimulatorPlatform(const std::map<std::string, std::string>& givenFiles) : files(givenFiles) {}
  MemorySimulatorPlatform(const MemorySimulatorPlatform&) = delete;
  MemorySimulatorPlatform& operator=(const MemorySimulatorPlatform&) = delete;

  std::map<std::string, std::string> files;
  std::string standardOutputText;
  std::string standardErrorText;
  std::map<std::string, std::string> sameFileAs;
  std::map<std::string, StandardStream> streamBehind;

  bool exists(const std::string& name) override { return files.contains(name); }

  std::unique_ptr<nuvra::LineReader> openLines(const std::string& name) override {
    const auto file = files.find(name);
    if (file == files.end()) throw nuvra::FatalError::fileNotFound().about(name).withSystemError(ENOENT);
    return std::make_unique<Lines>(file->second);
  }

  std::string readText(const std::string& name) override {
    const auto file = files.find(name);
    if (file == files.end()) throw nuvra::FatalError::fileNotFound().about(name).withSystemError(ENOENT);
    return file->second;
  }

  // Relative names are in kCurrentDirectory.
  static constexpr std::string_view kCurrentDirectory = "/work/";
  std::string absolutePath(const std::string& name) override {
    return name.starts_with('/') ? name : std::string(kCurrentDirectory) + name;
  }

  std::unique_ptr<nuvra::OutputFile> createOutput(const std::string& name) override {
    if (standardStreamBehind(name) == StandardStream::Error) return std::make_unique<Console>(standardErrorText);
    return std::make_unique<Output>(name, files);
  }

  StandardStream standardStreamBehind(const std::string& name) override {
    const auto stream = streamBehind.find(name);
    return stream == streamBehind.end() ? StandardStream::None : stream->second;
  }

  std::optional<nuvra::FileIdentity> identityOf(const std::string& name) override {
    const auto link = sameFileAs.find(name);
    return nuvra::FileIdentity{0, 1, link == sameFileAs.end() ? name : link->second};
  }

  nuvra::OutputFile& standardOutput() override { return console_; }
  // As the program writes them, control bytes shown.
  void writeDiagnostic(std::string_view line) override {
    standardErrorText += nuvra::shownInDiagnostic(line);
    standardErrorText += '\n';
  }

 private:
  class Lines : public nuvra::LineReader {
   public:
    explicit Lines(std::string text) : text_(std::move(text)) {}
    std::optional<std::string> readLine() override {
      if (at_ >= text_.size()) return std::nullopt;
      std::size_t end = text_.find('\n', at_);
      const bool ended = end != std::string::npos;  // a carriage return goes only before a line feed
      if (!ended) end = text_.size();
      std::string line = text_.substr(at_, end - at_);
      if (ended && !line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() > nuvra::kLineBound) throw nuvra::FatalError::outOfMemory();  // as the real reader
      at_ = end + 1;
      return line;
    }

   private:
    std::string text_;
    std::size_t at_ = 0;
  };

  class Output : public nuvra::OutputFile {
   public:
    Output(std::string name, std::map<std::string, std::string>& files) : name_(std::move(name)), files_(files) {}
    void write(std::string_view text) override { text_ += text; }
    void close() override { files_[name_] = text_; }

   private:
    std::string name_;
    std::map<std::string, std::string>& files_;
    std::string text_;
  };

  class Console : public nuvra::OutputFile {
   public:
    explicit Console(std::string& text) : text_(text) {}
    void write(std::string_view bytes) override { text_ += bytes; }
    void close() override {}

   private:
    std::string& text_;
  };
  Console console_{standardOutputText};
};

}  // namespace nuvrasim
