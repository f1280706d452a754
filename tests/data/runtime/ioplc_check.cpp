// A program on the C++ process image: each cycle it copies inputs to
// outputs of other widths and runs an edge trigger, so that a script shows
// how the image's tables are indexed and that a block keeps its state.
#include "ioplc/ioplc.h"

int main() {
    R_TRIG edge;
    for (int cycle = 0; cycle < 3; ++cycle) {
        ioplc.ReadIO();
        ioplc.Data.Q.W[3] = ioplc.Data.I.W[2] + 1;     // QW6 = IW4 + 1
        ioplc.Data.Q.D[2] = ioplc.Data.I.B[5] * 2;     // QD8 = IB5 * 2
        edge.Data.CLK = ioplc.Data.I.X[0].Bit3;
        edge.Run();
        ioplc.Data.Q.X[1].Bit2 = edge.Data.Q;          // Q1.2: I0.3 rose
        ioplc.WriteIO();
    }
    return 0;
}
