// The window system's clipboard, as text, UTF-8 both ways. Line breaks are
// not rewritten; the text read ends at its first NUL character, and bytes
// set that are not UTF-8 become replacement characters (U+FFFD). Without a
// running GUI application there is no window system to share a clipboard
// with: SystemClipboardAvailable answers false and the other calls do nothing.
#pragma once
#include <string>

namespace brimo {

bool SystemClipboardAvailable();
bool SystemClipboardHasText();
std::string SystemClipboardText();
void SetSystemClipboardText(const std::string& text);
void ClearSystemClipboard();

}  // namespace brimo
