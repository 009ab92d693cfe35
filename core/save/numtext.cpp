#include "core/save/numtext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace core {

namespace {

// from_chars takes no "+"; the stored texts may carry one (hand edits, other
// writers), so drop a single plus that is followed by the number itself.
std::string_view withoutPlus(std::string_view token) {
  if (token.size() >= 2 && token[0] == '+' && token[1] != '-' && token[1] != '+') {
    return token.substr(1);
  }
  return token;
}

template <typename Number>
bool parseWhole(std::string_view token, Number* value) {
  token = withoutPlus(token);
  if (token.empty()) return false;
  Number result{};
  const char* end = token.data() + token.size();
  const auto [stop, error] = std::from_chars(token.data(), end, result);
  if (error != std::errc() || stop != end) return false;
  *value = result;
  return true;
}

template <typename Real>
bool parseReal(std::string_view token, Real* value) {
  token = withoutPlus(token);
  if (token.empty()) return false;
  Real result{};
  const char* end = token.data() + token.size();
  const auto [stop, error] =
      std::from_chars(token.data(), end, result, std::chars_format::general);
  if (error != std::errc() || stop != end) return false;
  // "inf" and "nan" parse, but no stored value may be either: one NaN in a
  // timer or a price would spread through every rule that reads it.
  if (!std::isfinite(result)) return false;
  *value = result;
  return true;
}

// A table rather than six comparisons: tokens are split on every byte of a
// save, and a lookup costs the same for every byte.
constexpr std::array<bool, 256> kBlanks = [] {
  std::array<bool, 256> blanks{};
  for (const unsigned char character : {' ', '\t', '\r', '\v', '\f', '\n'}) blanks[character] = true;
  return blanks;
}();

bool isBlank(char character) { return kBlanks[static_cast<unsigned char>(character)]; }

}  // namespace

// ---- Text -> number -----------------------------------------------------------

bool parseInt(std::string_view token, int* value) { return parseWhole(token, value); }
bool parseInt64(std::string_view token, std::int64_t* value) { return parseWhole(token, value); }
bool parseUint32(std::string_view token, std::uint32_t* value) { return parseWhole(token, value); }
bool parseUint64(std::string_view token, std::uint64_t* value) { return parseWhole(token, value); }

bool parseIntClamped(std::string_view token, int low, int high, int* value) {
  token = withoutPlus(token);
  if (token.empty() || low > high) return false;
  std::int64_t wide = 0;
  const char* end = token.data() + token.size();
  const auto [stop, error] = std::from_chars(token.data(), end, wide);
  if (stop != end) return false;
  if (error == std::errc::result_out_of_range) {
    // The digits were all read but do not fit: saturate toward their sign.
    wide = token[0] == '-' ? std::numeric_limits<std::int64_t>::min()
                           : std::numeric_limits<std::int64_t>::max();
  } else if (error != std::errc()) {
    return false;
  }
  *value = static_cast<int>(std::clamp<std::int64_t>(wide, low, high));
  return true;
}

bool parseDouble(std::string_view token, double* value) { return parseReal(token, value); }
bool parseFloat(std::string_view token, float* value) { return parseReal(token, value); }

// ---- Text tokens ----------------------------------------------------------------

bool nextLine(std::string_view* text, std::string_view* line) {
  if (text->empty()) return false;
  const std::size_t feed = text->find('\n');
  if (feed == std::string_view::npos) {
    *line = *text;
    *text = std::string_view();
  } else {
    *line = text->substr(0, feed);
    text->remove_prefix(feed + 1);
  }
  return true;
}

bool nextToken(std::string_view* line, std::string_view* token) {
  std::size_t start = 0;
  while (start < line->size() && isBlank((*line)[start])) ++start;
  if (start == line->size()) {
    *line = std::string_view();
    return false;
  }
  std::size_t stop = start;
  while (stop < line->size() && !isBlank((*line)[stop])) ++stop;
  *token = line->substr(start, stop - start);
  line->remove_prefix(stop);
  return true;
}

// ---- Number -> text -------------------------------------------------------------

void appendInt(std::string& out, std::int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void appendUint(std::string& out, std::uint64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void appendDouble(std::string& out, double value) {
  char buffer[32];  // the shortest form of any double fits in 24 characters
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void appendFloat(std::string& out, float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void appendFixed(std::string& out, double value, int decimals) {
  decimals = std::clamp(decimals, 0, 17);
  // The largest double has 309 integer digits; sign, point and 17 decimals fit too.
  char buffer[336];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  out.append(buffer, result.ptr);
}

std::string intText(std::int64_t value) {
  std::string text;
  appendInt(text, value);
  return text;
}

std::string doubleText(double value) {
  std::string text;
  appendDouble(text, value);
  return text;
}

std::string fixedText(double value, int decimals) {
  std::string text;
  appendFixed(text, value, decimals);
  return text;
}

}  // namespace core
