#include "TSGrid_combostream.h"

#include "TSCombo.h"
#include "TSGrid_persist.h"
#include "TSScopeExit.h"

void DefineComboProperty(brimo::Filer& f, TtsBaseGrid& g, std::function<TtsCombo*()> own,
                         bool isCombo, std::function<TtsCombo*()> create) {
  TtsCombo* current = own();
  f.DefineBinaryProperty(
      "Combo",
      [&g, own, create](brimo::Stream& s) {
        // A list never drops a list of its own, so its columns', rows' and
        // cells' definitions are passed over (the image is skipped whole).
        if (g.IsComboGrid) return;
        TtsCombo* combo = own();
        if (!combo) combo = create();
        if (!combo) return;
        TtsComboGrid& list = *combo->ComboGrid();
        {
          // Back to a fresh list without the grid's defaults: the image was
          // written against a fresh list.
          list.ComponentState |= csReading;
          ScopeExit done([&list] { list.ComponentState &= uint8_t(~csReading); });
          list.ResetAllProps();
        }
        ReadGridComponent(list, s, 1, false);
        list.Name.clear();
      },
      [current](brimo::Stream& s) { WriteGridComponent(*current->ComboGrid(), s); },
      current && isCombo);
}
