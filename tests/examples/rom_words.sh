# Sourced by the simulation tests of the examples: the tools a test needs, and the words of a
# .coe file as the testbenches print them.

# require_tools PACKAGES TOOL...: the test is skipped when a tool is missing.
require_tools() {
  local packages=$1 tool
  shift
  for tool; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is not installed (Debian: $packages)"
      exit 0
    fi
  done
}

# The words of a .coe file, one per line, upper case: lines 7 to 22, each ending in ", " or ";".
coe_words() {
  sed -n '7,22p' "$1" | tr -d '\r' | sed -e 's/[,;] *$//' -e 's/, /\n/g'
}

# expected_rom COE OUT: "AA WWWW" for each of the 256 addresses of COE into OUT, as the
# testbenches print them; the test fails unless COE holds 256 words.
expected_rom() {
  coe_words "$1" | awk '{ printf "%02X %s\n", NR - 1, $0 }' >"$2"
  if [ "$(wc -l <"$2")" -ne 256 ] || grep -qv '^[0-9A-F]\{2\} [0-9A-F]\{4\}$' "$2"; then
    echo "$1 does not hold 256 words"
    exit 1
  fi
}
