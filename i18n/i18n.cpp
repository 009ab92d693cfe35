// Sections: catalogue maps · the system's locales · queries · commands.
#include "i18n/i18n.h"

#include <SDL.h>

#include <string_view>
#include <vector>

#include "i18n/catalog.h"
#include "i18n/languages.h"

namespace i18n {

namespace {

// ---- Catalogue maps ----

const LanguageMap& catalogMaps() {
  // Built by the first caller and never changed afterwards, so the KeyMap pointers handed out
  // below stay valid.
  static const LanguageMap maps = buildCatalogMaps();
  return maps;
}

const KeyMap* keyMap(std::string_view code) {
  const LanguageMap& maps = catalogMaps();
  auto found = maps.find(code);
  return found == maps.end() ? nullptr : &found->second;
}

bool has(std::string_view code) { return keyMap(code) != nullptr; }

// A null effectiveKeys means no choice has been made yet; until then `effective` reads "en"
// although no map has been looked up.
struct Choice {
  std::string requested;
  std::string effective = "en";
  const KeyMap* effectiveKeys = nullptr;
  const KeyMap* englishKeys = nullptr;
};

Choice& choice() {
  static Choice state;
  return state;
}

void ensureChoice() {
  // The argument is the very string setLanguage assigns to, which std::string allows. setLanguage
  // leaves effectiveKeys non-null, so this runs it at most once.
  if (!choice().effectiveKeys) setLanguage(choice().requested);
}

// ---- The system's locales ----

std::vector<Locale> preferredLocales() {
  std::vector<Locale> list;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return list;
  // SDL ends the list with an entry whose language is null. The country may be null too, and a
  // std::string must not be built from that.
  for (const SDL_Locale* locale = locales; locale->language; ++locale)
    list.push_back({locale->language, locale->country ? locale->country : ""});
  // The strings were copied above, so SDL's list can go; one call frees all of it.
  SDL_free(locales);
  return list;
}

std::vector<std::string> localeVariables() {
  std::vector<std::string> values;
  for (const char* name : kLocaleVariables) {
    const char* value = SDL_getenv(name);
    // An unset variable still takes its place as "", which chooseLanguage skips.
    values.emplace_back(value ? value : "");
  }
  return values;
}

}  // namespace

// ---- Queries ----

const std::vector<Language>& languages() {
  static const std::vector<Language> list = [] {
    std::vector<Language> built;
    built.reserve(kLanguageCount + 1);
    built.push_back({});
    for (const LanguageRow& row : kLanguages) built.push_back({row.code, row.name});
    return built;
  }();
  return list;
}

const std::string& current() { return choice().requested; }
const std::string& effectiveLanguage() { return choice().effective; }
bool hasLanguage(const char* code) { return code && has(code); }

const char* tr(const char* key) {
  ensureChoice();
  const Choice& state = choice();
  const std::string_view wanted = key;
  auto found = state.effectiveKeys->find(wanted);
  if (found != state.effectiveKeys->end()) return found->second;
  // The pointer comparison saves a second look-up in the same map when English is in effect.
  if (state.englishKeys && state.englishKeys != state.effectiveKeys) {
    found = state.englishKeys->find(wanted);
    if (found != state.englishKeys->end()) return found->second;
  }
  // The caller's own pointer comes back here, so this result lasts only as long as the key's
  // storage.
  return key;
}

void fmtInto(std::string* out, const char* key, const std::string_view* args, std::size_t count) {
  const std::string_view text = tr(key);
  size_t next = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char following = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == '%' && (following == 's' || following == 'd')) {
      if (next < count) out->append(args[next]);
      // Counts placeholders even past the last argument: "%s/%d" with the single argument "3"
      // gives "3/". Inserted arguments are not scanned for placeholders.
      ++next;
      ++i;
    } else if (c == '%' && following == '%') {
      out->push_back('%');
      ++i;
    } else {
      out->push_back(c);
    }
  }
}

std::string fmt(const char* key, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(std::string_view(tr(key)).size() + 16);
  std::vector<std::string_view> views(args.begin(), args.end());
  fmtInto(&out, key, views.data(), views.size());
  return out;
}

std::string sampleText() {
  ensureChoice();
  std::string all;
  // Hash-map order, so the texts come in no particular sequence.
  for (const auto& entry : *choice().effectiveKeys) all += entry.second;
  return all;
}

// ---- Commands ----

void setLanguage(const std::string& code) {
  Choice& state = choice();
  state.requested = code;
  std::string candidate = code.empty()
                              ? chooseLanguage(code, preferredLocales(), localeVariables(), has)
                              : code;
  // An explicit code has not been checked against the catalogue before this. If it is missing,
  // `effective` becomes "en" while `requested` keeps the code as given.
  const KeyMap* keys = keyMap(candidate);
  if (!keys) {
    candidate = "en";
    keys = keyMap(candidate);
  }
  state.englishKeys = keyMap("en");
  // A build without an English block still needs a map to look in.
  static const KeyMap kEmpty;
  // Must never be null: tr and sampleText dereference it without a test.
  state.effectiveKeys = keys ? keys : &kEmpty;
  state.effective = candidate;
}

}  // namespace i18n
