#include <gtest/gtest.h>
#include <random>
#include <set>
#include "TSSetLib.h"

using namespace brimo;

namespace {
// Height of a subtree; fails the test when a stored balance is not the true
// height difference or not within -1..1.
int CheckedHeight(const TtsSetNode* n, bool& ok) {
  if (!n) return 0;
  int l = CheckedHeight(n->Left, ok), r = CheckedHeight(n->Right, ok);
  if (n->Balance != r - l || n->Balance < -1 || n->Balance > 1) ok = false;
  return 1 + std::max(l, r);
}

std::vector<int32_t> Keys(const TtsIntegerSet& s) {
  std::vector<int32_t> v;
  auto l = s.ToList();
  for (int i = 1; i <= l->Count(); ++i) v.push_back(l->Item(i).Int);
  return v;
}

class CountedElement : public TtsSetElement {
 public:
  CountedElement(int k, int* released) : key(k), released_(released) {}
  void Release() override {
    ++*released_;
    delete this;
  }
  uint8_t Compare(TtsCustomSet*, TtsSetElement* other) override {
    int o = static_cast<CountedElement*>(other)->key;
    return o == key ? cmpEqual : o < key ? cmpBefore : cmpAfter;
  }
  uint8_t CompareKey(TtsCustomSet*, const TtsSearchKey& k) override {
    int o = k[0].Int;
    return o == key ? cmpEqual : o < key ? cmpBefore : cmpAfter;
  }
  int key;

 private:
  int* released_;
};
}  // namespace

TEST(SetLib, IntegerSetAgainstStdSetUnderRandomOperations) {
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> key(-300, 300), op(0, 2);
  TtsIntegerSet set;
  std::set<int32_t> ref;
  for (int step = 0; step < 20000; ++step) {
    int32_t k = key(rng);
    if (op(rng) < 2) {
      const int32_t* p = set.Add(k);
      ASSERT_EQ(*p, k);
      ref.insert(k);
    } else {
      set.Remove(k);
      ref.erase(k);
    }
    ASSERT_EQ(set.Count(), static_cast<int>(ref.size()));
    if (step % 97 == 0) {
      bool ok = true;
      CheckedHeight(set.Root(), ok);
      ASSERT_TRUE(ok) << "balance broken at step " << step;
      ASSERT_EQ(Keys(set), std::vector<int32_t>(ref.begin(), ref.end()));
      ASSERT_EQ(set.Find(k) != nullptr, ref.count(k) == 1);
    }
  }
  bool ok = true;
  int h = CheckedHeight(set.Root(), ok);
  EXPECT_TRUE(ok);
  EXPECT_LE(h, 1.45 * std::log2(set.Count() + 2));
  // drain completely
  for (int32_t k : std::vector<int32_t>(ref.begin(), ref.end())) set.Remove(k);
  EXPECT_EQ(set.Count(), 0);
  EXPECT_EQ(set.Root(), nullptr);
}

TEST(SetLib, SetCasesAndShapes) {
  TtsIntegerSet s;
  s.Add(1);
  s.Add(2);
  s.Add(3);
  ASSERT_NE(s.Root(), nullptr);
  EXPECT_EQ(static_cast<TtsIntegerSetNode*>(s.Root())->Value, 2);
  EXPECT_EQ(s.Root()->Balance, 0);
  EXPECT_EQ(s.Root()->Left->Balance, 0);
  const int32_t* a = s.Add(2);
  EXPECT_EQ(a, s.Find(2));  // the same stored key both times
  EXPECT_EQ(s.Count(), 3);
  s.Remove(99);
  EXPECT_EQ(s.Count(), 3);
  s.Remove(2);  // the root with two children
  EXPECT_EQ(Keys(s), (std::vector<int32_t>{1, 3}));
  s.Add(-1);
  EXPECT_EQ(Keys(s).front(), -1);
  // copying keeps shape and balances
  TtsIntegerSet big;
  for (int i = 0; i < 50; ++i) big.Add(i * 7 % 50);
  TtsIntegerSet copy;
  copy.AssignSet(big);
  EXPECT_EQ(copy.Count(), 50);
  EXPECT_EQ(Keys(copy), Keys(big));
  EXPECT_EQ(static_cast<TtsIntegerSetNode*>(copy.Root())->Value,
            static_cast<TtsIntegerSetNode*>(big.Root())->Value);
  EXPECT_FALSE(copy.IsAssigning());

  TtsStringSet str;
  str.Add("abd");
  str.Add("abcd");
  str.Add("abc");
  str.Add("ABC");
  auto l = str.ToList();
  ASSERT_EQ(l->Count(), 4);
  EXPECT_EQ(*l->Item(1).Str, "ABC");
  EXPECT_EQ(*l->Item(2).Str, "abc");
  EXPECT_EQ(*l->Item(3).Str, "abcd");
  EXPECT_EQ(*l->Item(4).Str, "abd");
  EXPECT_EQ(l->Item(5).Str, nullptr);
  EXPECT_EQ(str.Add("abc"), str.Find("abc"));
}

TEST(SetLib, ObjectSetOwnsItsElements) {
  int released = 0;
  {
    TtsObjectSet s;
    auto* a = new CountedElement(5, &released);
    s.Add(a);
    s.Add(a);  // the same object: nothing changes
    EXPECT_EQ(released, 0);
    auto* b = new CountedElement(5, &released);
    s.Add(b);  // an equal one replaces the stored one
    EXPECT_EQ(released, 1);
    EXPECT_EQ(s.Find(TtsSearchKey{TtsKeyValue::OfInt(5)}), b);
    for (int i = 0; i < 20; ++i) s.Add(new CountedElement(i * 5, &released));
    EXPECT_EQ(s.Count(), 20);  // the new 5 replaced the stored 5
    EXPECT_EQ(released, 2);
    s.Remove(TtsSearchKey{TtsKeyValue::OfInt(10)});
    EXPECT_EQ(released, 3);
    EXPECT_EQ(s.Find(TtsSearchKey{TtsKeyValue::OfInt(10)}), nullptr);
  }
  EXPECT_EQ(released, 22);  // the rest go with the set
}

TEST(SetLib, SortedIntegerList) {
  TtsSortIntList l;
  bool found;
  EXPECT_EQ(l.Find(7, found), 1);
  EXPECT_FALSE(found);
  l.Add(5);
  EXPECT_EQ(l.Capacity(), 101);
  l.Add(5);
  EXPECT_EQ(l.Count(), 1);
  l.Insert(0, 1);  // position 0 counts as 1
  EXPECT_EQ(l.GetItem(1), 1);
  EXPECT_EQ(l.GetItem(3), 0);  // outside: 0
  TtsSortIntList big;
  for (int i = 250; i >= 1; --i) big.Add(i);
  EXPECT_EQ(big.Count(), 250);
  for (int i = 1; i <= 250; ++i) ASSERT_EQ(big.GetItem(i), i);
  EXPECT_EQ(big.Find(100, found), 100);
  EXPECT_TRUE(found);
  int cap = big.Capacity();
  for (int i = 250; i > cap - 100 && i >= 1; --i) big.Remove(i);  // down to 100 idle slots
  EXPECT_EQ(big.Capacity(), cap);
  big.Remove(big.GetItem(big.Count()));  // one more: shrinks to exactly the need
  EXPECT_EQ(big.Capacity(), big.Count());
  TtsSortIntList copy;
  copy.Assign(big);
  EXPECT_EQ(copy.Count(), big.Count());
  EXPECT_EQ(copy.GetItem(copy.Count()), big.GetItem(big.Count()));
}

TEST(SetLib, IntegerSetList) {
  TtsIntegerSetList a, b;
  a.SetCount(3);
  auto* s = new TtsIntegerSet();
  s->Add(4);
  a.SetSet(1, s);
  b.Assign(a);  // a list of length 0 copies nothing
  EXPECT_EQ(b.Count(), 0);
  b.SetCount(2);
  b.Assign(a);
  ASSERT_NE(b.GetSet(1), nullptr);
  EXPECT_NE(b.GetSet(1), a.GetSet(1));
  EXPECT_NE(b.GetSet(1)->Find(4), nullptr);
  EXPECT_EQ(b.GetSet(0), nullptr);
  b.ClearSets();
  EXPECT_EQ(b.GetSet(1), nullptr);
  EXPECT_EQ(b.Count(), 2);
}
