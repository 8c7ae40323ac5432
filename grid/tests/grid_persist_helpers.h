// Comparing two grids property by property and cell by cell, and building
// grids with settings on every layer, for the persistence tests.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include "filer.h"
#include "stream.h"
#include "TSGrid_cell.h"
#include "TSGrid_model.h"
#include "TSGrid_persist.h"

namespace persist_test {

inline std::string Text(const brimo::Variant& v) {
  if (v.Type() == brimo::VarType::ObjectRef) return "<object>";
  return std::string(brimo::VarTypeName(v.Type())) + ":" + v.ToString();
}

// Every published property of a target, nested objects by dotted name.
inline std::string CompareTargets(brimo::PropTarget a, brimo::PropTarget b,
                                  const std::string& where) {
  if (bool(a) != bool(b)) return where + ": one side has no object";
  if (!a) return "";
  for (const brimo::PropInfo* p : a.Table->All()) {
    if (p->Kind == brimo::PropKind::Class) {
      std::string d = CompareTargets(p->Sub(a.Instance), p->Sub(b.Instance), where + "." + p->Name);
      if (!d.empty()) return d;
      continue;
    }
    if (!p->Get || p->Kind == brimo::PropKind::Method || p->Kind == brimo::PropKind::Reference ||
        p->Kind == brimo::PropKind::Collection)
      continue;
    std::string x = Text(p->Get(a.Instance)), y = Text(p->Get(b.Instance));
    if (x != y) return where + "." + p->Name + ": " + x + " vs " + y;
  }
  return "";
}

// Grid, columns, rows (with display order, selection), cell properties and
// cell values. "" when equal.
inline std::string CompareGrids(TtsBaseGrid& a, TtsBaseGrid& b) {
  std::string d = CompareTargets(GridTarget(&a), GridTarget(&b), "grid");
  if (!d.empty()) return d;
  for (int c = 0; c <= a.Cols(); ++c) {
    d = CompareTargets(ColTarget(a.Col(c)), ColTarget(b.Col(c)), "col " + std::to_string(c));
    if (!d.empty()) return d;
    if (a.Col(c)->PrintTotals != b.Col(c)->PrintTotals) return "col PrintTotals";
    if (c > 0 && a.Col(c)->IsSelected() != b.Col(c)->IsSelected())
      return "col selected " + std::to_string(c);
  }
  for (int r = 1; r <= a.Rows(); ++r) {
    if (a.DataToDisplayRow(r) != b.DataToDisplayRow(r))
      return "display position of row " + std::to_string(r);
    if (a.GetRowSelected(r) != b.GetRowSelected(r)) return "row selected " + std::to_string(r);
    TtsRow* x = a.GridRows->RowObject(r);
    TtsRow* y = b.GridRows->RowObject(r);
    if (x && y) {
      d = CompareTargets(RowTarget(x), RowTarget(y), "row " + std::to_string(r));
      if (!d.empty()) return d;
    } else if ((x && !x->IsDefault()) || (y && !y->IsDefault())) {
      return "row object " + std::to_string(r);
    }
  }
  for (int r = 1; r <= a.Rows(); ++r)
    for (int c = 1; c <= a.Cols(); ++c) {
      TtsCell ca(&a, c, brimo::Variant::FromInteger(r)), cb(&b, c, brimo::Variant::FromInteger(r));
      d = CompareTargets(ca.Target(), cb.Target(),
                         "cell " + std::to_string(c) + "," + std::to_string(r));
      if (!d.empty()) return d;
      std::string va = Text(a.CellValue(c, r)), vb = Text(b.CellValue(c, r));
      if (va != vb)
        return "value " + std::to_string(c) + "," + std::to_string(r) + ": " + va + " vs " + vb;
    }
  return "";
}

// A grid with settings on every layer and stored values.
inline void Decorate(TtsBaseGrid& g) {
  g.Name = "Results";
  g.SetCols(6);
  g.SetRows(7);
  g.SetDefaultColWidth(80);
  g.SetDefaultRowHeight(20);
  g.HeadingColor = 0x00123456;
  g.RowSelectMode = rsMulti;
  g.PrintTitle = "Title";
  g.Font.SetSize(11);
  g.SetStoreData(true);
  g.Col(1)->SetHeading("Temperature");
  g.Col(1)->SetFieldName("T");
  g.Col(2)->SetColor(0x0000FF00);
  g.Col(2)->SetFieldName("P");
  g.Col(3)->SetWidth(64);  // equal to the usual default, not this grid's
  g.Col(3)->SetFieldName("V");
  g.Col(4)->PrintTotals = true;
  g.Col(4)->SetFieldName("H");
  g.Col(5)->SetControlType(ctCheck);
  g.Col(5)->SetSpinIncrement(0.25);
  TsFont f;
  f.SetName("Arial");
  f.SetSize(14);
  f.SetStyle(3);
  g.Col(6)->SetFont(&f);
  g.Col(6)->SetHorzAlignment(htaRight);
  g.GridRows->EnsureRow(2)->SetHeight(14);  // equal to the usual default, not this grid's
  g.GridRows->EnsureRow(3)->SetColor(0x00FF0000);
  g.SetCellColor(2, 5, 0x000000FF);
  g.SetCellReadOnly(3, 6, roOn);
  g.SetCellFont(1, 1, &f);
  g.SetCellHorzAlignment(4, 4, htaCenter);
  for (int r = 1; r <= 7; ++r)
    for (int c = 1; c <= 4; ++c)
      if ((r + c) % 3)
        g.SetCellValue(c, r,
                       (r % 2) ? brimo::Variant::FromString(
                                     std::string(1, 'v').append(std::to_string(c * 10 + r)))
                               : brimo::Variant::FromInteger(c * 100 + r));
  g.Col(3)->SetDisplayCol(1);
  g.SetDataToDisplayRow(6, 2);
  g.SetRowSelected(4, true);
}

inline std::string SaveForm(TtsBaseGrid& g) {
  brimo::MemoryStream m;
  WriteGridComponent(g, m);
  return m.Bytes();
}

inline void LoadForm(TtsBaseGrid& g, const std::string& bytes) {
  brimo::MemoryStream m(bytes);
  ReadGridComponent(g, m);
}

// The bytes of one top-level binary property of a component stream.
inline std::string FindBinaryProperty(const std::string& stream, const std::string& name) {
  brimo::MemoryStream m(stream);
  brimo::Reader r(m);
  m.ReadBytes(4);
  m.ReadBytes(m.ReadUInt8());
  m.ReadBytes(m.ReadUInt8());
  for (std::string n = m.ReadBytes(m.ReadUInt8()); !n.empty(); n = m.ReadBytes(m.ReadUInt8())) {
    if (n == name) return r.ReadBinary();
    r.SkipValue();
  }
  return "<none>";
}

// The stream with one binary value (length and bytes) replaced by others.
inline std::string ReplaceBinaryValue(const std::string& stream, const std::string& old,
                                      const std::string& replacement) {
  auto lengthOf = [](const std::string& b) {
    std::string n(4, '\0');
    for (int k = 0; k < 4; ++k) n[k] = char((b.size() >> (8 * k)) & 0xFF);
    return n;
  };
  size_t at = stream.find(lengthOf(old) + old);
  EXPECT_NE(at, std::string::npos) << "no such binary value";
  if (at == std::string::npos) return stream;
  return stream.substr(0, at) + lengthOf(replacement) + replacement +
         stream.substr(at + 4 + old.size());
}

}  // namespace persist_test
