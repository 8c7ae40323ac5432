// The commands that act on the results table: copy as tab-separated text,
// delete with the units-row question, select all, and the comma-separated
// export. Row numbers of the flag list are data rows (a row's flag is its
// unit system's code for a units row, kResultRowFlag for a result row);
// the grid's selections are in display positions and are mapped here, so
// copies follow the order on screen.
// Cell texts are the cells' values as strings (the program writes strings).
#pragma once
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "Abstable.h"
#include "Fldobj.h"
#include "TSGrid_model.h"

namespace brimo {

// The tab-separated text of the selection, every line ended by CR LF:
// selected columns with a heading line over every row; else, with no rows
// selected, the selected cell range without a heading line; else the
// selected rows in grid order under a heading line of all columns. Empty
// when nothing is selected.
std::string ResultsCopyText(TtsBaseGrid& grid);

// The answer to the units-row question.
enum class TUnitsRowAnswer { Yes, No, Cancel };
inline constexpr const char* kDeleteUnitsRowQuestion =
    "You choose to delete a units row.\r\nAre you sure?";
// The question when Yes would keep a selected units row: result rows that
// stay below it would otherwise stand under another system's units row (or
// under none).
inline constexpr const char* kDeleteNeededUnitsRowQuestion =
    "You choose to delete a units row.\r\n"
    "A units row is kept while result rows in its units stay below it.\r\n"
    "Are you sure?";
// Asks the question (one of the two texts above) in a warning box with
// Yes, No and Cancel; tests set UnitsRowQuestionHook to answer it.
TUnitsRowAnswer AskUnitsRowQuestion(const char* text = kDeleteUnitsRowQuestion);
extern std::function<TUnitsRowAnswer(const QString& text)> UnitsRowQuestionHook;

// Deletes the selected rows with their flags. When a selected row is a
// units row the question is asked first: Yes deletes every selected row,
// No keeps the selected units rows, Cancel deletes nothing. Whatever the
// answer, every result row that stood under a units row stands under one
// of the same unit system afterwards: Yes keeps a selected units row whose
// result rows would otherwise fall under another system's units row (or
// under none), and the question then says so. A row with no flag in the
// list counts as a result row.
void DeleteSelectedResultRows(TtsBaseGrid& grid, TArrRowProps& flags);

// Selects every row.
void SelectAllResultRows(TtsBaseGrid& grid);

// A clipboard text as a table: TAB ends a cell, CR or LF ends a row (a run
// of line ends counts as one); rows shorter than the widest are filled with
// empty cells.
std::vector<std::vector<std::string>> SplitClipboardTable(const std::string& text);
// Writes the table of the text into the grid from the top-left cell of the
// selected cell range, one string value a cell; cells beyond the grid's
// columns and rows are skipped (the grid is not enlarged). Nothing happens
// without a selected cell range or with an empty text.
void PasteResultsText(TtsBaseGrid& grid, const std::string& text);

// The developer's diagram data of a fluid: the saturation lines and the
// critical isobar computed in English units per unit mass, as the lists the
// diagram tables are written from ("T-S Graph", "T-S Crit Graph", "P-V
// Graph"), numbers with a point whatever the locale. States the model
// refuses are left out.
std::string DiagramDataText(TFluidObj& fluid);

// The comma-separated text: a heading line, then one line a row, each
// ended by CR LF. A field holding the delimiter, a quote, CR or LF is
// quoted with its quotes doubled, so the file reads back whatever the
// decimal separator.
std::string ResultsCsvText(TtsBaseGrid& grid);
// Writes the text to the file in one piece (an existing file is replaced
// only when the whole text was written); throws std::runtime_error with
// the reason when it cannot.
void WriteResultsFile(const QString& path, const std::string& text);

// The export's save dialog; answers the chosen path, empty when cancelled.
// It asks before replacing a file. Tests set SaveDialogHook.
inline constexpr const char* kExportDialogTitle = "Export table to file";
inline constexpr const char* kExportDefaultExt = "csv";
inline constexpr const char* kExportFilter =
    "CSV (comma separated values) files (*.csv);;All files (*.*)";
QString RunExportSaveDialog();
extern std::function<QString(const QString& title, const QString& filter, const QString& ext)>
    SaveDialogHook;

}  // namespace brimo
