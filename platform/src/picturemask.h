// Picture masks: a pattern of character slots that typed text must fill.
//   #  a digit              A  a letter           a  a letter or a digit
//   &  any character        \\c the character c taken literally
// Every other pattern character is a literal. Slots count characters, not
// bytes (text is UTF-8; a non-ASCII character is a letter for A and a).
// With literals filled in, typing a slot character where the pattern has a
// literal puts the literal in first, so an insertion can grow.
#pragma once
#include <string>
#include <vector>

namespace brimo {

class PictureMask {
 public:
  PictureMask() = default;
  explicit PictureMask(const std::string& pattern);
  const std::string& Pattern() const { return pattern_; }
  int SlotCount() const { return static_cast<int>(slots_.size()); }

  // Checks inserting `insert` into `text` at character index `at`; with
  // fillLiterals the literals the pattern needs before a typed character
  // are added to `insert`. On refusal `insert` is left as it was. Only the
  // inserted characters are checked (an editor may be about to replace a
  // selection); the whole text is checked by AcceptText.
  bool AcceptInsert(const std::string& text, std::string& insert, int at, bool fillLiterals) const;
  // Checks a whole text; `completion` receives the literals that would end
  // the text when only literals are missing.
  bool AcceptText(const std::string& text, std::string& completion) const;

 private:
  enum class SlotKind { Digit, Letter, LetterOrDigit, Any, Literal };
  struct Slot {
    SlotKind Kind;
    std::string Literal;  // one UTF-8 character for Literal slots
  };
  bool Fits(const Slot& s, const std::string& ch) const;
  std::string pattern_;
  std::vector<Slot> slots_;
};

// The UTF-8 characters of a text, one string each (a malformed byte is a
// character of its own).
std::vector<std::string> SplitCharacters(const std::string& text);

}  // namespace brimo
