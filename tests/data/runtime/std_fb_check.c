/* Checks of the runtime's standard function blocks on a clock the check
 * sets. Prints each failed check and ends with status 1 when one failed. */
#include <stdio.h>

#include "iec1131/iec1131_std_fb.h"

static int failed = 0;

/* A failure is recorded and the run goes on, so one run lists every failed check. The do-while
   makes the macro a single statement that takes its semicolon. */
#define CHECK(condition)                                                   \
    do {                                                                   \
        if (!(condition)) {                                                \
            printf("line %d: %s\n", __LINE__, #condition);               \
            failed = 1;                                                    \
        }                                                                  \
    } while (0)

static void Timers(void) {
    struct TONData on;
    ton_init(&on);
    on.PT = 30;
    iec1131_set_time(100);
    ton(&on);
    CHECK(!on.Q && on.ET == 0);
    /* The delay counts from the call that first sees IN true, here at 100: 129 gives ET 29, one
       short of PT, and 130 gives 30 and Q. */
    on.IN = true;
    ton(&on);
    CHECK(!on.Q && on.ET == 0);
    iec1131_set_time(129);
    ton(&on);
    CHECK(!on.Q && on.ET == 29);
    iec1131_set_time(130);
    ton(&on);
    CHECK(on.Q && on.ET == 30);
    /* 400 have passed since the start, yet ET stays at PT. */
    iec1131_set_time(500);
    ton(&on);
    CHECK(on.Q && on.ET == 30);
    on.IN = false;
    ton(&on);
    CHECK(!on.Q && on.ET == 0);

    struct TOFData off;
    tof_init(&off);
    off.PT = 20;
    off.IN = true;
    /* The clock still stands at 500 from the timer above. Q follows IN at once; the delay starts
       only with the call at 1000 that sees IN false, so it runs out at 1020. */
    tof(&off);
    CHECK(off.Q);
    off.IN = false;
    iec1131_set_time(1000);
    tof(&off);
    CHECK(off.Q && off.ET == 0);
    iec1131_set_time(1019);
    tof(&off);
    CHECK(off.Q && off.ET == 19);
    iec1131_set_time(1020);
    tof(&off);
    CHECK(!off.Q && off.ET == 20);

    struct TPData pulse;
    tp_init(&pulse);
    pulse.PT = 10;
    iec1131_set_time(2000);
    pulse.IN = true;
    tp(&pulse);
    CHECK(pulse.Q);
    pulse.IN = false;
    iec1131_set_time(2005);
    /* This call lets the block see IN low, so that the next one brings a real rising edge within
       the pulse. ET 5 then shows that the pulse still counts from 2000. */
    tp(&pulse);
    pulse.IN = true; /* no new pulse while one runs */
    tp(&pulse);
    CHECK(pulse.Q && pulse.ET == 5);
    iec1131_set_time(2010);
    tp(&pulse);
    CHECK(!pulse.Q && pulse.ET == 10);
    iec1131_set_time(2030);
    tp(&pulse); /* IN still true: no edge, no pulse */
    CHECK(!pulse.Q);
}

static void Counters(void) {
    struct CTUData up;
    ctu_init(&up);
    up.PV = 2;
    /* Three edges give 3, which also shows counting goes on past PV. Counting by level would give
       6, as CU is true in two calls each round. */
    for (int i = 0; i < 3; ++i) {
        up.CU = true;
        ctu(&up);
        ctu(&up); /* held: no second count */
        up.CU = false;
        ctu(&up);
    }
    CHECK(up.CV == 3 && up.Q);
    up.R = true;
    ctu(&up);
    CHECK(up.CV == 0 && !up.Q);

    struct CTDData down;
    ctd_init(&down);
    down.PV = 2;
    down.LD = true;
    ctd(&down);
    CHECK(down.CV == 2 && !down.Q);
    down.LD = false;
    for (int i = 0; i < 2; ++i) {
        down.CD = true;
        ctd(&down);
        down.CD = false;
        ctd(&down);
    }
    CHECK(down.CV == 0 && down.Q);

    struct CTUDData both;
    ctud_init(&both);
    both.PV = 1;
    both.CU = true;
    ctud(&both);
    CHECK(both.CV == 1 && both.QU && !both.QD);
    both.CU = false;
    both.CD = true;
    ctud(&both);
    CHECK(both.CV == 0 && !both.QU && both.QD);
    /* Brings CV back to 1 and then lowers CU, so that both inputs can rise in the same call below.
       An up edge alone would give 2 there, a down edge alone 0. */
    both.CU = true;
    both.CD = false;
    ctud(&both);
    both.CU = false;
    ctud(&both);
    both.CU = true; /* an up and a down edge at once cancel */
    both.CD = true;
    ctud(&both);
    CHECK(both.CV == 1);
    /* Puts the count straight at the largest signed 16-bit value. The call with both inputs low
       makes the next CU an edge, which must leave CV there instead of overflowing. */
    both.CV = 32767;
    both.CU = false;
    both.CD = false;
    ctud(&both);
    both.CU = true;
    ctud(&both);
    CHECK(both.CV == 32767);
}

static void Edges(void) {
    struct R_TRIGData rise;
    struct F_TRIGData fall;
    struct RF_TRIGData any;
    r_trig_init(&rise);
    f_trig_init(&fall);
    rf_trig_init(&any);
    /* Expected results stand at the same index as the clock value. The repeated true and false
       values check that Q lasts for one call only. */
    const bool clk[] = {false, true, true, false, false, true};
    const bool risen[] = {false, true, false, false, false, true};
    const bool fallen[] = {false, false, false, true, false, false};
    for (int i = 0; i < 6; ++i) {
        rise.CLK = fall.CLK = any.CLK = clk[i];
        r_trig(&rise);
        f_trig(&fall);
        rf_trig(&any);
        CHECK(rise.Q == risen[i]);
        CHECK(fall.Q == fallen[i]);
        CHECK(any.Q == (risen[i] || fallen[i]));
    }
}

int main(void) {
    Timers();
    Counters();
    Edges();
    return failed;
}
