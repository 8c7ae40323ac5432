// Writes the fuzz harnesses' seed inputs with the project's own writers:
//   make_seeds FOLDER
// gives FOLDER/<harness>/<seed> for every harness. Run by hand when a
// writer changes, and keep the result as fuzz/corpus (small on purpose).
#include <filesystem>
#include <fstream>
#include <iostream>
#include "bmp_samples.h"
#include "cell_stream_samples.h"
#include "file_size_signal.h"
#include "filer_test_component.h"
#include "fuzz_support.h"
#include "grid_persist_helpers.h"
#include "IniFiles.h"
#include "registry.h"
#include "stream.h"
#include "TS2DStorage.h"
#include "TSGridReport.h"
#include "TSGrid_layout.h"

namespace fs = std::filesystem;
using namespace brimo;

namespace {

fs::path g_root;

// Each seed is written whole or not at all (EFileError with the reason).
void Put(const std::string& harness, const std::string& name, const std::string& bytes) {
  fs::create_directories(g_root / harness);
  WriteWholeFile((g_root / harness / name).string(), bytes);
}

std::string FileBytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

void CellStreams() {
  Bitmap pic(3, 2);
  Tts2DStorage s;
  s.SetCell(1, 1, skString, Variant::FromString("text"));
  s.SetCell(2, 1, skInteger, Variant::FromInteger(-42));
  s.SetCell(1, 2, skNull, Variant::Null());
  s.SetCell(3, 2, skBitmap, Variant::FromObject(&pic));
  s.SetCell(4, 3, skPictureName, Variant::FromString("p"));
  s.SetCell(1, 4, skBitmap, Variant::FromObject(&pic));
  MemoryStream m;
  s.SaveToStream(m);
  Put("cell_stream", "every_kind", m.Bytes());
  Tts2DStorage empty;
  MemoryStream e;
  empty.SaveToStream(e);
  Put("cell_stream", "empty", e.Bytes());
  Put("cell_stream", "bitmap_named_after_its_cell_was_overwritten",
      kBitmapNamedAfterItsCellWasOverwritten);
}

void Components() {
  filer_test::Widget a;
  a.SetName("W");
  a.Caption = "caption";
  a.Kind = filer_test::shStar;
  a.Flags = 3;
  a.Blob = "blob";
  a.Legacy = {1, 2};
  for (int i = 0; i < 3; ++i) static_cast<filer_test::Item*>(a.Items.Add())->Key = i;
  MemoryStream m;
  Writer w(m);
  w.WriteComponent(a);
  Put("component", "widget", m.Bytes());
}

void Grids() {
  TtsGrid a;
  persist_test::Decorate(a);
  Put("grid_form", "decorated", persist_test::SaveForm(a));
  TtsGrid plain;
  Put("grid_form", "default", persist_test::SaveForm(plain));
  // A frameless grid of a form that names the form's report component.
  Component form;
  auto* report = new TosGridReport(&form);  // the form frees it
  report->SetName("osGridReport");
  TtsGrid framed;
  framed.Owner = &form;
  framed.SetBorderStyle(bsNone);
  framed.SetGridReport(report);
  Put("grid_form", "frameless_with_report", persist_test::SaveForm(framed));
  const TtsPropKinds all = pkGrid | pkCols | pkRows | pkCells;
  auto layout = [&](TtsPropKinds kinds, TtsResetGroups groups, bool data) {
    MemoryStream m;
    a.SaveToStream(m, kinds, groups, data);
    return m.Bytes();
  };
  Put("layout", "all_with_data", layout(all, TtsResetGroups::All(), true));
  Put("layout", "colors_and_fonts", layout(all, TtsResetGroups{rgColor, rgFont}, false));
  Put("layout", "columns_only", layout(pkCols, TtsResetGroups::All(), false));
}

void Bitmaps() {
  for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{5, 4}}) {
    Bitmap b(w, h);
    b.GetCanvas().GetBrush().Color = 0x00336699;
    b.GetCanvas().FillRect(Rect{0, 0, 1, 1});
    MemoryStream m;
    b.SaveToStream(m);
    Put("bmp", std::to_string(w) + "x" + std::to_string(h), m.Bytes());
  }
  // every other pixel format, each read back and written as 24 bits
  for (const auto& sample : bmp_samples::Readable()) Put("bmp", sample.Name, sample.File);
}

void RegistryFiles() {
  const fs::path file = fuzz_support::PrivateDir() / "registry.ini";
  {
    Registry r(file.string());
    r.OpenKey("\\Software\\Brimo\\Units", true);
    r.WriteString("Pressure", "bar");
    r.WriteString("", "default value");
    r.WriteString("Escapes = [x]", "a\\b\nc\rd");
    r.WriteBinaryData("Layout", std::string("\x00\x01\xfe\xff", 4));
    r.OpenKey("\\Software\\Brimo\\Grids\\Results", true);
    r.WriteString("Width", "64");
    r.SetRootKey(HKEY_LOCAL_MACHINE);
    r.OpenKey("\\Software\\Brimo", true);
    r.WriteString("Path", "/opt/brimo");
  }
  Put("registry", "written", FileBytes(file));
  Put("registry", "backslash_sections",
      "[a" + std::string(800, '\\') + "]\nx=S:1\n[a" + std::string(800, '\\') + "]\ny=S:2\n");
}

void SettingsFiles() {
  const fs::path file = fuzz_support::PrivateDir() / "settings.ini";
  {
    TIniFile ini(QString::fromStdString(file.string()));
    ini.WriteString("Options", "Units", "SI");
    ini.WriteInteger("Window", "Left", 120);
    ini.WriteInteger("Window", "Top", -4);
    ini.WriteString("Recent", "File1", "/home/user/cycle.brm");
    if (!ini.UpdateFile()) throw std::runtime_error("cannot write the settings seed");
  }
  Put("ini", "written", FileBytes(file));
}

}  // namespace

int main(int argc, char** argv) {
  brimo::IgnoreFileSizeSignal();  // a write past the limit fails, reported below
  if (argc != 2) {
    std::cerr << "usage: make_seeds FOLDER\n";
    return 2;
  }
  fuzz_support::StartApplication();
  g_root = argv[1];
  try {
    CellStreams();
    Components();
    Grids();
    Bitmaps();
    RegistryFiles();
    SettingsFiles();
  } catch (const std::exception& e) {
    std::cerr << "make_seeds: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
