#include "assembler/passes/source_tables.h"

#include <gtest/gtest.h>

#include "assembler/platform/fatal_error.h"

namespace nuvrasm {
namespace {

TEST(LineTableLimits, IndexBeyondCapacityIsOutOfLimits) {
  LineTable table;
  EXPECT_EQ(table.lastRowToWalk(), 1u);
  EXPECT_THROW(table.row(601), FatalError);
  EXPECT_THROW(table.row(0), FatalError);
  for (std::size_t i = 0; i < LineTable::kCapacity; ++i) table.addRow();
  EXPECT_THROW(table.addRow(), FatalError);
}

}  // namespace
}  // namespace nuvrasm
