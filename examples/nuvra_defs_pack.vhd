-- The types that the ROM contents written by
--   srec_cat prog.hex -Intel_HeX_16 -o nuvra_pack.vhd -VHdl 2 nuvra
-- are made of: 256 words of 16 bits, each given as a number.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

package nuvra_defs_pack is
  subtype nuvra_word is std_logic_vector(15 downto 0);
  type nuvra_rom_array is array (0 to 255) of nuvra_word;
  -- A word that the image leaves out holds 0000, as the .coe file's Default_Data says.
  constant nuvra_dont_care : nuvra_word := (others => '0');
  function nuvra_entry(value : natural) return nuvra_word;
end package nuvra_defs_pack;

package body nuvra_defs_pack is
  function nuvra_entry(value : natural) return nuvra_word is
  begin
    return std_logic_vector(to_unsigned(value, 16));
  end function nuvra_entry;
end package body nuvra_defs_pack;
