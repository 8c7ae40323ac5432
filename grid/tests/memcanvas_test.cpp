#include <gtest/gtest.h>
#include "TSMemoryCanvas.h"

using namespace brimo;

TEST(MemoryCanvas, AcquireGrowRelease) {
  TtsMemoryCanvas c;
  EXPECT_FALSE(c.HasDC());
  c.Acquire(100, 50);
  c.Acquire(80, 70);
  EXPECT_EQ(c.Width(), 100);
  EXPECT_EQ(c.Height(), 70);
  EXPECT_EQ(c.UseCount(), 2);
  c.Grow(10, 10);  // smaller: nothing changes
  EXPECT_EQ(c.Width(), 100);
  EXPECT_EQ(c.Image()->width(), 100);
  EXPECT_EQ(c.Image()->height(), 70);
  ASSERT_NE(c.GetCanvas(), nullptr);
  c.Release();
  EXPECT_TRUE(c.HasDC());
  c.Release();
  EXPECT_FALSE(c.HasDC());
  EXPECT_EQ(c.Width(), 0);
  EXPECT_EQ(c.Height(), 0);
  c.Acquire(30, 20);  // a new surface of exactly the asked size
  EXPECT_EQ(c.Width(), 30);
  EXPECT_EQ(c.Height(), 20);
  c.Release();
}

TEST(MemoryCanvas, HeldByOther) {
  TtsMemoryCanvas c;
  int a = 0, b = 0;
  EXPECT_FALSE(c.HeldByOther(&a));  // nothing locked
  c.Lock(&a);
  EXPECT_FALSE(c.HeldByOther(&a));
  EXPECT_TRUE(c.HeldByOther(&b));
  c.Lock(&b);  // nested lock of the same thread
  EXPECT_TRUE(c.HeldByOther(&a));
  c.Unlock();
  // the inner unlock gives the canvas back to the outer paint of a
  EXPECT_FALSE(c.HeldByOther(&a));
  EXPECT_TRUE(c.HeldByOther(&b));
  EXPECT_EQ(c.OwnerControl(), &a);
  c.Unlock();
  EXPECT_FALSE(c.HeldByOther(&b));  // outermost unlock: nothing held
  EXPECT_EQ(c.OwnerControl(), nullptr);
  c.Lock(&a);  // the same control nested keeps it owner
  c.Lock(&a);
  c.Unlock();
  EXPECT_TRUE(c.HeldByOther(&b));
  c.Unlock();
  EXPECT_FALSE(c.HeldByOther(&b));
}
