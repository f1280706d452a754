#!/usr/bin/env python3
"""Independent reader of an online data file (.onl), for the tests.

Prints the header, every container and every data record one per line;
texts are printed with backslash, CR and LF escaped. Exits with 1 and a
line starting "error:" when the file does not follow the layout.
"""
import struct
import sys

AREAS = 11
HEADER = struct.Struct("<3s3B41s31s11i11iiiBI")  # 179 bytes
PREFIX = struct.Struct("<i256xiB256s")  # key, reserved, total size, type, name
DATA = struct.Struct("<i256xiBdi")  # sequence, reserved, total size, type, time, length


def short_text(field):
    return field[1:1 + field[0]].decode("latin-1")


def esc(text):
    return text.replace("\\", "\\\\").replace("\r", "\\r").replace("\n", "\\n")


def fail(message):
    print("error: " + message)
    sys.exit(1)


def main(path):
    data = open(path, "rb").read()
    if len(data) < HEADER.size:
        fail("shorter than the header")
    h = HEADER.unpack_from(data, 0)
    magic, version, name, lang = h[0], h[1:4], h[4], h[5]
    starts, counts = list(h[6:17]), list(h[17:28])
    reskey, configkey, placeholder, cycle = h[28:32]
    if magic != b"onl":
        fail("wrong magic")
    print("magic=" + magic.decode())
    print("version=%d.%d.%d" % version)
    print("resource=" + short_text(name))
    print("language=" + short_text(lang))
    print("reskey=%d configkey=%d addrplaceholder=%d cycletime=%d"
          % (reskey, configkey, placeholder, cycle))
    for a in range(AREAS):
        print("area %d start=%d count=%d" % (a, starts[a], counts[a]))
    starts.append(len(data))
    for a in range(AREAS - 1):
        pos, end, n = starts[a], starts[a + 1], 0
        while pos < end:
            key, total, ctype, cname = PREFIX.unpack_from(data, pos)
            if ctype != a or total < (525 if a == 0 else 533) or pos + total > end:
                fail("bad container at %d" % pos)
            if a == 0:
                (length,) = struct.unpack_from("<i", data, pos + 521)
                lengths, values, body = [length], [length], pos + 525
            else:
                values = list(struct.unpack_from("<3i", data, pos + 521))
                lengths = values if a == 1 else [values[2]]
                body = pos + 533
            if body + sum(lengths) != pos + total:
                fail("text lengths do not fill the container at %d" % pos)
            texts = []
            for length in lengths:
                texts.append(esc(data[body:body + length].decode("latin-1")))
                body += length
            print("container area=%d offset=%d key=%d size=%d name=%s values=%s texts=%s"
                  % (a, pos, key, total, short_text(cname),
                     ",".join(str(v) for v in values), "|".join(texts)))
            pos += total
            n += 1
        if n != counts[a]:
            fail("area %d holds %d containers, header says %d" % (a, n, counts[a]))
    pos = starts[10]
    while pos < len(data):
        seq, total, ctype, stamp, length = DATA.unpack_from(data, pos)
        if ctype != 10 or total < 277 or pos + total > len(data):
            fail("bad data record at %d" % pos)
        payload = data[pos + 277:pos + 277 + length]
        print("record offset=%d seq=%d size=%d length=%d data=%s"
              % (pos, seq, total, length, payload.hex()))
        pos += total


if __name__ == "__main__":
    main(sys.argv[1])
