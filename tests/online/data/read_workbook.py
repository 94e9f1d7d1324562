#!/usr/bin/python3
"""Independent reader for the spreadsheet tests: writes what an .xlsx (openpyxl) or an
.ods (odfpy) holds as tab-separated lines into the output file.

  sheet  <name>
  cell   <sheet> <ref> <value>
  name   <name> <sheet it is local to, or empty> <reference>
  color  <sheet> <ref> <RRGGBB>
  bold   <sheet> <ref>               (xlsx)
  numfmt <sheet> <ref> <format>      (xlsx)
  width  <sheet> <column letters> <width>
"""
import sys


def xlsx(path, out):
    import openpyxl
    from openpyxl.utils import get_column_letter
    wb = openpyxl.load_workbook(path)
    for ws in wb.worksheets:
        out.append(("sheet", ws.title))
    for ws in wb.worksheets:
        for row in ws.iter_rows():
            for c in row:
                if c.value is None:
                    continue
                v = c.value
                if isinstance(v, float) and v.is_integer():
                    v = int(v)
                out.append(("cell", ws.title, c.coordinate, str(v)))
                col = c.font.color if c.font is not None else None
                if col is not None and col.type == "rgb" and col.rgb not in (None, "FF000000"):
                    out.append(("color", ws.title, c.coordinate, str(col.rgb)[-6:]))
                if c.font is not None and c.font.b:
                    out.append(("bold", ws.title, c.coordinate))
                if c.number_format != "General":
                    out.append(("numfmt", ws.title, c.coordinate, c.number_format))
        for letter, dim in sorted(ws.column_dimensions.items()):
            if dim.customWidth and dim.width:
                first = get_column_letter(dim.min) if dim.min else letter
                out.append(("width", ws.title, first, "%g" % dim.width))
    for dn in wb.defined_names.definedName:
        local = "" if dn.localSheetId is None else wb.sheetnames[int(dn.localSheetId)]
        out.append(("name", dn.name, local, dn.attr_text))


def ods(path, out):
    from odf.opendocument import load
    from odf import table, style, teletype
    from odf.namespaces import TABLENS, STYLENS, FONS, OFFICENS
    doc = load(path)
    colours = {}
    widths = {}
    for s in doc.automaticstyles.childNodes:
        name = s.getAttrNS(STYLENS, "name")
        for p in s.childNodes:
            if p.qname[1] == "text-properties" and p.getAttrNS(FONS, "color"):
                colours[name] = p.getAttrNS(FONS, "color")[1:].upper()
            if p.qname[1] == "table-column-properties" and p.getAttrNS(STYLENS, "column-width"):
                widths[name] = p.getAttrNS(STYLENS, "column-width")
    tables = doc.spreadsheet.getElementsByType(table.Table)
    for t in tables:
        out.append(("sheet", t.getAttrNS(TABLENS, "name")))

    def letters(n):
        s = ""
        n += 1
        while n:
            n, r = divmod(n - 1, 26)
            s = chr(65 + r) + s
        return s

    for t in tables:
        tname = t.getAttrNS(TABLENS, "name")
        col = 0
        for c in t.getElementsByType(table.TableColumn):
            rep = int(c.getAttrNS(TABLENS, "number-columns-repeated") or 1)
            sn = c.getAttrNS(TABLENS, "style-name")
            if sn in widths and rep < 100:
                for k in range(rep):
                    out.append(("width", tname, letters(col + k), widths[sn]))
            col += rep
        r = 0
        for row in t.getElementsByType(table.TableRow):
            rrep = int(row.getAttrNS(TABLENS, "number-rows-repeated") or 1)
            col = 0
            for c in row.childNodes:
                if c.qname[1] not in ("table-cell", "covered-table-cell"):
                    continue
                crep = int(c.getAttrNS(TABLENS, "number-columns-repeated") or 1)
                vt = c.getAttrNS(OFFICENS, "value-type")
                if vt:
                    if vt in ("float", "percentage", "currency"):
                        v = float(c.getAttrNS(OFFICENS, "value"))
                        v = str(int(v)) if v.is_integer() else repr(v)
                    else:
                        v = "\n".join(teletype.extractText(p) for p in c.childNodes if p.qname[1] == "p")
                    for dr in range(min(rrep, 100)):
                        for dc in range(min(crep, 100)):
                            ref = letters(col + dc) + str(r + dr + 1)
                            out.append(("cell", tname, ref, v))
                            sn = c.getAttrNS(TABLENS, "style-name")
                            if sn in colours:
                                out.append(("color", tname, ref, colours[sn]))
                col += crep
            r += rrep
    for nr in doc.spreadsheet.getElementsByType(table.NamedRange):
        parent = nr.parentNode.parentNode
        local = parent.getAttrNS(TABLENS, "name") if parent.qname[1] == "table" else ""
        out.append(("name", nr.getAttrNS(TABLENS, "name"), local, nr.getAttrNS(TABLENS, "cell-range-address")))


def main():
    path, result = sys.argv[1], sys.argv[2]
    out = []
    (ods if path.lower().endswith(".ods") else xlsx)(path, out)
    with open(result, "w", encoding="utf-8") as f:
        for line in out:
            f.write("\t".join(x.replace("\t", " ").replace("\n", "\\n") for x in line) + "\n")


main()
