// The grid's in-place text editor: it keeps its text (UTF-8 bytes; every
// position, selection start and length is a byte offset on a character
// boundary), lays it out on one line with horizontal scrolling or wrapped on
// several lines with vertical scrolling by whole lines, in three horizontal
// and three vertical alignments, draws it with its selection, and keeps its
// own caret (a bar, or a slanted bitmap for italic fonts). Input is in
// TSGridEditBox_input.cpp: the key table and what goes on to the grid,
// typing, deleting, clipboard, mask and maximum-length checks, undo and
// mouse selection. Only the text adapter calls it.
#pragma once
#include <memory>
#include <string>
#include "TSGridControl.h"
#include "TSMask.h"
#include "TSSetLib.h"
#include "caret.h"

class TtsGridEditBox;

// The editor's link to a mask-definitions component: any change of the
// masks drops the editor's cached mask.
class TtsEditMaskLink : public brimo::TtsMaskLink {
 public:
  explicit TtsEditMaskLink(TtsGridEditBox* e) : Editor(e) {}
  void ItemChanged(brimo::TtsMaskDef*) override;
  void ListChanged() override;
  TtsGridEditBox* Editor;
};

class TtsGridEditBox : public TtsGridControl {
 public:
  explicit TtsGridEditBox(QWidget* owner = nullptr);
  ~TtsGridEditBox() override;

  std::string Text;
  std::string UndoText;
  bool UndoAvailable = false;
  int SelStartChars = 0, SelLengthChars = 0;  // cached counts; 0: recompute
  int SelStart = 0, SelLength = 0;
  int CaretPos = 0;
  int HorzOrigin = 0;
  int TopLine = 0;
  brimo::TtsIntegerList Lines;
  int CaretX = 0, CaretY = 0;
  int CaretLine = 0, CaretCol = 0;
  bool CaretPrefersNextLine = true;
  bool CaretCreated = false;
  bool CaretWanted = false;
  bool CaretShowAllowed = true;
  bool CaretShowPending = false;
  bool MouseSelecting = false;
  int SelectAnchor = 0;
  int MouseDownX = 0, MouseDownY = 0;
  bool MouseDownPointValid = false;
  bool KeyRepeat = false;
  int RightMargin = 0;
  std::unique_ptr<QImage> CaretBitmap;
  int MaxLength = 0;         // characters; 0: no limit
  std::string PendingBytes;  // the first bytes of a character still arriving
  brimo::TtsMaskDef* CachedMask = nullptr;
  // A mask the owner gives directly (taken before the named mask).
  brimo::TtsMaskDef* FixedMask = nullptr;
  bool MaskLooked = false;
  std::unique_ptr<TtsEditMaskLink> MaskLink;
  std::string MaskName;

  // ----- layout, caret and scrolling
  int Gap();
  int LineHeight();
  brimo::Rect TextRect() const { return brimo::Rect{-TextOffset, 0, width(), height()}; }
  int LineCount() const { return Lines.Count(); }
  int LineStart(int i) const { return Lines.GetItem(i); }
  int LineLength(int i) const;
  bool MultiLine();
  void Wrap();
  void Relayout();
  void SetCaret(int pos, bool prefersNextLine);
  void ComputeCaretPoint();
  // The byte position under a window point; `prefersNextLine` says on which
  // side of a soft wrap it shows.
  int PositionFromPoint(int x, int y, bool& prefersNextLine);
  bool ScrollCaretIntoView(bool repaint, double factor);
  brimo::Caret& SystemCaret() { return caret_; }

  // ----- values and selection from outside
  void AssignText(const std::string& s, bool asEdit, bool byUser);
  void SetText(const std::string& s);
  void ChangeText(const std::string& s, bool byUser);
  std::string GetSelText() const { return Text.substr(size_t(SelStart), size_t(SelLength)); }
  void SetSelText(const std::string& s);
  void SetSelStart(int pos);
  void SetSelLength(int n);
  void CaretToSelStart();
  void SelectAll();
  void ReplaceSelection(const std::string& s);
  // Selection in characters for the adapter (cached until it changes).
  int SelStartInChars();
  int SelLengthInChars();
  void PaintText(brimo::Canvas& canvas, int height, const brimo::Rect& rect, int left, int top);

  void SetHorzAlignment(TtsHorzAlignment v) override;
  void SetVertAlignment(TtsVertAlignment v) override;
  void SetWordWrap(TtsWordWrap v) override;
  bool IsEditChar(char ch) const override { return ch == 8 || static_cast<unsigned char>(ch) > 31; }
  void SetEditorFont(const brimo::Font& f);
  void PaintControl(brimo::Canvas& c) override;
  void WMSize() override;
  int CursorAt(int x, int y) override;

  // ----- input (TSGridEditBox_input.cpp)
  void SetMaxLength(int n) { MaxLength = n < 0 ? 0 : n; }
  void SetMaskDefs(brimo::TtsMaskDefsComponent* c);
  void SetMaskName(const std::string& name);
  void DropCachedMask() {
    CachedMask = nullptr;
    MaskLooked = false;
  }
  bool FitsMaxLength(const std::string& s);
  bool MaskAccepts(std::string& s);
  bool InsertTyped(const std::string& s);
  void DeleteSelection(bool fromKeyboard);
  void DeleteForward(bool fromKeyboard);
  void DeleteBack(bool fromKeyboard);
  void CopyToClipboard();
  void CutToClipboard(bool fromKeyboard);
  bool PasteFromClipboard(bool fromKeyboard);
  void SaveUndoText();
  // Esc or Ctrl+Z: undoes when an undo point exists (answers whether it did
  // anything with the key).
  bool KeyUndo();
  void Undo();

  void FocusGained() override;
  void WMKillFocus() override;
  // Clipboard commands sent to the window: not from the keyboard.
  void WMCut() override { CutToClipboard(false); }
  void WMCopy() override { CopyToClipboard(); }
  void WMPaste() override { PasteFromClipboard(false); }
  void WMLButtonUp(int keyState, int x, int y) override;
  void MouseDown(MouseButton b, int shift, int x, int y) override;
  void MouseMove(int shift, int x, int y) override;
  void MouseUp(MouseButton b, int shift, int x, int y) override;
  void DblClick() override;

  // Input methods: their committed text is typed (WinControl); the window
  // answers where its caret is and what text surrounds it.
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void SelectForCommit(int from, int length) override;
  void DeleteForCommit() override;

 protected:
  void DoKeyDown(uint16_t& key, int shift) override;
  void DoKeyUp(uint16_t& key, int shift) override;
  void DoKeyPress(char& key) override;

 private:
  friend class TtsEditBoxTestAccess;
  // caret
  void CreateCaretShape();
  void ShowCaret();
  void HideCaret();
  void PlaceSystemCaret();
  int LineStartX(int lineStart, int bytes);
  int Width(int from, int bytes);
  int TextEndForLine(int i) const;
  int CharAtX(int from, int bytes, int x, bool rightRules);
  bool LeftRules() const { return HorzAlignment == htaLeft || HorzAlignment == htaCenter; }
  void CollapseAt(int pos);
  void AfterTextChange();
  // moves (input)
  enum class Move {
    CharLeft,
    CharRight,
    WordLeft,
    WordRight,
    LineUp,
    LineDown,
    PageUp,
    PageDown,
    LineStart,
    LineEnd,
    TextStart,
    TextEnd
  };
  bool DoMove(Move m, bool extend);
  bool MoveStep(Move m);
  bool NavigationMove(Move m);
  void SetSelection(int start, int length);
  bool WholeTextSelected() const { return SelStart == 0 && SelLength == int(Text.size()); }
  brimo::Canvas& Measure();

  brimo::Caret caret_;
  std::unique_ptr<QImage> measureImage_;
  std::unique_ptr<brimo::Canvas> measure_;
  bool changed_ = false, undone_ = false;  // during one key-down
};
