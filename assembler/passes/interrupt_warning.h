#pragma once
// A warning where a program enables interrupts but has no instruction at FF, the address where
// every interrupt starts: an interrupt would run the word 0000 there. Given once, at the first
// ENABLE INTERRUPT, once the addresses are final (after pass 2); the console, the run and its
// files are unchanged.

#include "assembler/passes/assembly.h"
#include "assembler/passes/source_report.h"

namespace nuvrasm {

void warnAboutInterruptVector(const Assembly& assembly, SourceReport& report);

}  // namespace nuvrasm
