// Set-ups the panels' double-click tables share: a staffed workshop, clay
// in the storage, a festival hour.
#pragma once

#include "core/island/builders.h"
#include "core/model/state.h"
#include "core/trade/festival.h"
#include "tests/game/harness/panel_harness.h"

namespace panelsetups {

// A workshop of this kind with its worker and goods for every recipe, its panel open.
inline core::Building* openWorkshop(harness::Panel& h, core::Kind kind, core::Job job, int level = 1) {
  core::Game& g = h.game();
  g.level = g.chestSeen = 30;
  g.inventory.fill(500);
  core::Building* b = core::addBuilding(g, kind, 10, 10);
  b->level = level;
  core::Villager* v = core::addVillager(g, job);
  v->work = b->id;
  b->worker = v->id;
  h.app().panel = 2;
  h.app().selectedBuilding = b->id;
  return b;
}

// Thirty clay in the storage, its bar of amounts open.
inline void openClayInStorage(harness::Panel& h) {
  core::Game& g = h.game();
  g.level = g.chestSeen = 10;
  g.inventory[std::size_t(core::Item::clay)] = 30;
  h.app().panel = 6;
  h.app().sellItem = int(core::Item::clay);
}

// The first hour from 1.7e9 on at which a festival runs, and goes on running.
inline double festivalHour() {
  double t = 1.7e9;
  while (!core::festivalActive(t) || !core::festivalActive(t + 600)) t += 3600;
  return t + 60;
}

}  // namespace panelsetups
