// Selection sets of display rows and columns, and the current-cell object
// that holds the value being edited, its text selection, and the grid's
// clipboard work on the current cell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TSGrid_model_types.h"
#include "variant.h"

class TtsBaseGrid;

// ---------------------------------------------------------------------------
// Selected display rows or columns: bits with cached count, first and last.
// Item 0 (the row bar or the heading) is never selected. Invariant: Count is
// the number of set bits among 1..size-1, First and Last the lowest and
// highest of them (both -1 when Count is 0).
class TtsSelection {
 public:
  int First = -1, Last = -1, Count = 0;
  // Copies the other selection; answers whether any bit changed.
  bool Assign(const TtsSelection& o);
  void Clear();
  int GetSize() const { return int(bits_.size()); }
  void SetSize(int s);
  bool IsSelected(int n) const { return n >= 1 && n < GetSize() && bits_[n]; }
  int NextSelected(int n) const;
  int PrevSelected(int n) const;
  int CountInRange(int a, int b) const;
  // Set or clear one bit keeping count, first and last right; answers
  // whether it changed.
  bool Put(int n, bool on);
  // Moves the mark of item from to item to, shifting the items between by
  // one toward from (the selection follows a moved row or column).
  void MoveItem(int from, int to);

 private:
  std::vector<bool> bits_;
  void Recount();
};

// ---------------------------------------------------------------------------
// Clipboard text as the grid's editing uses it. This base keeps the text in
// the process (tests install one of their own); wherever a GUI application
// runs, the default is the window system's clipboard, so what the grid and
// its editors cut or copy reaches other programs and theirs can be pasted.
class TtsClipboard {
 public:
  virtual ~TtsClipboard() = default;
  virtual bool HasText() const { return has_; }
  virtual std::string GetText() const { return text_; }
  virtual void SetText(const std::string& s) {
    text_ = s;
    has_ = true;
  }
  virtual void Clear() {
    text_.clear();
    has_ = false;
  }

 private:
  std::string text_;
  bool has_ = false;
};
// The clipboard installed, else the system's when a GUI application runs,
// else the in-process one.
TtsClipboard& GridClipboard();
// Installs a clipboard (nullptr goes back to the default); not owned.
void SetGridClipboard(TtsClipboard* c);

// The current cell's two edits of the editor's selection.
enum class TtsClipboardEdit : uint8_t { Cut, Paste };

// ---------------------------------------------------------------------------
// The text editor adapter of the current cell, as far as the data model
// needs it: its text and its selection (byte offsets into the UTF-8 text).
class TtsTextAdapter {
 public:
  std::string Text;
  int SelStart = 0, SelLength = 0;
  void SelectAll() {
    SelStart = 0;
    SelLength = int(Text.size());
  }
  void SetSelStart(int v);
  void SetSelLength(int v);
  void CopySelection() const;
};

// ---------------------------------------------------------------------------
// The current-cell object: where the edit value belongs.
class TtsCurrentCell {
 public:
  explicit TtsCurrentCell(TtsBaseGrid* g) : grid(g) {}
  virtual ~TtsCurrentCell();
  TtsCurrentCell(const TtsCurrentCell&) = delete;
  TtsCurrentCell& operator=(const TtsCurrentCell&) = delete;

  TtsBaseGrid* grid;
  brimo::Variant EditValue;
  bool OwnsObject = false;
  int DataCol = -1, DataRow = -1;
  int SelStart = 0, SelLength = 0;  // the editor's selection as of its last change
  bool Stretch = true, Shrink = true;
  TColor TransparentColor = clNotSet;
  bool Center = true, KeepAspect = false;
  // Frees an object the edit value owns (a bitmap); set by the editing layer.
  void (*FreeObject)(brimo::Object*) = nullptr;

  // The active editor adapter and the edit state the editing layer keeps.
  TtsTextAdapter Editor;
  bool EditMode = false;
  bool KeepEditSelection = false;  // next editor set-up keeps the selection
  bool SelectAllOnSetup = false;   // next editor set-up selects all text

  int GetDataCol() const;
  int GetDataRow() const;
  virtual void LoadValue();
  virtual TtsControlType GetControlType();
  virtual brimo::Variant GetValue();
  // The width (height) the current cell's text needs, after LoadValue.
  virtual int GetTextWidth();
  virtual int GetTextHeight();
  virtual bool SetValue(const brimo::Variant& v, bool startEditing, bool repaint);
  virtual void MoveToInsertRow(int dataCol);
  virtual void MakeVisible();
  void RefreshEditor();
  int GetSelStart();
  int GetSelLength();
  void SetSelStart(int v);
  void SetSelLength(int v);
  bool CopyToClipboard();
  bool CutToClipboard();
  bool PasteFromClipboard();
  bool CutSelection(bool flag);
  bool PasteSelection(bool flag);
  bool TextFitsMaxLength(const std::string& text);
  bool IsEmpty() const { return EditValue.IsEmpty(); }
  bool AllTextSelected();
  void Start(const brimo::Variant& v, bool ownsObject);
  void Clear();
  bool IsAt(int c, int r) const { return !EditValue.IsEmpty() && c == DataCol && r == DataRow; }
  bool GetStretchPicture();
  bool GetShrinkPicture();
  bool GetCenterPicture();
  bool GetKeepAspectRatio();

  // Loads a value into the editor: the edit value starts with it (an edited
  // value marks the cell as being changed).
  void ApplyEditedValue(const brimo::Variant& v, bool edited);
  // Whether cell editing may begin on the current cell.
  bool BeginCellEdit();
  // The grid's start checks (TtsBaseGrid::TryStartEdit), edit mode entered
  // keeping the editor's selection: a cut or paste works on that selection.
  bool TryStartEdit();
  // The editor's change handling: caches its selection.
  void EditorChange();

 private:
  bool HasWindow() const;
  bool EditSelection(TtsClipboardEdit edit, bool byUser);
  bool PictureOption(TtsPictureKind kind, bool own);
};
