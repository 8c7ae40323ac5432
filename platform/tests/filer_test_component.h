// A component with a property of every kind the component stream carries
// (numbers, flags, names, sets, text, a nested object, a collection, an
// event, a defined list and a defined binary property), for the filer's
// tests and for its fuzz harness.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "filer.h"
#include "persistent.h"
#include "stream.h"

namespace filer_test {

using namespace brimo;

class Pen : public Persistent {
 public:
  int Width = 1;
  std::string Style = "solid";
  static const PropTable& StaticProps() {
    static PropTable t = [] {
      PropTable t{"TTestPen", &Persistent::StaticProps(), {}};
      PropBuilder<Pen> b{t};
      WithDefault(b.Int(
                      "Width", [](Pen& p) { return p.Width; }, [](Pen& p, int v) { p.Width = v; }),
                  Variant::FromInteger(1));
      b.Str(
          "Style", [](Pen& p) { return p.Style; },
          [](Pen& p, const std::string& v) { p.Style = v; });
      return t;
    }();
    return t;
  }
  const PropTable& Props() const override { return StaticProps(); }
};

class Item : public CollectionItem {
 public:
  using CollectionItem::CollectionItem;
  int Key = 0;
  double Weight = 0;
  static const PropTable& StaticProps() {
    static PropTable t = [] {
      PropTable t{"TTestItem", &CollectionItem::StaticProps(), {}};
      PropBuilder<Item> b{t};
      b.Int(
          "Key", [](Item& i) { return i.Key; }, [](Item& i, int v) { i.Key = v; });
      WithDefault(
          b.Float(
              "Weight", [](Item& i) { return i.Weight; }, [](Item& i, double v) { i.Weight = v; }),
          Variant::FromDouble(0));
      return t;
    }();
    return t;
  }
  const PropTable& Props() const override { return StaticProps(); }
};

enum Shape { shSquare, shRound, shStar };

class Widget : public Component {
 public:
  using Component::Component;
  int Count = 5;
  bool Enabled = true;
  Shape Kind = shSquare;
  uint32_t Flags = 0;
  double Scale = 1.5;
  std::string Caption;
  Pen ThePen;
  Collection Items{[](Collection* c) { return std::make_unique<Item>(c); }};
  std::string Blob;         // a defined binary property
  std::vector<int> Legacy;  // a defined list property, read only
  std::function<void()> OnClick;
  static const PropTable& StaticProps() {
    static PropTable t = [] {
      PropTable t{"TTestWidget", &Component::StaticProps(), {}};
      PropBuilder<Widget> b{t};
      b.Int(
          "Count", [](Widget& w) { return w.Count; },
          [](Widget& w, int v) { w.Count = v; });  // always written
      WithDefault(b.Bool(
                      "Enabled", [](Widget& w) { return w.Enabled; },
                      [](Widget& w, bool v) { w.Enabled = v; }),
                  Variant::FromBoolean(true));
      WithDefault(
          b.Enum(
              "Kind", {"shSquare", "shRound", "shStar"}, [](Widget& w) { return int(w.Kind); },
              [](Widget& w, int v) { w.Kind = Shape(v); }),
          Variant::FromInteger(0));
      WithDefault(b.SetOf(
                      "Flags", {"fA", "fB", "fC"}, [](Widget& w) { return w.Flags; },
                      [](Widget& w, uint32_t v) { w.Flags = v; }),
                  Variant::FromInteger(0));
      b.Float(
          "Scale", [](Widget& w) { return w.Scale; }, [](Widget& w, double v) { w.Scale = v; });
      WithDefault(b.Str(
                      "Caption", [](Widget& w) { return w.Caption; },
                      [](Widget& w, const std::string& v) { w.Caption = v; }),
                  Variant::FromString(""));
      b.Class("Pen", [](Widget& w) { return w.ThePen.Target(); });
      b.Coll("Items", [](Widget& w) { return &w.Items; });
      PropInfo m;
      m.Name = "OnClick";
      m.Kind = PropKind::Method;
      t.Add(m);
      return t;
    }();
    return t;
  }
  const PropTable& Props() const override { return StaticProps(); }
  void DefineProperties(Filer& f) override {
    f.DefineProperty(
        "Legacy",
        [this](Reader& r) {
          r.ReadListBegin();
          while (!r.EndOfList()) Legacy.push_back(r.ReadInteger());
          r.ReadListEnd();
        },
        nullptr, false);
    f.DefineBinaryProperty(
        "Blob", [this](Stream& s) { Blob = s.ReadBytes(s.Remaining()); },
        [this](Stream& s) { s.WriteBytes(Blob); }, !Blob.empty());
  }
};

}  // namespace filer_test
