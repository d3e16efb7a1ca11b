#pragma once
// Warnings about names that pass 3 accepts but that cannot be what was meant; the console, the
// run and its files are unchanged. Run once the labels are final (after pass 2), they are held
// with the run's other diagnostics as "SOURCE:LINE: warning: TEXT":
// - a label on more than one row, at the last of them (the one that operands reach), naming
//   the lines of the earlier ones;
// - a label or CONSTANT name that an operand would read as something else: two hex digits (a
//   number) or s and a hex digit (a register), in either case; no operand can refer to it.

#include "assembler/passes/assembly.h"
#include "assembler/passes/source_report.h"

namespace nuvrasm {

void warnAboutNames(const Assembly& assembly, SourceReport& report);

}  // namespace nuvrasm
