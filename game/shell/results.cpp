// Stand-ins, kept as small as they can be, for the command reports that the
// panel host brings: placing, taps and the rename editor already call them.
// Each does the least its callers need.
#include <cstdlib>

#include "core/model/state.h"
#include "game/shell/app.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "sound/sound.h"

namespace game {

// A command's answer: journalled; a refusal sounds and shows its text.
void App::result(core::Result r, bool quiet) {
  const std::string key = core::resultKey(r);
  journalline("result " + key);
  if (std::getenv("ZTOSTREL_TRACE")) logline("INFO", "trace: result " + key);
  if (r != core::Result::ok) {
    sound::play(sound::Sfx::Fail, 1.0f);
    toast(i18n::tr(key.c_str()), true);
  } else if (!quiet) {
    toast(i18n::tr("msg.ok"), false);
  }
}

void App::afterAction() {
  saveSoon = true;
  levelUpCheck();
}

std::string App::rewardText(const core::Reward& reward) const {
  if (reward.count >= 1 && reward.coins >= 1) return num(reward.coins) + " + " + std::to_string(reward.count);
  if (reward.count >= 1) return std::to_string(reward.count) + "\u00D7";
  return num(reward.coins);
}

}  // namespace game
