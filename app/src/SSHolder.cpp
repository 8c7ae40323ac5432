#include "SSHolder.h"

#include <QTabWidget>
#include <QVBoxLayout>
#include <array>
#include <initializer_list>

#include "Abstable.h"

namespace brimo {

TSSHolderForm* SSHolderForm = nullptr;

namespace {
struct ColDef {
  const char* heading;
  int width;  // 0: the default
};

std::unique_ptr<TtsGrid> MakeGrid(const char* name, std::initializer_list<ColDef> cols,
                                  bool centred = true) {
  auto g = std::make_unique<TtsGrid>();
  g->Name = name;
  g->SetGridMode(gmBrowse);
  g->SetStoreData(true);
  g->SetRows(0);
  g->SetDefaultRowHeight(18);
  // Three lines of heading text: the headings wrap at word breaks and show
  // whole. The heading font is the grid's default (8 points, 11 pixels).
  g->GridRows->RowObject(0)->SetHeight(45);
  // A value is one line: a column made narrower than its text cuts it at
  // the edge rather than breaking the number into a second line that the
  // 18-pixel row shows only the top of.
  g->SetWordWrap(wwOff);
  g->ExportDelimiter = ",";
  g->ColMoving = false;
  g->RowMoving = false;
  g->AlwaysShowEditor = false;
  g->RowChangedIndicator = riAutoReset;
  g->SetCols(int(cols.size()));
  if (centred) {
    g->HeadingHorzAlignment = htaCenter;
    g->HorzAlignment = htaCenter;
  }
  int c = 1;
  for (const ColDef& d : cols) {
    TtsCol* col = g->Col(c++);
    col->SetHeading(d.heading);
    if (d.width) col->SetWidth(d.width);
  }
  // The set widths, or what the headings need in the fonts at hand.
  for (c = 1; c <= g->Cols(); ++c) FitResultColumn(*g, c, 0);
  return g;
}
}  // namespace

TSSHolderForm::TSSHolderForm(QWidget* owner) : QDialog(owner) {
  setObjectName("SSHolderForm");
  setWindowTitle("SSHolder");
  const char* vals[6] = {"Temp", "Pressure", "Specific Volume", "Internal Energy",
                         "Specific Enthalpy", "Specific Entropy"};
  auto fluid = [&](const char* name, const char* first, int firstWidth) {
    return MakeGrid(name, {{first, firstWidth}, {vals[0], 0}, {vals[1], 0}, {vals[2], 0},
                           {vals[3], 0}, {vals[4], 0}, {vals[5], 0}, {"Quality", 0},
                           {"Phase", 120}});
  };
  GridWater = fluid("GridWater", "#", 40);
  GridFreons = fluid("GridFreons", "Type", 0);
  GridCryos = fluid("GridCryos", "Type", 0);
  GridAir = MakeGrid("GridAir",
                     {{"#", 0}, {"Temp", 0}, {"Pressure", 0}, {"Specific Entropy (Mass)", 0},
                      {"Specific Enthalpy (Mass)", 0}, {"Internal Energy", 0},
                      {"Specific Entropy (Mole)", 0}, {"Specific Enthalpy (Mole)", 0},
                      {"Internal Energy (Mole)", 0}, {"Reduced Pressure", 0},
                      {"Reduced Volume", 0}, {"Reference Pressure", 0},
                      // corrected spelling of the original heading "Reference Enthopy (Mole)"
                      {"Reference Entropy (Mass)", 0}, {"Reference Entropy (Mole)", 0},
                      {"Molecular Weight", 0}, {"Gas Constant", 0}});
  GridGases = MakeGrid("GridGases",
                       {{"Type", 0}, {"Temp", 0}, {"Pressure", 0},
                        {"Specific Entropy (Mass)", 0}, {"Specific Enthalpy (Mass)", 0},
                        {"Internal Energy (Mass)", 0}, {"Specific Entropy (Mole)", 0},
                        {"Specific Enthalpy (Mole)", 0}, {"Internal Energy (Mole)", 0},
                        {"Reference Pressure", 0}, {"Reference Entropy (Mass)", 0},
                        {"Reference Entropy (Mole)", 0}, {"Molecular Weight", 0},
                        {"Gas Constant", 0}});
  // Corrected spellings of the original headings "Redused Press. (Pr)",
  // "Ancentric Factor (W)" and "In(f / P)".
  GridCompress = MakeGrid("GridCompress",
                          {{"#", 0}, {"Reduced Temp. (Tr)", 0}, {"Reduced Press. (Pr)", 0},
                           {"Acentric Factor (W)", 0}, {"Outputs", 90}, {"Z", 0},
                           {"(H* - H) / R / Tc", 90}, {"(S* - S) / R", 0}, {"ln(f / P)", 0},
                           {"Quality", 0}, {"Phase", 90}});
  // Quality and Phase keep the default alignment.
  GridCompress->Col(10)->SetHorzAlignment(htaLeft);
  GridCompress->Col(11)->SetHorzAlignment(htaLeft);
  GridPsychro = MakeGrid("GridPsychro",
                         {{"#", 40}, {"Temp. (T)", 0}, {"Wet Bulb Temp (Twet)", 0},
                          {"Enthalpy (Ht)", 90}, {"Absolute Humidity (w)", 90},
                          {"Relative Humidity (phi)", 0}, {"Dew Point Temp (Tdew)", 0},
                          // corrected spelling of the original "Exess Water (w - wsat)"
                          {"Excess Water (w - wsat)", 90}});
  pages_ = new QTabWidget(this);
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(pages_);
  const std::array<const char*, 7> titles = {"Water", "Freons", "Cryos", "Air", "Gases", "Compress", "Psychro"};
  for (size_t i = 0; i < titles.size(); ++i) pages_->addTab(Grids()[i], titles[i]);
  resize(640, 400);
  SSHolderForm = this;
}

std::array<TtsGrid*, 7> TSSHolderForm::Grids() const {
  return {GridWater.get(), GridFreons.get(), GridCryos.get(),   GridAir.get(),
          GridGases.get(), GridCompress.get(), GridPsychro.get()};
}

TSSHolderForm::~TSSHolderForm() {
  // The grids are ours, not the pages': take them out before the pages go.
  for (TtsGrid* g : Grids()) g->setParent(nullptr);
  delete pages_;
  if (SSHolderForm == this) SSHolderForm = nullptr;
}

}  // namespace brimo
