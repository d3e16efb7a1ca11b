-- Reads every address of program_rom once and prints it with its word, one line each:
-- "00 0000" to "FF ...." (hex). With GHDL:
--   ghdl -a --std=08 nuvra_defs_pack.vhd nuvra_pack.vhd program_rom.vhd program_rom_tb.vhd
--   ghdl -r --std=08 program_rom_tb
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
use std.textio.all;

entity program_rom_tb is
end entity program_rom_tb;

architecture test of program_rom_tb is
  signal clock       : std_logic := '0';
  signal address     : std_logic_vector(7 downto 0) := (others => '0');
  signal instruction : std_logic_vector(15 downto 0);
begin
  rom : entity work.program_rom
    port map (clock => clock, address => address, instruction => instruction);

  process
    variable text : line;
  begin
    for next_address in 0 to 255 loop
      address <= std_logic_vector(to_unsigned(next_address, 8));
      wait for 5 ns;
      clock <= '1';
      wait for 1 ns;
      write(text, to_hstring(address) & " " & to_hstring(instruction));
      writeline(output, text);
      wait for 4 ns;
      clock <= '0';
    end loop;
    wait;
  end process;
end architecture test;
