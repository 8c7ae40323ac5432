// The window system's clipboard, as text. Text is UTF-8 both ways and goes
// unchanged (line breaks are not rewritten); the text read ends at its first
// NUL character. Without a running GUI
// application there is no window system to share a clipboard with:
// SystemClipboardAvailable answers false and the other calls do nothing.
#pragma once
#include <string>

namespace brimo {

bool SystemClipboardAvailable();
bool SystemClipboardHasText();
std::string SystemClipboardText();
void SetSystemClipboardText(const std::string& text);
void ClearSystemClipboard();

}  // namespace brimo
