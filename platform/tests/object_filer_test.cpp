// Property tables, copying by name, the component writer and reader, and
// their refusal of malformed streams.
#include <gtest/gtest.h>
#include <random>
#include "errors.h"
#include "filer_test_component.h"
#include "filer.h"
#include "persistent.h"
#include "stream.h"

using namespace brimo;
using namespace filer_test;

namespace {

std::string Save(Widget& w) {
  MemoryStream m;
  Writer wr(m);
  wr.WriteComponent(w);
  return m.Bytes();
}

void Load(Widget& w, const std::string& bytes) {
  MemoryStream m(bytes);
  Reader r(m);
  r.ReadComponent(w);
}

}  // namespace

TEST(ObjectModel, TablesInheritAndFindIgnoringCase) {
  const PropTable& t = Widget::StaticProps();
  EXPECT_EQ(t.Find("caption"), t.Find("CAPTION"));
  ASSERT_NE(t.Find("name"), nullptr);  // inherited from the component
  EXPECT_EQ(t.All().front()->Name, "Name");
  EXPECT_TRUE(t.InheritsFrom(&Component::StaticProps()));
}

TEST(ObjectModel, CopyPropertiesByNameSkipsEventsObjectsAndExclusions) {
  Widget a, b;
  a.Count = 9;
  a.Enabled = false;
  a.Kind = shStar;
  a.Flags = 5;
  a.Scale = 2.25;
  a.Caption = "x";
  a.ThePen.Width = 4;
  a.OnClick = [] {};
  a.SetName("A");
  CopyProperties(b.Target(), a.Target(), " caption ;NAME");
  EXPECT_EQ(b.Count, 9);
  EXPECT_FALSE(b.Enabled);
  EXPECT_EQ(b.Kind, shStar);
  EXPECT_EQ(b.Flags, 5u);
  EXPECT_EQ(b.Scale, 2.25);
  EXPECT_EQ(b.Caption, "");      // excluded, letter case ignored
  EXPECT_EQ(b.Name(), "");       // excluded
  EXPECT_EQ(b.ThePen.Width, 1);  // nested objects are not copied
  EXPECT_FALSE(b.OnClick);       // events are not copied
  CopyPropertyByName("caption", b.Target(), a.Target());
  EXPECT_EQ(b.Caption, "x");
  CopyPropertyByName("NoSuch", b.Target(), a.Target());  // nothing
}

TEST(ObjectModel, ComponentsOwnAndNotify) {
  struct Watcher : Component {
    using Component::Component;
    Component* gone = nullptr;
    void Notification(Component* c, Operation op) override {
      if (op == Operation::Remove) gone = c;
    }
  };
  auto* owner = new Component;
  auto* child = new Component(owner);
  child->SetName("Child");
  Watcher w;
  w.FreeNotification(child);
  EXPECT_EQ(owner->FindComponent("child"), child);
  delete owner;  // frees the child, which tells the watcher
  EXPECT_EQ(w.gone, child);
}

// A name read before its component exists waits in the owner: the
// component joining it or taking the name there fills it in, once.
TEST(ObjectModel, WaitingReferencesComeWithTheirComponent) {
  const int holder = 0;
  std::vector<std::string> got;
  auto note = [&got](int64_t slot) {
    return [&got, slot](Component* c) { got.push_back(std::to_string(slot) + c->Name()); };
  };
  Component form;
  WaitForComponent(&form, "Pen", &holder, 1, note(1));
  WaitForComponent(&form, "Pen", &holder, 2, note(2));
  WaitForComponent(&form, "Brush", &holder, 1, note(1));  // slot 1 now waits for Brush
  WaitForComponent(&form, "Gone", &holder, 3, note(3));
  CancelWaitingReference(&holder, 3);
  EXPECT_EQ(WaitingReferenceCount(&holder), 2);

  (new Component(&form))->SetName("PEN");  // names ignore letter case
  auto* brush = new Component;
  brush->SetName("Brush");  // in no owner yet: nothing
  EXPECT_EQ(got, std::vector<std::string>{"2PEN"});
  form.InsertComponent(brush);
  (new Component(&form))->SetName("Gone");
  EXPECT_EQ(got, (std::vector<std::string>{"2PEN", "1Brush"}));
  EXPECT_EQ(WaitingReferenceCount(&holder), 0);

  {
    Component other;
    WaitForComponent(&other, "Pen", &holder, 1, note(1));
  }  // the owner goes: so does what waited in it
  EXPECT_EQ(WaitingReferenceCount(&holder), 0);
}

TEST(FormStream, RoundTripWritesOnlyWhatDiffersFromDefaults) {
  Widget a;
  a.SetName("W1");
  std::string plain = Save(a);
  Widget b;
  Load(b, plain);
  EXPECT_EQ(b.Name(), "W1");
  // Count and Scale carry no default and are always written; nothing else.
  EXPECT_EQ(plain.find("Caption"), std::string::npos);
  EXPECT_EQ(plain.find("Enabled"), std::string::npos);
  EXPECT_NE(plain.find("Count"), std::string::npos);

  a.Count = 70000;
  a.Enabled = false;
  a.Kind = shRound;
  a.Flags = 6;
  a.Scale = -1e-300;
  a.Caption = std::string("a\0b", 3);
  a.ThePen.Width = -200;
  a.ThePen.Style = "dash";
  a.Blob = std::string("\x00\x01\xff", 3);
  for (int i = 0; i < 3; ++i) {
    auto* it = static_cast<Item*>(a.Items.Add());
    it->Key = i * 1000;
    it->Weight = i * 0.5;
  }
  std::string bytes = Save(a);
  Widget c;
  Load(c, bytes);
  EXPECT_EQ(c.Count, 70000);
  EXPECT_FALSE(c.Enabled);
  EXPECT_EQ(c.Kind, shRound);
  EXPECT_EQ(c.Flags, 6u);
  EXPECT_EQ(c.Scale, -1e-300);
  EXPECT_EQ(c.Caption, a.Caption);
  EXPECT_EQ(c.ThePen.Width, -200);
  EXPECT_EQ(c.ThePen.Style, "dash");
  EXPECT_EQ(c.Blob, a.Blob);
  ASSERT_EQ(c.Items.Count(), 3);
  EXPECT_EQ(static_cast<Item*>(c.Items.Items(2))->Key, 2000);
  EXPECT_EQ(static_cast<Item*>(c.Items.Items(1))->Weight, 0.5);
  EXPECT_EQ(Save(c), bytes);  // and writes the same bytes again
  EXPECT_TRUE(Collection::Equal(&a.Items, &c.Items));
  static_cast<Item*>(c.Items.Items(0))->Weight = 3;
  EXPECT_FALSE(Collection::Equal(&a.Items, &c.Items));
}

TEST(FormStream, ReadOnlyDefinedPropertyAndRefusals) {
  // A hand-built stream with a list property that is only read.
  MemoryStream m;
  Writer w(m);
  m.WriteBytes("BRC1");
  m.WriteUInt8(11);
  m.WriteBytes("TTestWidget");
  m.WriteUInt8(0);
  w.WritePropName("Legacy");
  w.WriteListBegin();
  w.WriteInteger(3);
  w.WriteInteger(-300);
  w.WriteInteger(1 << 20);
  w.WriteListEnd();
  w.WritePropName("Kind");
  w.WriteIdent("SHSTAR");
  w.WriteListEnd();
  w.WriteListEnd();
  Widget x;
  Load(x, m.Bytes());
  EXPECT_EQ(x.Legacy, (std::vector<int>{3, -300, 1 << 20}));
  EXPECT_EQ(x.Kind, shStar);

  struct Case {
    const char* what;
    std::function<void(Writer&)> body;
  };
  std::vector<Case> cases = {
      {"unknown property",
       [](Writer& w) {
         w.WritePropName("Nope");
         w.WriteInteger(1);
       }},
      {"unknown enum name",
       [](Writer& w) {
         w.WritePropName("Kind");
         w.WriteIdent("shOval");
       }},
      {"wrong value type",
       [](Writer& w) {
         w.WritePropName("Count");
         w.WriteString("7");
       }},
      {"enum ordinal outside",
       [](Writer& w) {
         w.WritePropName("Kind");
         w.WriteInteger(9);
       }},
      {"unknown set member",
       [](Writer& w) {
         w.WritePropName("Flags");
         w.WriteSet({"fZ"}, 1);
       }},
      {"nested unknown",
       [](Writer& w) {
         w.WritePropName("Pen.Colour");
         w.WriteInteger(1);
       }},
  };
  for (auto& c : cases) {
    MemoryStream s;
    Writer ww(s);
    s.WriteBytes("BRC1");
    s.WriteUInt8(11);
    s.WriteBytes("TTestWidget");
    s.WriteUInt8(0);
    c.body(ww);
    ww.WriteListEnd();
    ww.WriteListEnd();
    Widget y;
    EXPECT_THROW(Load(y, s.Bytes()), EReadError) << c.what;
    EXPECT_FALSE(y.IsLoading()) << c.what;
  }
  Pen p;
  Widget other;
  EXPECT_THROW(other.Assign(p), EConvertError);
}

// Truncated, mutated and random bytes raise the read error and nothing else.
TEST(FormStreamFuzz, MalformedStreamsRaiseReadError) {
  Widget a;
  a.SetName("W");
  a.Caption = "caption";
  a.Kind = shStar;
  a.Flags = 3;
  a.Blob = "blob";
  for (int i = 0; i < 4; ++i) static_cast<Item*>(a.Items.Add())->Key = i;
  std::string good = Save(a);
  auto tryLoad = [](const std::string& bytes) {
    Widget w;
    try {
      Load(w, bytes);
    } catch (const EReadError&) {}
  };
  for (size_t n = 0; n < good.size(); ++n) {
    Widget w;
    EXPECT_THROW(Load(w, good.substr(0, n)), EReadError) << "truncated at " << n;
  }
  std::mt19937 rng(1234);
  for (int k = 0; k < 3000; ++k) {
    std::string m = good;
    int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits; ++e) m[rng() % m.size()] = char(rng());
    tryLoad(m);
  }
  for (int k = 0; k < 2000; ++k) {
    std::string r = "BRC1";
    r += char(11);
    r += "TTestWidget";
    r += char(0);
    int n = int(rng() % 64);
    for (int i = 0; i < n; ++i) r += char(rng());
    tryLoad(r);
  }
  // Deep nesting is refused, not recursed into.
  std::string deep = "BRC1";
  deep += char(11);
  deep += "TTestWidget";
  deep += char(0);
  deep += char(6);
  deep += "Legacy";
  deep += std::string(100000, char(ValueTag::List));
  Widget w;
  EXPECT_THROW(Load(w, deep), EReadError);
}
