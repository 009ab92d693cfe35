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
//   panelhost.cpp   the open panel's dim, frame, title sign and close button
//   navigation.cpp  panels opened by name, the way to the title screen
//   results.cpp     command answers reported, level-ups, reward texts
//   hud/hud.cpp     the HUD over the island; hud/clock.cpp its clock pill
//   hud/firstpersonbar.cpp  the name, step arrows and back button in first person
//   overlays/selection.cpp  the selected villager's card and its pills
//   overlays/effects.cpp    floating texts, flying icons, lighthouse beams
//   panels/<area>/  the panels' bodies, one file per panel
//   panelstate.cpp  what the panels keep, and its reset when a panel closes
//   ui/hits.cpp ... the widget kit: hit areas and clips, widgets, close button, badges, faces
//   ui/names.cpp    villager titles, shortages, cost lines, game-clock durations
//   ui/toasts.cpp   the toast queue and its pill
//   ui/eventtext.cpp the sentences of events and news
//   panels/gearcards.cpp, panels/islands.cpp  the names of clothes and of islands; switching islands
//   panels/wishlist.cpp the wish list the market and the villager list share
//   game/input/     event dispatch, placing, island taps, first person, placing bar
//   game/front/     splash and title, save slots and island start, settings and
//                   language, about and licences, the crash report
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/records.h"
#include "core/model/result.h"
#include "core/save/journal.h"
#include "game/panels/lists.h"
#include "game/ui/handler.h"
#include "render/scene/camera.h"
#include "render/scene/ghost.h"
#include "render/scene/scene.h"
#include "render/text/ui.h"
#include "store/store.h"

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
// How long a first tap of a two-tap button stays armed, seconds of App time.
inline constexpr double kConfirmSeconds = 4;
// A press that moves further than this (times the UI scale) is a drag.
inline constexpr float kDragThreshold = 8;
// App::heldId of a press that began on no repeating button.
inline constexpr std::uint32_t kNotHeld = 0xFFFFFFFFu;
// The hold id of a panel's repeating button: which of its buttons (0..) for
// which entry (a good, 0..255); never 0.
constexpr std::uint32_t holdId(int button, int entry) {
  return (std::uint32_t(button) + 1) << 8 | (std::uint32_t(entry) & 0xFFu);
}

// Queries ---------------------------------------------------------------------
// Name of a panel for journal lines and the layout checker; "build-3" style for
// the three tabbed panels, "panel<n>" for an unknown id.
std::string screenName(int panel, int buildTab, int ordersTab, int rewardsTab);
// The UI scale of a drawable: min(h / 720, w / 1280) clamped to [0.55, 3].
float uiScaleFor(int width, int height);
// Digits of |value| grouped by three with `separator`, "-" in front when negative.
std::string groupDigits(std::int64_t value, char separator);
void appendGroupDigits(std::string* out, std::int64_t value, char separator);  // the same, added to out
// A duration as "m:ss" below an hour, else "h:mm:ss"; negative counts as 0.
std::string durationText(double seconds);
// Shots of the working hunters that fall in (after, upTo].
int huntShotsBetween(const core::Game& game, double after, double upTo);

// Where the host puts a panel: sized by its id, capped to the default size
// min(screen - (40, 150), (940, 560)) design units, centred, at least 70 s from the top.
struct PanelBox {
  float x = 0, y = 0, w = 0, h = 0;
};
PanelBox panelBox(int panel, int screenW, int screenH, float uiScale, float aboutHeight);

struct FlyPoint {
  float x = 0, y = 0;
};

struct App {
  // ---- Types ----
  // One clickable area of one frame, already cut to the clip it was registered under.
  struct Hit {
    float x = 0, y = 0, w = 0, h = 0;
    Handler handler;       // empty for a blocker
    bool blocker = false;  // set by block
    bool repeat = false;   // repeats while held (steppers); set through repeatLast
    std::uint32_t holdId = 0;  // which button a repeat hit is (a good and an action); 0 none given
    int tap = -1;          // a text button's entry in its frame's ButtonTaps, else -1
    std::uint32_t nameAt = 0, nameSize = 0;  // a round button's label in ButtonTaps::labels (trace lines)
    std::uint64_t entry = 0;  // what it stands for beyond its kind and label (a row's entry, a price): HitEntry
    bool again = false;    // a double click acts on it at every click (steppers, arrows, tabs): againLast
    bool byEntry = false;  // told apart by its entry alone, its label counts or names (ByEntry)
  };
  // What a press saw under it in the last frame drawn before it was read.
  struct Seen {
    std::uint64_t identity = 0;  // tapIdentity there
    float x = 0, y = 0;          // the press in that frame's pixels
    float hitX = 0, hitY = 0;    // the corner of the hit it fell on
    bool hit = false;            // on a hit area; else the island or the space beside a panel
    bool again = false;          // that hit's again
    bool blank = false;          // nothing drawn to see: a hidden window's pass
  };
  // One hit of the view a run of clicks began on.
  struct SeenHit {
    float x = 0, y = 0, w = 0, h = 0;
    std::uint64_t identity = 0;
    bool again = false;
  };
  // An event read while input waits for a frame, with what it saw when read.
  struct WaitingEvent {
    std::array<std::uint64_t, 8> bytes{};
    Seen seen;
  };
  // What the text buttons of one frame run after their journal line, and their
  // labels end to end: kept beside the hit list so a button's handler stays small.
  struct ButtonTap {
    Handler then;
    std::uint32_t labelAt = 0, labelSize = 0;
  };
  struct ButtonTaps {
    std::vector<ButtonTap> taps;
    std::string labels;
  };
  struct Clip {
    float x = 0, y = 0, w = 0, h = 0;
  };
  // One queued message, already translated.
  struct Toast {
    std::string text;      // compared byte for byte to drop duplicates
    double start = -1;     // App time it reached the front; -1 while it waits
    bool important = false;  // red-brown pill instead of green
    // A news toast's key and event arguments, so that a change of language
    // writes it again; empty for a text that stays as it was queued.
    std::string key, args;
    bool plain = false;  // the key is a catalogue text of its own (a command's result)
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
  bool pressOverPanel = false;   // a drag scrolls the panel instead of panning
  bool paintingWay = false;      // the press paints paths or roads
  bool heldKeys[8] = {};         // w, a, s, d, Up, Left, Down, Right
  double repeatNext = 0;
  int repeatCount = 0;
  // The repeat button the press began on (armHold): its hold id, kNotHeld
  // when the press began on none.
  std::uint32_t heldId = kNotHeld;
  int fingers = 0;               // on the touch device after the last finger event
  bool pinchPair = false;        // pinchIds hold the two fingers of the pinch
  std::int64_t pinchIds[2] = {0, 0};
  float pinchDist = 0;           // their last distance, pixels
  std::vector<Hit> hits;         // being drawn this frame
  std::vector<Hit> lastHits;     // drawn by the last frame; input tests these
  ButtonTaps buttonTaps, lastButtonTaps;  // beside hits and lastHits, swapped with them
  std::uint32_t hitFrame = 0;    // swaps so far: tells a button's handler which list holds it
  bool hitsStale = false;        // a pass that drew nothing forgot the last hits: taps wait for a drawn frame
  std::uint64_t hitEntry = 0;    // given to the hits registered now (HitEntry, game/ui/hitentry.h)
  int hitByEntry = 0;            // open ByEntry scopes: the hits registered now are told apart by entry alone
  // A run of clicks: the presses of one double (or triple) click, as the
  // platform counts them (game/ui/clickrun.cpp). The run's further presses
  // are placed in the view its first press was read on; what that press
  // acted on acts again only when it is a stepper.
  int pressClicks = 1;           // the platform's click count of the last left press, 1 a single click
  bool pressFurther = false;     // the last left press is a further click of a run whose first press acted
  Seen pressSeen;                // what the last left press is judged by
  // Why the last left press does nothing whatever lies under it, if it does not.
  enum class Refusal { kNone, kDouble, kChanged, kBlank };
  Refusal pressRefused = Refusal::kNone;
  std::uint64_t runFirst = 0;    // what the run acted on last (a Seen identity); 0 no run
  static constexpr std::uint64_t kRunOnNothing = ~0ull;  // a run whose first press changed nothing
  std::vector<SeenHit> runView;  // the hits of the frame the run's first press was read on
  int runScreen = 0, runPanel = 0;  // that frame's screen and panel
  // Input waits for the next drawn frame once the screen changed under it
  // (game/input/waiting.cpp): a press read after a tap acted, a key closed a
  // panel, a drag or a wheel moved rows, or the window was resized, meets
  // the frame that shows the change. Everything after it waits too, in order.
  bool screenChanged = false;    // since the last drawn frame
  bool inputWaits = false;       // events are held until that frame
  std::vector<WaitingEvent> waitingEvents, replayedEvents;  // storage kept: steady input allocates nothing
  int drawnWindowW = 0, drawnWindowH = 0;  // the window size the last drawn frame was laid out in
  std::vector<Clip> clipStack;   // each intersected with the one below it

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
  // Placing.
  bool placing = false;
  bool ghostPinned = false;      // set down by a tap, no longer following the pointer
  bool movingBuilding = false;
  int launchVessel = 0;          // the stowed boat going back on the water; 0 none
  int lastPaintCell[2] = {-1, -1};
  int lastRotation = 0;          // of the last successful build; a new placing starts with it
  render::Ghost ghost;
  // Texts of the placing bar and the item tooltip, made again only when what
  // they show or the language changes, so a steady frame makes no strings.
  std::string barTitle, barLanguage;
  int barTitleFor = -1;
  std::string tipTexts[3], tipLanguage;
  int tipTextsFor[2] = {-1, -1};  // item and stock
  std::vector<Toast> toasts;
  std::string toastLanguage;     // the language the news toasts were last written in
  std::map<int, JobEffects> jobEffects;
  double lastShotCheck = 0;

  // ---- Panel state: kept between frames, never saved; resetPanelState clears it on a close ----
  // Back link: a panel opened from another one returns to it through the close button.
  int backPanel = 0;             // the parent to return to, 0 none
  int backChild = 0;             // the one child panel during which the link holds
  float backScroll = 0;          // the parent's scroll to restore
  bool backLink = false;         // the villager page was opened from the villager list
  float backLinkScroll = 0;      // the list's scroll to restore
  std::array<int, 2> tileCell{}; // the land zone's column and row, or the nature tile's x and y
  // Building panels.
  int cancelBuilding = 0, cancelSlot = -1;  // the production queue's armed cancel
  core::Task cancelEntry;        // the task it was armed on: a slot holding another one is not armed
  int cancelGone = 0;            // its building's tasksGone then; a pause moves the task's times, not this
  double cancelTime = 0;
  int hireFor = 0;               // the building the villager list hires for
  int economyStep = 0;           // the economy panel's amount step, 0..4
  std::vector<const core::Building*> workshopRows;  // the workshops tab's cards this frame, kept so a frame makes no list
  int plantCrop = 0;             // the crop "plant all" sows (an item), wheat at start
  int swapGive = -1, swapWant = -1, swapAmount = 0, swapPage = 0;  // the swap shop's offer
  // Storage.
  int sellItem = -1;             // the sell grid's good
  int sellGridVessel = 0;        // the sell grid's stowed boat
  int bagPiece = -1;             // the clothes bag's piece (wardrobe index)
  bool wearPicker = false;       // choosing who wears the piece
  bool storagePreselect = false; // the sell grid and the bag select their first entry
  std::vector<int> sellCells;    // the sell grid's cells this frame, kept so a frame makes no list
  // People.
  std::map<int, OfferChoice> jobOffer;  // villager id -> the job offer its carousel was turned to
  std::vector<int> villagerOrder;  // ids as the villager list last listed them
  int jobPickVillager = 0;
  int personVillager = 0;        // the villager page's villager
  int wearSlot = -1;             // the villager page's clothes slot being chosen, 0..3
  bool renaming = false;         // the rename editor has the keyboard
  std::string renameText;        // UTF-8
  // Events log.
  std::int64_t logSeen = -1;     // events seen when the log was opened; -1 unset
  std::array<int, 2> logOpen{-1, -1};  // the expanded entry
  std::set<std::string, std::less<>> logFolded;  // folded meal rows: the event's time text and key
  // Sea.
  int chartShip = 0;             // the expedition ship waiting for a chart target
  int chartIsle = -1;            // the selected island of the chart
  int loadVessel = 0, loadDest = -1;   // the cargo or passenger trip: boat and destination
  std::map<int, int> loadGoods;  // item -> amount, in item order
  std::set<int> loadPassengers;  // villager ids
  int crewVessel = 0;            // the crew panel's boat
  // Wheel of fortune.
  double wheelSpinStart = -1;    // App time; -1 while idle
  // Radians: the spin's start and end, and the rest, kept within one turn so
  // that a long run of spins still stops on the segment it drew.
  double wheelFrom = 0, wheelTo = 0, wheelAngle = 0;
  core::Reward wheelPrize;
  double wheelResultTime = -1;   // when the last spin stopped
  int wheelTick = 0;             // the segment under the pointer last frame
  double wheelNextAuto = -1;     // the next automatic spin, -1 none
  // Level chest.
  int levelFrom = 1, levelTo = 1;
  double levelShownAt = 0, chestOpenedAt = 0;
  bool chestOpened = false;
  std::vector<core::Reward> levelChest;  // a copy of the game's chest when it was set up
  bool chestFlash = false;       // the opening flash was heard
  int chestLanded = 0;           // entries landed so far
  // The item tooltip the panels ask for with itemTip.
  struct ItemTip {
    int item = -1;               // -1 none
    float x = 0, y = 0, size = 0;
    double time = 0;             // App time of the request
  };
  ItemTip tip;
  bool tipHovered = false;       // an icon asked this frame; the frame clears it
  // Flying icons and the points they fly to (the HUD writes these every frame).
  struct Fly {
    int cell = 0;
    float x = 0, y = 0, toX = 0, toY = 0;
    double start = 0;            // App time, may lie ahead
  };
  std::vector<Fly> flies;
  // A text rising from the island for 1.6 s, with an atlas icon in front (-1 none).
  struct Floater {
    float x = 0, y = 0.9f, z = 0;  // world position; y is the height it starts at
    std::string text;
    int icon = -1;
    double start = 0;              // App time
    std::uint32_t colour = 0xFFFFFF;  // 0xRRGGBB
  };
  std::vector<Floater> floaters;   // in creation order
  std::array<float, 2> coinTarget{}, goodsTarget{}, rewardsTarget{};
  std::vector<int> knownSites;   // construction sites of the last frame
  std::vector<int> sitesNow;     // this frame's, swapped into knownSites at its end
  std::vector<std::string> siteTexts;  // the labels' texts, rewritten in place every frame
  bool slotsNewGame = false;     // the save slots start a new island
  std::vector<store::SlotInfo> slotInfos;  // the three slots' summaries, read at most every 2 s
  double slotInfosAt = -100;     // when the save slots' summaries were read; -100 stale
  float aboutHeight = 0;         // what the about screen needs at the panel's width, pixels; 0 before it opened
  // The about screen's texts, made again only when the language or the widths change.
  struct AboutTexts {
    std::string language;
    float textWidth = -1, cardWidth = -1;
    std::string version, licences;
    std::vector<std::string> tagline, disclaimer, disclaimerSmall;
  };
  AboutTexts aboutTexts;
  struct CrashTexts {            // the crash report screen's, likewise
    std::string language;
    float width = -1;
    std::vector<std::string> lines;
    std::string send, discard;
  };
  CrashTexts crashTexts;

  // ---- Soundscape: what the last frame heard, and when each sound may come again (App time) ----
  int soundPanel = 0;
  std::array<int, 8> soundTabs{};
  double nextFireSound = 0, nextBrigadeSound = 0, nextRepairSound = 0, nextNatureSound = 0;
  double nextThunder = 4.0;
  std::uint32_t soundRandom = 0x9E3779B9u;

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
  bool faceCloseUp = false;      // first person looks at the villager's face

  // ---- Layout-check sweeps (layoutsweep.cpp) ----
  std::vector<std::string> lcPanelList, lcLangList;
  int lcPanelIndex = 0, lcLangIndex = 0;
  double lcPanelStartTime = 0, lcLangStartTime = 0;  // App time
  int lcPanelStartFrame = 0, lcLangStartFrame = 0;
  int lcFrameLimit = 0;          // frames per language of a one-screen check; 0 none
  int lcFrameCount = 0;          // frames drawn in layout-check mode

  // ---- The HUD's kept values: recomputed only when what they show changes ----
  int hudXpLevel = -1;           // the level hudXpSum was summed for
  std::int64_t hudXpSum = 0;     // experience that reaches that level; 64-bit for level 100,000
  std::string hudText;           // a pill's or the bar's text, put together in place
  std::string hudFestText;       // the festival banner, remade once a second
  int hudFestSeconds = -1;
  std::array<std::string, 6> hudLabels;  // the main buttons' labels
  std::array<const char*, 6> hudLabelSource{};  // the catalogue texts they were copied from
  std::string hudLabelLanguage;  // the language they were copied in

  // ---- Frame-to-frame memory ----
  std::deque<std::string> frameTexts;  // the pass's formatted texts, kept for their storage
  std::size_t frameTextsUsed = 0;      // how many this pass has used; clearHits starts again
  struct Wrapped {                     // a paragraph as wrapped the last time this place asked
    int font = -1;
    float width = -1;
    std::string text;
    std::vector<std::string> lines;
  };
  std::deque<Wrapped> wraps;
  std::size_t wrapsUsed = 0;
  PanelLists lists;              // the panels' per-frame lists, refilled in place
  std::string bakedLanguage;     // language whose sample text the UI has
  std::string tracedGhost;       // the last ghost trace line written
  std::string tracedHits;        // and the last hit areas' line
  int tracedScreen = -1;         // and the screen
  double nextVillagerTrace = 0;  // steady clock seconds

  // ---- Queries ----
  double now() const;                         // the scaled wall clock, Unix seconds
  void litForNow();                           // before the scene's init: its lit program for the light now
  std::string timeText(double seconds) const;
  std::string num(std::int64_t value) const;  // grouped digits, "." in German
  void appendNum(std::string* out, std::int64_t value) const;  // the same added in place: no new string

  // ---- Names, prices, durations and event texts (ui/names.cpp, ui/eventtext.cpp) ----
  std::string villagerTitle(const core::Villager& villager) const;  // "name  ·  job", or "· Child"
  void villagerTitleInto(const core::Villager& villager, std::string* title) const;  // the same appended
  // What the live game lacks for a price or a recipe, "Missing: ..."; empty when nothing.
  std::string missingText(const core::Cost& cost) const;
  std::string missingText(const core::Recipe& recipe) const;
  std::string joinMissing(const std::vector<std::string>& parts) const;  // empty list: ""
  std::string_view missingView(const core::Cost& cost);  // missingText's, a text of this pass
  // A price as icon-and-count parts from the top left (or centred on) x, y;
  // a line wider than maxWidth (> 0) shows only the need of the parts that are met.
  void costLine(float x, float y, const core::Cost& cost, bool centred, float maxWidth);
  std::string gameTimeText(double seconds) const;  // a real second read as a game minute
  void gameTimeInto(double seconds, std::string* text) const;  // the same into a kept string
  // The sentence of an event or news item: the fields of `args` translated by
  // their prefixes and filled into the key's text.
  std::string eventText(const std::string& key, const std::string& args) const;
  std::string gearName(const core::Gear& piece) const;  // "Helmet · Rare"
  std::string_view gearNameView(const core::Gear& piece);  // the same, a text of this pass
  std::string gearStats(const core::Gear& piece) const;  // "+2 Loot · +1 Carrying", or "No stats"
  // A piece's card: swatch, name and bonus lines, keeping `reserved` pixels free at
  // the right for the caller's buttons; registers no hit area.
  void gearCard(float x, float y, float w, float h, const core::Gear& piece, bool highlighted, float reserved);
  std::string isleTitle(int isle) const;                // "Home island" for 0, "?" off the chart
  void isleTitleInto(int isle, std::string* title) const;  // the same appended
  std::string_view isleTitleView(int isle);             // the same, a text of this pass
  // Another settled island becomes the one played: panel closed, camera on its
  // town hall or harbour, nothing of the old island selected, a welcome toast.
  void switchTo(int isle);
  void forgetIsland();               // what the App remembers of the island being played, cleared

  // ---- Texts for this pass (ui/frametexts.cpp): valid until the next pass starts ----
  // The catalogue text with its %s and %d filled; once a steady frame's pool
  // has grown, formatting allocates nothing.
  std::string_view tf(const char* key, std::initializer_list<std::string_view> args = {});
  std::string_view numView(std::int64_t value);  // num()'s text
  std::string_view timeView(double seconds);     // gameTimeText()'s text
  std::string& frameText();                      // an empty string of the pool to fill
  // ui.wrap's lines, wrapped again only when the text, font or width differ
  // from what this pass's same call got the frame before.
  const std::vector<std::string>& wrapped(render::Font font, std::string_view text, float maxW);

  // ---- Commands: toasts (ui/toasts.cpp) ----
  // Queues a message (at most four kept, a text already queued is dropped) and journals it.
  void toast(const std::string& text, bool important);
  // The same for the sentence of an event (eventText), written again when the language changes.
  void newsToast(const std::string& key, const std::string& args, bool important);
  void keyToast(const char* key, bool important);  // a catalogue text that follows the language

  // ---- Commands: lifecycle (app.cpp) ----
  App();
  bool init(SDL_Window* window, const std::string& fontDir, std::string* error);
  void contextLost();
  bool contextRestored(std::string* error);
  void event(const SDL_Event& event);         // input dispatch
  void frame(double dt);                      // frame.cpp
  void unseenFrame(double dt);                // frame.cpp: nobody looks; the island lives on, nothing is drawn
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

  // ---- Command reports (results.cpp) ----
  // A command's answer: journalled; a refusal plays the fail sound and shows
  // its text as an important toast; a success shows "Done" unless quiet.
  void result(core::Result r, bool quiet);
  void checkLevelUp();               // a level above the chest seen sets up the chest (opens it unless placing)
  void afterAction();                // save soon, then the level-up check
  // A reward in a few characters: a card's name, "50 + 3", "3×" or the coins.
  std::string rewardText(const core::Reward& reward) const;
  void rewardTextInto(const core::Reward& reward, std::string* text) const;  // the same appended
  std::string_view rewardTextView(const core::Reward& reward);             // the same, a text of this pass
  bool phone() const { return false; }

  // ---- HUD (hud/hud.cpp, hud/clock.cpp) ----
  void drawHud();
  bool drawClockPill(float pillsEnd);  // false when it would reach over the pills
  void toggleSound();                // the speaker button: mute or sound on, journalled and saved
  const std::string& hudLabel(int slot, const char* key);  // a kept copy of a catalogue text

  // ---- Over the island (overlays/selection.cpp, overlays/effects.cpp) ----
  void drawSelection();              // the selected villager's card; drops a selection gone from view
  void autoWorkTapped(int villagerId, bool on, bool allowed);  // the auto pill, as it was when drawn
  void switchAutoWork(int villagerId, bool wasOn);  // the switch turned, its toast, saved soon
  void drawFloaters();               // advance, draw and drop the floating texts
  void drawFlies();                  // the same for the flying icons
  void drawLighthouseBeams();        // at night, over the water only
  // A text rising from a ground point, with an atlas icon (-1 none) in 0xRRGGBB.
  void floatAt(float x, float z, const std::string& text, int icon, std::uint32_t colour);

  // ---- Panels by name (navigation.cpp) ----
  // A name of the panel list, "name:tab", or a name that sets up a telling
  // island first ("house", "ruin", "hire", "load", "levelup:2.5" ...);
  // an unknown name leaves the open panel as it was.
  void openPanel(const std::string& name);
  void enterTitle();                 // to the title screen: placing ends, the island view is kept

  // ---- Panel host (panelhost.cpp) and the panels' bodies (panels/) ----
  void drawPanel();
  const char* panelTitle() const;    // the open panel's title; a building panel names its kind
  void fullScreenStub(const char* titleKey);  // a full-screen panel still to come: its title on a dim
  // Framed bodies, each given the content rectangle.
  void drawBuild(float x, float y, float w, float h);
  void drawBuilding(float x, float y, float w, float h);
  void drawField(float x, float y, float w, float h);
  void drawOrders(float x, float y, float w, float h);
  void drawShip(float x, float y, float w, float h);
  void drawStorage(float x, float y, float w, float h);
  void drawVillagers(float x, float y, float w, float h);
  void drawJobPick(float x, float y, float w, float h);
  void drawSettings(float x, float y, float w, float h);
  void drawZone(float x, float y, float w, float h);
  void drawNature(float x, float y, float w, float h);
  void drawAbout(float x, float y, float w, float h);
  float aboutHeightFor(float w);  // the about screen's natural height at this content width
  const AboutTexts& aboutTextsFor(float textW, float cardW);
  float aboutTextHeight(std::size_t taglineLines) const;
  float aboutCardHeight(bool small, std::size_t lines) const;
  void drawLicenses(float x, float y, float w, float h);
  void drawCrash(float x, float y, float w, float h);
  void drawRewards(float x, float y, float w, float h);
  void drawWheel(float x, float y, float w, float h);
  void drawPerson(float x, float y, float w, float h);
  void drawSea(float x, float y, float w, float h);
  void drawFleet(float x, float y, float w, float h);  // the sea panel's tabs, below their bar
  void drawChart(float x, float y, float w, float h);
  // The settled islands other than this one as a row of chips; a tap sets *destination,
  // which takes the first of them while it is below 0.
  void destChips(float x, float y, float w, int* destination);
  void drawLoad(float x, float y, float w, float h);
  void drawBoard(float x, float y, float w, float h);
  void drawJoy(float x, float y, float w, float h);
  void drawLog(float x, float y, float w, float h);
  void drawSlots(float x, float y, float w, float h);
  void drawCrew(float x, float y, float w, float h);
  void drawFestival(float x, float y, float w, float h);
  void drawTrader(float x, float y, float w, float h);
  void drawEconomy(float x, float y, float w, float h);
  // Shop counters the building panel draws for its kind (panels/shops/).
  void drawOutfitter(float x, float y, float w, float h);
  void drawSwap(float x, float y, float w, float h);
  // Pieces of framed bodies that more than one panel draws.
  // The goods in stock as cells (group -1 all, 0..5 one inventory group) with
  // the selection's detail bar; in storage also the stowed boats and throwing away.
  void drawSellGrid(float x, float y, float w, float h, int group, bool inStorage);
  void drawGearBag(float x, float y, float w, float h);   // the wardrobe's stacks, best first
  void drawWearPick(float x, float y, float w, float h);  // who wears the bag's piece
  void drawWishList(float x, float y, float w, float h);  // the open wishes with "Fulfil" (market and villager list)
  // Full-screen bodies: their own backdrop and controls.
  void drawLanguage();
  void drawLevelChest();
  // People (panels/people/): the villager card's switch, the villager page's arrows, the log's red rows.
  void autoSwitch(float x, float y, float w, float h, const core::Villager& villager);
  void stepPerson(int direction);    // -1 previous, +1 next, wrapping
  bool importantEvent(const std::string& key) const;

  // ---- Rewards (panels/rewards/) ----
  int rewardTier(const core::Reward& reward) const;  // 0, 1 or 2: cards by rarity, else by size
  void rewardIcon(const core::Reward& reward, float x, float y, float size);  // opaque, top left at x, y
  // An atlas cell over its tier's glow; shiny adds turning rays and a pulse; alpha scales every part.
  void fancyIcon(int cell, float x, float y, float size, int tier, bool shiny, float alpha);
  void flyReward(const core::Reward& reward, float x, float y);  // its icons fly from x, y to the HUD
  void rewTabs(float x, float y, float w, float* height);       // the rewards panel's four tabs
  bool spinWheelNow();               // false while a spin runs or when no spin is left

  // ---- Panel state (panelstate.cpp) ----
  void resetPanelState();            // every panel's choices to their cleared values, no panel open
  void closePanel();                 // closes the open panel: the editor stops, the state resets
  void stopRenaming();               // the rename editor lets go of the keyboard, name unchanged

  // ---- Hit areas and clips (game/ui/hits.cpp) ----
  bool hover(float x, float y, float w, float h) const;  // the pointer is inside; never after a touch
  void clipPush(float x, float y, float w, float h);     // for drawing and for hits, within the one below
  void clipPop();
  bool clipHit(float* x, float* y, float* w, float* h) const;  // cut to the top clip; false when empty
  void addHit(float x, float y, float w, float h, Handler handler);
  void block(float x, float y, float w, float h);        // swallows taps
  void nameHit(std::size_t before, std::string_view label);  // labels a hit added after `before`, for the trace
  void clearHits();                  // start of the 2D pass: the list being drawn emptied
  void swapHits();                   // end of the 2D pass: what was drawn is what input tests
  // A pass that drew nothing (the game moved on unseen): the last hits, their
  // button taps and the held button's repeat are forgotten, and a tap read
  // before the next drawn frame does nothing.
  void forgetHits();
  const Hit* hitAt(float x, float y) const;  // the topmost hit of the last frame there, or null
  const SeenHit* runViewAt(float x, float y) const;  // the same in the view the run began on
  // Marks the hit added after `before` (unless a blocker or clipped away) to
  // repeat while held, as the button `holdId` (not 0): a held press repeats
  // only the button it began on.
  void repeatLast(std::size_t before, std::uint32_t holdId);
  void armHold();                    // a press at pressX, pressY: the first repeat 0.45 s on, its button noted
  void repeatHeld();                 // a held repeat hit runs again: 0.32 x 0.85^n s apart, at least 0.05
  // Two-tap confirmations: one pending key at a time, armed for 4 s of App time.
  bool confirmArmed(std::string_view key) const;
  bool confirmTap(std::string_view key);  // arms and returns false, or confirms (clears) and returns true
  std::string_view tapLabel(const Hit& hit) const;  // a text button's label (either list), else empty
  // What a tap would act on, as one number: the hit's kind of handler, its
  // label (unless told apart by entry) and its entry, or the island (or the
  // space beside the open panel) when no hit lies there. Equal numbers are
  // the same control acting on the same thing in the same state.
  std::uint64_t tapIdentity(const Hit* hit) const;
  std::uint64_t islandIdentity(int onScreen, int openPanel, std::uint64_t pick) const;
  // Marks the hits added after `before` to act at every click of a double click.
  void againLast(std::size_t before);
  Seen seeAt(float x, float y) const;   // what the last drawn frame shows at a drawable point
  void keepRunView();                   // a run begins: the last drawn frame is its view
  // A left press with the platform's click count and what it saw when read:
  // placed in its run's view when it is a further click, judged as a single
  // press otherwise; pressSeen and pressRefused say how its release is judged.
  void beginPress(int clicks, const Seen& seen);
  // The hit now showing what the press saw, moved with it if it moved (a row
  // slid, a bubble bobbed), or null; *island when it saw no hit and none lies
  // there still.
  const Hit* meetSeen(float x, float y, bool* island) const;
  void refuseTap(Refusal why);             // a journal line: the tap does nothing
  // The input queue (game/input/waiting.cpp).
  void handleEvent(const SDL_Event& event, const Seen& seen);  // dispatch of one event, as read or replayed
  void holdEvent(const SDL_Event& event, const Seen& seen);    // waits for the next drawn frame
  void releaseWaitingInput();               // the frame is drawn: the waiting events go on
  void voidWaitingPresses();                // a pass drew nothing: the presses that wait saw nothing
  void noteDrawnWindow();                   // the window size the frame now drawn was laid out in

  // ---- Widgets (game/ui/widgets.cpp, closebutton.cpp) ----
  // A text button; journals its taps; disabled it swallows them. Colour 0 is green.
  bool button(float x, float y, float w, float h, std::string_view label, Handler handler,
              bool enabled = true, std::uint32_t colour = 0);
  // A round icon button (cell < 0 none), with an optional label pill and count badge.
  void roundButton(float cx, float cy, float r, int cell, std::string_view label, Handler handler,
                   bool active = false, int count = 0);
  void closeButton(float cx, float cy);    // the red close button, running closeTapped
  void closeTapped();                      // the wheel's way back, then a back link, else close
  void card(float x, float y, float w, float h, bool highlighted);
  void tabBg(float x, float y, float w, float h, bool active, bool hovered);
  void scrollbar(float x, float y, float h, float contentH);  // by panelScroll / panelScrollMax
  void itemTip(core::Item item, float x, float y, float size);  // hover or tap shows the item's tooltip

  // ---- Icons, badges and faces (game/ui/badges.cpp, faces.cpp) ----
  void coinIcon(float x, float y, float size);
  void starIcon(float x, float y, float size, std::uint32_t colour);  // colour unused
  void attentionBadge(float cx, float cy, float size);   // the orange "?"
  void stackBadge(float x, float y, int n);              // "×n" ending at x above y; nothing below 2
  void lockIcon(float x, float y, float size, render::RGBA body, render::RGBA shackle);
  void gearIcon(const core::Gear& gear, float x, float y, float size);
  int recipeOutCell(const core::Recipe& recipe) const;   // planks show their wood
  // A workshop's auto mode as a round badge; interactive and with recipes listed, a tap switches it.
  void autoBadge(float x, float y, float r, const core::Building& building, bool interactive);
  void moodFace(float cx, float cy, float r, int mood);  // mood clamped to 0..3
  void turnArrow(float cx, float cy, float size, int direction, std::uint32_t colour);
  void thickLine(float x1, float y1, float x2, float y2, float width, render::RGBA colour);
  float bubbleR(float tiles, float minimum, float maximum) const;  // island length to pixels, clamped

  // ---- Frame pieces (frame.cpp) ----
  void drawIconSheet(int first);
  void openPanel(int id);
  void firstPersonStep(double dt);   // the eye at the villager's pose, or leave

  // ---- Input (game/input/dispatch.cpp) ----
  void endRename(bool commit);       // close the editor; on commit rename the villager
  void startRename();                // the editor on the villager page's villager
  // Window points of a mouse event to drawable pixels.
  void toDrawable(int x, int y, float* px, float* py) const;
  void toDrawn(int x, int y, float* px, float* py) const;  // the same onto the layout of the last drawn frame
  // One finger event's outcome with the device's fingers already read: the
  // first two fingers' ids and drawable positions when there are two or more.
  void touchStep(int count, bool pairKnown, const std::int64_t ids[2], const float x[2], const float y[2]);
  void tap();                        // a release that is a tap, at the pointer
  void traceInput();                 // the ghost and the villagers on screen, for ZTOSTREL_TRACE runs

  // ---- Placing (game/input/placing.cpp) ----
  void startPlacing(core::Kind kind);
  void testPlace(const std::string& key);  // the test switch's form; unknown keys do nothing
  void startMoving(int buildingId);
  void startLaunch(int vesselId);    // only a stowed boat
  void cancelPlace();
  void updateGhost(float x, float y);  // under a screen point, checked
  void rotateGhost();
  core::Result ghostResult() const;  // the check at the ghost's cell and rotation
  void confirmPlace();               // build, move or launch; keeps placing fields, decorations, ways
  void paintWay(float x, float y);   // during a drag; the press cell first
  void paintWayAt(float x, float y); // one cell, once per visit
  bool boatArmed(int vesselId) const;  // its sale waits for the second tap
  void sellBoat(int vesselId);       // one tap of the sell button
  bool placingWay() const;           // placing a path, road, tarmac or path remover

  // ---- Island taps (game/input/worldtap.cpp) ----
  bool clickWorld(float x, float y);  // false when it changed nothing (the sky, bare ground, nothing selected)
  // What lies on the island under a screen point, as one number: the
  // placing preview's cell, a boat, a villager, an animal, a crate, a plant,
  // a building or a tile; 0 for none (water, the sky).
  std::uint64_t worldPick(float x, float y) const;
  std::string selectHint(const core::Villager& villager) const;  // what it does, one line
  void focusVillager(int villagerId);  // the camera to it, following 4 s

  // ---- First person (game/input/firstperson.cpp) ----
  void enterFirstPerson(int villagerId);
  void leaveFirstPerson();           // the ordinary camera back, viewport kept
  void stepFirstPerson(int step);    // next (+1) or previous (-1) villager, wrapping
  void testFirstPerson(int index);   // by list position; face and bench switches
  void testSelect(int index);
  void eyeIcon(float cx, float cy, float r);  // draws only; the caller adds the hit

  bool drawTestPicture();            // lineup and picture modes; true when the frame ends there

  // ---- The island's running work (jobeffects.cpp) ----
  void followStep(double dt);        // the camera eases towards a followed villager
  void huntShots(double now);        // a shot sound for every shot since the last check
  void workEffects(double now);      // particles, sounds and floaters of hits, finishes, deliveries

  // ---- Over the island (game/overlays/) ----
  void soundscape();                 // panel and tab sounds, ambience levels, the island's sounds
  void drawWorldBubbles();           // fire, hospital, repair and status bubbles over buildings
  void drawGatherBubbles();          // why a worker waits
  void drawIdle();                   // villagers without work
  void drawWishes();
  void drawSleep();                  // the zZz over inhabited houses at night
  void drawSites();                  // news as toasts, site labels and dust, finished sites announced
  void fulfillWishTap(int villagerId);  // the wish bubble's command: the goods given, the reward paid

  // ---- Front screens (game/front/) ----
  void drawSplash();
  void drawTitle();                  // and its six buttons
  float titleLogoY(float lineHeight) const;  // top of the logo, the same on splash and title
  void enterGame();                  // the title left for the island view; nothing saved or loaded
  int slotConfirm() const;           // the slot whose delete or overwrite waits for its second tap; -1 none
  void loadSlot(int slot);           // 0..2 made current (a fresh island when empty), then the game view
  void newGameIn(int slot);          // a new island in 0..2, then the game view
  void startNewIsland();             // the current slot's island replaced by a fresh one
  void closeCrash();                 // the report sent or discarded: forgotten, screen closed

  // ---- Layout-check sweeps (layoutsweep.cpp) ----
  void lcPanels(const std::string& list);  // comma-separated; opens the first
  void lcLangs(const std::string& list);   // comma-separated; switches to the first
  bool lcNextLang();                 // the next language of the list; false after the last
  int lcSteps() const;               // frames the open panel is looked at
  void layoutCheckSweep();           // one frame of the sweeps: panels, languages, tabs, scroll ends
  void testOpenMeals();              // every meal's list unfolded in the log

  // ---- Placing bar and tooltip (input/placingbar.cpp), toasts, first-person bar (hud/) ----
  void drawPlacing();
  void drawItemTip();
  void drawToasts();                 // ui/toasts.cpp: advances the queue, draws the front
  void drawFirstPersonBar();         // the villager's name, the step arrows, the back button
};

// Where a flying icon is at phase t (0 start .. 1 landed): eased along the
// line, raised on a hump 70 x scale pixels high at mid-flight.
FlyPoint flyPoint(const App::Fly& fly, float t, float scale);

}  // namespace game
