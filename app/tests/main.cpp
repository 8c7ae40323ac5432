// Test entry: one application object for every test (offscreen).
#include <gtest/gtest.h>

#include "Main.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  brimo::TApplication app(argc, argv);
  app.setApplicationName("Brimo");
  return RUN_ALL_TESTS();
}
