#include "simulator/run/vcd_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "memory_sink.h"

namespace nuvrasim {
namespace {

// The definitions every dump starts with: one identifier per signal, from '!' on.
const std::string kHeader =
    "$version NUVRASIM 1.00 $end\n"
    "$comment one time unit per executed instruction; time 0 is the reset $end\n"
    "$timescale 1 us $end\n"
    "$scope module nuvra $end\n"
    "$var wire 8 ! address [7:0] $end\n"
    "$var wire 16 \" instruction [15:0] $end\n"
    "$var wire 8 # port_id [7:0] $end\n"
    "$var wire 8 $ out_port [7:0] $end\n"
    "$var wire 8 % in_port [7:0] $end\n"
    "$var wire 1 & write_strobe $end\n"
    "$var wire 1 ' read_strobe $end\n"
    "$var reg 8 ( s0 [7:0] $end\n"
    "$var reg 8 ) s1 [7:0] $end\n"
    "$var reg 8 * s2 [7:0] $end\n"
    "$var reg 8 + s3 [7:0] $end\n"
    "$var reg 8 , s4 [7:0] $end\n"
    "$var reg 8 - s5 [7:0] $end\n"
    "$var reg 8 . s6 [7:0] $end\n"
    "$var reg 8 / s7 [7:0] $end\n"
    "$var reg 8 0 s8 [7:0] $end\n"
    "$var reg 8 1 s9 [7:0] $end\n"
    "$var reg 8 2 sA [7:0] $end\n"
    "$var reg 8 3 sB [7:0] $end\n"
    "$var reg 8 4 sC [7:0] $end\n"
    "$var reg 8 5 sD [7:0] $end\n"
    "$var reg 8 6 sE [7:0] $end\n"
    "$var reg 8 7 sF [7:0] $end\n"
    "$var reg 1 8 carry $end\n"
    "$var reg 1 9 zero $end\n"
    "$var reg 1 : interrupt_enable $end\n"
    "$var reg 4 ; stack_pointer [3:0] $end\n"
    "$upscope $end\n"
    "$enddefinitions $end\n";

// Time 0: the reset, where nothing has been fetched yet.
const std::string kReset =
    "#0\n$dumpvars\n"
    "b00000000 !\nbxxxxxxxxxxxxxxxx \"\nb00000000 #\nb00000000 $\nb00000000 %\n0&\n0'\n"
    "b00000000 (\nb00000000 )\nb00000000 *\nb00000000 +\nb00000000 ,\nb00000000 -\nb00000000 .\n"
    "b00000000 /\nb00000000 0\nb00000000 1\nb00000000 2\nb00000000 3\nb00000000 4\nb00000000 5\n"
    "b00000000 6\nb00000000 7\n08\n09\n0:\nb0000 ;\n$end\n";

struct Registers {
  std::array<ByteText, 16> values;
  Registers() { values.fill({'0', '0'}); }
};

TEST(VcdWriter, StepNStandsAtTimeNWithOnlyTheValuesThatChanged) {
  MemorySink sink;
  VcdWriter vcd(sink);
  vcd.start();
  Registers r;
  r.values[10] = {'0', '5'};
  vcd.step(StepRecord{1, 0x00, "0A05", "LOAD sA,05", "", &r.values});
  StepRecord output{2,   0x01, "EA4F", "OUTPUT sA,4F",     "",         &r.values,
                    '0', '0',  '0',    PortDirection::Out, {'4', 'F'}, {'0', '5'}};
  vcd.step(output);
  r.values[3] = {'7', 'F'};
  StepRecord input{3,   0x02, "A310", "INPUT s3,10",     "",         &r.values,
                   '1', '1',  '1',    PortDirection::In, {'1', '0'}, {'7', 'F'}};
  input.stackPointer = 13;
  vcd.step(input);
  vcd.step(StepRecord{4, 0x03, "8103", "JUMP 03", "", &r.values, '1', '1', '1'});
  vcd.step(StepRecord{5, 0x03, "8103", "JUMP 03", "", &r.values, '1', '1', '1'});
  vcd.step(StepRecord{6, 0x03, "8103", "JUMP 03", "", &r.values, '1', '1', '1'});
  vcd.finish();

  EXPECT_EQ(sink.text, kHeader + kReset +
                           "#1\nb0000101000000101 \"\nb00000101 2\n"
                           "#2\nb00000001 !\nb1110101001001111 \"\nb01001111 #\nb00000101 $\n1&\n"
                           "#3\nb00000010 !\nb1010001100010000 \"\nb00010000 #\nb01111111 %\n0&\n1'\n"
                           "b01111111 +\n18\n19\n1:\nb1101 ;\n"
                           "#4\nb00000011 !\nb1000000100000011 \"\n0'\nb0000 ;\n"
                           "#6\n");  // steps 5 and 6 change nothing; the dump ends at step 6
}

TEST(VcdWriter, DigitsThatAreNotHexAreUnknownBits) {
  MemorySink sink;
  VcdWriter vcd(sink);
  vcd.start();
  Registers r;
  r.values[0] = {'z', '1'};
  vcd.step(StepRecord{1, 0x00, "0z\xE9", "LOAD s0,z\xE9", "", &r.values});  // a short hand-made word
  vcd.finish();
  EXPECT_EQ(sink.text, kHeader + kReset + "#1\nb0000xxxxxxxxxxxx \"\nbxxxx0001 (\n");
}

}  // namespace
}  // namespace nuvrasim
