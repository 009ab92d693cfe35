// The application object: one per run, made by main after the GL context
// exists and driven by event and frame until shutdown. It owns the 3D scene,
// the camera and the 2D interface, and holds all state of the shell: the
// screen, the open panel, the selection, the pointer, the hit areas, the App
// clock and the test-switch state. The live game and settings are not members:
// they belong to store.
//   app.cpp         defaults, clock, number formats, init and context loss
//   frame.cpp       one frame: clock, tick, journal, 3D pass, 2D pass
//   journaltick.cpp the journal's view lines, differences and state dumps
//   jobeffects.cpp  particles, sounds and floaters of the running work; follow
//   iconatlas.cpp   the icon atlas cells and their pictures
//   screenshot.cpp  the frame as a BMP file
//   screens.cpp     screens, overlays and panels still to come (empty bodies)
//   ui/names.cpp    villager titles, shortages, cost lines, game-clock durations
//   ui/toasts.cpp   the toast queue and its pill
//   ui/eventtext.cpp the sentences of events and news
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/model/records.h"
#include "core/save/journal.h"
#include "render/scene/camera.h"
#include "render/scene/ghost.h"
#include "render/scene/scene.h"
#include "render/text/ui.h"

struct SDL_Window;
union SDL_Event;

namespace core {
struct Villager;
}

namespace game {

// Build constants shared by start-up, the crash reporter and the help text.
inline constexpr const char* kDisplayName = "Varnolle's Ostrel";
inline constexpr const char* kFileWord = "ztVarnolleOstrel";
inline constexpr const char* kPackageId = "ztvarnolleostrel";
inline constexpr const char* kVersion = "1.2.0";
inline constexpr int kBuildNumber = 1325;

// Screens.
inline constexpr int kSplash = 0, kTitle = 1, kGame = 2;

// Queries ---------------------------------------------------------------------
// Name of a panel for journal lines and the layout checker; "build-3" style for
// the three tabbed panels, "panel<n>" for an unknown id.
std::string screenName(int panel, int buildTab, int ordersTab, int rewardsTab);
// The UI scale of a drawable: min(h / 720, w / 1280) clamped to [0.55, 3].
float uiScaleFor(int width, int height);
// Digits of |value| grouped by three with `separator`, "-" in front when negative.
std::string groupDigits(std::int64_t value, char separator);
// A duration as "m:ss" below an hour, else "h:mm:ss"; negative counts as 0.
std::string durationText(double seconds);
// Shots of the working hunters that fall in (after, upTo].
int huntShotsBetween(const core::Game& game, double after, double upTo);

struct App {
  // ---- Types ----
  // One clickable area of one frame.
  struct Hit {
    float x = 0, y = 0, w = 0, h = 0;
    std::function<void()> onTap;
    bool repeat = false;   // repeats while held (steppers)
    bool blocker = false;  // swallows taps, no handler
  };
  // One queued message, already translated.
  struct Toast {
    std::string text;      // compared byte for byte to drop duplicates
    double start = -1;     // App time it reached the front; -1 while it waits
    bool important = false;  // red-brown pill instead of green
  };
  // What the frame already turned into particles and sounds for one running job.
  struct JobEffects {
    double startSeen = 0;
    int hitsShown = 0;
    bool finishShown = false;
    int deliveriesShown = 0;
    int waitShown = 0;
  };

  // ---- Owned parts ----
  render::Scene scene;
  render::UI ui;
  render::Camera camera;
  SDL_Window* window = nullptr;  // not owned

  // ---- Clock and run state ----
  double timeScale = 1.0;
  double clockOrigin = 0;        // Unix seconds; main sets it to the start time
  double appTime = 0;            // sum of the frame steps
  int screen = kSplash;
  double screenSince = 0;
  bool introDecided = false;
  bool playIntro = true;
  std::string introMode;         // "title", "splash", "auto" or empty
  std::string crashReport;
  bool saveSoon = false;
  bool quitRequested = false;
  bool layoutCheck = false;
  bool atlasSkipped = false;     // layout-check runs draw no icons
  int atlasNext = -1;            // next picture of the atlas plan to draw; -1 none pending
  double lastFrameBegan = 0;     // steady clock seconds, for the atlas's slices

  // ---- Screen geometry and pointer ----
  int screenW = 0, screenH = 1;
  float uiScale = 1.0f;
  int insets[4] = {0, 0, 0, 0};  // left, top, right, bottom
  float pointerX = 0, pointerY = 0;
  float pressX = 0, pressY = 0;  // where the press began
  bool pressed = false, dragging = false, fromTouch = false, pinching = false;
  double repeatNext = 0;
  int repeatCount = 0;
  std::vector<Hit> hits;         // being drawn this frame
  std::vector<Hit> lastHits;     // drawn by the last frame; input tests these
  std::vector<std::array<int, 4>> clipStack;

  // ---- Screens, panels and selection ----
  int panel = 0;
  int buildTab = 0, ordersTab = 0, rewardsTab = 0, seaTab = 0, logTab = 0, storageTab = 0,
      villagersTab = 0, economyTab = 0;
  float panelScroll = 0, panelScrollMax = 0;
  int selectedBuilding = 0, selectedVillager = 0;
  int fpVillager = 0;
  render::Camera savedCamera;
  render::Camera islandView;     // the camera the splash flies towards
  int followVillager = 0;
  double followUntil = 0;
  float followX = 0, followZ = 0;  // where the followed villager was last seen
  bool followSeen = false;
  double fpLostSince = -1;       // App time the first-person villager went out of sight
  float fpYaw = 0, fpPitch = -0.12f;
  bool fpYawSet = false;         // the eye took the pose's heading once
  std::string confirmKey;
  double confirmTime = 0;
  bool placing = false;
  render::Ghost ghost;
  std::vector<Toast> toasts;
  int levelShown = 1, levelTo = 1;
  double levelTime = 0;
  std::vector<core::Reward> levelRewards;
  std::map<int, JobEffects> jobEffects;
  double lastShotCheck = 0;

  // ---- Journal ----
  bool journalStarted = false;
  core::JournalSnap lastSnap;
  double nextDiffTime = 0, nextStateTime = 0;
  int loggedPanel = -1, loggedVillager = 0, loggedBuilding = 0;

  // ---- Test switches ----
  bool hideUi = false;
  bool lineup = false;
  int pictureKind = -1;
  float pictureScale = 0.6f;
  bool levelChestShowing = false;
  bool wheelAuto = false;
  double wheelCountdown = -1;
  bool faceCloseUp = false;

  // ---- Frame-to-frame memory ----
  std::string bakedLanguage;     // language whose sample text the UI has
  bool overlayLayer = false;
  bool tipHovered = false;

  // ---- Queries ----
  double now() const;                         // the scaled wall clock, Unix seconds
  std::string timeText(double seconds) const;
  std::string num(std::int64_t value) const;  // grouped digits, "." in German

  // ---- Names, prices, durations and event texts (ui/names.cpp, ui/eventtext.cpp) ----
  std::string villagerTitle(const core::Villager& villager) const;  // "name  ·  job", or "· Child"
  // What the live game lacks for a price or a recipe, "Missing: ..."; empty when nothing.
  std::string missingText(const core::Cost& cost) const;
  std::string missingText(const core::Recipe& recipe) const;
  std::string joinMissing(const std::vector<std::string>& parts) const;  // empty list: ""
  // A price as icon-and-count parts from the top left (or centred on) x, y;
  // a line wider than maxWidth (> 0) shows only the need of the parts that are met.
  void costLine(float x, float y, const core::Cost& cost, bool centred, float maxWidth);
  std::string gameTimeText(double seconds) const;  // a real second read as a game minute
  // The sentence of an event or news item: the fields of `args` translated by
  // their prefixes and filled into the key's text.
  std::string eventText(const std::string& key, const std::string& args) const;
  std::string gearName(const core::Gear& piece) const;  // "Helmet · Rare"
  std::string isleTitle(int isle) const;                // "Home island" for 0, "?" off the chart

  // ---- Commands: toasts (ui/toasts.cpp) ----
  // Queues a message (at most four kept, a text already queued is dropped) and journals it.
  void toast(const std::string& text, bool important);

  // ---- Commands: lifecycle (app.cpp) ----
  App();
  bool init(SDL_Window* window, const std::string& fontDir, std::string* error);
  void contextLost();
  bool contextRestored(std::string* error);
  void event(const SDL_Event& event);         // input dispatch
  void frame(double dt);                      // frame.cpp
  bool saveScreenshot(const std::string& path);  // screenshot.cpp
  // The icon atlas (iconatlas.cpp): the whole of it at once, or begun empty
  // and then drawn a few pictures per frame so the first frame need not wait.
  void buildAtlas();
  bool startAtlas();                          // cleared; false when it cannot be a render target
  void atlasStep(double budget);              // pictures for up to `budget` seconds (< 0 all), mipmaps at the end
  bool atlasFilling() const { return atlasNext >= 0; }

  // ---- Commands: journal (journaltick.cpp) ----
  void journalTick();
  void journalState(const std::string& reason);

  // ---- Frame pieces (frame.cpp) ----
  void drawIconSheet(int first);
  void openPanel(int id);
  void firstPersonStep(double dt);   // the eye at the villager's pose, or leave
  void leaveFirstPerson();           // the ordinary camera back, viewport kept
  bool drawTestPicture();            // lineup and picture modes; true when the frame ends there

  // ---- The island's running work (jobeffects.cpp) ----
  void followStep(double dt);        // the camera eases towards a followed villager
  void huntShots(double now);        // a shot sound for every shot since the last check
  void workEffects(double now);      // particles, sounds and floaters of hits, finishes, deliveries
  void levelUpCheck();               // a level gained opens the level chest (not while placing)

  // ---- Screens, overlays and panels drawn by later pieces (screens.cpp) ----
  void soundscape();
  void enterTitle();
  void layoutCheckSweep();           // the panel and language sweeps of layout-check runs
  void updateGhost(float x, float y);
  void drawLighthouseBeams();
  void drawWorldBubbles();
  void drawGatherBubbles();
  void drawIdle();
  void drawWishes();
  void drawSleep();
  void drawSites();
  void drawSelection();
  void drawFloaters();
  void drawHud();
  void drawPlacing();
  void drawPanel();
  void drawItemTip();
  void drawFlies();
  void drawToasts();                 // ui/toasts.cpp: advances the queue, draws the front
  void drawTitle();
  void drawSplash();
  void drawFirstPersonBar();
  // A text rising from a ground point, with an atlas icon (-1 none) in 0xRRGGBB.
  void floatAt(float x, float z, const std::string& text, int icon, std::uint32_t colour);
};

}  // namespace game
