#include <gtest/gtest.h>
#include "TSGLib.h"
#include "TSMbcs.h"

using namespace brimo;

TEST(Mbcs, CharacterStepping) {
  const char* t = "A\r\nB";
  EXPECT_EQ(CharLengthAt(t, 1), 2);
  EXPECT_EQ(PrevCharLength(t, 3), 2);
  int i = 1;
  EXPECT_TRUE(SkipLineBreak(t, i));
  EXPECT_EQ(i, 3);
  i = 0;
  EXPECT_FALSE(SkipLineBreak(t, i));
  EXPECT_EQ(i, 0);
  EXPECT_EQ(CharLengthAt(t, 4), 0);
  EXPECT_EQ(CharLengthAt("\r\r", 0), 1);  // two equal breaks are two
  EXPECT_EQ(CharLengthAt("\n\r", 0), 2);
  EXPECT_EQ(PrevCharLength("\xC3\xA9x", 1), 1);  // position 1 is always 1
  EXPECT_EQ(PrevCharLength("x\xC3\xA9", 3), 2);
  EXPECT_EQ(PrevCharLength("x\xE2\x82\xAC", 4), 3);
  EXPECT_EQ(CharLengthAt("\xF0\x9F\x98\x80", 0), 4);
  EXPECT_EQ(CharLengthAt("\xC3", 0), 1);  // a lead byte cut off by the end
  EXPECT_EQ(ByteTypeAt("x\xC3\xA9", 2), MbcsByteType::TrailByte);
  EXPECT_EQ(ByteTypeAt("\xA9", 0), MbcsByteType::SingleByte);
}

// Stepping backwards must meet exactly the positions that forward stepping
// meets, also over runs of alternating CR and LF.
TEST(Mbcs, BackwardStepsAgreeWithForwardSteps) {
  const char* texts[] = {"\r\n\r",     "a\r\n\rb",     "\n\r\n\r\n",
                         "\r\r\n\n\r", "x\r\n\r\n\ry", "\xC3\xA9\r\n\xE2\x82\xAC\n\r"};
  for (const char* t : texts) {
    std::vector<int> forward{0};
    for (int i = 0; t[i];) {
      i += CharLengthAt(t, i);
      forward.push_back(i);
    }
    std::vector<int> backward{forward.back()};
    for (int i = forward.back(); i > 0;) {
      i -= PrevCharLength(t, i);
      backward.insert(backward.begin(), i);
    }
    EXPECT_EQ(forward, backward) << "text of " << std::strlen(t) << " bytes";
  }
  EXPECT_EQ(PrevCharLength("\r\n\r", 3), 1);  // the pair CR LF, then a single CR
}

TEST(GLib, WordsBlanksAndBreaks) {
  const char* t = "ab  cd";
  EXPECT_EQ(WordRightLength(t, 0), 4);
  EXPECT_EQ(WordLeftLength(t, 6), 2);
  EXPECT_EQ(WordLeftLength(t, 4), 4);
  EXPECT_EQ(FindLastBlank("a b\tc", 5), 3);
  EXPECT_EQ(FindLastBlank("abc", 3), -1);
  EXPECT_EQ(FindLineBreak("ab\ncd\r", 6), 2);
  EXPECT_EQ(FindLineBreak("ab\ncd", 2), -1);
  EXPECT_EQ(SkipBlanks("  \tx", 4), 3);
  EXPECT_EQ(SkipBlanks("x ", 2), 0);
  EXPECT_EQ(LastWordCharBefore("ab  ", 4), 1);
  EXPECT_EQ(LastWordCharBefore("   ", 3), -1);
  EXPECT_EQ(LastWordCharBefore("a\xC3\xA9 ", 4), 1);
  EXPECT_TRUE(EndsWithLineBreak("ab\r\n", 4));
  EXPECT_FALSE(EndsWithLineBreak(nullptr, 4));
}

TEST(GLib, CountingCharacters) {
  // single-byte text: no walk, min(n, bytes)
  EXPECT_EQ(BytesOfChars("abcdef", 4, 6, false), 4);
  EXPECT_EQ(BytesOfChars("abc", 9, 3, true), 3);
  EXPECT_EQ(CharsOfBytes("abcdef", 4, 6), 4);
  EXPECT_EQ(BytesOfChars("abc", 0, 3, false), 0);
  // "aé€b": 1 + 2 + 3 + 1 bytes
  const char* m =
      "a\xC3\xA9\xE2\x82\xAC"
      "b";
  EXPECT_EQ(BytesOfChars(m, 2, 7, false), 3);
  EXPECT_EQ(BytesOfChars(m, 2, 7, true), 4);
  EXPECT_EQ(CharsOfBytes(m, 6, 7), 3);
  int chars, bytes;
  CountMbcsChars(m, 3, 7, false, chars, bytes);
  EXPECT_EQ(chars, 3);
  EXPECT_EQ(bytes, 6);
  CountMbcsChars("a\xE2", 5, 2, false, chars, bytes);  // a lone lead byte at the end
  EXPECT_EQ(chars, 2);
  EXPECT_EQ(bytes, 4);
  EXPECT_EQ(BytesOfChars("a\xE2", 5, 2, false), 2);  // cut to the text
}
