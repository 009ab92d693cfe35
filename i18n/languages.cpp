/*
 * Turns the locale names a system reports into catalogue codes and picks the first one the
 * catalogue holds. chooseLanguage drives this: it passes the preferred locales through
 * mapPreferredLocale, then the variable values through mapLocaleVariable, testing each non-empty
 * result with the caller's `has`. The first mapper gets language and country already split, the
 * second cuts them out of one string, and both end in mapCommon. The table of codes and names is
 * constant and is not consulted by these functions.
 */
#include "i18n/languages.h"

namespace i18n {

// The array bound rejects surplus rows but not missing ones: a row too few would leave null
// pointers at the end, from which languages() would build strings. Change kLanguageCount together
// with the rows.
const LanguageRow kLanguages[kLanguageCount] = {
    {"af", "Afrikaans"},        {"am", "አማርኛ"},            {"ar", "العربية"},
    {"az", "Azərbaycanca"},     {"be", "Беларуская"},      {"bg", "Български"},
    {"bn", "বাংলা"},              {"bs", "Bosanski"},        {"ca", "Català"},
    {"cs", "Čeština"},          {"da", "Dansk"},           {"de", "Deutsch"},
    {"el", "Ελληνικά"},         {"en", "English"},         {"es", "Español"},
    {"et", "Eesti"},            {"eu", "Euskara"},         {"fa", "فارسی"},
    {"fi", "Suomi"},            {"fr", "Français"},        {"gl", "Galego"},
    {"gu", "ગુજરાતી"},           {"ha", "Hausa"},           {"he", "עברית"},
    {"hi", "हिन्दी"},             {"hr", "Hrvatski"},        {"hu", "Magyar"},
    {"hy", "Հայերեն"},          {"id", "Bahasa Indonesia"}, {"ig", "Igbo"},
    {"is", "Íslenska"},         {"it", "Italiano"},        {"ja", "日本語"},
    {"ka", "ქართული"},          {"kk", "Қазақ тілі"},      {"km", "ខ្មែរ"},
    {"kn", "ಕನ್ನಡ"},             {"ko", "한국어"},           {"ku", "Kurdî"},
    {"ky", "Кыргызча"},         {"lo", "ລາວ"},             {"lt", "Lietuvių"},
    {"lv", "Latviešu"},         {"mg", "Malagasy"},        {"mk", "Македонски"},
    {"ml", "മലയാളം"},           {"mn", "Монгол"},          {"mr", "मराठी"},
    {"ms", "Bahasa Melayu"},    {"my", "မြန်မာ"},           {"nb", "Norsk bokmål"},
    {"ne", "नेपाली"},            {"nl", "Nederlands"},      {"pa", "ਪੰਜਾਬੀ"},
    {"pl", "Polski"},           {"ps", "پښتو"},            {"pt", "Português"},
    {"ro", "Română"},           {"ru", "Русский"},         {"rw", "Kinyarwanda"},
    {"si", "සිංහල"},             {"sk", "Slovenčina"},      {"sl", "Slovenščina"},
    {"so", "Soomaali"},         {"sq", "Shqip"},           {"sr", "Српски"},
    {"sv", "Svenska"},          {"sw", "Kiswahili"},       {"ta", "தமிழ்"},
    {"te", "తెలుగు"},            {"tg", "Тоҷикӣ"},          {"th", "ไทย"},
    {"tk", "Türkmençe"},        {"tl", "Filipino"},        {"tr", "Türkçe"},
    {"uk", "Українська"},       {"ur", "اردو"},            {"uz", "Oʻzbekcha"},
    {"vi", "Tiếng Việt"},       {"yo", "Yorùbá"},          {"zh", "中文"},
    {"zh_TW", "正體中文"},       {"zu", "isiZulu"},
};

namespace {

// Traditional Chinese is what Taiwan, Hong Kong and Macau read; every other
// Chinese locale gets the simplified catalogue.
bool traditionalChinese(std::string_view country) {
  // An exact, case-sensitive comparison, so the country must arrive in capitals.
  return country == "TW" || country == "HK" || country == "MO";
}

// The mappings both sources share.
std::string mapCommon(std::string_view language, std::string_view country) {
  // The only rule that looks at the country: "zh" with "HK" gives "zh_TW", "zh" with "SG" stays
  // "zh", and "pt" with "BR" is plain "pt".
  if (language == "zh" && traditionalChinese(country)) return "zh_TW";
  if (language == "fil") return "tl";
  if (language == "no" || language == "nn") return "nb";
  // Unknown languages pass through too; chooseLanguage drops them when `has` says no.
  return std::string(language);
}

}  // namespace

std::string mapPreferredLocale(std::string_view language, std::string_view country) {
  if (language == "iw") return "he";
  if (language == "in") return "id";
  return mapCommon(language, country);
}

std::string mapLocaleVariable(std::string_view value) {
  // Only the first entry of a LANGUAGE-style list counts, even when it is empty.
  value = value.substr(0, value.find(':'));
  // Cut before the split, or "zh_TW.UTF-8" would yield the country "TW.UTF-8" and miss the
  // Traditional Chinese rule. With neither mark present, npos keeps the whole value.
  value = value.substr(0, value.find_first_of(".@"));
  const size_t underscore = value.find('_');
  const std::string_view language = value.substr(0, underscore);
  // Without an underscore, npos + 1 would wrap to 0 and make the whole value the country.
  const std::string_view country =
      underscore == std::string_view::npos ? std::string_view() : value.substr(underscore + 1);
  // Tested after the cuts, so "C.UTF-8" counts as "C" and chooseLanguage moves on to the next
  // variable.
  if (language.empty() || language == "C" || language == "POSIX") return {};
  return mapCommon(language, country);
}

std::string chooseLanguage(std::string_view requested, const std::vector<Locale>& preferred,
                           const std::vector<std::string>& variableValues,
                           bool (*has)(std::string_view code)) {
  // Returned without asking `has`; setLanguage handles a code the catalogue lacks.
  if (!requested.empty()) return std::string(requested);
  for (const Locale& locale : preferred) {
    std::string code = mapPreferredLocale(locale.language, locale.country);
    // The system's order decides: if the catalogue lacks the first locale's language, the second
    // is tried before any variable.
    if (!code.empty() && has(code)) return code;
  }
  for (const std::string& value : variableValues) {
    if (value.empty()) continue;
    std::string code = mapLocaleVariable(value);
    if (!code.empty() && has(code)) return code;
  }
  return "en";
}

}  // namespace i18n
