/* The IEC 61131-3 elementary data types as the generated C code names them,
 * and the C library parts that generated expressions call (math functions,
 * abs). TIME counts milliseconds. */
#ifndef IEC1131_STD_TYPES_H
#define IEC1131_STD_TYPES_H

#include <math.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdlib.h>

typedef bool BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint64_t LWORD;
typedef int8_t SINT;
typedef int16_t INT;
typedef int32_t DINT;
typedef int64_t LINT;
typedef uint8_t USINT;
typedef uint16_t UINT;
typedef uint32_t UDINT;
typedef uint64_t ULINT;
/* Four BCD digits in a word. */
typedef uint16_t BCD;
typedef float REAL;
typedef double LREAL;
/* Milliseconds. */
typedef int32_t TIME;

#endif
