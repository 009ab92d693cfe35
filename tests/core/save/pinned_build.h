// The save tests' fixture: every full save writes this build's number, so a
// test pins it to 1325 for the texts it compares and gives the old one back.
#pragma once

#include <gtest/gtest.h>

#include "core/save/savetext.h"

namespace savesample {

class PinnedBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    savedBuild = core::kSaveBuild;
    core::kSaveBuild = 1325;
  }
  void TearDown() override { core::kSaveBuild = savedBuild; }
  int savedBuild = 0;
};

}  // namespace savesample
