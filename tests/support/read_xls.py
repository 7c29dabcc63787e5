"""Reads an .xls workbook with xlrd and prints it as JSON on standard output:
every sheet with its name, its size and its cells (value and xlrd type),
for every non-empty cell whether its format is the text format "@", and the
width of every column that has one of its own (COLINFO, 1/256 of a "0")."""
import json
import sys

import xlrd


def main(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    sheets = []
    for sheet in book.sheets():
        rows = []
        text_format = True
        for r in range(sheet.nrows):
            row = []
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                row.append(cell.value if cell.ctype != xlrd.XL_CELL_EMPTY else None)
                if cell.ctype == xlrd.XL_CELL_TEXT:
                    fmt = book.format_map[book.xf_list[cell.xf_index].format_key]
                    text_format = text_format and fmt.format_str == "@"
                elif cell.ctype != xlrd.XL_CELL_EMPTY:
                    text_format = False
            rows.append(row)
        widths = {str(c): info.width for c, info in sheet.colinfo_map.items()}
        sheets.append({"name": sheet.name, "nrows": sheet.nrows, "ncols": sheet.ncols,
                       "rows": rows, "allText": text_format, "columnWidths": widths})
    json.dump({"sheets": sheets}, sys.stdout, ensure_ascii=True)


if __name__ == "__main__":
    main(sys.argv[1])
