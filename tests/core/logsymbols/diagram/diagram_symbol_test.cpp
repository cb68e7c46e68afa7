#include "core/logsymbols/diagram_symbol.h"

#include <gtest/gtest.h>

namespace kv {
namespace {
TEST(DiagramSymbol, Placeholder) {
    TKVChart c;
    EXPECT_EQ(c.ClassID(), 10);
}
} // namespace
} // namespace kv
