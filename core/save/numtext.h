// Numbers as text for everything the game stores (save text, settings text).
// Built on std::to_chars / std::from_chars, which never consult a locale: a
// player whose system writes "1,5" still gets "1.5" in the file, and a file
// written on one machine reads the same on every other. Never use printf,
// strtod or iostreams for stored numbers.
//
// Parsing takes one whole token: a leading "+" or "-" is allowed, anything
// left over after the number ("12x", "3.5" for an int) makes it unreadable.
// On failure the target is left untouched, so callers keep their default.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// Queries: text -> number ------------------------------------------------------
bool parseInt(std::string_view token, int* value);                // false on overflow
bool parseInt64(std::string_view token, std::int64_t* value);
bool parseUint32(std::string_view token, std::uint32_t* value);   // no sign other than "+"
bool parseUint64(std::string_view token, std::uint64_t* value);   // no sign other than "+"
// Any integer of any length, clamped into low..high (a huge value is "out of
// range", not "unreadable").
bool parseIntClamped(std::string_view token, int low, int high, int* value);
// Decimal or exponent form ("2", "-0.5", ".5", "1e9"); infinity, NaN and
// values beyond the double range are refused.
bool parseDouble(std::string_view token, double* value);
bool parseFloat(std::string_view token, float* value);            // same, float range

// Queries: text tokens ----------------------------------------------------------
// Takes the next line (without its line feed) off the front of text; false at the end.
bool nextLine(std::string_view* text, std::string_view* line);
// Takes the next blank-separated token (blank, tab, CR, VT, FF) off the front of
// line; false when only blanks are left.
bool nextToken(std::string_view* line, std::string_view* token);

// Commands: number -> text (appended to out) ------------------------------------
void appendInt(std::string& out, std::int64_t value);
void appendUint(std::string& out, std::uint64_t value);
// Shortest text that reads back to exactly the same double ("0.1", "1e+300").
void appendDouble(std::string& out, double value);
void appendFloat(std::string& out, float value);                  // shortest exact float
// Fixed decimals, as printf "%.Nf" in the "C" locale; decimals 0..17.
void appendFixed(std::string& out, double value, int decimals);

// Convenience forms returning a fresh string.
std::string intText(std::int64_t value);
std::string doubleText(double value);
std::string fixedText(double value, int decimals);

}  // namespace core
