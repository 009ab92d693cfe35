// The production section of a working building's panel: who works there (or
// whom to hire), the queue slots with their two-tap cancel, the goods waiting
// to be carried away, the recipe cards that queue work (production.cpp), and
// the status of the buildings that work without recipes (services.cpp).
#pragma once

#include "core/model/state.h"

namespace game {

struct App;

// Queue places drawn one by one before the rest go into a count: as many as
// fit half the width, at least one.
int shownSlots(int places, float width, float uiScale);
// The staff row, the queue slots and the waiting goods.
void drawStaffAndQueue(App& app, const core::Building& building, float x, float y, float w, float h);
// The recipe cards from `top` to the bottom of the content, scrolled.
void drawRecipes(App& app, const core::Building& building, float x, float top, float w, float bottom);
// Auto mode (automode.cpp): whether any recipe of the kind may run by itself;
// the bar with the badge and the summary; a recipe card's gear; a slot's marker.
bool hasAutoBar(const core::Building& building);
void drawAutoBar(App& app, const core::Building& building, float x, float top, float w);
void drawAutoGear(App& app, const core::Building& building, int recipeIndex, float cardRight, float cardTop);
void drawAutoMarker(App& app, const core::Building& building, const core::Task& task, float slotX, float slotY);
// The hunting lodge's, fire station's or hospital's status from `top`; other kinds draw nothing.
void drawServiceSection(App& app, const core::Building& building, float x, float top, float w, float bottom);

}  // namespace game
