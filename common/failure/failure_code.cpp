/*
 * Sorts errno values into the printed failure codes and builds the exception that carries code,
 * errno and subject together.
 */
#include "common/failure/failure_code.h"

#include <cerrno>

#include "common/failure/fatal_error.h"

namespace nuvra {

int failureCodeOf(int errnoValue) {
  switch (errnoValue) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return code::kDiskFull;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return code::kBadFileName;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return code::kAccessDenied;
    case ENOENT:
    case ENOTDIR:
      return code::kPathNotFound;
    default:
      return code::kFileFailure;
  }
}

FatalError FatalError::fromSystem(int errnoValue, std::string subject) {
  // ENOMEM is picked out first, since the mapping would give it the default 75; ENOSPC goes
  // through it and becomes Unexpected with 61.
  FatalError failure = errnoValue == ENOMEM ? outOfMemory() : unexpected(failureCodeOf(errnoValue));
  failure.withSystemError(errnoValue).about(std::move(subject));
  return failure;
}

}  // namespace nuvra
