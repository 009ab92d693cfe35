// Input that waits for a drawn frame keeps its order, whatever comes in one
// slow frame: a release always meets its press and a key up its key down, so
// nothing stays held. What changes the screen (a tap that acted, a key or a
// right click that closed a panel, a drag, a resized window) makes the next
// press wait for the frame that shows the change; a press that waited across
// a hidden window does nothing, and what was aimed at a panel that closed
// meanwhile does nothing either. Every event goes through App::event as the
// main loop sends it; a frame is a pass of the panel harness.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/model/state.h"
#include "game/panels/economy/economy.h"
#include "game/panels/storage/storage.h"
#include "game/shell/app.h"
#include "i18n/i18n.h"
#include "tests/game/overlays/overlay_fixture.h"

namespace {

using overlaytest::Overlay;

// SDL events as the platform sends them.
struct Send {
  harness::Panel& h;
  game::App& app = h.app();

  void press(float x, float y, int clicks = 1) { h.button(SDL_MOUSEBUTTONDOWN, x, y, clicks); }
  void release(float x, float y, int clicks = 1) { h.button(SDL_MOUSEBUTTONUP, x, y, clicks); }
  void click(float x, float y, int clicks = 1) { h.click(x, y, clicks); }
  void rightClick(float x, float y) {
    h.button(SDL_MOUSEBUTTONDOWN, x, y, 1, SDL_BUTTON_RIGHT);
    h.button(SDL_MOUSEBUTTONUP, x, y, 1, SDL_BUTTON_RIGHT);
  }
  void move(float x, float y, bool held) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = int(x);
    e.motion.y = int(y);
    e.motion.state = held ? SDL_BUTTON_LMASK : 0;
    app.event(e);
  }
  void key(SDL_Keycode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    app.event(e);
  }
  void keyTap(SDL_Keycode code) {
    key(code, true);
    key(code, false);
  }
  void sidewaysWheel() {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.x = 1;
    e.wheel.preciseX = 1;
    app.event(e);
  }
  void finger() {
    // The dispatch asks SDL for the device's fingers: its touch list lives in
    // the video subsystem, here the offscreen driver's.
    static const bool video = SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    ASSERT_TRUE(video) << SDL_GetError();
    SDL_Event e{};
    e.type = SDL_FINGERMOTION;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    app.event(e);
  }
  void resized(int w, int h) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = w;
    e.window.data2 = h;
    app.event(e);
  }
};

struct Point {
  float x = -1, y = -1;
};
Point middle(const game::App::Hit* hit) {
  if (!hit) return {};
  return {hit->x + hit->w / 2, hit->y + hit->h / 2};
}

// A round button of the HUD by the label its pill shows.
const game::App::Hit* named(const game::App& app, std::string_view label) {
  for (auto it = app.lastHits.rbegin(); it != app.lastHits.rend(); ++it)
    if (it->nameSize && std::string_view(app.lastButtonTaps.labels).substr(it->nameAt, it->nameSize) == label)
      return &*it;
  return nullptr;
}

int clay(const core::Game& g) { return g.inventory[std::size_t(core::Item::clay)]; }
int goods(const core::Game& g) { return std::accumulate(g.inventory.begin(), g.inventory.end(), 0); }

void openStorage(Overlay& o, int stock) {
  o.g.level = o.g.chestSeen = 10;
  o.g.inventory.fill(0);
  o.g.inventory[std::size_t(core::Item::clay)] = stock;
  o.app.screen = game::kGame;
  o.app.panel = 6;
  o.app.sellItem = int(core::Item::clay);
}

void openMarket(Overlay& o) {
  o.g.level = o.g.chestSeen = 10;
  o.g.coins = 100000;
  o.g.inventory.fill(0);
  o.app.screen = game::kGame;
  o.app.panel = game::kEconomyPanel;
  o.app.economyTab = 1;
  o.app.economyStep = 0;
}

// The island with the HUD drawn, and where its Build button is.
Point hudBuild(Overlay& o);

const auto kScreen = [](game::App& a) {
  if (a.panel) a.drawPanel();
  else a.drawHud();
};

// Frames for `seconds`, each with its held-button repeat first, as the program runs them.
void frames(Overlay& o, double seconds) {
  for (double t = 0; t < seconds; t += 1.0 / 60) {
    o.h.advance(1.0 / 60);
    o.app.repeatHeld();
    o.frame(kScreen);
  }
}

Point hudBuild(Overlay& o) {
  o.app.screen = game::kGame;
  o.frame(kScreen);
  return middle(named(o.app, i18n::tr("hud.build")));
}

TEST(Waiting, ABurstAfterAnActingTapKeepsItsOrderSoNothingStaysHeld) {
  enum Kind { kWheel, kKey, kFinger };
  enum Tail { kKeyAlone, kPressAround };
  for (const Kind kind : {kWheel, kKey, kFinger}) {
    for (const int burst : {127, 1000, 4000}) {
      for (const Tail tail : {kKeyAlone, kPressAround}) {
        SCOPED_TRACE(std::string(kind == kWheel ? "wheel" : kind == kKey ? "key" : "finger") + " x " +
                     std::to_string(burst) + (tail == kKeyAlone ? ", then W down and up" : ", inside a press"));
        Overlay o;
        openStorage(o, 300);
        o.frame(kScreen);
        Send send{o.h};
        const Point ten = middle(o.h.labelled(game::amountLabel(10)));
        ASSERT_GE(ten.x, 0);
        send.click(ten.x, ten.y);  // acts: what follows in this frame meets the next one
        ASSERT_EQ(clay(o.g), 290);
        const Point island{40, 700};  // beside the panel: no hit, the panel closes
        if (tail == kPressAround) send.press(island.x, island.y);
        for (int i = 0; i < burst; ++i) {
          if (kind == kWheel) send.sidewaysWheel();
          if (kind == kKey) send.keyTap(SDLK_x);
          if (kind == kFinger) send.finger();
        }
        send.key(SDLK_w, true);
        send.key(SDLK_w, false);
        if (tail == kPressAround) send.release(island.x, island.y);
        o.frame(kScreen);
        o.frame(kScreen);
        EXPECT_FALSE(o.app.heldKeys[0]) << "W let go last";
        EXPECT_FALSE(o.app.pressed) << "the release met its press";
        EXPECT_EQ(o.app.waitingEvents.size(), 0u);
        EXPECT_EQ(clay(o.g), 290) << "no press left to repeat";
        if (tail == kPressAround) {
          EXPECT_EQ(o.app.panel, 0) << "the click beside the panel closed it, once";
        }
        const float camera = o.app.camera.tx;
        send.move(300, 300, false);
        send.move(500, 500, false);
        EXPECT_EQ(o.app.camera.tx, camera) << "a plain move pans nothing";
      }
    }
  }
}

// A press read after a burst acts once, as it would alone: it is replayed
// with its release, never held to repeat.
TEST(Waiting, APressAfterABurstActsOnceWhereItWouldRepeatIfHeld) {
  struct Case {
    const char* what;
    std::function<void(Overlay&)> open;
    std::string first, second;
    std::function<int(Overlay&)> measure;
    int change;
  };
  const Case cases[] = {
      {"storage, 300 clay: 10x, 127 wheels, 1x", [](Overlay& o) { openStorage(o, 300); }, game::amountLabel(10),
       game::amountLabel(1), [](Overlay& o) { return -clay(o.g); }, 11},
      {"the market: Buy, 127 wheels, Buy", openMarket, i18n::tr("eco.buy"), i18n::tr("eco.buy"),
       [](Overlay& o) { return goods(o.g); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Overlay o;
    c.open(o);
    o.frame(kScreen);
    Send send{o.h};
    const int before = c.measure(o);
    const Point first = middle(o.h.labelled(c.first)), second = middle(o.h.labelled(c.second));
    ASSERT_GE(first.x, 0);
    ASSERT_GE(second.x, 0);
    send.click(first.x, first.y);
    for (int i = 0; i < 127; ++i) send.sidewaysWheel();
    send.click(second.x, second.y);
    frames(o, 3);
    EXPECT_EQ(c.measure(o) - before, c.change);
  }
}

// A key or a right click that closes or replaces the storage, then in the
// same frame a click where its buttons were: the storage is gone, so the
// click does nothing, as it would a frame later.
TEST(Waiting, AClickAfterAKeyOrRightClickThatClosedThePanelMeetsItGone) {
  struct Case {
    const char* what;
    std::function<void(Send&)> close;
  };
  const Case cases[] = {
      {"Escape", [](Send& s) { s.keyTap(SDLK_ESCAPE); }},
      {"a right click", [](Send& s) { s.rightClick(40, 700); }},
      {"B (the build menu)", [](Send& s) { s.keyTap(SDLK_b); }},
      {"O (the orders)", [](Send& s) { s.keyTap(SDLK_o); }},
  };
  for (const Case& c : cases) {
    for (const bool upgrade : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (upgrade ? ", then Upgrade" : ", then 1x"));
      Overlay o;
      openStorage(o, 30);
      o.g.coins = 1000000;
      o.frame(kScreen);
      Send send{o.h};
      const Point target = middle(o.h.labelled(upgrade ? i18n::tr("storage.upgrade") : game::amountLabel(1)));
      ASSERT_GE(target.x, 0);
      const int coins = o.g.coins, level = o.g.warehouseLevel;
      c.close(send);
      send.click(target.x, target.y);
      o.frame(kScreen);
      o.frame(kScreen);
      EXPECT_EQ(clay(o.g), 30);
      EXPECT_EQ(o.g.coins, coins);
      EXPECT_EQ(o.g.warehouseLevel, level);
      EXPECT_NE(o.app.panel, 6);
      const std::vector<std::string> lines = o.h.journal();
      EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.find("ignored: not what was drawn under it") != std::string::npos; }),
                lines.end())
          << "the journal says why the click did nothing";
    }
  }
}

TEST(Waiting, ARunOfMotionThatWaitedStaysADrag) {
  Overlay o;
  Send send{o.h};
  const Point build = hudBuild(o);
  ASSERT_GE(build.x, 0);
  const std::uint8_t muted = store::settings().muted;
  o.app.toggleSound();  // as the speaker's tap would: the screen changed
  o.app.screenChanged = true;
  send.press(build.x, build.y);
  send.move(build.x, build.y - 40, true);
  send.move(build.x, build.y - 2, true);
  send.release(build.x, build.y - 2);
  o.frame(kScreen);
  EXPECT_EQ(o.app.panel, 0) << "a press dragged 40 px and back is no tap";
  store::settings().muted = muted;
}

// The window hidden while a press waited: what it was aimed at is gone with
// the frame, so it does nothing; its release still ends it.
TEST(Waiting, APressThatWaitedAcrossAHiddenWindowDoesNothing) {
  for (const bool market : {false, true}) {
    SCOPED_TRACE(market ? "the market's Buy, hidden 30 minutes" : "the HUD's Build");
    Overlay o;
    if (market) openMarket(o);
    o.app.screen = game::kGame;
    o.frame(kScreen);
    Send send{o.h};
    const Point target = middle(market ? o.h.labelled(i18n::tr("eco.buy")) : named(o.app, i18n::tr("hud.build")));
    ASSERT_GE(target.x, 0);
    const int before = goods(o.g);
    o.app.screenChanged = true;  // a tap acted in this frame
    send.click(target.x, target.y);
    for (int i = 0; i < 2; ++i) o.h.hiddenPass(market ? 900 : 0.25);
    o.frame(kScreen);
    EXPECT_EQ(o.app.panel, market ? game::kEconomyPanel : 0);
    EXPECT_EQ(goods(o.g), before);
    EXPECT_FALSE(o.app.pressed);
    const std::vector<std::string> lines = o.h.journal();
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.find("ignored: nothing was drawn") != std::string::npos; }),
              lines.end());
  }
}

// A movement key held on the island is let go while the rename editor or
// first person has the keys: the camera does not pan on.
TEST(Waiting, AKeyLetGoWhileTheEditorOrFirstPersonHasTheKeysIsLetGo) {
  for (const bool editor : {true, false}) {
    SCOPED_TRACE(editor ? "the rename editor" : "first person");
    Overlay o;
    o.app.screen = game::kGame;
    core::Villager* v = o.villager(core::Job::baker);
    Send send{o.h};
    send.key(SDLK_w, true);
    ASSERT_TRUE(o.app.heldKeys[0]);
    if (editor) {
      o.app.personVillager = v->id;
      o.app.panel = 19;
      o.app.startRename();
    } else {
      o.app.fpVillager = v->id;
    }
    send.key(SDLK_w, false);
    send.key(editor ? SDLK_RETURN : SDLK_ESCAPE, true);
    EXPECT_FALSE(o.app.heldKeys[0]);
  }
}

// A resized window lays the screen out anew: a click read in the same pass
// waits for the frame laid out for the new size.
TEST(Waiting, AClickAfterAResizeWaitsForTheNewLayout) {
  Overlay o;
  Send send{o.h};
  const Point build = hudBuild(o);
  ASSERT_GE(build.x, 0);
  send.resized(1280, 720);
  send.click(build.x, build.y);
  EXPECT_EQ(o.app.panel, 0) << "it waits";
  o.frame(kScreen);
  EXPECT_EQ(o.app.panel, 1) << "and meets Build where the new layout has it";
}

}  // namespace
