// The real program with a hostile base font: an asset folder of links to the
// built fonts, but NotoSans-Regular.ttf is a thousand bytes whose glyph for
// every code point holds 8 components of a glyph of 8 components, 8 levels
// deep. Its text draws nothing, and the program still draws its first frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "tests/game/harness/program_driver.h"
#include "tests/render/text/hostile_font.h"

namespace {

using namespace programtest;

TEST(HostileFontProgram, ADeeplyNestedBaseFontStillLetsTheFirstFrameDraw) {
  Launch run{freshHome("hostile-font")};
  const fs::path built = fs::path(programPath()).parent_path() / "assets" / "fonts";
  const fs::path fonts = run.home / "assets-here" / "assets" / "fonts";
  fs::create_directories(fonts);
  for (const auto& entry : fs::directory_iterator(built))
    if (entry.path().filename() != "NotoSans-Regular.ttf")
      fs::create_symlink(entry.path(), fonts / entry.path().filename());
  const std::string font = hostile::nestedFont(8, 8, /*mapped=*/true);
  ASSERT_LT(font.size(), 1500u);
  ASSERT_TRUE(platform::fs::writeFile((fonts / "NotoSans-Regular.ttf").string(), font));

  run.start({"ZTOSTREL_SIZE=320x200", "ZTOSTREL_QUIT_AFTER=1",
             "ZTOSTREL_ASSET_DIR=" + (run.home / "assets-here").string()});
  EXPECT_TRUE(run.waitForLog("first frame after", 60)) << run.log();
  EXPECT_EQ(run.wait(), 0) << readAll(run.home / "run-stderr.txt");
}

}  // namespace
