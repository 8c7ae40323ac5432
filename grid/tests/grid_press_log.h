// A grid under a logged mouse gesture, for the tests whose handlers change
// the grid while the button is held: columns A, B, ... of 40 pixels and rows
// r1, r2, ... of 16, all in view, the last column holding the rows' names.
// Events are logged by the items' own names (the column's heading, a row's
// name), so an event naming whatever took a pressed item's position shows
// at once; a spin event names its half too, a repeat its count.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "grid_pointer.h"
#include "grid_view_oracle.h"
#include "input.h"

namespace brimo::test {

struct LoggedPressGrid : GridPointer {
  RecordingDevice device;
  TtsGrid g;
  std::vector<std::string> events;
  uint32_t clock = 100000;
  // What a handler does while the button is held, run once: by OnMouseDown,
  // or with inDownEvent by the gesture's own down event (OnButtonDown,
  // OnSpinButtonDown, OnHeadingDown), which comes first, where it has one.
  std::function<void()> duringPress;
  bool inDownEvent = false;

  // buttonDepth: as GridPointer's; width and height: the window's.
  LoggedPressGrid(int cols, int rows, int width, int height, int buttonDepth)
      : GridPointer(g, buttonDepth) {
    SetTickSource([this] { return clock += 1000; });  // no double clicks
    WinControl::SetCursorPosProvider([this] { return CursorPos(); });
    SetUpGrid(g, cols, rows, 40, 16, width, height);
    for (int c = 1; c <= cols; ++c) g.Col(c)->SetHeading(std::string(1, char('A' + c - 1)));
    for (int r = 1; r <= rows; ++r)
      g.SetCellValue(cols, r, Variant::FromString("r" + std::to_string(r)));
    g.show();
    g.activateWindow();
    g.setFocus();
    g.Update();
    auto log = [this](const std::string& s) { events.push_back(s); };
    auto downEvent = [this] {
      if (inDownEvent) RunDuringPress();
    };
    g.OnMouseDown = [=, this](MouseButton, int, int, int) {
      log("Down");
      RunDuringPress();
    };
    g.OnMouseUp = [=](MouseButton, int, int, int) { log("Up"); };
    g.OnClickCell = [=, this](int c0, int r0, int c1, int r1, TtsClickPosition, TtsClickPosition) {
      log("ClickCell " + Name(c0, r0) + "-" + Name(c1, r1));
    };
    g.OnButtonDown = [=, this](int c, int r) {
      log("ButtonDown " + Name(c, r));
      downEvent();
    };
    g.OnButtonUp = [=, this](int c, int r) { log("ButtonUp " + Name(c, r)); };
    g.OnButtonClick = [=, this](int c, int r) { log("ButtonClick " + Name(c, r)); };
    auto half = [](TtsSpinHalf h) { return std::string(h == shUpRight ? " up" : " down"); };
    g.OnSpinButtonDown = [=, this](int c, int r, TtsSpinHalf h) {
      log("SpinDown " + Name(c, r) + half(h));
      downEvent();
    };
    g.OnSpinRepeat = [=, this](int c, int r, int count, TtsSpinHalf h) {
      log("Repeat " + Name(c, r) + half(h) + " " + std::to_string(count));
    };
    g.OnSpinButtonUp = [=, this](int c, int r, TtsSpinHalf h) {
      log("SpinUp " + Name(c, r) + half(h));
    };
    g.OnSpinButtonClick = [=, this](int c, int r, TtsSpinHalf h) {
      log("SpinClick " + Name(c, r) + half(h));
    };
    g.OnHeadingDown = [=, this](int c) {
      log("HeadingDown " + Name(c, 0));
      downEvent();
    };
    g.OnHeadingUp = [=, this](int c, MouseButton) { log("HeadingUp " + Name(c, 0)); };
    g.OnHeadingClick = [=, this](int c) { log("HeadingClick " + Name(c, 0)); };
  }
  ~LoggedPressGrid() {
    SetTickSource({});
    WinControl::SetCursorPosProvider({});
  }
  LoggedPressGrid(const LoggedPressGrid&) = delete;
  LoggedPressGrid& operator=(const LoggedPressGrid&) = delete;

  void RunDuringPress() {
    if (!duringPress) return;
    auto run = std::move(duringPress);
    duringPress = nullptr;
    run();
  }
  // A data cell by its items' names: "B r3", the heading "B head", the row
  // bar "bar r3"; "-" for an index that names no item.
  std::string Name(int dataCol, int dataRow) {
    std::string col = dataCol < 0 ? "-" : dataCol == 0 ? "bar" : g.Col(dataCol)->HeadingText;
    std::string row = dataRow < 0    ? "-"
                      : dataRow == 0 ? "head"
                                     : g.CellValue(g.Cols(), dataRow).ToString();
    return col + " " + row;
  }
  // The item a logged event names ("B r3" of "SpinDown B r3 up"); empty for
  // "Down" and "Up".
  static std::string ItemOf(const std::string& event) {
    const size_t col = event.find(' ');
    if (col == std::string::npos) return "";
    const size_t row = event.find(' ', col + 1);
    const size_t end = row == std::string::npos ? row : event.find(' ', row + 1);
    return event.substr(col + 1, end == std::string::npos ? end : end - col - 1);
  }
  // The display order of the columns (rows) by name.
  std::string ColOrder() {
    std::string out;
    for (int d = 1; d <= g.Cols(); ++d) out += g.Col(g.DisplayToDataCol(d))->HeadingText;
    return out;
  }
  std::string RowOrder() {
    std::string out;
    for (int d = 1; d <= g.Rows(); ++d)
      out += (out.empty() ? "" : ",") + g.CellValue(g.Cols(), g.DisplayToDataRow(d)).ToString();
    return out;
  }
  void Key(int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&g, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&g, &up);
  }
  // The events logged since the last call, joined by "; ".
  std::string Events() {
    std::string out;
    for (const auto& e : events) out += (out.empty() ? "" : "; ") + e;
    events.clear();
    return out;
  }
  // The events of that name logged ("Down" counts "Down" only).
  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& e : events) n += e.rfind(what + " ", 0) == 0 || e == what;
    return n;
  }
};

}  // namespace brimo::test
