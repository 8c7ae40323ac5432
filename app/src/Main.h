// The program's main window: the docking site of one table window at a
// time, the tab set of the seven tables, the results grid, the menus, the
// status-bar read-outs of the fluid diagrams, and the settings file.
#pragma once
#include <QApplication>
#include <QMainWindow>
#include <QSplitter>
#include <QString>
#include <functional>
#include <memory>

#include "Abstable.h"
#include "TSGridReport.h"
#include "TSGrid_draw.h"
#include "TSGrid_model.h"
#include "application.h"

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QTabBar;
class QTreeWidget;

namespace brimo {

class TAbsTable;
class THookHelpSystem;
class TCryoObj;
class TFreonObj;
class TFluidObj;
class T2DPlot;
class TWaterObj;

// The program's application object: an exception that reaches the event
// loop is shown as its message (Application) and the program goes on.
class TApplication : public Application {
 public:
  using Application::Application;
};

// A splitter that asks before it moves: OnCanResize gets the new size of
// the control above it.
class TSplitter : public QSplitter {
 public:
  explicit TSplitter(QWidget* parent);
  std::function<bool(int newSize)> OnCanResize;

 protected:
  QSplitterHandle* createHandle() override;
};

// The tabs of the seven tables, in tab order (the last table's tab is kept
// in the settings by this number).
enum TTableTab : int {
  ttWater,
  ttRefrigerants,
  ttCryogenics,
  ttAir,
  ttIdealGases,
  ttCompressibility,
  ttPsychrometrics,
  ttCount
};

class TMainForm : public QMainWindow {
 public:
  // Where the program looks for its folder and the user's configuration
  // folder; empty means the program file's folder and the platform's
  // configuration folder. Tests point them at temporary folders.
  static QString ProgramFolderOverride;
  static QString ConfigFolderOverride;

  explicit TMainForm(QWidget* parent = nullptr);  // FormCreate
  ~TMainForm() override;                          // FormDestroy

  // ----- components -----
  QWidget* pnlTop;
  TSplitter* Splitter1;
  QWidget* pnlBottom;
  QTabBar* MainTabs;
  QTreeWidget* ResultsListView;
  // The results grid, shown in pnlBottom; owned here so it outlives the
  // panel's other children during destruction.
  std::unique_ptr<TtsGrid> GridResults;
  // The report component the results grid prints and previews through.
  std::unique_ptr<TosGridReport> osGridReport;
  QStatusBar* StatusBar1;
  QLabel* StatusPanels[2];
  QMenu* GridPopupMenu;
  QAction *miPopupCut, *miPopupCopy, *miPopupDelete;
  QMenu *miFile, *miEdit, *miTables, *miOptions, *miLog, *miHelp, *miDebug;
  QAction *miPrint, *miFileSep, *miCalculateGraph, *miCalculatePvDome, *miExport, *miExit;
  QAction *miCut, *miCopy, *miPaste, *miDelete, *miSelectAll;
  QAction *miTablesWater, *miTablesAir, *miTablesCompressibility, *miTablesPsychrometrics;
  QMenu *miTablesRefrigerants, *miTablesCryogenics, *miTablesIdealGases;
  QAction* miOptionsCalculate;
  QAction *miContents, *miHelpTopicSearch, *miHelpHowToUse, *miHelpAbout;
  QAction* miDebugDebug;

  // ----- fields -----
  QString ProgramFolder;  // with a trailing separator
  std::unique_ptr<TWaterObj> WaterObj;
  std::unique_ptr<TFreonObj> FreonObj;
  std::unique_ptr<TCryoObj> CryoObj;
  int LastTable = 0;
  TAbsTable* TableWindow = nullptr;
  int FirstShow = 1;
  int& GasSpecies;  // species number of the ideal-gas table (its record's)
  int HelpContext = 0;
  std::unique_ptr<THookHelpSystem> HelpHook;  // from creation to destruction
  TArrRowProps RowProps[ttCount];
  static const char* const PrintTitles[ttCount];
  // Where the settings were read from and written to (empty: nowhere).
  QString SettingsReadFrom, SettingsWrittenTo;
  QString SettingsError;  // why the last WriteSettings wrote nowhere
  bool SettingsSaved = false;  // SaveSettings has run

  // ----- operations -----
  void SwitchTable(int index);
  void DockTableWindow();
  // Also empties the status-bar read-outs of the diagram shown before.
  void ClearTablePlots();
  int CurrentTab() const;
  TArrRowProps& CurrentRowProps();
  // Shows the results grid in place of the list view.
  void ShowGridResults();
  // The settings file to read (beside the program when there, else in the
  // user's configuration folder) and the one to write.
  QString SettingsFileToRead() const;
  bool WriteSettings();
  // Writes the settings once in the form's life: when the window closes or,
  // for a form freed without closing, when it is freed. A failure is shown
  // in a message box over `over` (none: a box of its own).
  void SaveSettings(QWidget* over);

  // ----- handlers -----
  void FormShow();
  bool FormCloseQuery();
  void MainTabsChange(int newTab);
  bool Splitter1CanResize(int newSize);
  void GridResultsGetDrawInfo(int col, int row, TtsDrawInfo& info);
  void GridResultsSelectChanged();
  void GridResultsMouseDown(MouseButton button, int shift, int x, int y);
  void miTablesHeaderClick();
  void miTablesRefrigerantsClick();
  void miTablesCryogenicsClick();
  void miTablesIdealGasesClick();
  void miRefridPychrometricsClick(int tab);
  void miRefrid_Rc318Click(int tag);
  void miCryo_PropaneClick(int tag);
  void miIdealGases_OHClick(int tag);
  void miOptionsCalculateClick();
  void miPreviewClick();
  void miPrintClick();
  void miExportClick();
  void miEditCutClick();
  void miEditCopyClick();
  void miEditDeleteClick();
  void miEditSelectAllClick();
  void miEditPasteClick();
  void miCalculateGraphClick();
  void miContentsClick();
  void miHelpTopicSearchClick();
  void miHelpHowToUseClick();
  void miHelpAboutClick();
  void miDebugDebugClick();
  void miExitClick();
  void GraphMouseMove(T2DPlot* plot, int shift, int x, int y);
  void GraphMouseDown(T2DPlot* plot, Qt::MouseButton button, int shift, int x, int y);

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void CreateMenus();
  void GiveResultsTheReport();
  void ReadSettings();
  TFluidObj* DockedFluid() const;
};

// The main window of the running program; null while none exists.
extern TMainForm* MainForm;

// Fixed notation with the given decimals and the results' decimal
// separator (the read-outs' "%.4f" and "%f").
std::string FormatFixed(double value, int decimals);

}  // namespace brimo
