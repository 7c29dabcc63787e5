#!/usr/bin/python3
"""How well a printed inventory reads, from its PDF and its .xlsx.

  measure.py PDF XLSX LST SCL

LST is the list settings file the scan left in its start directory (the
column order and the widths it printed with), SCL the layout (its page
border). The words of the PDF (pdftotext -bbox-layout) fall into the
columns by their left edge; a row's lines run from its running number down
to the next one, and the number names the row of the .xlsx it prints. For
every cell the lines read back in order are compared with the value of the
.xlsx (blanks aside, and a hyphen that hyphenation added at a line's end):

  lost        cells whose lines do not give their value back, or with a
              word beyond the cell's clip (cut off on paper)
  name_word   names broken between two word characters (no blank, no
              break character and no hyphenation between them)
  hyphenated  names broken at a hyphenation point
  types       types on more than one line; types8 those of at most 8
              characters
  short       numbers, sizes, dates and levels on more than one line

Prints one line: key=value pairs.
"""
import html
import re
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET

import openpyxl

CAPTIONS = ["Nr.", "Bezeichnung", "Typ", "Pfad", "Größe", "Erstellt am", "Geheimhaltungsgrad", "Bemerkung"]
PT_PER_UNIT = 72 / 2540  # layout units are hundredths of a millimetre


def list_settings(path):
    data = open(path, "rb").read()
    assert data.startswith(b"ListSettings"), path
    count = struct.unpack_from("<I", data, 12)[0]
    order = [int(data[16 + 4 * i:20 + 4 * i], 16) for i in range(count)]
    widths = list(struct.unpack_from("<%di" % count, data, 16 + 4 * count))
    return order, widths


def left_border(scl):
    match = re.search(r"PageBorder\((\d+),", open(scl, encoding="utf-8", errors="replace").read())
    return int(match.group(1)) if match else 1000


def pages(pdf):
    text = subprocess.run(["pdftotext", "-bbox-layout", pdf, "-"], capture_output=True, check=True).stdout
    text = re.sub(rb"<!DOCTYPE[^>]*>", b"", text)
    root = ET.fromstring(text)
    for page in root.iter("{http://www.w3.org/1999/xhtml}page"):
        words = []
        for word in page.iter("{http://www.w3.org/1999/xhtml}word"):
            words.append((float(word.get("xMin")), float(word.get("yMin")), float(word.get("xMax")),
                          html.unescape(word.text or "")))
        yield words


def word_char(c):
    return c.isalnum() or ord(c) >= 128


def read_back(value, lines):
    """(whole, breaks): whether the lines give the value back, and for each
    break between two lines 'word', 'hyphen' or 'ok'."""
    chars = list(value)
    at = 0
    breaks = []
    for n, line in enumerate(lines):
        text = line.replace(" ", "")
        while at < len(chars) and chars[at].isspace():
            at += 1
        hyphen = False
        # The line's characters against the value's, the value's blanks
        # skipped (a line joins its words with single blanks).
        k = 0
        start = at
        while k < len(text) and at < len(chars):
            if chars[at].isspace():
                at += 1
                continue
            if chars[at] != text[k]:
                break
            at += 1
            k += 1
        if k < len(text):
            if k == len(text) - 1 and text[k] == "-" and n < len(lines) - 1:
                hyphen = True
            else:
                return False, breaks
        if n < len(lines) - 1:
            before = chars[at - 1] if at > start else ""
            after = next((c for c in chars[at:]), "")
            if hyphen:
                breaks.append("hyphen")
            elif at < len(chars) and chars[at].isspace():
                breaks.append("ok")
            elif before and after and word_char(before) and word_char(after):
                breaks.append("word")
            else:
                breaks.append("ok")
    while at < len(chars) and chars[at].isspace():
        at += 1
    return at == len(chars), breaks


def main():
    pdf, xlsx, lst, scl = sys.argv[1:5]
    order, widths = list_settings(lst)
    x = left_border(scl) * PT_PER_UNIT
    edges = []  # (left edge in pt, caption) in display order
    for column in order:
        edges.append((x, CAPTIONS[column]))
        x += widths[column] * PT_PER_UNIT
    edges.append((x, None))

    sheet = openpyxl.load_workbook(xlsx, read_only=True).active
    rows = sheet.iter_rows(values_only=True)
    header = list(next(rows))
    index = {caption: header.index(caption) for caption in CAPTIONS}
    values = {}
    for row in rows:
        if row[0] is None:
            continue
        number = int(row[0])
        cell = {}
        for caption in CAPTIONS:
            v = row[index[caption]]
            if caption == "Nr.":
                v = "%d." % number
            elif caption == "Erstellt am" and v is not None and not isinstance(v, str):
                v = v.strftime("%d.%m.%Y")
            cell[caption] = "" if v is None else str(v)
        values[number] = cell

    right_edge = {edges[k][1]: edges[k + 1][0] for k in range(len(edges) - 1)}
    # The cell's clip: its inner rectangle (1 mm of padding on each side)
    # widened by a device pixel; a word that reaches further is cut.
    clip = 100 * PT_PER_UNIT - 1.0

    def column_of(x_min):
        for k in range(len(edges) - 1):
            if edges[k][0] - 0.5 <= x_min < edges[k + 1][0] - 0.5:
                return edges[k][1]
        return None

    printed = {}  # number -> caption -> lines
    page_count = 0
    for words in pages(pdf):
        page_count += 1
        # The caption row: "Nr." in the number column with "Bezeichnung" on
        # its line; the body ends at the footer's "Seite".
        heads = [w for w in words if w[3] == "Nr." and column_of(w[0]) == "Nr."]
        if not heads:
            continue
        top = heads[0][1]
        footer = [w[1] for w in words if w[3] == "Seite" and w[1] > top]
        bottom = min(footer) if footer else 1e9
        body = [w for w in words if top < w[1] < bottom - 0.5]
        numbers = sorted((w[1], int(w[3][:-1])) for w in body
                         if column_of(w[0]) == "Nr." and re.fullmatch(r"\d+\.", w[3]))
        for k, (y, number) in enumerate(numbers):
            end = numbers[k + 1][0] if k + 1 < len(numbers) else bottom
            cells = {}
            for w in body:
                if y - 0.5 <= w[1] < end - 0.5:
                    caption = column_of(w[0])
                    if caption:
                        cells.setdefault(caption, []).append(w)
            lines = {}
            cut = set(caption for caption, ws in cells.items()
                      if any(w[2] > right_edge[caption] - clip for w in ws))
            lines["cut"] = cut
            for caption, ws in cells.items():
                ws.sort(key=lambda w: (round(w[1], 1), w[0]))
                grouped = []
                for w in ws:
                    if grouped and abs(grouped[-1][0] - w[1]) < 1.0:
                        grouped[-1][1].append(w[3])
                    else:
                        grouped.append([w[1], [w[3]]])
                lines[caption] = [" ".join(g[1]) for g in grouped]
            printed[number] = lines

    files = len(values)
    lost = name_word = hyphenated = types = types8 = short = missing = 0
    for number, cell in values.items():
        lines = printed.get(number)
        if lines is None:
            missing += 1
            continue
        for caption in CAPTIONS:
            value = cell[caption]
            got = lines.get(caption, [])
            if not value.strip():
                continue
            whole, breaks = read_back(value, got)
            if not whole or caption in lines["cut"]:
                lost += 1
            if caption == "Bezeichnung":
                if "word" in breaks:
                    name_word += 1
                if "hyphen" in breaks:
                    hyphenated += 1
            elif caption == "Typ" and len(got) > 1:
                types += 1
                if len(value) <= 8:
                    types8 += 1
            elif caption in ("Nr.", "Größe", "Erstellt am", "Geheimhaltungsgrad") and len(got) > 1:
                short += 1
    print("pages=%d files=%d per_page=%.1f name_word=%d name_word_pct=%.2f hyphenated=%d types=%d types8=%d "
          "short=%d lost=%d missing=%d" % (page_count, files, files / max(page_count, 1), name_word,
                                          100.0 * name_word / max(files, 1), hyphenated, types, types8, short,
                                          lost, missing))


if __name__ == "__main__":
    main()
