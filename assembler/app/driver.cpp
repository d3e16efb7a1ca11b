#include "assembler/app/driver.h"

#include <utility>

#include "assembler/output/assembly_log_writer.h"
#include "assembler/output/edif_writer.h"
#include "assembler/output/formatted_source_writer.h"
#include "assembler/output/rom_image_writer.h"
#include "assembler/passes/address_assigner.h"
#include "assembler/passes/error_block.h"
#include "assembler/passes/operand_resolver.h"
#include "assembler/passes/source_reader.h"
#include "assembler/platform/program_name.h"
#include "common/failure/exit_status.h"
#include "common/files/input_name.h"
#include "common/text/command_options.h"
#include "common/text/joined.h"

namespace nuvrasm {
namespace {

constexpr std::string_view kBanner = "NUVRASM - Assembler for the NUVRA processor - version 1.00";
constexpr std::string_view kExtension = ".nvx";

constexpr std::string_view kUsage =
    "  Program usage....\n"
    "\n"
    "  nuvrasm <filename>[.nvx]\n"
    "\n"
    "    where\n"
    "\n"
    "      <filename> should be 8 alpha-numerical characters or less.\n"
    "      [.nvx] file extention is optional on command line but must\n"
    "      be used to specify the file type.";

constexpr std::string_view kCompletion = "NUVRASM complete.";

// The answer to --help: how to call the program and where to read on.
constexpr std::string_view kHelp =
    "Usage: nuvrasm [OPTION]... [--] FILE[.nvx]\n"
    "       nuvrasm --help | --version\n"
    "\n"
    "Assemble the NVX source FILE.nvx for the NUVRA processor into format.nvx,\n"
    "FILE.log and the ROM images FILE.coe, FILE.hex and FILE.edn, written into\n"
    "the current directory.\n"
    "\n"
    "  -q, --quiet    print nothing on standard output; errors, warnings, the\n"
    "                 files and the exit status stay as they are\n"
    "      --mem      also write FILE.mem, the program memory one word a line,\n"
    "                 as Verilog's $readmemh reads it\n"
    "      --help     print this text and exit\n"
    "      --version  print the version line and exit\n"
    "\n"
    "Options come before FILE; a FILE that begins with '-' follows '--'.\n"
    "The language, the files and the messages: man nuvrasm";

enum class Option { Quiet, MemoryImage };
constexpr nuvra::OptionSpec kOptions[] = {
    {"quiet", 'q', false},
    {"mem", '\0', false},
};

Option optionOf(const nuvra::GivenOption& given) {
  return given.spec == &kOptions[0] ? Option::Quiet : Option::MemoryImage;
}

PassOutcome runReader(PassContext& context) { return readSource(*context.source, context.assembly, context.report); }

PassOutcome runAddressAssigner(PassContext& context) {
  context.source.reset();  // the source is closed before pass 2 is announced
  return assignAddresses(context.assembly, context.report);
}

// The last checking pass: the diagnostics held by passes 1 to 3 are written once it is over.
PassOutcome runOperandResolver(PassContext& context) {
  const PassOutcome outcome = resolveOperands(context.assembly, context.report);
  context.report.writeDiagnostics();
  return outcome;
}

// The source is known by its lower-case name; a file that exists only under the name as typed
// is opened instead, so names with capitals work on a case-sensitive file system.
std::unique_ptr<InputFile> openSource(std::string_view tail, Assembly& assembly, Platform& platform) {
  nuvra::InputName name = nuvra::resolveInputName(
      tail, kExtension, [&](const std::string& candidate) { return platform.exists(candidate); });
  assembly.sourceName = std::move(name.known);
  // The outputs go into the current directory, named after the last component only.
  const std::size_t nameStart = assembly.sourceName.find_last_of('/') + 1;
  assembly.baseName = assembly.sourceName.substr(nameStart, assembly.sourceName.size() - kExtension.size() - nameStart);
  assembly.openedName = std::move(name.opened);
  return platform.openInput(assembly.openedName);
}

// After pass 3, silent: every row's word and the program memory, made once for the writers. It
// cannot fail on a record that passes 1 to 3 found clean.
PassOutcome runEncoder(PassContext& context) {
  encodeRows(context.assembly);
  context.memory = programMemory(context.assembly.lines);
  return PassOutcome::Clean;
}

void announce(const PassStep& step, const Assembly& assembly, Platform& platform) {
  if (step.announcement.empty()) return;
  if (step.emptyLineBefore) platform.writeLine("");
  for (const PassLine& line : step.announcement) {
    if (line.fileSuffix.empty()) {
      platform.writeLine(line.text);
    } else {
      platform.writeLine(std::string(line.text) + assembly.baseName + std::string(line.fileSuffix));
    }
  }
  platform.writeLine("");
}

}  // namespace

const std::vector<PassStep>& passSequence() {
  static const std::vector<PassStep> sequence{
      {false, {{"PASS 1 - Reading NVX file with basic format checking"}}, runReader, true, true},
      {false,
       {{"PASS 2 - Computing program addresses and building Label cross reference"}},
       runAddressAssigner,
       false,
       true},
      {true, {{"PASS 3 - Resolving operands, constants and labels"}}, runOperandResolver, false, true},
      {false, {}, runEncoder, false, false},
      {true,
       {{"PASS 4 - Writing formatted version of program to file 'format.nvx'"}},
       runWriter<writeFormattedSource>,
       false,
       false},
      {true, {{"PASS 5 - Assemble - Log file '", ".log'."}}, runWriter<writeAssemblyLog>, false, false},
      {true,
       {{"PASS 6 - Writing ROM template file '", ".coe'."},
        {"         Writing HEX file for simulation utilities '", ".hex'."}},
       runMemoryWriter<writeRomImages>,
       false,
       false},
      {true, {{"PASS 7 - Writing EDIF program ROM design file '", ".edn'."}}, runMemoryWriter<writeEdif>, false, false},
  };
  return sequence;
}

int runAssembler(const std::vector<std::string>& arguments, Assembly& assembly, Platform& platform) {
  const nuvra::CommandOptions options = nuvra::readCommandOptions(arguments, kOptions);
  if (options.answer != nuvra::CommandOptions::Answer::None) {
    writeTextLines(platform, options.answer == nuvra::CommandOptions::Answer::Help ? kHelp : kBanner);
    return nuvra::exit_status::kSuccess;
  }
  if (options.refused) {
    for (const std::string& line : nuvra::refusedOptionLines(kProgramName, *options.refused))
      platform.writeDiagnostic(line);
    return nuvra::exit_status::kUsage;
  }
  for (const nuvra::GivenOption& given : options.given) {
    if (optionOf(given) == Option::Quiet) platform.silenceConsole();
    if (optionOf(given) == Option::MemoryImage) assembly.memoryImage = true;
  }
  const std::string& tail = options.nameTail;
  platform.writeLine(kBanner);
  platform.writeLine("");
  if (tail.empty()) {
    writeTextLines(platform, kUsage);
    // The console may be silenced: what is missing is said where a quiet run shows it.
    if (!options.given.empty())
      platform.writeDiagnostic(nuvra::joined(kProgramName, ": a source file is needed after the options"));
    return nuvra::exit_status::kUsage;
  }
  std::unique_ptr<InputFile> source = openSource(tail, assembly, platform);
  SourceReport report(platform, assembly.openedName);
  PassContext context{assembly, platform, report, std::move(source)};
  PassOutcome checking = PassOutcome::Clean;
  for (const PassStep& step : passSequence()) {
    // After a source error the run ends on the console; the checking passes still run, shut
    // off from it, so that the diagnostics name every faulty row.
    if (checking == PassOutcome::SourceError) {
      if (step.checksSource) step.run(context);
      continue;
    }
    announce(step, assembly, platform);
    checking = step.run(context);
    if (step.emptyLineAfter) platform.writeLine("");
  }
  if (checking == PassOutcome::SourceError) return nuvra::exit_status::kFailure;
  platform.writeLine("");
  platform.writeLine(kCompletion);
  platform.writeLine("");
  return nuvra::exit_status::kSuccess;
}

}  // namespace nuvrasm
