/* The IEC 61131-3 standard function blocks for generated C and C++ code.
 * Each block type X has its data "struct XData" (inputs, outputs, then the
 * state the block keeps between calls), "x_init" that gives an instance its
 * cold-start values and "x" that runs the block once (x being the type in
 * lower case). C++ code uses the class X instead: its public member Data is
 * that structure, a new object has its cold-start values, Run() runs the
 * block once and Init() gives it its cold-start values again.
 *
 * Timers read the runtime's clock, iec1131_now(). It follows the system's
 * monotonic clock unless a test (or the process image's script) sets it with
 * iec1131_set_time. */
#ifndef IEC1131_STD_FB_H
#define IEC1131_STD_FB_H

#include "iec1131/iec1131_std_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Milliseconds of the runtime's clock. */
TIME iec1131_now(void);
/* From now on the clock stands at this value until set again. */
void iec1131_set_time(TIME now);
/* The clock follows the system's monotonic clock again. */
void iec1131_use_system_clock(void);

/* On-delay: Q follows IN once IN has been true for PT; ET is the time since
 * IN became true, at most PT. */
struct TONData {
    BOOL IN;
    TIME PT;
    BOOL Q;
    TIME ET;
    TIME Start;
    BOOL Running;
};
void ton_init(struct TONData *Data);
void ton(struct TONData *Data);

/* Off-delay: Q is true while IN is true and for PT after IN fell. */
struct TOFData {
    BOOL IN;
    TIME PT;
    BOOL Q;
    TIME ET;
    TIME Start;
    BOOL Running;
};
void tof_init(struct TOFData *Data);
void tof(struct TOFData *Data);

/* Pulse: a rising edge of IN makes Q true for PT, not retriggered meanwhile. */
struct TPData {
    BOOL IN;
    TIME PT;
    BOOL Q;
    TIME ET;
    TIME Start;
    BOOL LastIN;
};
void tp_init(struct TPData *Data);
void tp(struct TPData *Data);

/* Up counter: a rising edge of CU counts CV up (not beyond the INT range);
 * R resets CV to 0; Q is CV >= PV. */
struct CTUData {
    BOOL CU;
    BOOL R;
    INT PV;
    BOOL Q;
    INT CV;
    BOOL LastCU;
};
void ctu_init(struct CTUData *Data);
void ctu(struct CTUData *Data);

/* Down counter: a rising edge of CD counts CV down (not below the INT
 * range); LD loads PV into CV; Q is CV <= 0. */
struct CTDData {
    BOOL CD;
    BOOL LD;
    INT PV;
    BOOL Q;
    INT CV;
    BOOL LastCD;
};
void ctd_init(struct CTDData *Data);
void ctd(struct CTDData *Data);

/* Up-down counter: R resets CV to 0, else LD loads PV, else rising edges of
 * CU and CD count up and down; QU is CV >= PV, QD is CV <= 0. */
struct CTUDData {
    BOOL CU;
    BOOL CD;
    BOOL R;
    BOOL LD;
    INT PV;
    BOOL QU;
    BOOL QD;
    INT CV;
    BOOL LastCU;
    BOOL LastCD;
};
void ctud_init(struct CTUDData *Data);
void ctud(struct CTUDData *Data);

/* Edges of CLK: Q is true for the one call that sees CLK rise (R_TRIG),
 * fall (F_TRIG) or change (RF_TRIG). */
struct R_TRIGData {
    BOOL CLK;
    BOOL Q;
    BOOL M;
};
void r_trig_init(struct R_TRIGData *Data);
void r_trig(struct R_TRIGData *Data);

struct F_TRIGData {
    BOOL CLK;
    BOOL Q;
    BOOL M;
};
void f_trig_init(struct F_TRIGData *Data);
void f_trig(struct F_TRIGData *Data);

struct RF_TRIGData {
    BOOL CLK;
    BOOL Q;
    BOOL M;
};
void rf_trig_init(struct RF_TRIGData *Data);
void rf_trig(struct RF_TRIGData *Data);

#ifdef __cplusplus
}

/* A standard block as generated C++ code uses it. */
template <typename TData, void (*InitBlock)(TData *), void (*RunBlock)(TData *)>
class IEC1131Block {
public:
    IEC1131Block() { InitBlock(&Data); }
    void Init() { InitBlock(&Data); }
    void Run() { RunBlock(&Data); }
    TData Data;
};

class TON : public IEC1131Block<TONData, ton_init, ton> {};
class TOF : public IEC1131Block<TOFData, tof_init, tof> {};
class TP : public IEC1131Block<TPData, tp_init, tp> {};
class CTU : public IEC1131Block<CTUData, ctu_init, ctu> {};
class CTD : public IEC1131Block<CTDData, ctd_init, ctd> {};
class CTUD : public IEC1131Block<CTUDData, ctud_init, ctud> {};
class R_TRIG : public IEC1131Block<R_TRIGData, r_trig_init, r_trig> {};
class F_TRIG : public IEC1131Block<F_TRIGData, f_trig_init, f_trig> {};
class RF_TRIG : public IEC1131Block<RF_TRIGData, rf_trig_init, rf_trig> {};
#endif

#endif
