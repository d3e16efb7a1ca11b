#include "adapter/dap/launch_program.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "assembler/in_memory/assemble_source.h"
#include "common/failure/fatal_error.h"
#include "common/files/text_lines.h"
#include "common/text/ascii_case.h"
#include "common/text/hex_digits.h"
#include "common/text/line_bound.h"

namespace nuvradap {
namespace {

std::string fileText(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) throw LaunchRefused(path.string() + ": Is a directory");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LaunchRefused(path.string() + ": " + std::strerror(errno));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw LaunchRefused(path.string() + ": cannot be read");
  return text;
}

bool isRomImage(const std::filesystem::path& path) { return nuvra::upperCased(path.extension().string()) == ".COE"; }

void loadRomImage(const std::string& text, LaunchedProgram& program) {
  nuvra::TextLines lines(text);
  try {
    program.words = nuvra::loadProgram(lines);
  } catch (const nuvra::FatalError& failure) {
    if (failure.kind() == nuvra::FailureKind::OutOfMemory)
      throw LaunchRefused(program.path.string() + ": a line is longer than " + std::to_string(nuvra::kLineBound) +
                          " bytes");
    throw LaunchRefused(program.path.string() + ": the file ends before its 22nd line");
  }
}

void assemble(const std::string& text, LaunchedProgram& program) {
  const nuvrasm::AssembledSource result = nuvrasm::assembleSource(text, program.path.filename().string());
  if (!result.clean()) {
    for (const nuvrasm::SourceDiagnostic& diagnostic : result.diagnostics) {
      if (diagnostic.kind == nuvrasm::DiagnosticKind::Error)
        throw LaunchRefused(std::to_string(diagnostic.line) + ": " + diagnostic.text);
    }
    throw LaunchRefused("the source does not assemble");
  }
  program.words = result.words;
  program.sourceMap = result.sourceMap;
  program.hasSource = true;
}

void readInputs(const nlohmann::json& inputs, LaunchedProgram& program) {
  if (!inputs.is_object()) throw LaunchRefused("'inputs' is not an object from port to values");
  for (const auto& [key, values] : inputs.items()) {
    ByteText port{};
    if (!readByte(key, port)) throw LaunchRefused("the port '" + key + "' of 'inputs' is not two hex digits");
    if (!values.is_array()) throw LaunchRefused("the values of port " + key + " are not an array");
    std::vector<ByteText> list;
    for (const nlohmann::json& value : values) {
      ByteText byte{};
      if (!value.is_string() || !readByte(value.get<std::string>(), byte))
        throw LaunchRefused("a value of port " + key + " is not two hex digits: " + value.dump());
      list.push_back(byte);
    }
    program.inputs.emplace_back(port, std::move(list));
  }
}

void readInterrupts(const nlohmann::json& interrupts, LaunchedProgram& program) {
  if (!interrupts.is_array()) throw LaunchRefused("'interrupts' is not an array of step numbers");
  for (const nlohmann::json& step : interrupts) {
    if (!step.is_number_unsigned() || step.get<std::uint64_t>() == 0)
      throw LaunchRefused("an interrupt step is not a number from 1 up: " + step.dump());
    program.interrupts.push_back(step.get<std::uint64_t>());
  }
}

}  // namespace

bool readByte(std::string_view text, ByteText& byte) {
  if (text.size() != 2) return false;
  const ByteText upper{nuvra::upperCase(text[0]), nuvra::upperCase(text[1])};
  if (!nuvra::isHexDigit(upper[0]) || !nuvra::isHexDigit(upper[1])) return false;
  byte = upper;
  return true;
}

std::pair<ByteText, std::vector<ByteText>> portValues(std::string_view text) {
  const std::size_t equals = text.find('=');
  ByteText port{};
  if (equals == std::string_view::npos || !readByte(text.substr(0, equals), port))
    throw LaunchRefused("not PP=VV[,VV]...: the port is two hex digits, then '='");
  std::vector<ByteText> values;
  std::string_view rest = text.substr(equals + 1);
  for (;;) {
    const std::size_t comma = rest.find(',');
    ByteText value{};
    if (!readByte(rest.substr(0, comma), value)) throw LaunchRefused("not PP=VV[,VV]...: each value is two hex digits");
    values.push_back(value);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return {port, std::move(values)};
}

LaunchedProgram launchProgram(const nlohmann::json& arguments) {
  if (!arguments.is_object() || !arguments.contains("program")) throw LaunchRefused("missing argument 'program'");
  if (!arguments["program"].is_string()) throw LaunchRefused("'program' is not a path");
  LaunchedProgram program;
  program.path = arguments["program"].get<std::string>();
  const std::string text = fileText(program.path);
  if (isRomImage(program.path))
    loadRomImage(text, program);
  else
    assemble(text, program);
  if (arguments.contains("inputs")) readInputs(arguments["inputs"], program);
  if (arguments.contains("interrupts")) readInterrupts(arguments["interrupts"], program);
  if (arguments.contains("stopOnEntry")) {
    if (!arguments["stopOnEntry"].is_boolean()) throw LaunchRefused("'stopOnEntry' is not true or false");
    program.stopOnEntry = arguments["stopOnEntry"].get<bool>();
  }
  return program;
}

}  // namespace nuvradap
