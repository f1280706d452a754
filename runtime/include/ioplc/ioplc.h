/* The process image of generated programs. C code uses the global
 * ioplc_data with the areas I (inputs), Q (outputs) and M (memory). Each
 * area holds a table per access width, each indexed by the byte number of
 * the address as written (I10.3 is I.X[10].Bit3, a word at byte 4 is W[4]);
 * the tables are separate, so a bit and a byte of the same number are two
 * values. M also holds the addressed timers and counters.
 *
 * ioplc_init prepares the image; the program calls ioplc_readIO at the start
 * and ioplc_writeIO at the end of every cycle.
 *
 * C++ code uses the global object ioplc of the class IOPLC instead: its
 * member Data holds the areas I, Q and M, each with the tables X, B, W and D
 * indexed by element (I10.3 is I.X[10].Bit3, IB2 is B[2], a word at byte 4
 * is W[2], a double word at byte 8 is D[2]) and with the timers TON and the
 * counters CTUD; the tables are separate as in C. The object is ready before
 * main starts (create the resource's object in main); its ReadIO() and
 * WriteIO() are called at the start and the end of every cycle.
 *
 * The cycles keep a pace: a cycle starts IOPLC_DEFAULT_CYCLE_MS (10)
 * milliseconds after the start of the one before, and a cycle that ran
 * over that time is followed at once. The environment variable
 * IOPLC_CYCLE_MS sets the pace in milliseconds (0 to 60000; 0 runs the
 * cycles back to back); a value that is no such number is reported once on
 * standard error and the default is kept. The generated code names no
 * cycle time, so this is the cycle time of a generated resource.
 *
 * Without a script reading and writing do nothing else. With the
 * environment variable IOPLC_SCRIPT naming a script file, the image reads
 * it when it is prepared and the cycles follow it:
 *
 *   cycles N             the program ends (exit status 0) after N cycles
 *   period MS            the runtime's clock advances MS per cycle (default 10)
 *   print ADDRESS ...    the values written at the end of each cycle
 *   at C ADDRESS=VALUE ...   from cycle C (the first is 0) the values hold
 *
 * An address is an area letter, a width (X, B, W or D; none means X) and the
 * byte number, for X followed by "." and the bit: I0.3, QX1.0, IB2, QW4,
 * MD8; a word lies at an even byte, a double word at a byte divisible by 4.
 * Lines starting with "#" and empty lines are skipped. Reading sets the
 * clock to cycle * period and applies the "at" lines of the cycle; writing
 * prints "cycle C:" and " ADDRESS=VALUE" per printed address on one line of
 * standard output. A script that cannot be read ends the program with exit
 * status 2 and a message on standard error.
 *
 * A resource built with online presentation fills, after writing the image,
 * one byte array with the live values of itself, its programs and their
 * function blocks and hands it to ioplc_send_stream, which sends it as one
 * UDP datagram to the address the build gave (ioplc_stream_address). The
 * socket is opened at the first send and never waits: a datagram that
 * cannot be sent (no address, no route, a full buffer) is counted
 * (ioplc_stream_failures) and dropped, and the cycle goes on. With the
 * environment variable IOPLC_ONLPRES set to "host:port" (an IPv4 address and
 * a port) the datagrams go there instead; a value that is no such address
 * is reported once on standard error and nothing is sent. */
#ifndef IOPLC_H
#define IOPLC_H

#include "iec1131/iec1131_std_fb.h"
#include "iec1131/iec1131_std_types.h"
#include "ioplc/ioplc_base.h"

#ifdef __cplusplus
extern "C" {
#endif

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

/* The online presentation stream. The address the datagrams go to (an IPv4
 * address and a port); the text is copied. */
void ioplc_stream_address(const char *host, int port);
/* Sends the bytes as one datagram. */
void ioplc_send_stream(const BYTE *stream, size_t size);
/* The datagrams that could not be sent so far. */
unsigned long ioplc_stream_failures(void);
/* The lowest bytes of the value at at, little-endian. */
void ioplc_stream_put(BYTE *at, ULINT value, int bytes);
/* The bits of a REAL and of an LREAL. */
DWORD ioplc_real_bits(REAL value);
LWORD ioplc_lreal_bits(LREAL value);

#ifdef __cplusplus
}

/* Timers and counters of each area of the C++ image. */
#define IOPLC_BLOCKS 256

struct IOPLCArea {
    struct ioplcBits X[IOPLC_AREA_SIZE];
    BYTE B[IOPLC_AREA_SIZE];
    WORD W[IOPLC_AREA_SIZE / 2];
    DWORD D[IOPLC_AREA_SIZE / 4];
    ::TON TON[IOPLC_BLOCKS];
    ::CTUD CTUD[IOPLC_BLOCKS];
};

struct IOPLCData {
    IOPLCArea I;
    IOPLCArea Q;
    IOPLCArea M;
};

class IOPLC {
public:
    IOPLC();
    IOPLC(const IOPLC &) = delete;
    IOPLC &operator=(const IOPLC &) = delete;
    /* The start and the end of a cycle. */
    void ReadIO();
    void WriteIO();

    IOPLCData Data;
};

extern IOPLC ioplc;
#endif

#endif
