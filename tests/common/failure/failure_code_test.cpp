#include "common/failure/failure_code.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

#include "common/failure/fatal_error.h"

namespace nuvra {
namespace {

TEST(FailureCode, ErrnoValuesGroupIntoTheCodes) {
  const std::pair<int, int> cases[] = {
      {ENOSPC, 61}, {EDQUOT, 61}, {EFBIG, 61}, {ENAMETOOLONG, 64}, {EINVAL, 64}, {EILSEQ, 64},
      {EACCES, 70}, {EPERM, 70},  {EROFS, 70}, {ETXTBSY, 70},      {ENOENT, 76}, {ENOTDIR, 76},
      {EISDIR, 75}, {EIO, 75},    {EBADF, 75}, {ELOOP, 75},        {EMFILE, 75},
  };
  for (const auto& [error, code] : cases) EXPECT_EQ(failureCodeOf(error), code) << error;
}

TEST(FailureCode, ASystemFailureKeepsItsErrnoAndSubject) {
  const FatalError full = FatalError::fromSystem(ENOSPC, "demo.log");
  EXPECT_EQ(full.kind(), FailureKind::Unexpected);
  EXPECT_EQ(full.code(), 61);
  EXPECT_EQ(full.systemError(), ENOSPC);
  EXPECT_EQ(full.subject(), "demo.log");

  const FatalError noMemory = FatalError::fromSystem(ENOMEM);
  EXPECT_EQ(noMemory.kind(), FailureKind::OutOfMemory);
  EXPECT_EQ(noMemory.code(), 14);
}

}  // namespace
}  // namespace nuvra
