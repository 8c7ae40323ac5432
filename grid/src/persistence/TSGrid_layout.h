// Layout persistence: the carrier component of a layout stream, the
// registry path rules and the resets by group that saving a subset and
// loading use. The grid's own SaveTo.../LoadFrom... operations (declared with
// the grid) are defined in TSGrid_layout.cpp.
#pragma once
#include <memory>
#include <string>
#include "persistent.h"
#include "registry.h"
#include "TSGrid_model.h"

// The carrier component of a layout stream.
class TtsGridStreamComponent : public brimo::Component {
 public:
  explicit TtsGridStreamComponent(TtsBaseGrid* grid);
  ~TtsGridStreamComponent() override;
  static const brimo::PropTable& StaticProps();
  const brimo::PropTable& Props() const override { return StaticProps(); }
  void DefineProperties(brimo::Filer& f) override;

  TtsBaseGrid* Grid;  // the grid, or its hidden copy while a subset is written
  TtsPropKinds SavePropKinds = 0;
  TtsResetGroups Properties;
  bool OwnsGrid = false;
  bool SaveData = false;
  bool MatchByNumber = true;
  bool AllProperties = false;

 private:
  TtsBaseGrid* source_;  // the grid itself
  std::unique_ptr<TtsBaseGrid> copy_;
  void ResetStep();
};

bool ParseRegistryPath(const std::string& path, uint32_t& root, std::string& rootName,
                       std::string& keyPath);
// The key opened (created first when asked); none when it cannot be opened.
// An unknown root raises ERegistryError "Unknown registry key %s".
std::unique_ptr<brimo::Registry> OpenRegistryKey(const std::string& path, bool create);

// Runs the grid's resets of the kinds given; columns only while they are
// matched by number.
void ApplyResets(TtsBaseGrid& g, TtsPropKinds kinds, TtsResetGroups groups);

// True while a layout is read or the grid is read as a component (a combo
// list grid asks its owner); IsWritingGrid likewise. The grid's own
// IsReading and IsWriting answer its component state alone, as its update
// test and a list's reset need: those must not follow the owner's state.
bool IsReadingGrid(const TtsBaseGrid& g);
bool IsWritingGrid(const TtsBaseGrid& g);
