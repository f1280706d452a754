/* A program on the runtime's sender of the online presentation stream: it
 * sends count datagrams to the address of its arguments (host, port, count)
 * and prints how many could not be sent. Datagram i holds i and 0x01020304
 * as 32-bit values, then the bits of the REAL 1.5, all little-endian. */
#include "ioplc/ioplc.h"

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char *argv[]) {
    if (argc != 4) return 3;
    const int count = atoi(argv[3]);
    for (int i = 0; i < count; ++i) {
        BYTE datagram[12] = {0};
        ioplc_stream_put(datagram, (ULINT)i, 4);
        ioplc_stream_put(datagram + 4, 0x01020304u, 4);
        ioplc_stream_put(datagram + 8, ioplc_real_bits(1.5f), 4);
        ioplc_stream_address(argv[1], atoi(argv[2]));
        ioplc_send_stream(datagram, sizeof datagram);
    }
    printf("not sent: %lu\n", ioplc_stream_failures());
    return 0;
}
