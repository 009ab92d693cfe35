// The AppKit side of the application menu: the menu target whose actions post
// commands for the main loop, the menu itself, the user defaults that switch
// off window restoration, and the zoom query. The only code that talks to
// AppKit directly. Works with and without automatic reference counting.
#import <AppKit/AppKit.h>

#include "platform/menu.h"

#if __has_include(<SDL_syswm.h>)
#include <SDL_syswm.h>
#define OSTREL_HAVE_SYSWM 1
#elif __has_include(<SDL2/SDL_syswm.h>)
#include <SDL2/SDL_syswm.h>
#define OSTREL_HAVE_SYSWM 1
#else
#define OSTREL_HAVE_SYSWM 0
#endif

#if __has_feature(objc_arc)
#define OSTREL_AUTORELEASE(object) (object)
#else
#define OSTREL_AUTORELEASE(object) [(object) autorelease]
#endif

// Quit and Full Screen come to the game rather than to AppKit's own terminate
// and full-screen actions, so the game saves before it ends and switches full
// screen through its window system library.
@interface OstrelMenuTarget : NSObject
- (void)about:(id)sender;
- (void)settings:(id)sender;
- (void)fullscreen:(id)sender;
- (void)quit:(id)sender;
@end

@implementation OstrelMenuTarget
- (void)about:(id)sender {
  (void)sender;
  platform::menuChoose(platform::kMenuAbout);
}
- (void)settings:(id)sender {
  (void)sender;
  platform::menuChoose(platform::kMenuSettings);
}
- (void)fullscreen:(id)sender {
  (void)sender;
  platform::menuChoose(platform::kMenuFullScreen);
}
- (void)quit:(id)sender {
  (void)sender;
  platform::menuChoose(platform::kMenuQuit);
}
@end

namespace {

// Made at the first installation and kept until the process ends.
OstrelMenuTarget* g_target = nil;

constexpr NSUInteger kCommand = 0x100000;
constexpr NSUInteger kCommandOption = 0x180000;
constexpr NSUInteger kCommandControl = 0x140000;

// A name that is not valid UTF-8 would give a nil string, which AppKit refuses
// with an exception; an empty title is the harmless stand-in.
NSString* toNSString(const std::string& text) {
  NSString* result = [NSString stringWithUTF8String:text.c_str()];
  return result ? result : @"";
}

void addItem(NSMenu* menu, const std::string& title, SEL action, NSString* key,
             NSUInteger modifiers, id target) {
  NSMenuItem* item = [menu addItemWithTitle:toNSString(title) action:action keyEquivalent:key];
  [item setKeyEquivalentModifierMask:modifiers];
  [item setTarget:target];
}

}  // namespace

namespace platform {

void macInstallMenu(const char* language, const char* name) {
  @autoreleasepool {
    const char* const* row = menuRowFor(language);
    if (!g_target) g_target = [[OstrelMenuTarget alloc] init];

    NSMenu* mainMenu = OSTREL_AUTORELEASE([[NSMenu alloc] initWithTitle:@""]);
    NSMenu* appMenu = OSTREL_AUTORELEASE([[NSMenu alloc] initWithTitle:@""]);
    addItem(appMenu, menuTitle(row[kMenuColAbout], name), @selector(about:), @"", 0, g_target);
    [appMenu addItem:[NSMenuItem separatorItem]];
    addItem(appMenu, row[kMenuColSettings], @selector(settings:), @",", kCommand, g_target);
    [appMenu addItem:[NSMenuItem separatorItem]];
    addItem(appMenu, menuTitle(row[kMenuColHide], name), @selector(hide:), @"h", kCommand, nil);
    addItem(appMenu, row[kMenuColHideOthers], @selector(hideOtherApplications:), @"h",
            kCommandOption, nil);
    addItem(appMenu, row[kMenuColShowAll], @selector(unhideAllApplications:), @"", 0, nil);
    [appMenu addItem:[NSMenuItem separatorItem]];
    addItem(appMenu, menuTitle(row[kMenuColQuit], name), @selector(quit:), @"q", kCommand, g_target);

    NSMenuItem* appItem =
        OSTREL_AUTORELEASE([[NSMenuItem alloc] initWithTitle:@"" action:nil keyEquivalent:@""]);
    [appItem setSubmenu:appMenu];
    [mainMenu addItem:appItem];

    NSString* windowTitle = toNSString(row[kMenuColWindow]);
    NSMenu* windowMenu = OSTREL_AUTORELEASE([[NSMenu alloc] initWithTitle:windowTitle]);
    addItem(windowMenu, row[kMenuColMinimize], @selector(performMiniaturize:), @"m", kCommand, nil);
    addItem(windowMenu, row[kMenuColZoom], @selector(performZoom:), @"", 0, nil);
    [windowMenu addItem:[NSMenuItem separatorItem]];
    addItem(windowMenu, row[kMenuColFullScreen], @selector(fullscreen:), @"f", kCommandControl,
            g_target);

    NSMenuItem* windowItem = OSTREL_AUTORELEASE(
        [[NSMenuItem alloc] initWithTitle:windowTitle action:nil keyEquivalent:@""]);
    [windowItem setSubmenu:windowMenu];
    [mainMenu addItem:windowItem];

    [NSApp setMainMenu:mainMenu];
    [NSApp setWindowsMenu:windowMenu];
  }
}

void macDisableStateRestoration() {
  @autoreleasepool {
    // The registration domain lives in memory only: nothing is written to disk.
    [[NSUserDefaults standardUserDefaults] registerDefaults:@{
      @"ApplePersistenceIgnoreState" : @YES,
      @"NSQuitAlwaysKeepsWindows" : @NO,
    }];
  }
}

bool macWindowZoomed(SDL_Window* window) {
  if (!window) return false;
#if OSTREL_HAVE_SYSWM
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info)) return false;
  if (info.subsystem != SDL_SYSWM_COCOA || !info.info.cocoa.window) return false;
  return [info.info.cocoa.window isZoomed] ? true : false;
#else
  return false;
#endif
}

}  // namespace platform
