// Form-stream persistence of a grid: its published properties, the column,
// row and cell property collections, the image-list identifiers, legacy
// properties that are only read, and the stored cell values ("Data"), all
// through the component writer and reader of the platform layer
// (docs/form-stream.md).
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "filer.h"
#include "TSGrid_model.h"

class TtsCellCollection;
class TtsColCollection;
class TtsPropCollection;

// Counts a stream may set; larger ones are refused as malformed input.
constexpr int kMaxStreamGridCols = 16384;
constexpr int kMaxStreamGridRows = 1 << 20;

// Enumeration member names as streams spell them.
namespace tsnames {
extern const std::vector<std::string> ButtonType, DrawOption, ControlType, DropDownStyle,
    HorzAlignment, VertAlignment, WordWrap, ReadOnly, ColHeadingButton, SortPicture, SpinOptions,
    FontStyle, GridMode, ScrollBars, BorderStyle, CellSelectMode, CheckBoxStyle, ColSelectMode,
    DrawOverlap, FocusBorder, GridLines, HeadingButton, InactiveButtonState, PrintOrientation,
    ResizeCols, ResizeRows, RowChangedIndicator, RowSelectMode, ScrollSpeed, SelectionType,
    PropKinds;
}

// What a grid keeps while it is written or read (none of it outside).
struct GridPersistState {
  int SuspendPersistence = 0;
  bool HasColMap = false;
  std::vector<int32_t> ColMap;  // entry n - 1: the grid column of streamed column n (0: none)
  TtsResetGroups ReadPropFilter;
  bool ReadingLayout = false, WritingLayout = false;
  // Collections prepared for writing (during DefineProperties only), and
  // a read cell collection, which lives until loading finishes.
  std::unique_ptr<TtsColCollection> ColCollection;
  std::unique_ptr<TtsPropCollection> RowCollection;
  std::unique_ptr<TtsCellCollection> CellCollection;
  // Display positions read from a collection, applied once it is read whole.
  bool CollectDisplay = false;
  std::vector<std::pair<TtsCol*, int>> PendingColDisplay;
  // A layout without data is read: the grid keeps its StoreData and values.
  bool KeepStoredData = false;
  bool Idle() const;
};
GridPersistState& PersistState(TtsBaseGrid& g);
GridPersistState* FindPersistState(const TtsBaseGrid& g);
void ReleasePersistStateIfIdle(TtsBaseGrid& g);

const brimo::PropTable& GridProps();
// A combo list's table: the grid's and the list's own settings.
const brimo::PropTable& ComboGridProps();
inline brimo::PropTarget GridTarget(TtsBaseGrid* g) {
  return brimo::PropTarget{g->IsComboGrid ? &ComboGridProps() : &GridProps(), g};
}

// The grid as the root of a component stream.
class TtsGridStreamRoot : public brimo::StreamRoot {
 public:
  explicit TtsGridStreamRoot(TtsBaseGrid& g, bool applyName = true) : G(g), applyName_(applyName) {}
  std::string StreamClassName() override;
  std::string StreamName() override { return G.Name; }
  void SetStreamName(const std::string& n) override {
    if (applyName_) G.Name = n;
  }
  brimo::PropTarget StreamTarget() override { return GridTarget(&G); }
  void DefineProperties(brimo::Filer& f) override;
  void SetStreamState(uint16_t flags, bool on) override;
  void StreamLoaded() override;
  TtsBaseGrid& G;

 private:
  bool applyName_;
};

// Raise (release false) or lower (release true, not below 0) the nesting
// count during which the grid writes no collections and no data.
void LockPersistence(TtsBaseGrid& g, bool release);

// An invisible grid of the same class, owner and parent holding a full
// copy of the grid (its stored values when asked): the source of a subset
// layout save, and the trial grid of a load.
enum HiddenCopyData { SaveDataDropped, SaveDataKept };
std::unique_ptr<TtsBaseGrid> CreateHiddenCopy(TtsBaseGrid& source, HiddenCopyData data);

// Whole grids as component streams. A read at depth 0 is all or nothing:
// malformed input raises EReadError and leaves the grid as it was.
void WriteGridComponent(TtsBaseGrid& g, brimo::Stream& s, brimo::StreamRoot* ancestor = nullptr);
void ReadGridComponent(TtsBaseGrid& g, brimo::Stream& s, int depth = 0, bool applyName = true);

// The defined properties' halves, for the layout stream too.
void WriteCollectionValue(brimo::Writer& w, brimo::Collection& c);
// Whether a collection is written: only while the grid is written and its
// persistence is not suspended. Each builds its filled collection in the
// grid's state (freed when DefineProperties ends); one equal to the
// ancestor's is emptied (rows and cells only in design state). True when it
// has items.
bool HasColProperties(TtsBaseGrid& g, bool writing, TtsBaseGrid* ancestor);
bool HasRowProperties(TtsBaseGrid& g, bool writing, TtsBaseGrid* ancestor);
bool HasCellProperties(TtsBaseGrid& g, bool writing, TtsBaseGrid* ancestor);
// Write the collection the matching Has... call prepared.
void WriteColProperties(TtsBaseGrid& g, brimo::Writer& w);
void WriteRowProperties(TtsBaseGrid& g, brimo::Writer& w);
void WriteCellProperties(TtsBaseGrid& g, brimo::Writer& w);
// Cols and Rows are written also at their default values.
constexpr bool IsColsStored() { return true; }
constexpr bool IsRowsStored() { return true; }
void ReadColProperties(TtsBaseGrid& g, brimo::Reader& r, bool matchByNumber);
void ReadRowProperties(TtsBaseGrid& g, brimo::Reader& r);
void ReadCellProperties(TtsBaseGrid& g, brimo::Reader& r);
void WriteData(TtsBaseGrid& g, brimo::Stream& s);
void ReadData(TtsBaseGrid& g, brimo::Stream& s);
// The legacy "EditMode" and "HeadingAlignment" identifiers, applied to the
// grid through its legacy-value setters.
void ReadEditMode(TtsBaseGrid& g, brimo::Reader& r);
void ReadHeadingAlignment(TtsBaseGrid& g, brimo::Reader& r);
// Frees a read cell collection, repaints and applies deferred work.
void Loaded(TtsBaseGrid& g);
// Applies collected display positions: listed items go to their positions,
// the others fill the remaining positions in their present order.
void ApplyPendingColDisplay(TtsBaseGrid& g, std::vector<std::pair<TtsCol*, int>>& pending);
void ApplyRowDisplay(TtsBaseGrid& g, const std::vector<std::pair<int, int>>& dataToDisplay);
