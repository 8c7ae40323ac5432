// Builds the program's application object and ends: what every start of
// the program does before anything of its own (a test runs it under a
// file-size limit of 0 bytes with standard error sent to a file).
#include "Main.h"

int main(int argc, char** argv) {
  brimo::TApplication app(argc, argv);
  return 0;
}
