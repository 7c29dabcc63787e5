"""Writes the cells of a tab-separated file into an .xls workbook with xlwt,
as the Excel export lays them out (names row first, every sheet at most
65 536 rows, further sheets "_2", "_3", ...), and prints the seconds the
writing took, reading of the input excluded."""
import sys
import time

import xlwt


def main(source, target):
    with open(source, encoding="utf-8") as f:
        lines = [line.rstrip("\n").split("\t") for line in f]
    names, rows = lines[0], lines[1:]
    start = time.perf_counter()
    book = xlwt.Workbook(encoding="utf-8")
    per_sheet = 65535
    for s in range(0, max(1, (len(rows) + per_sheet - 1) // per_sheet)):
        sheet = book.add_sheet("OrvexTallimar" + ("" if s == 0 else "_%d" % (s + 1)))
        for c, name in enumerate(names):
            sheet.write(0, c, name)
        for r, row in enumerate(rows[s * per_sheet:(s + 1) * per_sheet]):
            for c, text in enumerate(row):
                if text:
                    sheet.write(r + 1, c, text)
    book.save(target)
    print("%.6f" % (time.perf_counter() - start))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
