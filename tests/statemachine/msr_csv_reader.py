"""Reads a variable list text with Python's csv module, independently of the
C++ reader: skips the count line and prints every row as its fields in hex
(bytes as ISO-8859-1), fields separated by "," and rows by a line feed."""
import csv
import sys

with open(sys.argv[1], encoding="latin-1", newline="") as text:
    rows = list(csv.reader(text))
for row in rows[1:]:
    print(",".join(field.encode("latin-1").hex() for field in row))
