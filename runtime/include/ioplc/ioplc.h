/* The process image of generated C programs: the global ioplc_data with the
 * areas I (inputs), Q (outputs) and M (memory). Each area holds a table per
 * access width, each indexed by the byte number of the address as written
 * (I10.3 is I.X[10].Bit3, a word at byte 4 is W[4]); the tables are separate,
 * so a bit and a byte of the same number are two values. M also holds the
 * addressed timers and counters.
 *
 * ioplc_init prepares the image; the program calls ioplc_readIO at the start
 * and ioplc_writeIO at the end of every cycle. Without a script they do
 * nothing else. With the environment variable IOPLC_SCRIPT naming a script
 * file, ioplc_init reads it and the cycles follow it:
 *
 *   cycles N             the program ends (exit status 0) after N cycles
 *   period MS            the runtime's clock advances MS per cycle (default 10)
 *   print ADDRESS ...    the values ioplc_writeIO prints each cycle
 *   at C ADDRESS=VALUE ...   from cycle C (the first is 0) the values hold
 *
 * An address is an area letter, a width (X, B, W or D; none means X) and the
 * byte number, for X followed by "." and the bit: I0.3, QX1.0, IB2, QW4,
 * MD8. Lines starting with "#" and empty lines are skipped. ioplc_readIO
 * sets the clock to cycle * period and applies the "at" lines of the cycle;
 * ioplc_writeIO prints "cycle C:" and " ADDRESS=VALUE" per printed address
 * on one line of standard output. A script that cannot be read ends the
 * program with exit status 2 and a message on standard error. */
#ifndef IOPLC_H
#define IOPLC_H

#include "iec1131/iec1131_std_fb.h"
#include "iec1131/iec1131_std_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Bytes of each table. */
#define IOPLC_AREA_SIZE 4096

struct ioplcBits {
    unsigned char Bit0 : 1;
    unsigned char Bit1 : 1;
    unsigned char Bit2 : 1;
    unsigned char Bit3 : 1;
    unsigned char Bit4 : 1;
    unsigned char Bit5 : 1;
    unsigned char Bit6 : 1;
    unsigned char Bit7 : 1;
};

struct ioplcArea {
    struct ioplcBits X[IOPLC_AREA_SIZE];
    BYTE B[IOPLC_AREA_SIZE];
    WORD W[IOPLC_AREA_SIZE];
    DWORD D[IOPLC_AREA_SIZE];
};

struct ioplcMemory {
    struct ioplcBits X[IOPLC_AREA_SIZE];
    BYTE B[IOPLC_AREA_SIZE];
    WORD W[IOPLC_AREA_SIZE];
    DWORD D[IOPLC_AREA_SIZE];
    struct TONData TON[IOPLC_AREA_SIZE];
    struct CTUDData CTUD[IOPLC_AREA_SIZE];
};

struct ioplcData {
    struct ioplcArea I;
    struct ioplcArea Q;
    struct ioplcMemory M;
};

extern struct ioplcData ioplc_data;

void ioplc_init(void);
void ioplc_readIO(void);
void ioplc_writeIO(void);

#ifdef __cplusplus
}
#endif

#endif
