// The main window under random use: the input chooses the project (its first byte) and the steps a
// user takes (the rest), as the window harness draws them (tests/app/harness/window_harness.h). After
// every step nothing the project and the window hold may refer to a freed object; every few steps the
// saved project must read back as it was. A finding prints its steps and ends the program.
#include "fuzz_support.h"
#include "window_harness.h"

KV_FUZZ_TARGET(window) {
    // a run costs some seconds under the sanitizers: at most this many steps an input
    kv::harness::RunInput(Data, Size, 40);
}
