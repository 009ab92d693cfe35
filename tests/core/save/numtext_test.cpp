// Stored numbers: exact round trips, printf-compatible fixed decimals, strict
// token parsing, and no dependence on the process locale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale>
#include <random>
#include <string>

#include "core/save/numtext.h"
#include "tests/core/save/numtext_locale.h"

namespace {

// A C++ locale whose number punctuation is German-style: "1.234,5".
struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The string holds one byte of value 3, not the digit '3'. The last group size repeats, so a
  // stream using this facet would write 1234567 as "1.234.567".
  std::string do_grouping() const override { return "\3"; }
};

std::string printfFixed(double value, int decimals) {
  // The largest double has 309 digits before the point; with a sign, a point, five decimals and
  // the terminator it needs 317 bytes, so no text is cut here.
  char buffer[400];
  // snprintf follows the C locale, so this reference text has a decimal point only while
  // LC_NUMERIC is "C". A test that switches the locale has to put it back before this helper is
  // used again.
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

}  // namespace

TEST(NumText, IntegersParseWholeTokensOnly) {
  struct Case {
    const char* token;
    bool ok;
    int value;
  };
  // INT_MIN is spelled as a subtraction because 2147483648 does not fit an int, and the minus sign
  // is applied after the literal gets its type.
  const Case cases[] = {
      {"0", true, 0},           {"42", true, 42},       {"-17", true, -17},
      {"+8", true, 8},          {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0}, {"", false, 0},         {"+", false, 0},
      {"-", false, 0},          {"+-3", false, 0},      {"12x", false, 0},
      {"3.5", false, 0},        {" 4", false, 0},       {"0x10", false, 0},
  };
  for (const Case& testCase : cases) {
    // No row expects -99, so both a write on failure and a missing write on success show up.
    int value = -99;
    EXPECT_EQ(core::parseInt(testCase.token, &value), testCase.ok) << testCase.token;
    EXPECT_EQ(value, testCase.ok ? testCase.value : -99) << testCase.token;  // untouched on failure
  }
}

TEST(NumText, WideAndUnsignedIntegers) {
  std::int64_t wide = 0;
  EXPECT_TRUE(core::parseInt64("-9223372036854775808", &wide));
  EXPECT_EQ(wide, std::numeric_limits<std::int64_t>::min());
  EXPECT_FALSE(core::parseInt64("9223372036854775808", &wide));

  std::uint64_t state = 0;
  // The random generator's default state, as written into saves.
  EXPECT_TRUE(core::parseUint64("11400714819323198485", &state));
  // This state lies above the int64 maximum, so it survives only if the whole path from text to
  // value is unsigned.
  EXPECT_EQ(state, 0x9E3779B97F4A7C15ull);
  std::string written = core::intText(-5) + " ";
  // The append must keep what the string already holds; the check below expects "-5 " still in
  // front.
  core::appendUint(written, 0x9E3779B97F4A7C15ull);
  EXPECT_EQ(written, "-5 11400714819323198485");
  EXPECT_FALSE(core::parseUint64("-1", &state));  // no wrap-around of negatives
  EXPECT_FALSE(core::parseUint64("18446744073709551616", &state));

  std::uint32_t seed = 0;
  EXPECT_TRUE(core::parseUint32("4294967295", &seed));
  EXPECT_EQ(seed, 4294967295u);
  EXPECT_FALSE(core::parseUint32("4294967296", &seed));
}

TEST(NumText, ClampedIntegersSaturate) {
  struct Case {
    const char* token;
    bool ok;
    int value;
  };
  // Range and syntax are judged apart: a well-formed integer too long even for 64 bits still
  // succeeds and lands on the nearer bound, while a malformed token fails and leaves the starting
  // 7.
  const Case cases[] = {
      {"150", true, 100}, {"-5", true, 0}, {"55", true, 55}, {"+100", true, 100},
      {"99999999999999999999999", true, 100}, {"-99999999999999999999999", true, 0},
      {"abc", false, 7}, {"5x", false, 7}, {"", false, 7},
  };
  for (const Case& testCase : cases) {
    int value = 7;
    EXPECT_EQ(core::parseIntClamped(testCase.token, 0, 100, &value), testCase.ok) << testCase.token;
    EXPECT_EQ(value, testCase.value) << testCase.token;
  }
}

TEST(NumText, RealsParse) {
  struct Case {
    const char* token;
    bool ok;
    double value;
  };
  // The accepted values are all exact in binary, so plain equality is enough. Among the refusals,
  // "1e999" must fail rather than become infinity, and "0x1p3" must fail although strtod would
  // read it as 8.
  const Case cases[] = {
      {"1.5", true, 1.5},   {"-0.25", true, -0.25}, {"+2", true, 2.0},  {".5", true, 0.5},
      {"1e3", true, 1000.0}, {"1700000000.125", true, 1700000000.125},
      {"1,5", false, 0},    {"inf", false, 0},      {"nan", false, 0},  {"-inf", false, 0},
      {"1e999", false, 0},  {"", false, 0},         {"1.5s", false, 0}, {"0x1p3", false, 0},
  };
  for (const Case& testCase : cases) {
    double value = -99;
    EXPECT_EQ(core::parseDouble(testCase.token, &value), testCase.ok) << testCase.token;
    if (testCase.ok) EXPECT_EQ(value, testCase.value) << testCase.token;
    else EXPECT_EQ(value, -99) << testCase.token;
  }
  float single = 0;
  EXPECT_TRUE(core::parseFloat("0.1", &single));
  // The nearest float to 0.1 differs from the nearest double, so the comparison needs the f
  // suffix.
  EXPECT_EQ(single, 0.1f);
  EXPECT_FALSE(core::parseFloat("1e39", &single));  // beyond the float range
}

TEST(NumText, DoublesAndFloatsRoundTripExactly) {
  std::mt19937_64 generator(1700000000);
  int checked = 0;
  for (int draw = 0; draw < 20000; ++draw) {
    // Raw bit patterns spread the draws over all exponents and both signs, subnormals included; a
    // uniform range would yield almost nothing but large magnitudes.
    const std::uint64_t bits = generator();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    // Infinities and NaNs are skipped because the parser refuses their names, so they have no
    // round trip.
    if (!std::isfinite(value)) continue;
    double back = 0;
    ASSERT_TRUE(core::parseDouble(core::doubleText(value), &back)) << core::doubleText(value);
    // Comparing bytes tells -0.0 from 0.0, which == would treat as equal.
    ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << core::doubleText(value);

    const std::uint32_t floatBits = static_cast<std::uint32_t>(bits >> 32);
    float single = 0;
    std::memcpy(&single, &floatBits, sizeof single);
    if (!std::isfinite(single)) continue;
    std::string text;
    core::appendFloat(text, single);
    float singleBack = 0;
    ASSERT_TRUE(core::parseFloat(text, &singleBack)) << text;
    ASSERT_EQ(std::memcmp(&singleBack, &single, sizeof single), 0) << text;
    ++checked;
  }
  // Guards against a loop that passes by skipping its draws. About one float pattern in 256 is not
  // finite, so roughly 19,900 of the 20,000 should be counted.
  EXPECT_GT(checked, 10000);
  // Shortest forms, as a reader of the file would expect them.
  EXPECT_EQ(core::doubleText(0.1), "0.1");
  EXPECT_EQ(core::doubleText(1700000000.5), "1700000000.5");
  EXPECT_EQ(core::doubleText(-0.0), "-0");
}

TEST(NumText, FixedMatchesPrintfInTheClassicLocale) {
  // The save text's "%.3f" style fields; ties and negative zero included.
  const double values[] = {0.0,    -0.0,   0.125,  0.375, 2.5,     -2.5,       1.0005,
                           0.0005, 1e-7,   123.456, 1700000000.0625, -1234.5678, 1e20, 0.1};
  for (double value : values) {
    for (int decimals : {0, 1, 2, 3, 4, 5}) {
      // Exact ties go to the even digit: 0.125 gives "0.12" and 0.375 gives "0.38" at two
      // decimals. 1.0005 is no tie, since its stored binary value lies slightly to one side.
      EXPECT_EQ(core::fixedText(value, decimals), printfFixed(value, decimals))
          << value << " %." << decimals << "f";
    }
  }
  std::mt19937_64 generator(1700000123);
  // The standard does not fix this distribution's algorithm, so draws may differ between
  // libraries; that is harmless because both sides are computed from the same value.
  std::uniform_real_distribution<double> times(-2e9, 2e9);
  for (int draw = 0; draw < 5000; ++draw) {
    const double value = times(generator);
    ASSERT_EQ(core::fixedText(value, 3), printfFixed(value, 3)) << value;
  }
}

TEST(NumText, TokensAndLines) {
  std::string_view text = "bld 1 wheat\r\n\n  tabs\t1  2 \nend";
  std::string_view line;
  std::vector<std::string> lines;
  while (core::nextLine(&text, &line)) lines.emplace_back(line);
  // The empty second line counts, and so does "end" without a newline after it.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[3], "end");

  std::string_view rest = lines[2];
  std::string_view token;
  std::vector<std::string> tokens;
  while (core::nextToken(&rest, &token)) tokens.emplace_back(token);
  // Leading, doubled and trailing blanks yield no empty tokens, and a tab separates like a space.
  EXPECT_EQ(tokens, (std::vector<std::string>{"tabs", "1", "2"}));

  rest = lines[0];  // the CR of a CRLF line is a blank, not part of the last token
  tokens.clear();
  while (core::nextToken(&rest, &token)) tokens.emplace_back(token);
  EXPECT_EQ(tokens, (std::vector<std::string>{"bld", "1", "wheat"}));
}

TEST(NumText, GlobalCppLocaleIsIgnored) {
  // to_chars/from_chars take no locale at all; a comma-writing global C++
  // locale (which streams would follow) changes nothing.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
  const std::string fixed = core::fixedText(1234.5, 3);
  const std::string shortest = core::doubleText(0.25);
  const std::string integer = core::intText(1234567);
  double value = 0;
  const bool parsed = core::parseDouble("1.5", &value);
  // The results are collected first and checked after this, so GoogleTest's own streams never
  // print under the comma locale.
  std::locale::global(previous);
  EXPECT_EQ(fixed, "1234.500");
  EXPECT_EQ(shortest, "0.25");
  EXPECT_EQ(integer, "1234567");
  EXPECT_TRUE(parsed);
  EXPECT_EQ(value, 1.5);
}

TEST(NumText, CommaLocaleOfTheProcessIsIgnored) {
  // Declared before the switch so that its destructor also runs when the skip or the ASSERT below
  // returns early.
  testlocale::RestoreClassic restore;
  if (!testlocale::useCommaLocale()) GTEST_SKIP() << "no comma locale installed or buildable";
  char probe[32];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  ASSERT_STREQ(probe, "1,5");  // the locale really is active for printf
  EXPECT_EQ(core::fixedText(1.5, 3), "1.500");
  EXPECT_EQ(core::doubleText(1700000000.25), "1700000000.25");
  double value = 0;
  EXPECT_TRUE(core::parseDouble("2.75", &value));
  EXPECT_EQ(value, 2.75);
  // Under this locale strtod would accept "2,75" as 2.75 and stop at the point in "2.75", so this
  // pair catches a parser that follows the locale.
  EXPECT_FALSE(core::parseDouble("2,75", &value));
}
