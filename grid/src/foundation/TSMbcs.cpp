#include "TSMbcs.h"
#include "text.h"

namespace brimo {

bool FarEastLocale() { return FarEastLineGapEnabled(); }

static unsigned char B(const char* t, int i) { return static_cast<unsigned char>(t[i]); }

MbcsByteType ByteTypeAt(const char* text, int i) {
  unsigned char b = B(text, i);
  if (b == 0) return MbcsByteType::SingleByte;
  if (IsMbLeadByte(b) && MbCharLength(text + i) > 1) return MbcsByteType::LeadByte;
  if (IsMbTrailByte(b)) {
    // a trail byte belongs to a well-formed character starting at most 3 bytes back
    for (int k = 1; k <= 3 && i - k >= 0; ++k) {
      unsigned char p = B(text, i - k);
      if (IsMbTrailByte(p)) continue;
      if (IsMbLeadByte(p) && MbCharLength(text + i - k) > k) return MbcsByteType::TrailByte;
      break;
    }
  }
  return MbcsByteType::SingleByte;
}

bool IsLineBreakChar(const char* text, int i) {
  unsigned char b = B(text, i);
  return b == 13 || b == 10;
}

static int LineBreakLengthAt(const char* text, int i) {
  if (!IsLineBreakChar(text, i)) return 0;
  if (IsLineBreakChar(text, i + 1) && text[i + 1] != text[i]) return 2;
  return 1;
}

bool SkipLineBreak(const char* text, int& i) {
  int n = LineBreakLengthAt(text, i);
  if (n == 0) return false;
  i += n;
  return true;
}

bool IsEndOfText(const char* text, int i) { return text[i] == 0; }

int CharLengthAt(const char* text, int i) {
  if (text[i] == 0) return 0;
  int n = LineBreakLengthAt(text, i);
  if (n) return n;
  return MbCharLength(text + i);
}

int CountedCharLengthAt(const char* text, int i) {
  return text[i] == 0 ? 1 : CharLengthAt(text, i);
}

int PrevCharLength(const char* text, int i) {
  if (i <= 0) return 0;
  if (i == 1) return 1;
  if (IsLineBreakChar(text, i - 1)) {
    // Line breaks pair only across two different characters, so the
    // pairing inside a run of alternating CR and LF is fixed by where the
    // run starts: find that start, then the parity tells whether the
    // character ending at i is a pair or a single break. This agrees
    // with forward stepping (CR LF CR is a pair and a single CR).
    int j = i - 1;
    while (j > 0 && IsLineBreakChar(text, j - 1) && text[j - 1] != text[j]) --j;
    return ((i - j) % 2 == 0) ? 2 : 1;
  }
  if (ByteTypeAt(text, i - 1) == MbcsByteType::TrailByte) {
    int k = 1;
    while (k < 4 && i - k >= 0 && ByteTypeAt(text, i - k) == MbcsByteType::TrailByte) ++k;
    return k;
  }
  return 1;
}

}  // namespace brimo
