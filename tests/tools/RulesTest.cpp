#include "Rules.h"
#include <gtest/gtest.h>
TEST(Rules, Placeholder) { EXPECT_TRUE(Rules::IsTile(0x11)); }
