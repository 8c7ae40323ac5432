#include "picturemask.h"

namespace brimo {

std::vector<std::string> SplitCharacters(const std::string& text) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<unsigned char>(text[i]);
    size_t n = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 1;
    if (b >= 0xF5) n = 1;
    size_t k = 1;
    while (k < n && i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80)
      ++k;
    if (k < n) k = 1;  // a cut-off sequence: its first byte stands alone
    out.push_back(text.substr(i, k));
    i += k;
  }
  return out;
}

PictureMask::PictureMask(const std::string& pattern) : pattern_(pattern) {
  std::vector<std::string> chars = SplitCharacters(pattern);
  for (size_t i = 0; i < chars.size(); ++i) {
    const std::string& c = chars[i];
    if (c == "\\" && i + 1 < chars.size()) {
      slots_.push_back(Slot{SlotKind::Literal, chars[++i]});
    } else if (c == "#") {
      slots_.push_back(Slot{SlotKind::Digit, {}});
    } else if (c == "A") {
      slots_.push_back(Slot{SlotKind::Letter, {}});
    } else if (c == "a") {
      slots_.push_back(Slot{SlotKind::LetterOrDigit, {}});
    } else if (c == "&") {
      slots_.push_back(Slot{SlotKind::Any, {}});
    } else {
      slots_.push_back(Slot{SlotKind::Literal, c});
    }
  }
}

bool PictureMask::Fits(const Slot& s, const std::string& ch) const {
  auto b = static_cast<unsigned char>(ch[0]);
  bool digit = ch.size() == 1 && b >= '0' && b <= '9';
  bool letter = ch.size() > 1 || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
  switch (s.Kind) {
    case SlotKind::Digit:
      return digit;
    case SlotKind::Letter:
      return letter;
    case SlotKind::LetterOrDigit:
      return letter || digit;
    case SlotKind::Any:
      return b >= 0x20;
    case SlotKind::Literal:
      return ch == s.Literal;
  }
  return false;
}

bool PictureMask::AcceptInsert(const std::string& text, std::string& insert, int at,
                               bool fillLiterals) const {
  int count = static_cast<int>(SplitCharacters(text).size());
  if (at < 0 || at > count) return false;
  std::string out;
  int slot = at;
  for (const std::string& ch : SplitCharacters(insert)) {
    while (fillLiterals && slot < SlotCount() && slots_[slot].Kind == SlotKind::Literal &&
           ch != slots_[slot].Literal) {
      out += slots_[slot].Literal;
      ++slot;
    }
    if (slot >= SlotCount() || !Fits(slots_[slot], ch)) return false;
    out += ch;
    ++slot;
  }
  insert = out;
  return true;
}

bool PictureMask::AcceptText(const std::string& text, std::string& completion) const {
  completion.clear();
  std::vector<std::string> chars = SplitCharacters(text);
  if (static_cast<int>(chars.size()) > SlotCount()) return false;
  for (size_t i = 0; i < chars.size(); ++i)
    if (!Fits(slots_[i], chars[i])) return false;
  for (int i = static_cast<int>(chars.size()); i < SlotCount(); ++i) {
    if (slots_[i].Kind != SlotKind::Literal) {
      completion.clear();
      return false;
    }
    completion += slots_[i].Literal;
  }
  return true;
}

}  // namespace brimo
