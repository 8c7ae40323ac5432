// Small bitmap file images of every pixel format a bitmap reads, built byte
// by byte, with the pixels each must give; the bitmap tests read them and
// the fuzz seed writer puts them in the bmp corpus.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace bmp_samples {

// Colours as 0xRRGGBB.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF,
                   kBlack = 0x000000;
// Compression codes.
constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;

struct Layout {
  int32_t Width = 0, Height = 0;  // a negative height stores the rows top-down
  uint16_t Bits = 24;
  uint32_t Compression = kRgb;
  std::vector<uint32_t> Palette;  // written as blue, green, red, 0
  std::string Masks;              // the bit-field masks after the header
  std::string Pixels;             // as stored, rows padded by the caller
  uint16_t Planes = 1;
  int64_t ColorsUsed = -1;   // -1: the palette's size
  int64_t OffBitsShift = 0;  // moves the pixel offset (malformed images)
};

inline void Put16(std::string& b, uint16_t v) {
  b += char(v & 0xFF);
  b += char(v >> 8);
}
inline void Put32(std::string& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xFF);
}

inline std::string File(const Layout& l) {
  std::string tables = l.Masks;
  for (uint32_t c : l.Palette) {
    tables += char(c & 0xFF);
    tables += char((c >> 8) & 0xFF);
    tables += char((c >> 16) & 0xFF);
    tables += '\0';
  }
  const uint32_t offBits = uint32_t(54 + int64_t(tables.size()) + l.OffBitsShift);
  const uint32_t size = uint32_t(54 + tables.size() + l.Pixels.size());
  std::string b = "BM";
  Put32(b, size);
  Put32(b, 0);
  Put32(b, offBits);
  Put32(b, 40);
  Put32(b, uint32_t(l.Width));
  Put32(b, uint32_t(l.Height));
  Put16(b, l.Planes);
  Put16(b, l.Bits);
  Put32(b, l.Compression);
  Put32(b, uint32_t(l.Pixels.size()));
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, uint32_t(l.ColorsUsed < 0 ? int64_t(l.Palette.size()) : l.ColorsUsed));
  Put32(b, 0);
  return b + tables + l.Pixels;
}

inline std::string Bytes(std::initializer_list<int> v) {
  std::string s;
  for (int c : v) s += char(c);
  return s;
}

struct Sample {
  std::string Name;
  std::string File;
  int Width, Height;
  std::vector<uint32_t> Pixels;  // row by row from the top
};

// Four colours the palette images share.
inline const std::vector<uint32_t> kFour = {kRed, kGreen, kBlue, kWhite};

inline std::vector<Sample> Readable() {
  std::vector<Sample> s;
  // 1 bit: rows stored from the bottom, each padded to 4 bytes
  s.push_back({"1bit",
               File({2, 2, 1, kRgb, {kRed, kBlue}, "", Bytes({0x80, 0, 0, 0, 0x40, 0, 0, 0})}),
               2,
               2,
               {kRed, kBlue, kBlue, kRed}});
  s.push_back({"4bit",
               File({2, 2, 4, kRgb, kFour, "", Bytes({0x10, 0, 0, 0, 0x23, 0, 0, 0})}),
               2,
               2,
               {kBlue, kWhite, kGreen, kRed}});
  s.push_back({"8bit",
               File({2, 2, 8, kRgb, kFour, "", Bytes({0, 2, 0, 0, 3, 1, 0, 0})}),
               2,
               2,
               {kWhite, kGreen, kRed, kBlue}});
  // 16 bits: 5-5-5 without masks (black, blue at full), 5-6-5 with masks
  s.push_back({"16bit_555",
               File({2, 1, 16, kRgb, {}, "", Bytes({0x00, 0x00, 0x1F, 0x00})}),
               2,
               1,
               {kBlack, 0x0000F8}});
  s.push_back({"16bit_565",
               File({2,
                     1,
                     16,
                     kBitFields,
                     {},
                     Bytes({0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0}),
                     Bytes({0x00, 0x00, 0xE0, 0x07})}),
               2,
               1,
               {kBlack, 0x00FC00}});
  s.push_back({"24bit",
               File({2, 1, 24, kRgb, {}, "", Bytes({0, 0, 0xFF, 0xFF, 0, 0, 0, 0})}),
               2,
               1,
               {kRed, kBlue}});
  // 32 bits: the fourth byte is not alpha, the pixel shows as it is
  s.push_back({"32bit",
               File({2, 1, 32, kRgb, {}, "", Bytes({0, 0xFF, 0, 0, 0x10, 0x20, 0x30, 0})}),
               2,
               1,
               {kGreen, 0x302010}});
  // top-down: the first stored row is the top one
  s.push_back({"24bit_top_down",
               File({1, -2, 24, kRgb, {}, "", Bytes({0, 0, 0xFF, 0, 0xFF, 0, 0, 0})}),
               1,
               2,
               {kRed, kBlue}});
  // RLE8: bottom row one run of four green; top row four literal pixels;
  // end of line, end of image
  s.push_back({"rle8",
               File({4, 2, 8, kRle8, kFour, "", Bytes({4, 1, 0, 0, 0, 4, 0, 1, 2, 3, 0, 0, 0, 1})}),
               4,
               2,
               {kRed, kGreen, kBlue, kWhite, kGreen, kGreen, kGreen, kGreen}});
  // RLE4: bottom row a run alternating green and blue; top row four literal
  // nibbles
  s.push_back(
      {"rle4",
       File({4, 2, 4, kRle4, kFour, "", Bytes({4, 0x12, 0, 0, 0, 4, 0x30, 0x21, 0, 0, 0, 1})}),
       4,
       2,
       {kWhite, kRed, kBlue, kGreen, kGreen, kBlue, kGreen, kBlue}});
  return s;
}

// Images a bitmap refuses, each with the rule it breaks.
inline std::vector<std::pair<std::string, std::string>> Malformed() {
  std::vector<std::pair<std::string, std::string>> m;
  const std::string twoRows = Bytes({0, 2, 0, 0, 3, 1, 0, 0});
  m.push_back({"palette larger than the bit count allows",
               File({2, 2, 8, kRgb, kFour, "", twoRows, 1, 300})});
  m.push_back(
      {"pixels start inside the palette", File({2, 2, 8, kRgb, kFour, "", twoRows, 1, -1, -4})});
  m.push_back({"pixels start past the file", File({2, 2, 8, kRgb, kFour, "", twoRows, 1, -1, 64})});
  m.push_back({"rows beyond the file", File({2, 3, 8, kRgb, kFour, "", twoRows})});
  m.push_back({"two planes", File({2, 2, 8, kRgb, kFour, "", twoRows, 2})});
  m.push_back({"2 bits per pixel", File({2, 2, 2, kRgb, kFour, "", twoRows})});
  m.push_back({"RLE8 with 4 bits", File({4, 2, 4, kRle8, kFour, "", Bytes({0, 1})})});
  m.push_back({"bit fields with 24 bits",
               File({2, 1, 24, kBitFields, {}, "", Bytes({0, 0, 0, 0, 0, 0, 0, 0})})});
  m.push_back(
      {"unknown compression", File({2, 1, 24, 7, {}, "", Bytes({0, 0, 0, 0, 0, 0, 0, 0})})});
  m.push_back({"RLE stored top-down", File({4, -2, 8, kRle8, kFour, "", Bytes({0, 1})})});
  // two bytes that would expand to a gigabyte
  m.push_back(
      {"RLE beyond the pixel limit", File({16384, 16384, 8, kRle8, kFour, "", Bytes({0, 1})})});
  return m;
}

}  // namespace bmp_samples
