-- The NUVRA program ROM for simulation: 256 words of 16 bits, read on the rising clock edge,
-- with the same ports as the ROM cell of the .edn file. Its contents are the constant
-- nuvra_rom of nuvra_pack.vhd, made from the assembler's .hex file with
--   srec_cat prog.hex -Intel_HeX_16 -o nuvra_pack.vhd -VHdl 2 nuvra
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
use work.nuvra_defs_pack.all;
use work.nuvra_pack.all;

entity program_rom is
  port (
    clock       : in  std_logic;
    address     : in  std_logic_vector(7 downto 0);
    instruction : out std_logic_vector(15 downto 0)
  );
end entity program_rom;

architecture behaviour of program_rom is
begin
  process (clock)
  begin
    if rising_edge(clock) then
      instruction <= nuvra_rom(to_integer(unsigned(address)));
    end if;
  end process;
end architecture behaviour;
