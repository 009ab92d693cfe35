// Texts made for one pass: each stays valid while the pool grows under it, a
// new pass reuses the storage, and a wrapped paragraph is wrapped again only
// when its text or width changes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "game/ui/names.h"
#include "tests/game/harness/panel_harness.h"

namespace {

TEST(FrameTexts, StayValidWhileThePoolGrowsAndStartAgainEachPass) {
  harness::Panel h;
  game::App& app = h.app();
  std::vector<std::string_view> made;
  std::vector<std::string> expected;
  h.draw([&](game::App& a) {
    for (int i = 0; i < 300; ++i) {  // far past the first blocks of the pool
      made.push_back(a.tf("house.level", {a.numView(1000 * i)}));
      expected.push_back(i18n::fmt("house.level", {a.num(1000 * i)}));
    }
    EXPECT_EQ(a.timeView(125), a.gameTimeText(125));
    EXPECT_EQ(a.tf("msg.no_such_key_at_all"), "msg.no_such_key_at_all");
  });
  ASSERT_EQ(made.size(), expected.size());
  for (std::size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i], expected[i]) << i;
  const std::size_t pool = app.frameTexts.size();
  EXPECT_GE(pool, 600u);
  h.draw([&](game::App& a) { a.tf("house.level", {"2"}); });
  EXPECT_EQ(app.frameTextsUsed, 1u);
  EXPECT_EQ(app.frameTexts.size(), pool);  // the storage stays for the next busy pass
}

TEST(FrameTexts, WrapAgainOnlyWhenTextOrWidthChange) {
  harness::Panel h;
  game::App& app = h.app();
  const std::string text = "The builders are at work here. When they are done the building opens by itself.";
  const std::vector<std::string>* first = nullptr;
  const std::string* storage = nullptr;
  h.draw([&](game::App& a) {
    first = &a.wrapped(0, text, 200);
    storage = &(*first)[0];
    EXPECT_EQ(*first, a.ui.wrap(0, text, 200));
    EXPECT_GT(first->size(), 1u);
  });
  h.draw([&](game::App& a) {
    const std::vector<std::string>& again = a.wrapped(0, text, 200);
    EXPECT_EQ(&again, first);
    EXPECT_EQ(&again[0], storage);  // not wrapped again: the same lines
  });
  h.draw([&](game::App& a) {
    EXPECT_EQ(a.wrapped(0, text, 120), a.ui.wrap(0, text, 120));
    EXPECT_EQ(a.wrapped(0, "Short.", 120), (std::vector<std::string>{"Short."}));
  });
  EXPECT_EQ(app.wrapsUsed, 2u);
}

TEST(Names, KeysAreFoundWithoutBuildingAStringAndMissingOnesShowTheirKey) {
  harness::Panel h;
  EXPECT_STREQ(game::kindText(core::Kind::bakery), i18n::tr("bld.bakery"));
  EXPECT_EQ(game::kindName(core::Kind::bakery), i18n::tr("bld.bakery"));
  EXPECT_STREQ(game::gearKindName(0, true), i18n::tr("gear.0.1"));
  EXPECT_STREQ(game::trKey({"item.", "no_such_item"}), "item.no_such_item");
  EXPECT_EQ(game::trKey({"item.", "no_such_item"}), game::trKey({"item.", "no_such_item"}));  // kept once
  EXPECT_STREQ(game::trKey({std::string(200, 'x')}), "?");  // a key longer than any the catalogue has
}

}  // namespace
