// Auto mode of a workshop: the round badge that shows and switches it, the
// bar above the recipes with what runs and what a cycle costs, the gear on
// each recipe card that lists or unlists it, and the marker on queue slots.
#include <algorithm>
#include <string>

#include "core/building/production.h"
#include "game/panels/building/production.h"
#include "game/shell/app.h"
#include "game/ui/hitentry.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "platform/ztlayoutcheck.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

constexpr int kGearCell = 132;

const char* listedName(const core::Recipe& recipe) {
  return recipe.gearSlot >= 0 ? gearKindName(recipe.gearSlot, recipe.metal != 0) : itemText(recipe.out);
}

// The badge switches to the other state than the one it showed: whatever
// the workshop did by itself since, the player asked for that state.
void badgeTap(App& app, int buildingId, bool on) {
  core::Game& game = store::game();
  const core::Building* b = game.building(buildingId);
  if (!b) return;
  const core::Kind kind = b->kind;
  journalline(std::string("tap \"auto workshop\" ") + (on ? "off" : "on") + " building#" + std::to_string(buildingId));
  const core::Result r = core::setWorkshopAuto(game, buildingId, -1, !on);
  if (r == core::Result::ok) {
    sound::play(sound::Sfx::Tap, 1.0f);
    app.toast(i18n::fmt(on ? "wauto.off" : "wauto.on", {kindName(kind)}), false);
    app.saveSoon = true;
  }
  app.result(r, true);
}

// The gear lists a recipe it showed unlisted and unlists one it showed
// listed; a recipe already in the state asked for is left as it is.
void gearTap(App& app, int buildingId, int recipeIndex, bool listed) {
  core::Game& game = store::game();
  const core::Building* b = game.building(buildingId);
  const core::Recipe* recipe = core::recipe(recipeIndex);
  if (!b || !recipe) return;
  const bool on = !listed;
  if (b->hasAuto(recipeIndex) == on) {
    journalline(std::string("tap \"auto recipe\" ") + (on ? "on" : "off") + " building#" +
                std::to_string(buildingId) + " recipe#" + std::to_string(recipeIndex) + " ignored: already so");
    return;
  }
  const core::Kind kind = b->kind;
  journalline(std::string("tap \"auto recipe\" ") + (on ? "on" : "off") + " building#" + std::to_string(buildingId) +
              " recipe#" + std::to_string(recipeIndex));
  const core::Result r = core::toggleAutoRecipe(game, buildingId, recipeIndex);
  if (r == core::Result::no_material) {
    journalline("result msg.no_material (auto)");
    sound::play(sound::Sfx::Fail, 1.0f);
    app.toast(app.missingText(*recipe), true);
    return;
  }
  if (r == core::Result::ok) {
    sound::play(sound::Sfx::Tap, 1.0f);
    app.toast(i18n::fmt(on ? "wauto.on" : "wauto.off", {kindName(kind)}), false);
    app.saveSoon = true;
  }
  app.result(r, true);
}

}  // namespace

void App::autoBadge(float x, float y, float r, const core::Building& b, bool interactive) {
  const bool empty = b.autoRecipes.empty(), on = b.autoOn != 0;
  ui.rect(x - r, y - r, 2 * r, 2 * r, render::rgba(empty ? 0xC9C1B4 : on ? 0x5FA544 : 0x9A938A), r);
  ui.ring(x - r, y - r, 2 * r, 2 * r, render::rgba(on && !empty && b.autoNote != 0 ? 0xD2533F : 0xFFFFFF), r,
          std::max(0.14f * r, 1.5f));
  ui.icon(kGearCell, x - 0.78f * r, y - 0.78f * r, 1.56f * r, on && !empty ? 1.0f : 0.55f);
  if (!interactive || empty) return;
  // The margin is a finger's slack in design units: it grows with the scale, as the disc does.
  const int id = b.id;
  const float margin = 4 * uiScale;
  const HitEntry state(*this, entryKey({id, on}));  // a switch is the state it shows
  addHit(x - r - margin, y - r - margin, 2 * (r + margin), 2 * (r + margin), [this, id, on] { badgeTap(*this, id, on); });
}

bool hasAutoBar(const core::Building& b) {
  for (const core::Recipe* recipe : core::kindRecipes(b.kind))
    if (core::autoAllowed(*recipe)) return true;
  return false;
}

void drawAutoBar(App& app, const core::Building& b, float x, float top, float w) {
  const float s = app.uiScale;
  render::UI& ui = app.ui;
  const bool on = b.autoOn != 0;
  ui.rect(x, top, w, 40 * s, render::rgba(on ? 0xE3F1D8 : 0xEFE6D2), 10 * s);
  app.autoBadge(x + 24 * s, top + 20 * s, 15 * s, b, true);
  std::string& line = app.frameText();
  std::uint32_t colour = 0x7A6450;
  if (b.autoRecipes.empty()) {
    line = i18n::tr("wauto.pick");
  } else {
    const core::Game& game = store::game();
    std::string& names = app.frameText();
    int least = 0, most = 0;
    bool first = true;
    for (int index : b.autoRecipes) {
      const core::Recipe* recipe = core::recipe(index);
      if (!recipe) continue;
      if (!names.empty()) names += ", ";
      names += listedName(*recipe);
      const int fee = core::autoCycleCost(game, *recipe);
      least = first ? fee : std::min(least, fee);
      most = first ? fee : std::max(most, fee);
      first = false;
    }
    std::string& fee = app.frameText();
    app.appendNum(&fee, least);
    if (least != most) {
      fee.append("–");
      app.appendNum(&fee, most);
    }
    const std::string_view args[] = {names, fee};
    i18n::fmtInto(&line, on ? "wauto.line_on" : "wauto.line_off", args, 2);
    if (on) {
      colour = b.autoNote == 0 ? 0x3E2E22 : 0xD2533F;
      if (b.autoNote == int(core::Result::no_material))
        line.append(" · ").append(i18n::tr("wauto.wait_mat"));
      else if (b.autoNote != 0)
        line.append(" · ").append(i18n::tr(core::resultKey(core::Result(b.autoNote))));
    }
  }
  ui.fitText(0, x + 52 * s, top + (40 * s - ui.lineHeight(0)) / 2, line, render::rgba(colour),
             std::max(w - 60 * s, 0.0f), 0);
}

void drawAutoGear(App& app, const core::Building& b, int recipeIndex, float cardRight, float cardTop) {
  const float s = app.uiScale;
  render::UI& ui = app.ui;
  const bool listed = b.hasAuto(recipeIndex), on = b.autoOn != 0;
  const float r = 16 * s, cx = cardRight - 22 * s, cy = cardTop + 22 * s;
  ui.shadow(cx - r, cy - r + 2 * s, 2 * r, 2 * r, r, 3 * s, 0.25f);
  ui.rect(cx - r, cy - r, 2 * r, 2 * r, render::rgba(!listed ? 0xFFFFFF : on ? 0x5FA544 : 0x9A938A), r);
  ui.ring(cx - r, cy - r, 2 * r, 2 * r, render::rgba(listed && on ? 0x24561F : 0xF2B33D), r, 2.5f * s);
  ui.icon(kGearCell, cx - 0.8f * r, cy - 0.8f * r, 1.6f * r, listed ? 1.0f : 0.8f);
  if (ztlayout::enabled()) ui.lcBox(cx - r, cy - r, 2 * r, 2 * r, "button", true);
  const int id = b.id;
  const HitEntry state(app, entryKey({id, recipeIndex, listed}));  // a switch is the state it shows
  app.addHit(cx - r - 6 * s, cy - r - 6 * s, 2 * r + 12 * s, 2 * r + 12 * s,
             [&app, id, recipeIndex, listed] { gearTap(app, id, recipeIndex, listed); });
}

void drawAutoMarker(App& app, const core::Building& b, const core::Task& task, float slotX, float slotY) {
  if (b.autoOn != 1 || !b.hasAuto(task.recipe)) return;
  const float s = app.uiScale, cx = slotX + 7.7f * s, cy = slotY + 7.7f * s, r = 11 * s;
  app.ui.rect(cx - r, cy - r, 2 * r, 2 * r, render::rgba(0x5FA544), r);
  app.ui.icon(kGearCell, cx - 8.8f * s, cy - 8.8f * s, 17.6f * s, 1);
}

}  // namespace game
