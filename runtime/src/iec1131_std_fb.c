/* The standard function blocks and the runtime's clock. */
#define _POSIX_C_SOURCE 200809L

#include "iec1131/iec1131_std_fb.h"

#include <limits.h>
#include <string.h>
#include <time.h>

/* These function blocks work on a data structure owned by the caller, who sets the inputs, calls
   the block and reads the outputs from the same structure. What a block remembers between calls
   lives there too, so its init must clear the structure before the first call. The timers share
   one millisecond clock, either the monotonic system clock or a time fixed by iec1131_set_time.
   Nothing runs in the background: an output changes only when its block is called. */
static bool fixedClock = false;
static TIME fixedTime = 0;

TIME iec1131_now(void) {
    if (fixedClock) return fixedTime;
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    /* Wraps after about 24 days, as TIME does; differences stay right. */
    return (TIME)(uint32_t)((uint64_t)ts.tv_sec * 1000u + (uint64_t)ts.tv_nsec / 1000000u);
}

void iec1131_set_time(TIME now) {
    fixedClock = true;
    fixedTime = now;
}

void iec1131_use_system_clock(void) { fixedClock = false; }

/* Milliseconds since start, taken without overflow across a wrap. */
static TIME Elapsed(TIME start) { return (TIME)((uint32_t)iec1131_now() - (uint32_t)start); }

/* ------------------------------------------------------------------ timers */

void ton_init(struct TONData *Data) { memset(Data, 0, sizeof *Data); }

void ton(struct TONData *Data) {
    if (!Data->IN) {
        Data->Running = false;
        Data->Q = false;
        Data->ET = 0;
        return;
    }
    /* The delay counts from the first call that sees IN true. With PT 0, Q is on in that same
       call. */
    if (!Data->Running) {
        Data->Running = true;
        Data->Start = iec1131_now();
    }
    const TIME elapsed = Elapsed(Data->Start);
    Data->Q = elapsed >= Data->PT;
    Data->ET = Data->Q ? Data->PT : elapsed;
}

void tof_init(struct TOFData *Data) { memset(Data, 0, sizeof *Data); }

void tof(struct TOFData *Data) {
    if (Data->IN) {
        Data->Running = false;
        Data->Q = true;
        Data->ET = 0;
        return;
    }
    /* With Q off there is no delay to run: IN was never true, or the delay has ended and ET stays
       at PT until IN returns. */
    if (!Data->Q) return;
    if (!Data->Running) {
        Data->Running = true;
        Data->Start = iec1131_now();
    }
    const TIME elapsed = Elapsed(Data->Start);
    if (elapsed >= Data->PT) {
        Data->Q = false;
        Data->Running = false;
        Data->ET = Data->PT;
    } else {
        Data->ET = elapsed;
    }
}

void tp_init(struct TPData *Data) { memset(Data, 0, sizeof *Data); }

void tp(struct TPData *Data) {
    /* An edge during a running pulse is ignored, so it neither restarts nor lengthens the pulse. */
    if (Data->IN && !Data->LastIN && !Data->Q) {
        Data->Q = true;
        Data->Start = iec1131_now();
    }
    Data->LastIN = Data->IN;
    if (Data->Q) {
        const TIME elapsed = Elapsed(Data->Start);
        if (elapsed >= Data->PT) {
            Data->Q = false;
            Data->ET = Data->PT;
        } else {
            Data->ET = elapsed;
        }
    } else if (!Data->IN) {
        /* After a pulse ET stays at PT while IN is held, and falls to 0 only in a later call with
           IN false. */
        Data->ET = 0;
    }
}

/* ---------------------------------------------------------------- counters */

void ctu_init(struct CTUData *Data) { memset(Data, 0, sizeof *Data); }

void ctu(struct CTUData *Data) {
    /* R wins over counting, and LastCU is still updated, so an edge that comes during a reset is
       not counted afterwards. */
    if (Data->R)
        Data->CV = 0;
    else if (Data->CU && !Data->LastCU && Data->CV < INT16_MAX)
        ++Data->CV;
    Data->LastCU = Data->CU;
    Data->Q = Data->CV >= Data->PV;
}

void ctd_init(struct CTDData *Data) { memset(Data, 0, sizeof *Data); }

void ctd(struct CTDData *Data) {
    if (Data->LD)
        Data->CV = Data->PV;
    else if (Data->CD && !Data->LastCD && Data->CV > INT16_MIN)
        --Data->CV;
    Data->LastCD = Data->CD;
    Data->Q = Data->CV <= 0;
}

void ctud_init(struct CTUDData *Data) { memset(Data, 0, sizeof *Data); }

void ctud(struct CTUDData *Data) {
    if (Data->R) {
        Data->CV = 0;
    } else if (Data->LD) {
        Data->CV = Data->PV;
    } else {
        const bool up = Data->CU && !Data->LastCU;
        const bool down = Data->CD && !Data->LastCD;
        /* Edges on both inputs in the same call cancel out and leave CV as it was. */
        if (up && !down && Data->CV < INT16_MAX) ++Data->CV;
        if (down && !up && Data->CV > INT16_MIN) --Data->CV;
    }
    Data->LastCU = Data->CU;
    Data->LastCD = Data->CD;
    Data->QU = Data->CV >= Data->PV;
    Data->QD = Data->CV <= 0;
}

/* ------------------------------------------------------------------- edges */

void r_trig_init(struct R_TRIGData *Data) { memset(Data, 0, sizeof *Data); }

void r_trig(struct R_TRIGData *Data) {
    /* Q must be computed before M takes the new level. M is false after init, so a CLK that is
       true at the first call counts as a rising edge. */
    Data->Q = Data->CLK && !Data->M;
    Data->M = Data->CLK;
}

void f_trig_init(struct F_TRIGData *Data) { memset(Data, 0, sizeof *Data); }

void f_trig(struct F_TRIGData *Data) {
    Data->Q = !Data->CLK && Data->M;
    Data->M = Data->CLK;
}

void rf_trig_init(struct RF_TRIGData *Data) { memset(Data, 0, sizeof *Data); }

void rf_trig(struct RF_TRIGData *Data) {
    Data->Q = Data->CLK != Data->M;
    Data->M = Data->CLK;
}
