/* The process image of generated C programs (see ioplc/ioplc.h). */
#include "ioplc/ioplc.h"

#include "ioplc_script.h"

#include <string.h>

/* Holds the C process image and connects it to the script's cycles. Read and Write turn a parsed
   place into a table element and are handed over by ioplc_init, which must run before the first
   cycle. Each cycle then goes from ioplc_readIO through the program to ioplc_writeIO. */
struct ioplcData ioplc_data;

/* NULL stands for area M, whose tables have a type of their own; Read and Write then use
   ioplc_data.M instead. */
static struct ioplcArea *AreaOf(const struct ioplcPlace *a) {
    switch (a->Area) {
    case 'I': return &ioplc_data.I;
    case 'Q': return &ioplc_data.Q;
    default: return NULL;
    }
}

/* The tables of the C image are indexed by the byte number as written. */
static long long Read(const struct ioplcPlace *a) {
    const struct ioplcArea *area = AreaOf(a);
    const struct ioplcMemory *m = &ioplc_data.M;
    switch (a->Width) {
    case 'B': return area ? area->B[a->Byte] : m->B[a->Byte];
    case 'W': return area ? area->W[a->Byte] : m->W[a->Byte];
    case 'D': return area ? area->D[a->Byte] : m->D[a->Byte];
    default: return ioplc_get_bit(area ? &area->X[a->Byte] : &m->X[a->Byte], a->Bit);
    }
}

static void Write(const struct ioplcPlace *a, long long value) {
    struct ioplcArea *area = AreaOf(a);
    struct ioplcMemory *m = &ioplc_data.M;
    switch (a->Width) {
    case 'B': *(area ? &area->B[a->Byte] : &m->B[a->Byte]) = (BYTE)value; break;
    case 'W': *(area ? &area->W[a->Byte] : &m->W[a->Byte]) = (WORD)value; break;
    case 'D': *(area ? &area->D[a->Byte] : &m->D[a->Byte]) = (DWORD)value; break;
    default: ioplc_set_bit(area ? &area->X[a->Byte] : &m->X[a->Byte], a->Bit, value); break;
    }
}

void ioplc_init(void) {
    memset(&ioplc_data, 0, sizeof ioplc_data);
    ioplc_script_start(Read, Write);
}

void ioplc_readIO(void) { ioplc_script_read(); }

void ioplc_writeIO(void) { ioplc_script_write(); }
