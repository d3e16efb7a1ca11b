#include "language_server/ide/instruction_help.h"

namespace nuvrals {
namespace {

using nuvrasm::Keyword;

// In the order of nuvrasm::kKeywords, which is the order of the enum.
constexpr std::array<KeywordHelp, nuvrasm::kKeywords.size()> kHelp{{
    {"ADDRESS aa", "directive: the next instruction goes to address aa (two hex digits, not below the current one)"},
    {"CONSTANT name, kk", "directive: names the value kk (two hex digits); takes no address"},
    {"PRELOAD sX, kk", "directive: register sX and a constant; takes no address and yields no word"},
    {"JUMP aa | JUMP Z|NZ|C|NC, aa", "jump to address aa, always or if the condition holds"},
    {"CALL aa | CALL Z|NZ|C|NC, aa",
     "call the routine at aa, always or if the condition holds; the return address is pushed"},
    {"RETURNI ENABLE | RETURNI DISABLE",
     "return from the interrupt routine, CARRY and ZERO restored, interrupts enabled or disabled"},
    {"RETURN | RETURN Z|NZ|C|NC", "return to the address after the last CALL, always or if the condition holds"},
    {"LOAD sX, kk | LOAD sX, sY", "sX = the operand; the flags are kept"},
    {"AND sX, kk | AND sX, sY", "sX = sX AND the operand; CARRY cleared, ZERO set when the result is 00"},
    {"OR sX, kk | OR sX, sY", "sX = sX OR the operand; CARRY cleared, ZERO set when the result is 00"},
    {"XOR sX, kk | XOR sX, sY", "sX = sX XOR the operand; CARRY cleared, ZERO set when the result is 00"},
    {"ADDCY sX, kk | ADDCY sX, sY",
     "sX = sX + the operand + CARRY; CARRY set on a carry out, ZERO when the result is 00"},
    {"ADD sX, kk | ADD sX, sY", "sX = sX + the operand; CARRY set on a carry out, ZERO when the result is 00"},
    {"SUBCY sX, kk | SUBCY sX, sY", "sX = sX - the operand - CARRY; CARRY set on a borrow, ZERO when the result is 00"},
    {"SUB sX, kk | SUB sX, sY", "sX = sX - the operand; CARRY set on a borrow, ZERO when the result is 00"},
    {"SL0 sX", "shift sX left, 0 into bit 0, bit 7 into CARRY"},
    {"SL1 sX", "shift sX left, 1 into bit 0, bit 7 into CARRY"},
    {"SLX sX", "shift sX left, bit 0 kept, bit 7 into CARRY"},
    {"SLA sX", "shift sX left, CARRY into bit 0, bit 7 into CARRY"},
    {"RL sX", "rotate sX left, bit 7 into bit 0 and CARRY"},
    {"SR0 sX", "shift sX right, 0 into bit 7, bit 0 into CARRY"},
    {"SR1 sX", "shift sX right, 1 into bit 7, bit 0 into CARRY"},
    {"SRX sX", "shift sX right, bit 7 kept (the sign), bit 0 into CARRY"},
    {"SRA sX", "shift sX right, CARRY into bit 7, bit 0 into CARRY"},
    {"RR sX", "rotate sX right, bit 0 into bit 7 and CARRY"},
    {"INPUT sX, pp | INPUT sX, (sY)", "sX = the value read from port pp, or from the port whose number sY holds"},
    {"OUTPUT sX, pp | OUTPUT sX, (sY)", "write sX to port pp, or to the port whose number sY holds"},
    {"ENABLE INTERRUPT", "let the interrupt input start the routine at FF"},
    {"DISABLE INTERRUPT", "ignore the interrupt input"},
}};

}  // namespace

const KeywordHelp& helpFor(Keyword keyword) { return kHelp[static_cast<std::size_t>(keyword) - 1]; }

}  // namespace nuvrals
