#pragma once
// The failure code of a file-system errno, the same for both programs.

namespace nuvra {

// ENOSPC, EDQUOT, EFBIG -> 61; ENAMETOOLONG, EINVAL, EILSEQ -> 64; EACCES, EPERM, EROFS,
// ETXTBSY -> 70; ENOENT (reached only for a directory part of a path), ENOTDIR -> 76; any
// other -> 75. A missing file itself is FileNotFound, decided by the caller.
int failureCodeOf(int errnoValue);

}  // namespace nuvra
