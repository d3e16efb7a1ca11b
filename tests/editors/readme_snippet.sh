# Sourced: readme_snippet README NAME prints the code block between the README's
# "<!-- NAME: begin -->" and "<!-- NAME: end -->" lines, without its fence lines.
readme_snippet() {
  sed -n "/^<!-- $2: begin -->\$/,/^<!-- $2: end -->\$/p" "$1" | sed '1d;$d' | sed '1d;$d'
}

# Exits 77 (skipped) when the tool is missing, except on CI, which installs it.
need_tool() {
  command -v "$1" >/dev/null && return 0
  if [ -n "${CI:-}" ]; then
    echo "$1 is not installed, and CI installs it (Debian: $2)"
    exit 1
  fi
  echo "SKIPPED: $1 is not installed (Debian: $2)"
  exit 77
}
