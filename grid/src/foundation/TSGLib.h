// Blank, word and line-break searches and character counting on cell text,
// and the measuring, wrapping and drawing of cell and editor text.
#pragma once
#include <cstdint>
#include "graphics.h"
#include "TSSetLib.h"

namespace brimo {

enum TtsHorzAlignment : uint8_t { htaLeft = 0, htaRight = 1, htaCenter = 2, htaDefault = 3 };
enum TtsVertAlignment : uint8_t { vtaTop = 0, vtaBottom = 1, vtaCenter = 2, vtaDefault = 3 };

// ---- searches and counting
bool IsLeadByte(unsigned char b);
bool IsBlankChar(const char* text, int i);
bool IsWordChar(const char* text, int i);
int FindLineBreak(const char* text, int n);  // position or -1
int FindLastBlank(const char* text, int n);  // position or -1
int SkipBlanks(const char* text, int n);
int LastWordCharBefore(const char* text, int i);  // position or -1
int WordRightLength(const char* text, int i);
int WordLeftLength(const char* text, int i);
bool EndsWithLineBreak(const char* text, int i);
void CountMbcsChars(const char* text, int n, int bytes, bool fromEnd, int& chars, int& byteCount);
int BytesOfChars(const char* text, int n, int bytes, bool fromEnd);
int CharsOfBytes(const char* text, int n, int bytes);

// ---- measuring
// Whether the platform's text extent of italic text includes the overhang;
// measured once on first use, settable for tests.
bool ExtentIncludesOverhang();
void SetExtentIncludesOverhang(bool on);
int FarEastLineGap(const TextMetrics& tm);
Size TextExtent(Canvas& dc, const TextMetrics& tm, const char* text, int bytes);
void MeasureFlatText(Canvas& canvas, const TextMetrics& tm, const char* text, int& width,
                     bool addOverhang, bool breaksAsNothing, int bytes);
bool HasRoomForWrap(int height, int pitch);
bool NextLineLength(Canvas& dc, const TextMetrics& tm, const char* text, int& length,
                    TtsHorzAlignment horzAlign, int width);
// The same for a text whose length in bytes up to its end is known (a
// loop over the lines of a long text need not measure the rest each time).
bool NextLineLength(Canvas& dc, const TextMetrics& tm, const char* text, int bytes, int& length,
                    TtsHorzAlignment horzAlign, int width);
void WrapTextLines(Canvas& dc, const char* text, int height, int maxLines, TtsIntegerList& lines,
                   bool wrap, TtsHorzAlignment horzAlign, int width);
void WrappedTextHeight(Canvas& dc, const char* text, int width, int& height, int& lineCount,
                       bool wrap, TtsHorzAlignment horzAlign);
int FirstLineTop(int top, const Rect& rect, const TtsIntegerList* lines, const TextMetrics& tm,
                 TtsVertAlignment vertAlign, int gap);

// ---- drawing
void DrawAlignedText(Canvas& canvas, const char* text, int cellHeight, int accelerator, bool wrap,
                     TtsVertAlignment vertAlign, TtsHorzAlignment horzAlign, int top, int left,
                     Rect rect);
void DrawEditText(Canvas& canvas, const char* text, int height, bool wrap,
                  TtsVertAlignment vertAlign, TtsHorzAlignment horzAlign, TColor selTextColor,
                  TColor selBackColor, int selLength, int selStart, const TtsIntegerList* lines,
                  int firstLine, int lengthOrOffset, int top, int left, Rect rect);
void DrawAcceleratedText(Canvas& canvas, const TextMetrics& tm, int x, int accelerator, int spacing,
                         int bytes, const char* text, Rect& clip, int options, int y);

}  // namespace brimo
