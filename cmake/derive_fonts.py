#!/usr/bin/python3
"""Derives the game's font files from Debian's Noto packages.

    derive_fonts.py OUT_DIR [--noto DIR] [--cjk DIR] [--text FILE ...]

Every non-Han script keeps its Noto Sans pair whole, copied under the game's
own file name. The Noto Sans CJK collections are split into one font per
region (JP, KR, SC, TC) and weight, each cut down to what the game can show:
ASCII and Latin-1 punctuation, CJK symbols and punctuation, full- and
half-width forms, kana, the region's common Han set (JIS X 0208 in JP,
GB 2312 in SC, the first level of Big5 in TC), Hangul in KR, and every Han
character of the texts named with --text (the language catalogue), so the
game's own texts draw in every regional face.

The cut is made by HarfBuzz's subsetter through ctypes (well under a second
per face); where that library is missing, fontTools' subsetter does the same
work slowly. The licence of the fonts is written beside them as "OFL.txt".
Files whose bytes would not change are not rewritten, so a rerun is cheap and
leaves time stamps alone.
"""

import argparse
import ctypes
import os
import re
import sys

# Table name -> Noto Sans script name, in the order of the game's font table.
SCRIPTS = ["Arabic", "Hebrew", "Armenian", "Georgian", "Ethiopic", "Devanagari",
           "Bengali", "Gurmukhi", "Gujarati", "Tamil", "Telugu", "Kannada",
           "Malayalam", "Sinhala", "Thai", "Lao", "Myanmar", "Khmer"]
WEIGHTS = ["Regular", "Bold"]
REGIONS = ["JP", "KR", "SC", "TC"]
PREFIX = "VarnolleOstrel"


def output_names():
    """Every file this script writes, in a fixed order (the build lists them)."""
    names = ["NotoSans-%s.ttf" % w for w in WEIGHTS]
    names += ["%s%s-%s.ttf" % (PREFIX, s, w) for s in SCRIPTS for w in WEIGHTS]
    names += ["%s%s-%s.otf" % (PREFIX, r, w) for r in REGIONS for w in WEIGHTS]
    names.append("OFL.txt")
    return names


# Code points -------------------------------------------------------------------

def span(first, last):
    return set(range(first, last + 1))


def double_byte_set(codec, lead, trail):
    """Every Han character the two-byte codec can encode."""
    found = set()
    for a in lead:
        for b in trail:
            try:
                text = bytes([a, b]).decode(codec)
            except UnicodeDecodeError:
                continue
            if len(text) == 1 and is_han(ord(text)):
                found.add(ord(text))
    return found


def is_han(cp):
    return (0x3400 <= cp <= 0x4DBF or 0x4E00 <= cp <= 0x9FFF or 0xF900 <= cp <= 0xFAFF
            or 0x20000 <= cp <= 0x2FA1F)


def region_han(region):
    euc = range(0xA1, 0xFF)
    if region == "JP":
        return double_byte_set("euc_jp", euc, euc)
    if region == "SC":
        return double_byte_set("gb2312", euc, euc)
    if region == "KR":
        return set()  # Korean is written in Hangul; the Han of a Korean text falls to the others
    # Big5's first level, the 5,401 characters in common use (lead bytes A4 to C6).
    return double_byte_set("big5", range(0xA4, 0xC7), list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF)))


def shared_set():
    keep = span(0x20, 0x7E) | span(0xA0, 0xBF) | {0xD7, 0xF7}
    keep |= span(0x2010, 0x2027) | span(0x2030, 0x205E)      # general punctuation
    keep |= span(0x2190, 0x21FF) | span(0x2460, 0x24FF)      # arrows, enclosed numbers
    keep |= span(0x25A0, 0x25FF) | span(0x2600, 0x26FF)      # shapes, symbols
    keep |= span(0x3000, 0x303F)                              # CJK symbols and punctuation
    keep |= span(0x3040, 0x30FF) | span(0x31F0, 0x31FF)      # kana
    keep |= span(0x3200, 0x33FF)                              # enclosed CJK, CJK compatibility
    keep |= span(0xFE10, 0xFE1F) | span(0xFE30, 0xFE4F)      # vertical and compatibility forms
    keep |= span(0xFF00, 0xFFEF)                              # full- and half-width forms
    return keep


HANGUL = span(0x1100, 0x11FF) | span(0x3130, 0x318F) | span(0xA960, 0xA97F) \
    | span(0xAC00, 0xD7A3) | span(0xD7B0, 0xD7FF)


def text_han(paths):
    found = set()
    for path in paths:
        try:
            with open(path, "r", encoding="utf-8", errors="replace") as handle:
                content = handle.read()
        except OSError as error:
            sys.exit("derive_fonts: cannot read %s: %s" % (path, error))
        found.update(ord(ch) for ch in content if is_han(ord(ch)))
    return found


# Subsetting ----------------------------------------------------------------------

class HarfBuzzSubsetter:
    """The few calls of libharfbuzz-subset the cut needs."""

    def __init__(self):
        hb = ctypes.CDLL("libharfbuzz.so.0")
        hs = ctypes.CDLL("libharfbuzz-subset.so.0")
        vp, u = ctypes.c_void_p, ctypes.c_uint
        for lib, name, res, args in [
                (hb, "hb_blob_create_from_file", vp, [ctypes.c_char_p]),
                (hb, "hb_face_create", vp, [vp, u]),
                (hb, "hb_face_reference_blob", vp, [vp]),
                (hb, "hb_blob_get_data", vp, [vp, ctypes.POINTER(u)]),
                (hb, "hb_blob_destroy", None, [vp]),
                (hb, "hb_face_destroy", None, [vp]),
                (hb, "hb_set_add", None, [vp, u]),
                (hs, "hb_subset_input_create_or_fail", vp, []),
                (hs, "hb_subset_input_unicode_set", vp, [vp]),
                (hs, "hb_subset_input_destroy", None, [vp]),
                (hs, "hb_subset_or_fail", vp, [vp, vp])]:
            function = getattr(lib, name)
            function.restype = res
            function.argtypes = args
        self.hb, self.hs = hb, hs
        self.blobs = {}

    def cut(self, path, index, unicodes):
        hb, hs = self.hb, self.hs
        if path not in self.blobs:
            self.blobs[path] = hb.hb_blob_create_from_file(path.encode())
        face = hb.hb_face_create(self.blobs[path], index)
        wanted = hs.hb_subset_input_create_or_fail()
        target = hs.hb_subset_input_unicode_set(wanted)
        for cp in sorted(unicodes):
            hb.hb_set_add(target, cp)
        result = hs.hb_subset_or_fail(face, wanted)
        hs.hb_subset_input_destroy(wanted)
        hb.hb_face_destroy(face)
        if not result:
            sys.exit("derive_fonts: HarfBuzz could not subset face %d of %s" % (index, path))
        blob = hb.hb_face_reference_blob(result)
        size = ctypes.c_uint()
        data = ctypes.string_at(hb.hb_blob_get_data(blob, ctypes.byref(size)), size.value)
        hb.hb_blob_destroy(blob)
        hb.hb_face_destroy(result)
        return data


def cut_with_fonttools(path, index, unicodes):
    import io
    from fontTools import subset
    from fontTools.ttLib import TTFont
    font = TTFont(path, fontNumber=index)
    options = subset.Options()
    options.layout_features = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def region_indices(collection):
    """Face index of each region in a Noto Sans CJK collection, read from its names."""
    from fontTools.ttLib import TTCollection
    found = {}
    for index, font in enumerate(TTCollection(collection, lazy=True).fonts):
        family = font["name"].getDebugName(1) or ""
        match = re.fullmatch(r"Noto Sans CJK (JP|KR|SC|TC)", family.strip())
        if match and match.group(1) not in found:
            found[match.group(1)] = index
    missing = [r for r in REGIONS if r not in found]
    if missing:
        sys.exit("derive_fonts: %s has no face for %s" % (collection, ", ".join(missing)))
    return found


# Licence ------------------------------------------------------------------------

def licence_text(copyright_files):
    """The OFL 1.1 text and the copyright lines of the fonts, from Debian's copyright files."""
    holders, body = [], None
    for path in copyright_files:
        with open(path, encoding="utf-8") as handle:
            lines = handle.read().split("\n")
        for i, line in enumerate(lines):
            if line.startswith("Files: *") or line.strip() == "Files: *":
                j = i + 1
                while j < len(lines) and lines[j].strip() and not lines[j].startswith("License"):
                    text = lines[j].replace("Copyright:", "").strip()
                    if text and not text.startswith("License-Grant"):
                        holders.append(text)
                    j += 1
            if body is None and re.fullmatch(r"License: (OFL-1\.1|SIL-1\.1)", line) \
                    and i + 1 < len(lines) and lines[i + 1].startswith(" "):
                block = []
                for follow in lines[i + 1:]:
                    if not follow.startswith(" "):
                        break
                    block.append("" if follow.strip() == "." else follow[1:])
                body = "\n".join(block).strip("\n")
    if body is None:
        sys.exit("derive_fonts: no OFL text found in %s" % ", ".join(copyright_files))
    head = ["The fonts in this folder are derived from Noto Sans and Noto Sans CJK",
            "(Debian packages fonts-noto-core and fonts-noto-cjk): the script fonts",
            "are unchanged copies under new file names, the CJK fonts are subsets.", ""]
    head += ["Copyright " + h if not h[0].isalpha() else h for h in dict.fromkeys(holders)]
    return "\n".join(head) + "\n\n" + body + "\n"


# Writing ------------------------------------------------------------------------

def write_if_changed(path, data):
    try:
        with open(path, "rb") as handle:
            if handle.read() == data:
                return
    except OSError:
        pass
    temporary = path + ".part"
    with open(temporary, "wb") as handle:
        handle.write(data)
    os.replace(temporary, path)


def read(path):
    try:
        with open(path, "rb") as handle:
            return handle.read()
    except OSError as error:
        sys.exit("derive_fonts: %s (install fonts-noto-core and fonts-noto-cjk)" % error)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("out")
    parser.add_argument("--noto", default="/usr/share/fonts/truetype/noto")
    parser.add_argument("--cjk", default="/usr/share/fonts/opentype/noto")
    parser.add_argument("--docs", default="/usr/share/doc")
    parser.add_argument("--text", nargs="*", default=[])
    parser.add_argument("--list", action="store_true", help="print the output names and stop")
    parser.add_argument("--sample", action="store_true",
                        help="write only a tiny CFF font of a few CJK characters to OUT (a fuzzing seed)")
    args = parser.parse_args()
    if args.list:
        print(";".join(output_names()))
        return
    if args.sample:
        collection = os.path.join(args.cjk, "NotoSansCJK-Regular.ttc")
        data = HarfBuzzSubsetter().cut(collection, region_indices(collection)["SC"],
                                       {ord(c) for c in "中文島あア가 ,."})
        write_if_changed(args.out, data)
        return
    os.makedirs(args.out, exist_ok=True)

    for weight in WEIGHTS:
        name = "NotoSans-%s.ttf" % weight
        write_if_changed(os.path.join(args.out, name), read(os.path.join(args.noto, name)))
        for script in SCRIPTS:
            source = os.path.join(args.noto, "NotoSans%s-%s.ttf" % (script, weight))
            target = os.path.join(args.out, "%s%s-%s.ttf" % (PREFIX, script, weight))
            write_if_changed(target, read(source))

    try:
        subsetter = HarfBuzzSubsetter().cut
    except OSError:
        print("derive_fonts: libharfbuzz-subset not found, using fontTools (slow)")
        subsetter = cut_with_fonttools
    shared = shared_set() | text_han(args.text)
    for weight in WEIGHTS:
        collection = os.path.join(args.cjk, "NotoSansCJK-%s.ttc" % weight)
        if not os.path.isfile(collection):
            sys.exit("derive_fonts: %s is missing (install fonts-noto-cjk)" % collection)
        indices = region_indices(collection)
        for region in REGIONS:
            keep = shared | region_han(region)
            if region == "KR":
                keep |= HANGUL
            data = subsetter(collection, indices[region], keep)
            write_if_changed(os.path.join(args.out, "%s%s-%s.otf" % (PREFIX, region, weight)), data)

    copyrights = [os.path.join(args.docs, p, "copyright") for p in ("fonts-noto-core", "fonts-noto-cjk")]
    write_if_changed(os.path.join(args.out, "OFL.txt"), licence_text(copyrights).encode("utf-8"))


if __name__ == "__main__":
    main()
