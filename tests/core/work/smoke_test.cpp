#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The test entry must hand every test a throw-away home.
TEST(TestEnvironment, HomeIsScratch) {
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  EXPECT_NE(std::string(home).find("ostrel-test-"), std::string::npos);
  const char* data = std::getenv("XDG_DATA_HOME");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(data).rfind(home, 0), 0u);
}
