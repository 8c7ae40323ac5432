#include "TSGLib.h"
#include "TSMbcs.h"
#include "text.h"
#include <algorithm>
#include <cstring>
#include <optional>

namespace brimo {

// ====================================================================== searches
bool IsLeadByte(unsigned char b) { return IsMbLeadByte(b); }

bool IsBlankChar(const char* text, int i) { return text[i] == ' ' || text[i] == '\t'; }

bool IsWordChar(const char* text, int i) {
  return text[i] != 0 && !IsBlankChar(text, i) && !IsLineBreakChar(text, i);
}

int FindLineBreak(const char* text, int n) {
  for (int i = 0; i < n && text[i]; ++i)
    if (text[i] == 13 || text[i] == 10) return i;
  return -1;
}

int FindLastBlank(const char* text, int n) {
  for (int i = n - 1; i >= 0; --i)
    if (text[i] == ' ' || text[i] == '\t') return i;
  return -1;
}

int SkipBlanks(const char* text, int n) {
  int p = 0;
  while (p < n && IsBlankChar(text, p)) ++p;
  return p;
}

int LastWordCharBefore(const char* text, int i) {
  int j = i;
  while (j > 0) {
    int p = j - PrevCharLength(text, j);
    if (IsWordChar(text, p)) return p;
    j = p;
  }
  return -1;
}

int WordRightLength(const char* text, int i) {
  int j = i;
  while (IsWordChar(text, j)) j += CharLengthAt(text, j);
  while (text[j] && !IsWordChar(text, j)) j += CharLengthAt(text, j);
  return j - i;
}

int WordLeftLength(const char* text, int i) {
  int j = i;
  while (j > 0 && !IsWordChar(text, j - PrevCharLength(text, j))) j -= PrevCharLength(text, j);
  while (j > 0 && IsWordChar(text, j - PrevCharLength(text, j))) j -= PrevCharLength(text, j);
  return i - j;
}

bool EndsWithLineBreak(const char* text, int i) {
  return text && i > 0 && IsLineBreakChar(text, i - 1);
}

void CountMbcsChars(const char* text, int n, int bytes, bool fromEnd, int& chars, int& byteCount) {
  chars = byteCount = 0;
  if (n <= 0 || bytes <= 0) return;
  auto walk = [&](int limit, int& c, int& b) {
    c = b = 0;
    while (b < bytes && c < limit) {
      unsigned char x = static_cast<unsigned char>(text[b]);
      b += IsLeadByte(x) ? MbSequenceLength(x) : 1;
      ++c;
    }
  };
  if (!fromEnd) {
    walk(n, chars, byteCount);
    return;
  }
  int total, totalBytes;
  walk(bytes, total, totalBytes);
  int skipChars, skipBytes;
  walk(std::max(0, total - n), skipChars, skipBytes);
  chars = total - skipChars;
  byteCount = bytes - skipBytes;
}

static bool AllSingleByte(const char* text, int bytes) {
  for (int i = 0; i < bytes; ++i)
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  return true;
}

// UTF-8 text always may hold multi-byte characters, so the counting walks
// the text unless every byte is a single-byte character.
int BytesOfChars(const char* text, int n, int bytes, bool fromEnd) {
  if (n <= 0 || bytes <= 0) return 0;
  n = std::min(n, bytes);
  // n single-byte characters at the counted end are n bytes; only those
  // are looked at, so that counting the start of a long text stays cheap
  if (AllSingleByte(fromEnd ? text + bytes - n : text, n)) return n;
  int c, b;
  CountMbcsChars(text, n, bytes, fromEnd, c, b);
  return std::min(b, bytes);
}

int CharsOfBytes(const char* text, int n, int bytes) {
  if (n <= 0 || bytes <= 0) return 0;
  n = std::min(n, bytes);
  if (AllSingleByte(text, n)) return n;
  int c, b;
  CountMbcsChars(text, n, n, false, c, b);
  return c;
}

// ====================================================================== measuring
static std::optional<bool> g_extentIncludesOverhang;

bool ExtentIncludesOverhang() {
  if (!g_extentIncludesOverhang) {
    Bitmap b(8, 8);
    Canvas& c = b.GetCanvas();
    c.GetFont().SetName("MS Sans Serif");
    c.GetFont().SetStyle(fsItalic);
    int one = c.TextExtent("X", 1).cx, two = c.TextExtent("XX", 2).cx;
    g_extentIncludesOverhang = 2 * one > two;
  }
  return *g_extentIncludesOverhang;
}
void SetExtentIncludesOverhang(bool on) { g_extentIncludesOverhang = on; }

int FarEastLineGap(const TextMetrics& tm) {
  return (FarEastLocale() && tm.ExternalLeading > 0) ? 1 : 0;
}

// Average character width for estimates; a font that reports 0 (or less)
// would make the estimate divide by zero, so it counts as 1 pixel.
static int AvgWidth(const TextMetrics& tm) { return tm.AveCharWidth > 0 ? tm.AveCharWidth : 1; }

Size TextExtent(Canvas& dc, const TextMetrics& tm, const char* text, int bytes) {
  Size s = dc.TextExtent(text, bytes);
  if (ExtentIncludesOverhang() && s.cx > 0) s.cx -= tm.Overhang;
  return s;
}

void MeasureFlatText(Canvas& canvas, const TextMetrics& tm, const char* text, int& width,
                     bool addOverhang, bool breaksAsNothing, int bytes) {
  width = 0;
  int pos = 0;
  int blank = breaksAsNothing ? 0 : TextExtent(canvas, tm, " ", 1).cx;
  while (pos < bytes) {
    int lb = FindLineBreak(text + pos, bytes - pos);
    int part = lb < 0 ? bytes - pos : lb;
    if (part > 0) width += TextExtent(canvas, tm, text + pos, part).cx;
    pos += part;
    if (lb < 0) break;
    int q = pos;
    if (!SkipLineBreak(text, q)) q = pos + 1;
    pos = std::min(q, bytes);
    width += blank;
  }
  if (width > 0 && addOverhang) width += tm.Overhang;
}

bool HasRoomForWrap(int height, int pitch) { return height - pitch >= pitch / 3; }

static int WidthOf(Canvas& dc, const TextMetrics& tm, const char* t, int n) {
  if (n <= 0) return 0;
  int w = TextExtent(dc, tm, t, n).cx;
  return w > 0 ? w + tm.Overhang : w;
}

bool NextLineLength(Canvas& dc, const TextMetrics& tm, const char* text, int& length,
                    TtsHorzAlignment h, int w) {
  length = 0;
  if (!text) return false;
  return NextLineLength(dc, tm, text, static_cast<int>(std::strlen(text)), length, h, w);
}

bool NextLineLength(Canvas& dc, const TextMetrics& tm, const char* text, int n, int& length,
                    TtsHorzAlignment h, int w) {
  length = 0;
  if (!text || n <= 0) return false;
  int lead = 0;
  if (h == htaRight)
    while (lead < n && IsBlankChar(text, lead)) ++lead;
  const char* t = text + lead;
  int m = n - lead;
  int e = 0;
  if (m > 0) {
    e = BytesOfChars(t, w / AvgWidth(tm), m, false);
    int lb = FindLineBreak(t, e);
    if (lb >= 0) e = lb;
    int width = WidthOf(dc, tm, t, e);
    if (width < w) {
      while (t[e] && !IsLineBreakChar(t, e)) {
        int len = CharLengthAt(t, e);
        if (WidthOf(dc, tm, t, e + len) > w) break;
        e += len;
      }
    } else if (width > w) {
      while (e > 0 && width > w) {
        e -= PrevCharLength(t, e);
        width = WidthOf(dc, tm, t, e);
      }
    }
    if (e < m && !IsBlankChar(t, e) && !IsLineBreakChar(t, e)) {
      int b = FindLastBlank(t, e);
      if (b >= 0) e = b + 1;
    }
    if (h == htaRight && e > 0) {
      if (IsBlankChar(t, e - 1)) {
        int p = LastWordCharBefore(t, e);
        e = p >= 0 ? p + CharLengthAt(t, p) : 0;
      }
    } else if (e < m) {
      e += SkipBlanks(t + e, m - e);
    }
    SkipLineBreak(t, e);
    if (lead + e == 0) e = CharLengthAt(t, 0);
  }
  length = lead + e;
  return length > 0;
}

void WrapTextLines(Canvas& dc, const char* text, int height, int maxLines, TtsIntegerList& lines,
                   bool wrap, TtsHorzAlignment h, int width) {
  TextMetrics tm = dc.GetTextMetrics();
  int gap = FarEastLineGap(tm);
  int pitch = tm.Height + gap;
  if (!text) text = "";
  lines.Clear();
  if (wrap && HasRoomForWrap(height - gap, pitch)) {
    const int n = static_cast<int>(std::strlen(text));
    int off = 0, len = 0;
    while (NextLineLength(dc, tm, text + off, n - off, len, h, width - 1)) {
      lines.Add(off);
      off += len;
      if (maxLines > 0 && lines.Count() >= maxLines) break;
    }
    if (lines.Count() > 0) {
      if (off > 0 && IsLineBreakChar(text, off - 1)) lines.Add(off);
      return;
    }
  }
  lines.Add(0);
}

void WrappedTextHeight(Canvas& dc, const char* text, int width, int& height, int& lineCount,
                       bool wrap, TtsHorzAlignment h) {
  TextMetrics tm = dc.GetTextMetrics();
  int pitch = tm.Height + FarEastLineGap(tm);
  if (!text) text = "";
  int count = 1;
  if (wrap) {
    const int n = static_cast<int>(std::strlen(text));
    int off = 0, len = 0;
    count = 0;
    while (NextLineLength(dc, tm, text + off, n - off, len, h, width - 1)) {
      ++count;
      off += len;
    }
    if (count == 0) count = 1;
    if (n > 0 && IsLineBreakChar(text, n - 1)) ++count;
  }
  lineCount = count;
  height = count * pitch;
}

int FirstLineTop(int top, const Rect& rect, const TtsIntegerList* lines, const TextMetrics& tm,
                 TtsVertAlignment v, int gap) {
  if (!lines) return top;
  int count = lines->Count();
  int pitch = tm.Height + gap;
  if (v == vtaBottom) {
    int y = rect.Bottom - tm.Height;
    for (int k = 1; k < count && y - pitch >= top; ++k) y -= pitch;
    return y;
  }
  if (v == vtaCenter) {
    if (count * pitch + 1 >= rect.Bottom - top) return top;
    return top + (rect.Bottom - top - count * pitch) / 2;
  }
  return top;
}

// ====================================================================== drawing
void DrawAcceleratedText(Canvas& canvas, const TextMetrics& tm, int x, int accel, int spacing,
                         int bytes, const char* text, Rect& clip, int options, int y) {
  // Every caller draws with the font's own character spacing; the canvas
  // has no per-character advance array, so `spacing` is not used.
  (void)spacing;
  if (bytes <= 0) return;
  if (accel > 0 && accel <= bytes) {
    int a = accel - 1;
    int len = std::min(CharLengthAt(text, a), bytes - a);
    if (len <= 0) len = 1;
    if (a > 0) {
      canvas.ExtTextOut(x, y, options, &clip, text, a);
      x += TextExtent(canvas, tm, text, a).cx;
      clip.Left = x;
    }
    if (clip.Right > clip.Left) {
      Font& f = canvas.GetFont();
      uint8_t style = f.Style();
      f.SetStyle(style | fsUnderline);
      canvas.ExtTextOut(x, y, options, &clip, text + a, len);
      f.SetStyle(style);
    }
    if (a + len < bytes) {
      x += TextExtent(canvas, tm, text + a, len).cx;
      clip.Left = x;
      if (clip.Right > clip.Left)
        canvas.ExtTextOut(x, y, options, &clip, text + a + len, bytes - a - len);
    }
    return;
  }
  canvas.ExtTextOut(x, y, options, &clip, text, bytes);
}

namespace {

struct SelectionArgs {
  int Start = 0, Length = 0;
  TColor TextColor = clHighlightText, BackColor = clHighlight;
  int ExtraHeight = 0;
};

// The highlight follows the italic slant: a parallelogram for italic fonts,
// a rectangle otherwise; clipped to the band. The parallelogram is filled
// straight onto the canvas under a clip of the band instead of being built
// in a scratch bitmap and copied: the canvas clips polygons itself, the
// corners outside the slant keep the background the caller filled, and no
// bitmap is allocated per highlight.
void DrawSelectionBack(Canvas& canvas, const TextMetrics& tm, const Rect& hl, const Rect& band,
                       TColor back) {
  int slant = 0;
  if (tm.Italic) slant = tm.Overhang - ((canvas.GetFont().Style() & fsBold) ? 1 : 0);
  Brush keepBrush = canvas.GetBrush();
  Pen keepPen = canvas.GetPen();
  std::optional<Rect> keepClip = canvas.ClipRect();
  Rect c = keepClip ? IntersectRect(*keepClip, band) : band;
  canvas.SetClipRect(c);
  canvas.GetBrush() = Brush{back, bsSolid};
  if (slant <= 0) {
    canvas.FillRect(IntersectRect(hl, band));
  } else {
    int w = hl.Width() + slant, hgt = hl.Height();
    canvas.GetPen() = Pen{back, 1, psSolid, pmCopy};
    canvas.Polygon({{hl.Left + slant, hl.Top},
                    {hl.Left + w - 1, hl.Top},
                    {hl.Left + w - slant - 1, hl.Top + hgt - 1},
                    {hl.Left, hl.Top + hgt - 1}});
  }
  canvas.GetBrush() = keepBrush;
  canvas.GetPen() = keepPen;
  canvas.SetClipRect(keepClip);
}

// One run of text at (x, y) inside band, with the selected part highlighted.
void DrawTextRun(Canvas& canvas, const TextMetrics& tm, int x, int y, const char* text, int bytes,
                 int accel, const SelectionArgs& sel, const Rect& band) {
  if (bytes <= 0) return;
  int selEnd = sel.Start + sel.Length;
  int s0 = std::max(0, sel.Start);
  if (sel.Length > 0 && s0 < bytes && selEnd > s0) {
    int s1 = std::min(selEnd, bytes);
    int before = s0, selected = s1 - s0;
    int hx = x + (before > 0 ? TextExtent(canvas, tm, text, before).cx : 0);
    int hw = TextExtent(canvas, tm, text + before, selected).cx;
    Rect hl{std::max(hx, band.Left), band.Top, hx + hw, band.Top + tm.Height + sel.ExtraHeight};
    DrawSelectionBack(canvas, tm, hl, band, sel.BackColor);
    Font& f = canvas.GetFont();
    TColor keep = f.FontColor();
    int cx = x;
    Rect clip = band;
    if (before > 0) {
      canvas.ExtTextOut(cx, y, etoClipped, &clip, text, before);
      cx += TextExtent(canvas, tm, text, before).cx;
    }
    f.SetColor(sel.TextColor);
    clip = band;
    canvas.ExtTextOut(cx, y, etoClipped, &clip, text + before, selected);
    cx += hw;
    f.SetColor(keep);
    if (s1 < bytes) {
      clip = band;
      canvas.ExtTextOut(cx, y, etoClipped, &clip, text + s1, bytes - s1);
    }
    return;
  }
  Rect clip = band;
  DrawAcceleratedText(canvas, tm, x, accel, 0, bytes, text, clip, etoClipped, y);
}

// Bytes of text that fill `width`, from the start or from the end; line
// breaks count as one blank. Returns the byte count and its width.
int FitRun(Canvas& canvas, const TextMetrics& tm, const char* text, int n, int width, bool fromEnd,
           int& runWidth) {
  int est = BytesOfChars(text, width / AvgWidth(tm), n, fromEnd);
  if (est > 0 && est < n) {
    // do not cut a CR LF pair
    int cut = fromEnd ? n - est : est;
    if (IsLineBreakChar(text, cut - 1) && IsLineBreakChar(text, cut) && text[cut - 1] != text[cut])
      --est;
  }
  int start = fromEnd ? n - est : 0;
  int w = 0;
  MeasureFlatText(canvas, tm, text + start, w, false, false, est);
  int blank = TextExtent(canvas, tm, " ", 1).cx;
  for (int guard = 0; w < width && est < n && guard <= n; ++guard) {
    int len;
    int at;
    if (fromEnd) {
      len = std::max(1, PrevCharLength(text, n - est));
      at = n - est - len;
    } else {
      len = std::max(1, CharLengthAt(text, est));
      at = est;
    }
    w += IsLineBreakChar(text, at) ? blank : TextExtent(canvas, tm, text + at, len).cx;
    est += len;
  }
  if (est > n) est = n;
  if (w > 0) w += tm.Overhang;
  runWidth = w;
  return est;
}

struct SingleLineArgs {
  TtsHorzAlignment H = htaLeft;
  TtsVertAlignment V = vtaTop;
  int Top = 0, Left = 0;
  int Accel = 0;
  int StartOffset = 0;
  int Length = 0;
  SelectionArgs Sel;
};

void DrawSingleLine(Canvas& canvas, const TextMetrics& tm, int gap, const char* text,
                    const Rect& rect, const SingleLineArgs& a) {
  canvas.FillRect(rect);
  Rect band = rect;
  band.Left = std::max(rect.Left, a.Left);
  band.Top = a.Top;
  int pitch = tm.Height + gap;
  int y = a.Top;
  if (a.V == vtaBottom)
    y = rect.Bottom - tm.Height;
  else if (a.V == vtaCenter && rect.Bottom - a.Top > tm.Height + 1)
    y = a.Top + (rect.Bottom - a.Top - tm.Height) / 2;
  if (a.Sel.Length > 0 && y + pitch <= rect.Bottom) {
    band.Top = y;
    band.Bottom = a.V == vtaBottom ? rect.Bottom : y + pitch;
  }
  int n = a.Length;
  int s = 0, run = 0, x = a.Left, runWidth = 0;
  int avail = rect.Right - a.Left;
  if (a.H == htaRight) {
    run = FitRun(canvas, tm, text, n, avail, true, runWidth);
    s = n - run;
    x = rect.Right - 1 - runWidth;
  } else if (a.H == htaCenter) {
    int w = 0;
    MeasureFlatText(canvas, tm, text, w, true, false, n);
    int c = rect.Left + (rect.Width() - w) / 2;
    x = c >= a.Left ? c : a.Left;
    s = std::clamp(a.StartOffset, 0, n);
    run = n - s;
  } else {
    s = std::clamp(a.StartOffset, 0, n);
    run = FitRun(canvas, tm, text + s, n - s, avail, false, runWidth);
  }
  int pos = s, end = s + run;
  int blank = TextExtent(canvas, tm, " ", 1).cx;
  while (pos < end && x < rect.Right) {
    int lb = FindLineBreak(text + pos, end - pos);
    int part = lb < 0 ? end - pos : lb;
    SelectionArgs sel = a.Sel;
    sel.Start -= pos;
    if (part > 0) {
      DrawTextRun(canvas, tm, x, y, text + pos, part, a.Accel - pos, sel, band);
      x += TextExtent(canvas, tm, text + pos, part).cx;
    }
    pos += part;
    if (lb < 0) break;
    int q = pos;
    if (!SkipLineBreak(text, q)) q = pos + 1;
    // a line break is drawn as one blank
    sel = a.Sel;
    sel.Start -= pos;
    sel.Length = (a.Sel.Start <= pos && a.Sel.Start + a.Sel.Length > pos) ? 1 : 0;
    if (sel.Length) sel.Start = 0;
    DrawTextRun(canvas, tm, x, y, " ", 1, 0, sel, band);
    x += blank;
    pos = q;
  }
}

int DrawnLength(const char* line, int len) {
  if (len > 0 && IsLineBreakChar(line, len - 1)) return len - PrevCharLength(line, len);
  return len;
}

}  // namespace

void DrawAlignedText(Canvas& canvas, const char* text, int cellHeight, int accel, bool wrap,
                     TtsVertAlignment v, TtsHorzAlignment h, int top, int left, Rect rect) {
  if (rect.Right <= rect.Left) return;
  TextMetrics tm = canvas.GetTextMetrics();
  int gap = FarEastLineGap(tm);
  int pitch = tm.Height + gap;
  top += gap;
  if (!text) text = "";
  int n = static_cast<int>(std::strlen(text));
  BkMode keepMode = canvas.SetBkMode(bkTransparent);
  if (wrap && HasRoomForWrap(cellHeight - gap, pitch)) {
    int avail = rect.Right - left;
    canvas.FillRect(rect);
    if (h == htaRight) {
      avail -= 1;
      if (left != rect.Left) rect.Left = left;
    }
    TtsIntegerList lines;
    bool useList = (v == vtaBottom || v == vtaCenter) && n > 0;
    if (useList) {
      int maxLines = pitch > 0 ? rect.Height() / pitch + 1 : 1;
      WrapTextLines(canvas, text, cellHeight, maxLines, lines, true, h, avail);
    }
    int y = FirstLineTop(top, rect, useList ? &lines : nullptr, tm, v, gap);
    int off = 0, index = 0;
    for (int guard = 0; guard <= n + 1 && y < rect.Bottom; ++guard) {
      int len;
      if (useList) {
        if (index >= lines.Count()) break;
        off = lines.GetItem(index);
        len = (index + 1 < lines.Count() ? lines.GetItem(index + 1) : n) - off;
        ++index;
      } else {
        if (!NextLineLength(canvas, tm, text + off, len, h, avail - 1)) break;
      }
      const char* line = text + off;
      int lead = 0;
      if (h == htaRight)
        while (lead < len && IsBlankChar(line, lead)) ++lead;
      int d = DrawnLength(line + lead, len - lead);
      int width = d > 0 ? TextExtent(canvas, tm, line + lead, d).cx : 0;
      int x = left;
      if (h == htaRight) {
        x = rect.Right - width - 1;
        if (width > 0) x -= tm.Overhang;
      } else if (h == htaCenter) {
        int c = rect.Left + (rect.Width() - (width + tm.Overhang)) / 2;
        x = c > left ? c : left;
      }
      Rect clip = rect;
      // The accelerator counts from the first drawn byte: the bytes of the
      // earlier lines and the blanks a right-aligned line drops at its start.
      DrawAcceleratedText(canvas, tm, x, accel - off - lead, 0, d, line + lead, clip, etoClipped,
                          y);
      y += pitch;
      rect.Top = y;
      if (!useList) {
        off += len;
        if (off >= n) break;
      }
    }
  } else if (h == htaLeft && (v == vtaTop || v == vtaDefault) && FindLineBreak(text, n) < 0) {
    canvas.FillRect(rect);
    Rect clip = rect;
    DrawAcceleratedText(canvas, tm, left, accel, 0, n, text, clip, etoClipped, top);
  } else {
    SingleLineArgs a;
    a.H = h;
    a.V = v;
    a.Top = top;
    a.Left = left;
    a.Accel = accel;
    a.Length = n;
    DrawSingleLine(canvas, tm, gap, text, rect, a);
  }
  canvas.SetBkMode(keepMode);
}

void DrawEditText(Canvas& canvas, const char* text, int height, bool wrap, TtsVertAlignment v,
                  TtsHorzAlignment h, TColor selTextColor, TColor selBackColor, int selLength,
                  int selStart, const TtsIntegerList* lines, int firstLine, int lengthOrOffset,
                  int top, int left, Rect rect) {
  if (rect.Right <= rect.Left) return;
  TextMetrics tm = canvas.GetTextMetrics();
  int gap = FarEastLineGap(tm);
  int pitch = tm.Height + gap;
  top += gap;
  if (!text) text = "";
  int n = static_cast<int>(std::strlen(text));
  BkMode keepMode = canvas.SetBkMode(bkTransparent);
  SelectionArgs sel{selStart, selLength, selTextColor, selBackColor, 0};
  if (!lines) {
    canvas.FillRect(rect);
  } else if (wrap && HasRoomForWrap(height - gap, pitch)) {
    canvas.FillRect(rect);
    if (h == htaRight && left != rect.Left) rect.Left = left;
    int y = FirstLineTop(top, rect, lines, tm, v, gap);
    for (int i = std::max(0, firstLine); i < lines->Count() && y < rect.Bottom; ++i) {
      int start = lines->GetItem(i);
      int end = i + 1 < lines->Count() ? lines->GetItem(i + 1) : n;
      start = std::clamp(start, 0, n);
      end = std::clamp(end, start, n);
      int d = DrawnLength(text + start, end - start);
      int width = d > 0 ? TextExtent(canvas, tm, text + start, d).cx + tm.Overhang : 0;
      int x = left;
      if (h == htaRight)
        x = rect.Right - width - 1;
      else if (h == htaCenter) {
        int c = rect.Left + (rect.Width() - width) / 2;
        x = c > left ? c : left;
      }
      Rect band{rect.Left, y, rect.Right, std::min(y + pitch, rect.Bottom)};
      SelectionArgs s = sel;
      s.Start -= start;
      s.ExtraHeight = gap;
      DrawTextRun(canvas, tm, x, y, text + start, d, 0, s, band);
      y += pitch;
    }
  } else {
    SingleLineArgs a;
    a.H = h;
    a.V = v;
    a.Top = top;
    a.Left = left;
    a.Sel = sel;
    if (h == htaRight) {
      a.Length = std::clamp(lengthOrOffset, 0, n);
      a.StartOffset = 0;
    } else {
      a.Length = n;
      a.StartOffset = lengthOrOffset;
    }
    DrawSingleLine(canvas, tm, gap, text, rect, a);
  }
  canvas.SetBkMode(keepMode);
}

}  // namespace brimo
