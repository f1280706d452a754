/* The cycles of the process image (see ioplc/ioplc.h), shared by the C
 * image (ioplc_data) and the C++ image (ioplc.Data): their pace and their
 * script. The two images lay their tables out differently; each gives the
 * script its own reader and writer of one place of the image. */
#ifndef IOPLC_SCRIPT_H
#define IOPLC_SCRIPT_H

#include "ioplc/ioplc_base.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One place of the image as an address names it: area, width, the byte
 * number as written and the bit. */
struct ioplcPlace {
    char Area;  /* 'I', 'Q' or 'M' */
    char Width; /* 'X', 'B', 'W' or 'D' */
    int Byte;
    int Bit;
    char Text[32];
};

typedef long long (*ioplcReader)(const struct ioplcPlace *place);
typedef void (*ioplcWriter)(const struct ioplcPlace *place, long long value);

/* Reads the script named by IOPLC_SCRIPT, if any; the cycles then read and
 * write the image through these two. A script that cannot be read ends the
 * program with exit status 2. */
void ioplc_script_start(ioplcReader read, ioplcWriter write);
/* The start of a cycle: ends the program after the script's last cycle,
 * waits for the cycle's start (IOPLC_CYCLE_MS), sets the clock and applies
 * the cycle's inputs. */
void ioplc_script_read(void);
/* The end of a cycle: prints the cycle's line. */
void ioplc_script_write(void);

/* One bit of a byte's bits. */
long long ioplc_get_bit(const struct ioplcBits *bits, int bit);
void ioplc_set_bit(struct ioplcBits *bits, int bit, long long value);

#ifdef __cplusplus
}
#endif

#endif
