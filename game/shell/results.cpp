// Every command's answer is reported the same way: a journal line, a trace
// line when tracing, and for a refusal the fail sound and its text as a red
// toast. After a command that may have raised the level, the level chest is
// set up and opened (once placing has ended).
#include <cstdlib>

#include "core/model/result.h"
#include "core/model/state.h"
#include "game/shell/app.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

void App::result(core::Result r, bool quiet) {
  const char* key = core::resultKey(r);
  std::string line = "result ";
  line += key;
  journalline(line);
  if (std::getenv("ZTOSTREL_TRACE")) logline("INFO", "trace: " + line);
  if (r != core::Result::ok) {
    sound::play(sound::Sfx::Fail, 1.0f);
    keyToast(key, true);
  } else if (!quiet) {
    keyToast("msg.ok", false);
  }
}

void App::checkLevelUp() {
  const core::Game& g = store::game();
  if (screen != kGame || g.level <= g.chestSeen || panel == 15) return;
  levelFrom = levelTo = g.level;
  levelShownAt = appTime;
  chestOpened = false;
  levelChest = g.levelChest;
  // While placing, the record waits and the frame opens the chest once placing ends.
  if (!placing) panel = 15;
}

void App::afterAction() {
  saveSoon = true;
  checkLevelUp();
}

std::string App::rewardText(const core::Reward& reward) const {
  std::string text;
  rewardTextInto(reward, &text);
  return text;
}

void App::rewardTextInto(const core::Reward& reward, std::string* text) const {
  if (reward.blank) {
    text->append(i18n::tr("wheel.nothing"));
  } else if (reward.spins >= 1) {
    text->append(i18n::tr("wheel.again"));
  } else if (reward.card >= 0) {
    text->append(i18n::tr(("col." + std::to_string(reward.card)).c_str()));
  } else if (reward.count >= 1 && reward.coins >= 1) {
    appendNum(text, reward.coins);
    text->append(" + ").append(std::to_string(reward.count));
  } else if (reward.count >= 1) {
    text->append(std::to_string(reward.count)).append("\u00D7");
  } else {
    appendNum(text, reward.coins);
  }
}

std::string_view App::rewardTextView(const core::Reward& reward) {
  std::string& text = frameText();
  rewardTextInto(reward, &text);
  return text;
}

}  // namespace game
