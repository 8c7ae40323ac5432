// Character stepping through zero-terminated UTF-8 cell text: a multi-byte
// character is never split, and a line break written as CR LF or LF CR
// counts as one character (CR CR and LF LF are two).
#pragma once

namespace brimo {

enum class MbcsByteType { SingleByte, LeadByte, TrailByte };

// The far-east line gap flag (see text.h): one extra pixel per text line
// for fonts with external leading. Off unless the platform switched it on.
bool FarEastLocale();

MbcsByteType ByteTypeAt(const char* text, int i);
bool IsLineBreakChar(const char* text, int i);
bool SkipLineBreak(const char* text, int& i);
bool IsEndOfText(const char* text, int i);
int CharLengthAt(const char* text, int i);
// The step over the character at i of a text whose length the caller
// knows (the editor's): as CharLengthAt, but a NUL byte inside such a text
// is a character of one byte, where CharLengthAt answers 0 (the end of a
// zero-terminated text). A loop over the text always advances.
int CountedCharLengthAt(const char* text, int i);
int PrevCharLength(const char* text, int i);

}  // namespace brimo
