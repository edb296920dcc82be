// SPDX-License-Identifier: GPL-2.0-or-later
// Writes the fuzz targets' seed corpora: a few valid inputs of each kind,
// made by the writers the tests use, so that fuzzing starts past the
// headers. make_fuzz_seeds FOLDER writes FOLDER/<target>/<seed>, one folder
// per target named as its executable without the "fuzz_" prefix.
#include "data/IconWriter.h"
#include "tests/drawing/TestBitmaps.h"
#include "tests/pictures/SamplePictures.h"
#include "tools/reg/Regedit4.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Builds each kind of seed in memory as a list of named byte strings, which main hands to
// WriteSeeds together with the folder of its target. The name becomes the file name and the bytes
// go out unchanged, so two seeds of one list must not share a name or the later replaces the
// earlier. The bytes have to suit the way a target cuts up its input: command_line splits at NUL
// bytes, and option_values takes a type from the first byte.
struct Seed {
    std::string name;
    Bytes bytes;
};

// Goes by the string's length, so NUL bytes inside it are kept and no terminator is added. A plain
// literal passed here is first converted to a string and ends at its first NUL.
Bytes BytesOf(const std::string &text) {
    return Bytes(text.begin(), text.end());
}

// Palette indices from 0 to 3, so a palette of four colours covers them. The odd width of 5 makes
// the rows need padding: at 4 bits a row is 20 bits, or 3 bytes, filled up to 4.
const Rows IndexRows{{0, 1, 2, 3, 1}, {3, 2, 1, 0, 2}, {1, 1, 3, 3, 0}};
const Rows ColourRows{{Red, Green, Blue}, {White, Black, Red}};

// The count of colours is read from parts.palette because the parameter has been moved from by
// then. Four colours give 4; without a palette it is 0.
BitmapFileParts Depth(std::uint16_t bitCount, std::vector<std::uint32_t> palette = {}) {
    BitmapFileParts parts;
    parts.bitCount = bitCount;
    parts.palette = std::move(palette);
    parts.colorsUsed = static_cast<std::uint32_t>(parts.palette.size());
    return parts;
}

std::vector<Seed> Bitmaps() {
    const std::vector<std::uint32_t> four{Black, Red, Green, Blue};
    // The small header has no count of colours: the palette is whole.
    std::vector<std::uint32_t> sixteen(16, White);
    // Only the first four of the sixteen entries matter to IndexRows; the others stay white.
    std::copy(four.begin(), four.end(), sixteen.begin());
    BitmapFileParts core = Depth(4, sixteen);
    core.coreHeader = true;
    BitmapFileParts topDown = Depth(24);
    topDown.height = -1;
    BitmapFileParts fields = Depth(16);
    fields.compression = BitmapBitFields;
    // Five bits of red, six of green and five of blue, 16 in all. The plain 16-bit seed below has
    // no masks, and its pixels use the format's default of five bits for each colour.
    fields.masks = {0xF800, 0x07E0, 0x001F};
    return {
        {"1bit.bmp", Uncompressed(Depth(1, {Black, White}), {{0, 1, 1, 0, 1}, {1, 0, 0, 1, 0}})},
        {"4bit.bmp", Uncompressed(Depth(4, four), IndexRows)},
        {"8bit.bmp", Uncompressed(Depth(8, four), IndexRows)},
        {"4bit-core.bmp", Uncompressed(core, IndexRows)},
        {"16bit.bmp", Uncompressed(Depth(16), {{0x7C00, 0x03E0, 0x001F}, {0x7FFF, 0, 0x4210}})},
        {"16bit-fields.bmp", Uncompressed(fields, {{0xF800, 0x07E0, 0x001F}, {0xFFFF, 0, 1}})},
        {"24bit.bmp", QuadrantBitmap()},
        {"24bit-top-down.bmp", Uncompressed(topDown, ColourRows)},
        {"32bit.bmp", Uncompressed(Depth(32), ColourRows)},
        // Runs, literal groups, a delta and the line and bitmap ends.
        {"rle8.bmp", RunLengths(8, 6, 3, four, {0x03, 0x01, 0x00, 0x03, 0x01, 0x02, 0x03, 0x00,
                                                0x00, 0x00, 0x00, 0x02, 0x01, 0x00, 0x02, 0x02,
                                                0x00, 0x00, 0x06, 0x03, 0x00, 0x01})},
        {"rle4.bmp", RunLengths(4, 7, 2, four,
                                {0x00, 0x05, 0x12, 0x30, 0x10, 0x00, 0x02, 0x23, 0x00, 0x00, 0x07,
                                 0x12, 0x00, 0x01})},
    };
}

// The picture record in Metafiles passes 3 and 2 along with these bytes, the width and height of
// ColourRows. If those rows change size, that call must change too.
Bytes SmallDib() {
    const Bytes file = Uncompressed(Depth(24), ColourRows);
    // A DIB is a bitmap file without its 14-byte file header.
    return Bytes(file.begin() + 14, file.end());
}

std::vector<Seed> Metafiles() {
    WmfRecords hatched;
    // A metafile numbers its objects in order of creation, from 0. Each list here creates a single
    // object, so Select(0) picks the brush or font made just before it.
    hatched.SetWindowExt(100, 100)
        .CreateBrush(BrushHatched, Blue, HatchCross)
        .Select(0)
        .Rectangle(10, 10, 90, 90);
    WmfRecords text;
    text.SetWindowExt(960, 890)
        .SetBkMode(BkTransparent)
        .SetTextColor(Blue)
        .CreateFont(120, "Liberation Sans")
        .Select(0)
        .TextOut(50, 200, "Tumblewick");
    WmfRecords picture;
    // The box given for this seed below runs from -480 to 480, still 960 wide like the window, so
    // that one seed has a left edge below zero.
    picture.SetWindowExt(960, 890).StretchDib(0, 0, 960, 890, SmallDib(), 3, 2);
    return {
        {"shapes.wmf", ShapesWmf()},
        {"hatched.wmf", PlaceableWmf(hatched, {0, 0, 100, 100, 96})},
        {"text.wmf", PlaceableWmf(text, {0, 0, 960, 890, 1440})},
        {"picture.wmf", PlaceableWmf(picture, {-480, 0, 480, 890, 960})},
    };
}

std::vector<Seed> EnhancedMetafiles() {
    return {{"empty.emf", EmfFile(EmfRecords(), 40, 30)}, {"shapes.emf", ShapesEmf()}};
}

std::vector<Seed> Icons() {
    IconImage checks;
    checks.palette.assign(16, Black);
    checks.palette[1] = Green;
    for (int y = 0; y < 16; ++y) {
        // Starts an empty row in both tables; the inner loop fills it through back(), so this must
        // come first.
        checks.pixels.emplace_back();
        checks.mask.emplace_back();
        for (int x = 0; x < 16; ++x) {
            // Gives a checkerboard of palette entries 0 and 1, with the mask set in the four
            // leftmost columns. At x = 3, y = 2 the sum 5 is odd, so the pixel is green and
            // masked; at x = 4 it is black and unmasked.
            checks.pixels.back().push_back(static_cast<std::uint32_t>((x + y) % 2));
            checks.mask.back().push_back(x < 4 ? 1 : 0);
        }
    }
    return {{"halves.ico", SixteenColourIcon(Red, Blue)}, {"checks.ico", WriteIconFile(checks)}};
}

std::vector<Seed> RegeditTexts() {
    using regtool::KeySection;
    using regtool::RegValue;
    // Registry strings are stored with their closing NUL, so "5" becomes two bytes.
    const auto text = [](const std::string &value) {
        Bytes data(value.begin(), value.end());
        data.push_back(0);
        return data;
    };
    // Covers the awkward cases of the text form: an empty value name, which is a key's default
    // value, quotes and backslashes to be escaped, a number stored low byte first, and a key
    // without values.
    const std::vector<KeySection> settings{
        {"Software\\Halvane\\Tumblewick!\\Config",
         {{"Distance", REG_SZ, text("5")},
          {"FileName", REG_SZ, text("C:\\WINDOWS\\TILES.BMP")},
          {"", REG_SZ, text("quoted \"and\" back\\slashed")}}},
        {"Control Panel\\desktop",
         {{"ScreenSaveUsePassword", REG_DWORD, {1, 0, 0, 0}},
          {"Blob", REG_BINARY, Bytes(40, 0xAB)},
          {"Path", REG_EXPAND_SZ, text("%HOME%\\x")}}},
        {"Software\\Empty", {}},
    };
    // The second text is written by hand for its comment line and for hex data continued on the
    // next line after a backslash.
    return {
        {"settings.reg", BytesOf(regtool::WriteRegedit4(settings))},
        {"comments.reg", BytesOf("REGEDIT4\r\n\r\n; a comment\r\n[HKEY_CURRENT_USER\\A]\r\n"
                                 "\"x\"=hex:01,\\\r\n  02\r\n\r\n")},
    };
}

// Words of a command line, each ended by a NUL as the target splits them.
Seed CommandLine(const std::string &name, const std::vector<std::string> &words) {
    Bytes bytes;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The NUL goes between words only: "/p" and "12345" make 2 + 1 + 5 = 8 bytes. One after
        // the last word would make the target start another, empty word.
        if (i > 0)
            bytes.push_back(0);
        bytes.insert(bytes.end(), words[i].begin(), words[i].end());
    }
    return {name, bytes};
}

std::vector<Seed> CommandLines() {
    // The target expects a mode letter only in a first word of exactly two characters, so "/c"
    // means configure while "/c:4242" counts as a run. The last seed is an empty file, which
    // leaves no arguments at all.
    return {CommandLine("run", {"/s"}),
            CommandLine("run-upper", {"-S"}),
            CommandLine("preview", {"/p", "12345"}),
            CommandLine("preview-hex", {"/p", "$1A2B"}),
            CommandLine("configure-owned", {"/c"}),
            CommandLine("configure-colon", {"/c:4242"}),
            CommandLine("password", {"/a", "\"77\""}),
            CommandLine("none", {""})};
}

std::vector<Seed> IntegerTexts() {
    const char *texts[] = {"0",   "7",         "-5",   "+12",         " 42",
                           "$FF", "$7FFFFFFF", "0x10", "-2147483648", "2147483647"};
    std::vector<Seed> seeds;
    // Names follow the position in the list, so "$FF" is integer-5, and a text inserted in the
    // middle renames those after it. The last two are the bounds of a signed 32-bit integer.
    for (std::size_t i = 0; i < std::size(texts); ++i)
        seeds.push_back({"integer-" + std::to_string(i), BytesOf(texts[i])});
    return seeds;
}

// Descriptions of display programs: one with an option of each kind, one
// in Latin-1, and a bare one.
std::vector<Seed> Descriptions() {
    // The raw string opens right on the XML declaration, since XML allows nothing before it, not
    // even a line break. Both numbers keep the order the target checks: low below high, and the
    // default between them.
    return {{"options", BytesOf(R"(<?xml version="1.0"?>
<screensaver name="waves" _label="Waves">
  <command arg="--root"/>
  <hgroup>
    <number id="delay" type="slider" arg="--delay %" _label="Speed" _low-label="Slow"
            _high-label="Fast" low="0" high="50000" default="10000" convert="invert"/>
    <number id="count" type="spinbutton" arg="--count %" _label="Count" low="1" high="9"
            default="3"/>
  </hgroup>
  <boolean id="trails" _label="Trails" arg-unset="--no-trails"/>
  <select id="shape">
    <option id="round" _label="Round"/>
    <option id="square" _label="Square" arg-set="--shape square"/>
  </select>
  <_description>Waves that roll.</_description>
</screensaver>
)")},
            {"latin1", BytesOf("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                               "<screensaver name=\"caf\" _label=\"Caf\xE9\"/>")},
            {"bare", BytesOf("<screensaver name=\"s\" label=\"S\"></screensaver>")}};
}

// Stored option values: a type's number (REG_SZ, REG_EXPAND_SZ,
// REG_BINARY, REG_DWORD by the first byte) and the data.
std::vector<Seed> OptionValues() {
    using namespace std::string_literals;
    // The s suffix keeps the NUL bytes: "number" is 1 + 5 = 6 bytes, where a plain literal would
    // end up empty. The type byte is a literal of its own because a hex escape swallows the hex
    // digits that follow it.
    return {{"number", BytesOf("\x00"s + "2500\0"s)},
            {"decimal", BytesOf("\x00"s + "-1.25\0"s)},
            {"choice", BytesOf("\x01"s + "red\0"s)},
            {"binary", BytesOf("\x02"s + "1"s)},
            {"checked", BytesOf("\x03"s + "\x01\x00\x00\x00"s)}};
}

void WriteSeeds(const std::filesystem::path &folder, const std::vector<Seed> &seeds) {
    // Missing parent folders are made too, and an existing folder is no error. Files already there
    // under other names stay.
    std::filesystem::create_directories(folder);
    for (const Seed &seed : seeds) {
        std::ofstream out(folder / seed.name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(seed.bytes.data()),
                  static_cast<std::streamsize>(seed.bytes.size()));
        // Also catches a file that could not be opened, as the stream has then failed and write
        // does nothing.
        if (!out)
            throw std::runtime_error("cannot write " + (folder / seed.name).string());
    }
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds FOLDER\n");
        return 1;
    }
    const std::filesystem::path folder = argv[1];
    // The first failure ends the run with exit code 1; folders written before it remain.
    try {
        WriteSeeds(folder / "bitmap_file", Bitmaps());
        WriteSeeds(folder / "wmf_file", Metafiles());
        WriteSeeds(folder / "emf_file", EnhancedMetafiles());
        WriteSeeds(folder / "icon_file", Icons());
        WriteSeeds(folder / "regedit4", RegeditTexts());
        WriteSeeds(folder / "command_line", CommandLines());
        WriteSeeds(folder / "integer_rule", IntegerTexts());
        WriteSeeds(folder / "description", Descriptions());
        WriteSeeds(folder / "option_values", OptionValues());
    } catch (const std::exception &error) {
        std::fprintf(stderr, "make_fuzz_seeds: %s\n", error.what());
        return 1;
    }
    return 0;
}
