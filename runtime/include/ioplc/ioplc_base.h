/* What the process image of generated programs (ioplc/ioplc.h) and its
 * cycles share: the size of a table, the default pace of the cycles and the
 * bits of one byte. */
#ifndef IOPLC_BASE_H
#define IOPLC_BASE_H

/* Bytes of each table. */
#define IOPLC_AREA_SIZE 4096

/* Milliseconds from the start of one cycle to the start of the next,
 * unless IOPLC_CYCLE_MS sets them. A build may give the runtime another
 * default, e.g. the interval of the resource's first cyclic task:
 * -DIOPLC_DEFAULT_CYCLE_MS=50. */
#ifndef IOPLC_DEFAULT_CYCLE_MS
#define IOPLC_DEFAULT_CYCLE_MS 10
#endif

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

#endif
