#include "TSGrid_layout.h"
#include <algorithm>
#include <cctype>
#include <filesystem>
#include "errors.h"
#include "filer.h"
#include "stream.h"
#include "TS2DStorage.h"
#include "TSGrid_cell.h"
#include "TSGrid_persist.h"

using brimo::PropBuilder;
using brimo::PropTable;
using brimo::Variant;
using brimo::WithDefault;

namespace {
TtsResetGroups AllGroups() { return TtsResetGroups::All(); }
bool IsAll(TtsResetGroups g) { return g.bits == AllGroups().bits; }
TtsResetGroups Minus(TtsResetGroups a, TtsResetGroups b) {
  TtsResetGroups r;
  r.bits = a.bits & ~b.bits;
  return r;
}

// Resets kinds to a fresh grid's; a grid that stores data keeps its values
// when the layout being read carries none.
void ResetKinds(TtsBaseGrid& g, TtsPropKinds kinds) {
  GridPersistState* s = FindPersistState(g);
  if (!(s && s->KeepStoredData)) {
    g.ResetProps(kinds);
    return;
  }
  auto keep = std::move(g.Store);
  auto ids = g.ImageListIds;
  g.SetStoreData(false);
  g.ResetProps(kinds);
  g.SetStoreData(false);
  g.StoreDataOn = true;
  g.Store = std::move(keep);
  if (!g.Store) {
    g.Store = std::make_unique<brimo::Tts2DStorage>();
    g.SetStorageDimensions(g.Cols(), g.Rows());
  }
  g.ImageListIds = ids;
}

struct FlagGuard {
  bool& f;
  explicit FlagGuard(bool& flag) : f(flag) { f = true; }
  ~FlagGuard() { f = false; }
};
}  // namespace

// ====================================================================== carrier
TtsGridStreamComponent::TtsGridStreamComponent(TtsBaseGrid* grid) : Grid(grid), source_(grid) {}
TtsGridStreamComponent::~TtsGridStreamComponent() { copy_.reset(); }

const PropTable& TtsGridStreamComponent::StaticProps() {
  static PropTable t = [] {
    PropTable t{"TtsGridStreamComponent", &brimo::Component::StaticProps()};
    PropBuilder<TtsGridStreamComponent> b{t};
    WithDefault(
        b.SetOf(
            "SavePropKinds", tsnames::PropKinds,
            [](TtsGridStreamComponent& c) { return uint32_t(c.SavePropKinds); },
            [](TtsGridStreamComponent& c, uint32_t v) { c.SavePropKinds = TtsPropKinds(v & 15); }),
        Variant::FromInteger(0));
    WithDefault(b.Bool(
                    "SaveData", [](TtsGridStreamComponent& c) { return c.SaveData; },
                    [](TtsGridStreamComponent& c, bool v) { c.SaveData = v; }),
                Variant::FromBoolean(false));
    return t;
  }();
  return t;
}

void TtsGridStreamComponent::ResetStep() {
  TtsBaseGrid& g = *Grid;
  if (!IsAll(Properties)) {
    ApplyResets(g, SavePropKinds, Properties);
  } else if (MatchByNumber) {
    ResetKinds(g, SavePropKinds);
  } else {
    if (SavePropKinds != pkCols) ResetKinds(g, TtsPropKinds(SavePropKinds & ~pkCols));
    if (SavePropKinds & pkCols) ApplyResets(g, pkCols, AllGroups());
  }
}

void TtsGridStreamComponent::DefineProperties(brimo::Filer& f) {
  const bool writing = dynamic_cast<brimo::Writer*>(&f) != nullptr;
  f.DefineProperty(
      "Properties",
      [this](brimo::Reader& r) {
        if (r.NextValue() == brimo::ValueTag::Set) {
          r.SkipValue();
          Properties = AllGroups();
          return;
        }
        std::string s = r.ReadString();
        Properties = TtsResetGroups();
        for (size_t i = 0; i < std::min<size_t>(5, s.size()); ++i)
          Properties.bits |= uint64_t(uint8_t(s[i])) << (8 * i);
        Properties.bits &= AllGroups().bits;
      },
      [this](brimo::Writer& w) {
        std::string s(5, '\0');
        for (size_t i = 0; i < 5; ++i) s[i] = char((Properties.bits >> (8 * i)) & 0xFF);
        w.WriteString(s);
      },
      true);
  f.DefineProperty(
      "AllProperties",
      [this](brimo::Reader& r) {
        AllProperties = r.ReadBoolean();
        if (AllProperties) Properties = AllGroups();
      },
      [this](brimo::Writer& w) { w.WriteBoolean(AllProperties); }, true);
  f.DefineProperty(
      "ResetProps",
      [this](brimo::Reader& r) {
        // Known from here on: a layout without data leaves the grid's stored
        // values, and one read by field name replaces only the columns it
        // maps (its "Data" clears those first); the rest keep their values.
        PersistState(*Grid).KeepStoredData = Grid->GetStoreData() && (!SaveData || !MatchByNumber);
        if (r.ReadBoolean()) ResetStep();
      },
      [](brimo::Writer& w) { w.WriteBoolean(true); }, true);
  f.DefineBinaryProperty(
      // the grid keeps its own name: reading a layout never renames it
      "Grid", [this](brimo::Stream& s) { ReadGridComponent(*Grid, s, 1, false); },
      [this](brimo::Stream& s) {
        LockPersistence(*source_, false);
        try {
          WriteGridComponent(*source_, s);
        } catch (...) {
          LockPersistence(*source_, true);
          throw;
        }
        LockPersistence(*source_, true);
      },
      (SavePropKinds & pkGrid) != 0);

  // Saving a subset of groups: the rest is taken from a hidden copy on
  // which every other group is back at its defaults.
  if (writing && !IsAll(Properties) && !copy_) {
    copy_ = CreateHiddenCopy(*source_, SaveData ? SaveDataKept : SaveDataDropped);
    ApplyResets(*copy_, SavePropKinds, Minus(AllGroups(), Properties));
    Grid = copy_.get();
    OwnsGrid = true;
  }
  TtsBaseGrid& g = *Grid;
  f.DefineProperty(
      "Cols",
      [this](brimo::Reader& r) {
        int v = r.ReadInteger();
        if (v < 0 || v > kMaxStreamGridCols)
          throw brimo::EReadError("Invalid property value for Cols");
        if (MatchByNumber) Grid->SetCols(v);
      },
      [&g](brimo::Writer& w) { w.WriteInteger(g.Cols()); }, (SavePropKinds & pkCols) != 0);
  f.DefineProperty(
      "Rows",
      [this](brimo::Reader& r) {
        int v = r.ReadInteger();
        if (v < 0 || v > kMaxStreamGridRows)
          throw brimo::EReadError("Invalid property value for Rows");
        Grid->SetRows(v);
      },
      [&g](brimo::Writer& w) { w.WriteInteger(g.Rows()); },
      (SavePropKinds & pkRows) && !(SavePropKinds & pkGrid));
  f.DefineProperty(
      "DefaultColWidth", [this](brimo::Reader& r) { Grid->SetDefaultColWidth(r.ReadInteger()); },
      [&g](brimo::Writer& w) { w.WriteInteger(g.DefaultColWidth()); },
      (SavePropKinds & pkCols) && !(SavePropKinds & pkGrid) && Properties.Has(rgColWidth));
  f.DefineProperty(
      "DefaultRowHeight", [this](brimo::Reader& r) { Grid->SetDefaultRowHeight(r.ReadInteger()); },
      [&g](brimo::Writer& w) { w.WriteInteger(g.DefaultRowHeight()); },
      (SavePropKinds & pkRows) && !(SavePropKinds & pkGrid) && Properties.Has(rgRowHeight));
  f.DefineProperty(
      "ColProperties",
      [this](brimo::Reader& r) {
        GridPersistState& s = PersistState(*Grid);
        s.ReadPropFilter = Properties;
        try {
          ReadColProperties(*Grid, r, MatchByNumber);
        } catch (...) {
          PersistState(*Grid).ReadPropFilter = TtsResetGroups();
          throw;
        }
        PersistState(*Grid).ReadPropFilter = TtsResetGroups();
      },
      [&g](brimo::Writer& w) {
        auto c = BuildColCollection(g, true);
        w.WriteCollection(*c);
      },
      (SavePropKinds & pkCols) != 0);
  f.DefineProperty(
      "RowProperties", [this](brimo::Reader& r) { ReadRowProperties(*Grid, r); },
      [&g](brimo::Writer& w) {
        auto c = BuildRowCollection(g, true);
        w.WriteCollection(*c);
      },
      (SavePropKinds & pkRows) != 0);
  f.DefineProperty(
      "CellProperties", [this](brimo::Reader& r) { ReadCellProperties(*Grid, r); },
      [&g](brimo::Writer& w) {
        auto c = BuildCellCollection(g, true);
        w.WriteCollection(*c);
      },
      (SavePropKinds & pkCells) != 0);
  f.DefineBinaryProperty(
      "Data", [this](brimo::Stream& s) { ReadData(*Grid, s); },
      [&g](brimo::Stream& s) { WriteData(g, s); }, SaveData && g.GetStoreData() && g.Store);
}

// ====================================================================== save and load
std::unique_ptr<TtsGridStreamComponent> TtsBaseGrid::CreateStreamComponent() {
  return std::make_unique<TtsGridStreamComponent>(this);
}

void TtsBaseGrid::SaveToStream(brimo::Stream& s, TtsPropKinds kinds, TtsResetGroups groups,
                               bool saveData) {
  std::unique_ptr<TtsGridStreamComponent> c = CreateStreamComponent();
  c->SavePropKinds = kinds;
  c->Properties = groups;
  c->AllProperties = IsAll(groups);
  // The three alignment groups are saved together.
  if (groups.Has(rgAlign) || groups.Has(rgAlignment) || groups.Has(rgHorzAlignment))
    c->Properties.bits |= TtsResetGroups{rgAlign, rgAlignment, rgHorzAlignment}.bits;
  c->SaveData = saveData;
  UpdateHold update(*this);
  GridPersistState& st = PersistState(*this);
  st.WritingLayout = true;
  const uint8_t savedState = ComponentState;
  ComponentState |= csWriting;
  ScopeExit done([&] {
    if (GridPersistState* p = FindPersistState(*this)) p->WritingLayout = false;
    ComponentState = uint8_t((ComponentState & ~csWriting) | (savedState & csWriting));
    ReleasePersistStateIfIdle(*this);
  });
  brimo::Writer w(s);
  w.WriteComponent(*c);
}

void TtsBaseGrid::SaveToStreamDefault(brimo::Stream& s, bool saveData) {
  SaveToStream(s, pkGrid | pkCols | pkRows | pkCells, AllGroups(), saveData);
}

// All or nothing: the layout is read first into a hidden copy of the grid
// (with its stored values, which a layout without data keeps); a read that
// fails there raises before the grid itself is touched. Only a layout the
// copy took whole is then read into the grid, from the same bytes.
void TtsBaseGrid::LoadFromStream(brimo::Stream& s, bool byNumber) {
  const int64_t start = s.Position();
  {
    std::unique_ptr<TtsBaseGrid> trial = CreateHiddenCopy(*this, SaveDataKept);
    trial->ReadLayout(s, byNumber);
  }
  s.SetPosition(start);
  ReadLayout(s, byNumber);
}

void TtsBaseGrid::ReadLayout(brimo::Stream& s, bool byNumber) {
  ModelChange change(*this, checkOnCompletion);
  std::unique_ptr<TtsGridStreamComponent> c = CreateStreamComponent();
  UpdateHold update(*this);
  GridPersistState& st = PersistState(*this);
  st.ReadingLayout = true;
  const uint8_t savedState = ComponentState;
  ComponentState |= csReading;
  c->MatchByNumber = byNumber;
  ColMatchByNumber = byNumber;
  ScopeExit done([&] {
    ComponentState = uint8_t((ComponentState & ~(csReading | csLoading)) |
                             (savedState & (csReading | csLoading)));
    if (GridPersistState* p = FindPersistState(*this)) {
      p->CellCollection.reset();
      p->ReadingLayout = false;
      p->HasColMap = false;
      p->ColMap.clear();
      p->KeepStoredData = false;
      p->ReadPropFilter = TtsResetGroups();
    }
    ColMatchByNumber = true;
    ReleasePersistStateIfIdle(*this);
  });
  {
    brimo::Reader r(s);
    r.ReadComponent(*c);
    // Values kept through the reset step, or read, that lie beyond the
    // grid's counts are dropped, as a count change would have dropped them.
    DropStoredOutside();
  }
}

void TtsBaseGrid::SaveToFile(const std::string& fileName, TtsPropKinds kinds, TtsResetGroups groups,
                             bool saveData) {
  // All or nothing (brimo::WriteWholeFile): the file named is replaced only
  // once the whole layout is written; a failure raises and leaves an
  // earlier file as it was.
  brimo::MemoryStream m;
  SaveToStream(m, kinds, groups, saveData);
  brimo::WriteWholeFile(fileName, m.Bytes());
}

// Read whole into memory first: both reads of LoadFromStream see the file
// as it was at one moment, and a pipe, which cannot seek back, loads as a
// file does. The system has no sharing mode that
// keeps other writers out of a file while it is read (advisory locks bind
// only those who ask for them).
void TtsBaseGrid::LoadFromFile(const std::string& fileName, bool byNumber) {
  brimo::MemoryStream m(brimo::ReadWholeFile(fileName));
  LoadFromStream(m, byNumber);
}

// ====================================================================== registry
bool ParseRegistryPath(const std::string& path, uint32_t& root, std::string& rootName,
                       std::string& keyPath) {
  root = 0;
  rootName.clear();
  keyPath.clear();
  if (path.size() < 2 || path[0] != '\\' || path[1] != '\\') {
    keyPath = path;
    return true;
  }
  std::string rest = path.substr(2);
  size_t p = rest.find('\\');
  rootName = rest.substr(0, p);
  for (auto& ch : rootName) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  keyPath = p == std::string::npos ? std::string() : rest.substr(p);
  if (rootName == "HKEY_CLASSES_ROOT")
    root = brimo::HKEY_CLASSES_ROOT;
  else if (rootName == "HKEY_CURRENT_USER")
    root = brimo::HKEY_CURRENT_USER;
  else if (rootName == "HKEY_LOCAL_MACHINE")
    root = brimo::HKEY_LOCAL_MACHINE;
  else if (rootName == "HKEY_USERS")
    root = brimo::HKEY_USERS;
  return root != 0;
}

std::unique_ptr<brimo::Registry> OpenRegistryKey(const std::string& path, bool create) {
  uint32_t root;
  std::string rootName, keyPath;
  if (!ParseRegistryPath(path, root, rootName, keyPath))
    throw brimo::ERegistryError("Unknown registry key " + rootName);
  auto reg = std::make_unique<brimo::Registry>();
  if (root != 0) reg->SetRootKey(root);
  if (keyPath.empty()) keyPath.push_back('\\');  // the root itself
  if (create && !reg->KeyExists(keyPath)) {
    reg->LazyWrite = false;
    reg->CreateKey(keyPath);
    reg->CloseKey();
    reg->LazyWrite = true;
  }
  if (!reg->OpenKey(keyPath, false)) return nullptr;
  return reg;
}

void TtsBaseGrid::SaveToRegistry(const std::string& keyPath, const std::string& valueName,
                                 const std::string& fileName, TtsPropKinds kinds,
                                 TtsResetGroups groups, bool saveData) {
  auto reg = OpenRegistryKey(keyPath, true);
  if (!reg) throw brimo::ERegistryError("Registry Create Failed");
  if (!fileName.empty()) {
    // The error_code form: the reason goes through the one English text.
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(fileName, ec);
    if (ec)
      throw brimo::EFileError("Cannot create file \"" + fileName +
                              "\": " + brimo::SystemReason(ec.value()));
    std::string full = absolute.lexically_normal().string();
    SaveToFile(full, kinds, groups, saveData);
    reg->WriteString(valueName, full);
  } else {
    brimo::MemoryStream m;
    SaveToStream(m, kinds, groups, saveData);
    reg->WriteBinaryData(valueName, m.Bytes());
  }
}

void TtsBaseGrid::SaveToRegistryDefault(const std::string& keyPath, const std::string& valueName,
                                        const std::string& fileName, bool saveData) {
  SaveToRegistry(keyPath, valueName, fileName, pkGrid | pkCols | pkRows | pkCells, AllGroups(),
                 saveData);
}

bool TtsBaseGrid::LoadFromRegistry(const std::string& keyPath, const std::string& valueName,
                                   bool byNumber) {
  auto reg = OpenRegistryKey(keyPath, false);
  if (!reg) return false;
  switch (reg->GetDataType(valueName)) {
    case brimo::RegDataType::String: {
      std::string file = reg->ReadString(valueName);
      if (file.empty()) return false;
      LoadFromFile(file, byNumber);
      return true;
    }
    case brimo::RegDataType::Binary: {
      brimo::MemoryStream m(reg->ReadBinaryData(valueName));
      LoadFromStream(m, byNumber);
      return true;
    }
    default:
      return false;
  }
}

// ====================================================================== resets by group
using PaintHold = TtsBaseGrid::PaintHold;

void TtsBaseGrid::ResetColProps(TtsResetGroups groups) {
  if (groups.Empty()) return;
  PaintHold hold(*this);
  if (groups.Has(rgSelection)) SelectCols(1, Cols(), false);
  TtsResetGroups per = groups;
  if (ResizeCols == rcAll) per.bits &= ~(uint64_t(1) << rgColWidth);
  for (int c = 1; c <= Cols(); ++c) Col(c)->ResetProperties(per);
  if (groups.Has(rgColWidth) && ResizeCols == rcAll) {
    // All columns share one width: the default width applies again.
    HideEditor(heNormal);
    for (int c = 1; c <= Cols(); ++c) Col(c)->SetWidthNoNotify(DefaultColWidth());
    ShowEditor();
  }
}

void TtsBaseGrid::ResetRowProps(TtsResetGroups groups) {
  if (groups.Empty()) return;
  PaintHold hold(*this);
  if (groups.Has(rgSelection)) SelectRows(1, RowCount() - 1, false);
  TtsResetGroups per = groups;
  if (ResizeRows == rrAll) per.bits &= ~(uint64_t(1) << rgRowHeight);
  for (int r = 1; r <= Rows(); ++r) {
    if (TtsRow* row = GridRows->RowObject(r)) {
      row->ResetProperties(per);
      GridRows->DisposeIfDefault(r);
    } else {
      if (groups.Has(rgDisplayPos) && DataToDisplayRow(r) != r) SetDataToDisplayRow(r, r);
      if (groups.Has(rgRowChanged)) SetRowChanged(r, false);
    }
  }
  if (groups.Has(rgRowHeight) && ResizeRows == rrAll) {
    HideEditor(heNormal);
    for (int r = 1; r <= Rows(); ++r)
      if (TtsRow* row = GridRows->RowObject(r)) row->SetHeightNoNotify(DefaultRowHeight());
    ShowEditor();
  }
}

void TtsBaseGrid::ResetCellProps(TtsResetGroups groups) {
  PaintHold hold(*this);
  if (groups.Has(rgSelection) && SelectionKind == gsCellsSelected) {
    ClearRangeSelection();
    UpdateSelectionKind();
    FlushSelectChanged(false);
    ShowEditor();
  }
  CellProps->ResetElements(groups, true);
}

void ApplyResets(TtsBaseGrid& g, TtsPropKinds kinds, TtsResetGroups groups) {
  if ((kinds & pkCols) && g.ColMatchByNumber) g.ResetColProps(groups);
  if (kinds & pkRows) g.ResetRowProps(groups);
  if (kinds & pkCells) g.ResetCellProps(groups);
}

bool IsReadingGrid(const TtsBaseGrid& g) {
  GridPersistState* s = FindPersistState(g);
  if ((s && s->ReadingLayout) || g.IsReading()) return true;
  return g.OwnerGrid && g.IsComboGrid ? IsReadingGrid(*g.OwnerGrid) : false;
}

bool IsWritingGrid(const TtsBaseGrid& g) {
  GridPersistState* s = FindPersistState(g);
  if ((s && s->WritingLayout) || g.IsWriting()) return true;
  return g.OwnerGrid && g.IsComboGrid ? IsWritingGrid(*g.OwnerGrid) : false;
}
