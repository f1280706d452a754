/* The sender of the online presentation stream (see ioplc/ioplc.h): one
 * UDP datagram per call, on one non-blocking socket opened at the first
 * send. Nothing here waits or ends the program: a datagram that cannot be
 * sent is counted and dropped. */
#define _POSIX_C_SOURCE 200809L

#include "ioplc/ioplc.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

/* The address the generated code names, as given. */
static char address[64];
static int addressPort = 0;
/* Where the datagrams go: resolved at the first send after the address
 * changed; 0 not yet, 1 valid, -1 no address (each send fails). */
static struct sockaddr_in target;
static int targetState = 0;
static int sender = -1;
static unsigned long failures = 0;

/* "a.b.c.d" and a port from 1 to 65535 as the target. */
static bool Resolve(const char *host, long port) {
    memset(&target, 0, sizeof target);
    target.sin_family = AF_INET;
    if (port < 1 || port > 65535 || inet_pton(AF_INET, host, &target.sin_addr) != 1) return false;
    target.sin_port = htons((unsigned short)port);
    return true;
}

/* IOPLC_ONLPRES ("host:port") when set, else the address of the code. */
static void ResolveTarget(void) {
    const char *text = getenv("IOPLC_ONLPRES");
    targetState = -1;
    if (!text) {
        if (Resolve(address, addressPort)) {
            targetState = 1;
        } else {
            fprintf(stderr, "ioplc: the online presentation address \"%s\" port %d is no IPv4 "
                            "address and port; nothing is sent\n",
                    address, addressPort);
        }
        return;
    }
    char host[64];
    const char *colon = strrchr(text, ':');
    char *end = NULL;
    long port = -1;
    if (colon && (size_t)(colon - text) < sizeof host && colon[1] != '\0') {
        memcpy(host, text, (size_t)(colon - text));
        host[colon - text] = '\0';
        errno = 0;
        port = strtol(colon + 1, &end, 10);
        if (errno != 0 || *end != '\0') port = -1;
    }
    if (port > 0 && Resolve(host, port)) {
        targetState = 1;
        return;
    }
    fprintf(stderr, "ioplc: IOPLC_ONLPRES \"%s\" is no IPv4 address and port "
                    "(\"host:port\"); nothing is sent\n",
            text);
}

void ioplc_stream_address(const char *host, int port) {
    if (port == addressPort && strncmp(host, address, sizeof address - 1) == 0) return;
    strncpy(address, host, sizeof address - 1);
    address[sizeof address - 1] = '\0';
    addressPort = port;
    targetState = 0;
}

void ioplc_send_stream(const BYTE *stream, size_t size) {
    if (targetState == 0) ResolveTarget();
    if (targetState < 0) {
        ++failures;
        return;
    }
    if (sender < 0) {
        sender = socket(AF_INET, SOCK_DGRAM, 0);
        if (sender < 0) {
            ++failures;
            return;
        }
        const int flags = fcntl(sender, F_GETFL, 0);
        if (flags < 0 || fcntl(sender, F_SETFL, flags | O_NONBLOCK) < 0 ||
            fcntl(sender, F_SETFD, FD_CLOEXEC) < 0) {
            /* A socket that might block is not used. */
            close(sender);
            sender = -1;
            ++failures;
            return;
        }
    }
    const ssize_t sent =
        sendto(sender, stream, size, 0, (const struct sockaddr *)&target, sizeof target);
    if (sent < 0 || (size_t)sent != size) ++failures;
}

unsigned long ioplc_stream_failures(void) { return failures; }

void ioplc_stream_put(BYTE *at, ULINT value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = (BYTE)(value >> (8 * i));
}

DWORD ioplc_real_bits(REAL value) {
    DWORD bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

LWORD ioplc_lreal_bits(LREAL value) {
    LWORD bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}
