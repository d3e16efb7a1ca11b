# Writes a C++ source that holds the bytes of a file, for a build that has no file system to read
# it from at run time.
#
#   cmake -DINPUT=FILE -DOUTPUT=SOURCE -DNAMESPACE=NS -DFUNCTION=NAME -P embed_bytes.cmake
#
# SOURCE defines `std::string_view NS::NAME()`, returning every byte of FILE as it is.

file(READ ${INPUT} hex HEX)
# Sixteen bytes a line (CMake's expressions have no counted repetition).
string(REGEX REPLACE "(................................)" "\\1\n    " hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT} by cmake/embed_bytes.cmake; do not edit.
#include <string_view>

namespace ${NAMESPACE} {
namespace {
constexpr char kBytes[] = {
    ${bytes}};
}  // namespace

std::string_view ${FUNCTION}() { return {kBytes, sizeof kBytes}; }

}  // namespace ${NAMESPACE}
")
