/* The cycles of the process image (see ioplc/ioplc.h): their pace and
 * their script. */
#define _POSIX_C_SOURCE 200809L

#include "ioplc_script.h"

#include "iec1131/iec1131_std_fb.h"
#include "iec1131/iec1131_std_types.h"

#include <ctype.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Paces the cycles of a process image and, when IOPLC_SCRIPT names a file, plays its inputs and
   prints chosen places. ioplc_script_start comes first: it stores the image's reader and writer
   and loads the script into the static lists. Each cycle then calls ioplc_script_read, which may
   end the program, waits, fixes the clock and writes the inputs, and later ioplc_script_write,
   which prints and moves on the cycle number. This state is static and unlocked, so the calls
   belong on one thread. */
struct Assignment {
    long Cycle;
    struct ioplcPlace Place;
    long long Value;
};

static bool scripted = false;
/* Counts from 0 and moves on only at the end of ioplc_script_write, so inputs and printed line of
   one cycle share a number. */
static long cycle = 0;
static long cycles = -1; /* -1: no end */
static TIME period = 10;
static struct ioplcPlace *printed = NULL;
static size_t printedCount = 0;
static struct Assignment *assignments = NULL;
static size_t assignmentCount = 0;
static ioplcReader reader = NULL;
static ioplcWriter writer = NULL;

static void Fail(const char *file, long line, const char *what, const char *text) {
    fprintf(stderr, "ioplc: %s:%ld: %s \"%s\"\n", file, line, what, text);
    exit(2);
}

/* Makes room for one element more than count; a NULL list gives a first allocation. The block may
   move, so pointers to elements must be taken after the call. */
static void *Grow(void *items, size_t count, size_t size) {
    void *grown = realloc(items, (count + 1) * size);
    if (!grown) {
        fprintf(stderr, "ioplc: out of memory\n");
        exit(2);
    }
    return grown;
}

/* A decimal number of the whole text (an optional sign, then digits). */
static bool ParseNumber(const char *text, long long *value) {
    /* strtoll reports no error for an empty text, which would otherwise pass as 0. */
    if (!*text) return false;
    char *end = NULL;
    errno = 0;
    const long long v = strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0') return false;
    *value = v;
    return true;
}

/* A word lies at an even byte, a double word at a byte divisible by 4, so
 * that both images hold it. */
static bool ParseAddress(const char *text, struct ioplcPlace *a) {
    /* Leaves room for the terminator, so the strcpy below stays inside Text. */
    if (strlen(text) >= sizeof a->Text) return false;
    strcpy(a->Text, text);
    a->Area = (char)toupper((unsigned char)text[0]);
    if (a->Area != 'I' && a->Area != 'Q' && a->Area != 'M') return false;
    const char *p = text + 1;
    /* Without a width letter the place is a bit: "I0.3" gives area I, width X, byte 0, bit 3,
       while "qw4" gives Q, W and byte 4. */
    a->Width = 'X';
    if (isalpha((unsigned char)*p)) a->Width = (char)toupper((unsigned char)*p++);
    /* The digit test refuses the sign or blank that strtol would accept before the number. */
    if (!strchr("XBWD", a->Width) || !isdigit((unsigned char)*p)) return false;
    char *end = NULL;
    const long byte = strtol(p, &end, 10);
    if (byte < 0 || byte >= IOPLC_AREA_SIZE) return false;
    a->Byte = (int)byte;
    a->Bit = 0;
    if (a->Width == 'X') {
        /* Exactly one digit may follow the point. The tests run from left to right, so end[2] is
           read only when end[1] is not the terminator. */
        if (end[0] != '.' || !isdigit((unsigned char)end[1]) || end[2] != '\0') return false;
        a->Bit = end[1] - '0';
        return a->Bit <= 7;
    }
    if (a->Width == 'W' && byte % 2 != 0) return false;
    if (a->Width == 'D' && byte % 4 != 0) return false;
    return *end == '\0';
}

static void ReadScript(const char *file) {
    FILE *in = fopen(file, "r");
    if (!in) {
        fprintf(stderr, "ioplc: cannot open the script \"%s\"\n", file);
        exit(2);
    }
    char line[4096];
    long number = 0;
    while (fgets(line, sizeof line, in)) {
        ++number;
        /* Without a newline the buffer was too short, unless this is the file's last line. Going
           on would read the rest as a new line of the script. */
        if (!strchr(line, '\n') && !feof(in)) Fail(file, number, "line too long", "");
        const char *separators = " \t\r\n";
        char *word = strtok(line, separators);
        if (!word || word[0] == '#') continue;
        long long value = 0;
        if (strcmp(word, "cycles") == 0 || strcmp(word, "period") == 0) {
            const bool isCycles = word[0] == 'c';
            char *arg = strtok(NULL, separators);
            if (!arg || !ParseNumber(arg, &value) || value < 0 || value > INT32_MAX)
                Fail(file, number, "a number of 0 or more expected for", word);
            if (isCycles)
                cycles = (long)value;
            else
                period = (TIME)value;
        } else if (strcmp(word, "print") == 0) {
            for (char *arg = strtok(NULL, separators); arg; arg = strtok(NULL, separators)) {
                printed = Grow(printed, printedCount, sizeof *printed);
                /* The new element is filled in place and counted only once its address has parsed. */
                if (!ParseAddress(arg, &printed[printedCount]))
                    Fail(file, number, "not an address of the image:", arg);
                ++printedCount;
            }
        } else if (strcmp(word, "at") == 0) {
            char *arg = strtok(NULL, separators);
            long long at = 0;
            if (!arg || !ParseNumber(arg, &at) || at < 0 || at > INT32_MAX)
                Fail(file, number, "a cycle number expected after", "at");
            for (arg = strtok(NULL, separators); arg; arg = strtok(NULL, separators)) {
                /* Splits the word in place: "QW4=12" becomes the address "QW4" and the value text
                   "12". */
                char *equals = strchr(arg, '=');
                if (!equals) Fail(file, number, "ADDRESS=VALUE expected:", arg);
                *equals = '\0';
                assignments = Grow(assignments, assignmentCount, sizeof *assignments);
                struct Assignment *a = &assignments[assignmentCount];
                a->Cycle = (long)at;
                if (!ParseAddress(arg, &a->Place))
                    Fail(file, number, "not an address of the image:", arg);
                if (!ParseNumber(equals + 1, &a->Value))
                    Fail(file, number, "not a decimal value:", equals + 1);
                ++assignmentCount;
            }
        } else {
            Fail(file, number, "unknown word", word);
        }
    }
    fclose(in);
}

void ioplc_script_start(ioplcReader read, ioplcWriter write) {
    reader = read;
    writer = write;
    const char *script = getenv("IOPLC_SCRIPT");
    /* Without a script the cycles are still paced, but the clock, the inputs and the output are
       left alone. */
    if (!script || !*script) return;
    scripted = true;
    ReadScript(script);
}

/* The pace of the cycles: milliseconds from the start of one cycle to the
 * start of the next; -1 until IOPLC_CYCLE_MS is read. */
static long pace = -1;
static struct timespec nextStart;

static void AddMs(struct timespec *t, long ms) {
    t->tv_sec += ms / 1000;
    t->tv_nsec += (ms % 1000) * 1000000L;
    if (t->tv_nsec >= 1000000000L) {
        t->tv_nsec -= 1000000000L;
        ++t->tv_sec;
    }
}

static bool Before(const struct timespec *a, const struct timespec *b) {
    return a->tv_sec < b->tv_sec || (a->tv_sec == b->tv_sec && a->tv_nsec < b->tv_nsec);
}

/* Waits until the cycle's start: the first cycle starts at once, every
 * next one the pace after the one before. A cycle that starts late by more
 * than the pace starts the count anew, so no burst of cycles follows. */
static void Pace(void) {
    if (pace < 0) {
        pace = IOPLC_DEFAULT_CYCLE_MS;
        const char *text = getenv("IOPLC_CYCLE_MS");
        long long value = 0;
        if (text && *text) {
            if (ParseNumber(text, &value) && value >= 0 && value <= 60000)
                pace = (long)value;
            else
                fprintf(stderr, "ioplc: IOPLC_CYCLE_MS \"%s\" is no number of milliseconds "
                                "from 0 to 60000; a cycle starts every %ld ms\n",
                        text, pace);
        }
        clock_gettime(CLOCK_MONOTONIC, &nextStart);
        return;
    }
    if (pace == 0) return;
    /* The next start is reckoned from the planned one, not from now, so small delays do not add
       up. */
    AddMs(&nextStart, pace);
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    struct timespec late = nextStart;
    AddMs(&late, pace);
    /* With a pace of 10 ms and a start planned for 100, a cycle arriving at 108 runs at once and
       the next is due at 110; one arriving at 115 is past 110 and makes 115 the new base. */
    if (Before(&late, &now)) {
        nextStart = now;
        return;
    }
    /* The wake-up time is absolute, so a sleep broken by a signal can be repeated without
       lengthening the wait. */
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &nextStart, NULL) == EINTR) {
    }
}

void ioplc_script_read(void) {
    /* Tested before the wait, so the program ends without a last pause. "cycles 3" runs cycles 0,
       1 and 2; "cycles 0" ends before the first. */
    if (scripted && cycles >= 0 && cycle >= cycles) {
        fflush(stdout);
        exit(0);
    }
    Pace();
    if (!scripted) return;
    /* Script time depends on the cycle number and not on the real pace: cycle 5 with period 10 is
       50 ms. Timers see one fixed time during the whole cycle. */
    iec1131_set_time((TIME)((uint32_t)cycle * (uint32_t)period));
    /* Assignments apply in script order, so the last one for the same place and cycle wins. */
    for (size_t i = 0; i < assignmentCount; ++i)
        if (assignments[i].Cycle == cycle) writer(&assignments[i].Place, assignments[i].Value);
}

void ioplc_script_write(void) {
    if (!scripted) return;
    printf("cycle %ld:", cycle);
    for (size_t i = 0; i < printedCount; ++i)
        printf(" %s=%lld", printed[i].Text, reader(&printed[i]));
    printf("\n");
    ++cycle;
}

long long ioplc_get_bit(const struct ioplcBits *b, int bit) {
    switch (bit) {
    case 0: return b->Bit0;
    case 1: return b->Bit1;
    case 2: return b->Bit2;
    case 3: return b->Bit3;
    case 4: return b->Bit4;
    case 5: return b->Bit5;
    case 6: return b->Bit6;
    default: return b->Bit7;
    }
}

void ioplc_set_bit(struct ioplcBits *b, int bit, long long value) {
    /* Reduced to 0 or 1 first, because a one-bit field keeps only the lowest bit and would store 2
       as 0. */
    const unsigned char on = value != 0;
    switch (bit) {
    case 0: b->Bit0 = on; break;
    case 1: b->Bit1 = on; break;
    case 2: b->Bit2 = on; break;
    case 3: b->Bit3 = on; break;
    case 4: b->Bit4 = on; break;
    case 5: b->Bit5 = on; break;
    case 6: b->Bit6 = on; break;
    default: b->Bit7 = on; break;
    }
}
