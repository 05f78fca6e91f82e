#include "device/screen.h"

#include <gtest/gtest.h>

using namespace tov::device;
TEST(Screen, Smoke) { Screen s; s.setGraphicsMode(); EXPECT_EQ(s.attributeAt(0,0), 0); }
