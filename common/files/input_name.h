#pragma once
// The name under which a program opens the input named by its command tail ("demo" -> demo.nvx
// for the assembler, demo.coe for the debugger). The input is known by its lower-case name,
// which every message and output name uses; on a case-sensitive file system a file whose name
// holds capitals could never be opened so, so when no file has the lower-case name but one has
// the name as typed, that one is opened instead.
//
//   const nuvra::InputName name = nuvra::resolveInputName(tail, ".coe", [&](const std::string& n) {
//     return platform.exists(n);
//   });
//   ... platform.open(name.opened) ...; messages name name.known.

#include <string>
#include <string_view>

namespace nuvra {

// The name with `extension` (".nvx", lower case) appended, unless its last characters already
// are the extension, compared without regard to case.
std::string withExtension(std::string name, std::string_view extension);

struct InputName {
  std::string known;   // the tail lower-cased, with the extension ensured
  std::string opened;  // `known`, or the tail as typed with the extension ensured
};

// Asks `exists` (a callable taking a const std::string& and returning bool) about the known
// name, and only when it is missing about the name as typed.
template <typename Exists>
InputName resolveInputName(std::string_view tail, std::string_view extension, const Exists& exists);

// The lower-case name alone, for messages that need no file system.
std::string knownInputName(std::string_view tail, std::string_view extension);

template <typename Exists>
InputName resolveInputName(std::string_view tail, std::string_view extension, const Exists& exists) {
  InputName name{knownInputName(tail, extension), {}};
  if (!exists(name.known)) {
    std::string typed = withExtension(std::string(tail), extension);
    if (exists(typed)) name.opened = std::move(typed);
  }
  if (name.opened.empty()) name.opened = name.known;
  return name;
}

}  // namespace nuvra
