#!/usr/bin/env python3
"""Writes the small .xlsx and .ods workbooks of the spreadsheet reader's and the tape catalogue's
tests, with Python's own zip writer (independent of the reader under test), and the
damaged variants made from them. Run by a developer when the fixtures change:

    python3 tests/platform/data/make_xlsx_fixtures.py

The files are committed; the tests do not need Python."""

import os
import zipfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
FIBRES = os.path.join(HERE, "..", "..", "sail", "fibres", "data")

CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
</Types>"""
ROOT_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>"""
NS_MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
NS_REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
REL_SHEET = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet"
REL_SST = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings"


def col_letters(n):
    s = ""
    while n > 0:
        n, r = divmod(n - 1, 26)
        s = chr(65 + r) + s
    return s


class Workbook:
    def __init__(self):
        self.sheets = []  # (name, {(row, col): value}, target)
        self.strings = []
        self.extra_rels = []

    def sheet(self, name, cells, target=None):
        self.sheets.append((name, cells, target))

    def sst(self, text):
        if text not in self.strings:
            self.strings.append(text)
        return self.strings.index(text)

    def sheet_xml(self, cells):
        rows = {}
        for (r, c), v in cells.items():
            rows.setdefault(r, []).append((c, v))
        out = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>',
               '<worksheet xmlns="%s"><sheetData>' % NS_MAIN]
        for r in sorted(rows):
            out.append('<row r="%d">' % r)
            for c, v in sorted(rows[r]):
                ref = "%s%d" % (col_letters(c), r)
                if isinstance(v, bool):
                    out.append('<c r="%s" t="b"><v>%d</v></c>' % (ref, 1 if v else 0))
                elif isinstance(v, (int, float)):
                    out.append('<c r="%s"><v>%r</v></c>' % (ref, v))
                elif isinstance(v, tuple) and v[0] == "inline":
                    out.append('<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, escape(v[1])))
                elif isinstance(v, tuple) and v[0] == "formula":
                    out.append('<c r="%s" t="str"><f>CONCAT("ca","lc")</f><v>%s</v></c>' % (ref, escape(v[1])))
                elif isinstance(v, tuple) and v[0] == "error":
                    out.append('<c r="%s" t="e"><v>%s</v></c>' % (ref, escape(v[1])))
                elif isinstance(v, tuple) and v[0] == "sst-index":
                    out.append('<c r="%s" t="s"><v>%d</v></c>' % (ref, v[1]))
                else:
                    out.append('<c r="%s" t="s"><v>%d</v></c>' % (ref, self.sst(v)))
            out.append('</row>')
        out.append('</sheetData></worksheet>')
        return "".join(out)

    def parts(self):
        parts = {"[Content_Types].xml": CONTENT_TYPES, "_rels/.rels": ROOT_RELS}
        sheets_xml, rels = [], []
        for i, (name, cells, target) in enumerate(self.sheets, 1):
            sheets_xml.append('<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (escape(name), i, i))
            tgt = target or "worksheets/sheet%d.xml" % i
            rels.append('<Relationship Id="rId%d" Type="%s" Target="%s"/>' % (i, REL_SHEET, tgt))
            parts["xl/worksheets/sheet%d.xml" % i] = self.sheet_xml(cells)
        rels.extend(self.extra_rels)
        parts["xl/workbook.xml"] = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                                    '<workbook xmlns="%s" xmlns:r="%s"><sheets>%s</sheets></workbook>'
                                    % (NS_MAIN, NS_REL, "".join(sheets_xml)))
        rels.append('<Relationship Id="rIdS" Type="%s" Target="sharedStrings.xml"/>' % REL_SST)
        parts["xl/_rels/workbook.xml.rels"] = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                                               '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                                               + "".join(rels) + '</Relationships>')
        parts["xl/sharedStrings.xml"] = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                                         '<sst xmlns="%s" count="%d" uniqueCount="%d">%s</sst>'
                                         % (NS_MAIN, len(self.strings), len(self.strings),
                                            "".join("<si><t>%s</t></si>" % escape(s) for s in self.strings)))
        return parts

    def save(self, path, override=None):
        parts = self.parts()
        parts.update(override or {})
        with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
            for name, data in parts.items():
                z.writestr(name, data)


ODS_NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
          'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
          'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"')


def ods_cell(v, repeat=1):
    rep = ' table:number-columns-repeated="%d"' % repeat if repeat > 1 else ""
    if v is None:
        return '<table:table-cell%s/>' % rep
    if isinstance(v, bool):
        return ('<table:table-cell%s office:value-type="boolean" office:boolean-value="%s"><text:p>%s</text:p>'
                '</table:table-cell>' % (rep, "true" if v else "false", "TRUE" if v else "FALSE"))
    if isinstance(v, (int, float)):
        return ('<table:table-cell%s office:value-type="float" office:value="%r"><text:p>%r</text:p>'
                '</table:table-cell>' % (rep, v, v))
    return '<table:table-cell%s office:value-type="string"><text:p>%s</text:p></table:table-cell>' % (rep, v)


def save_ods(path, tables):
    """tables: [(name, [row xml, ...])]"""
    body = "".join('<table:table table:name="%s">%s</table:table>' % (escape(n), "".join(rows)) for n, rows in tables)
    content = ('<?xml version="1.0" encoding="UTF-8"?><office:document-content %s office:version="1.2">'
               '<office:body><office:spreadsheet>%s</office:spreadsheet></office:body></office:document-content>'
               % (ODS_NS, body))
    manifest = ('<?xml version="1.0" encoding="UTF-8"?><manifest:manifest '
                'xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">'
                '<manifest:file-entry manifest:full-path="/" '
                'manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>'
                '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
                '</manifest:manifest>')
    with zipfile.ZipFile(path, "w") as z:
        z.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet", zipfile.ZIP_STORED)
        z.writestr("content.xml", content, zipfile.ZIP_DEFLATED)
        z.writestr("META-INF/manifest.xml", manifest, zipfile.ZIP_DEFLATED)


def ods_rows(cells, last_row):
    """Rows 1..last_row of a {(row, col): value} map, empty runs written as repeats."""
    rows = []
    for r in range(1, last_row + 1):
        cols = [c for (rr, c) in cells if rr == r]
        if not cols:
            rows.append('<table:table-row><table:table-cell/></table:table-row>')
            continue
        xml, c = [], 1
        for col in sorted(cols):
            if col > c:
                xml.append(ods_cell(None, col - c))
            xml.append(ods_cell(cells[(r, col)]))
            c = col + 1
        rows.append('<table:table-row>%s</table:table-row>' % "".join(xml))
    return rows


def reader_fixtures():
    wb = Workbook()
    wb.sheet("Notes", {(1, 1): "notes"})
    wb.sheet("Data", {
        (1, 1): "h\u00e9llo", (1, 2): ("inline", "inline"), (1, 3): 3, (1, 4): 2.5, (1, 5): True,
        (1, 6): ("error", "#DIV/0!"), (2, 1): ("formula", "calc"), (10, 27): -0.001,
    }, target="/xl/worksheets/sheet2.xml")
    path = os.path.join(HERE, "reader_basic.xlsx")
    wb.save(path)
    data = open(path, "rb").read()
    open(os.path.join(HERE, "reader_truncated.xlsx"), "wb").write(data[: len(data) // 2])
    open(os.path.join(HERE, "reader_not_zip.xlsx"), "wb").write(b"Name;Width\r\nTape;0.05\r\n")

    empty = Workbook()
    parts = empty.parts()
    empty.save(os.path.join(HERE, "reader_no_sheets.xlsx"))

    missing = Workbook()
    missing.sheet("S", {(1, 1): "only", (2, 1): ("sst-index", 5)})
    missing.save(os.path.join(HERE, "reader_missing_string.xlsx"))

    bomb = Workbook()
    bomb.sheet("S", {(1, 1): "x"})
    lol = ('<?xml version="1.0"?><!DOCTYPE sst [<!ENTITY lol "lol">'
           + "".join('<!ENTITY lol%d "%s">' % (i, ("&lol%d;" % (i - 1) if i > 1 else "&lol;") * 10)
                     for i in range(1, 10))
           + ']><sst xmlns="%s"><si><t>&lol9;</t></si></sst>' % NS_MAIN)
    bomb.save(os.path.join(HERE, "reader_entity_bomb.xlsx"), {"xl/sharedStrings.xml": lol})

    data_rows = [
        '<table:table-row>' + ods_cell("h\u00e9llo") + ods_cell(None) + ods_cell(3) + ods_cell(2.5) + ods_cell(True)
        + '<table:table-cell office:value-type="string"><text:p>a<text:s text:c="2"/>b</text:p></table:table-cell>'
        + '</table:table-row>',
        '<table:table-row table:number-rows-repeated="3">' + ods_cell(7, 2) + '</table:table-row>',
        '<table:table-row table:number-rows-repeated="1048570"><table:table-cell table:number-columns-repeated="16384"/>'
        '</table:table-row>',
    ]
    save_ods(os.path.join(HERE, "reader_basic.ods"),
             [("Notes", ['<table:table-row>' + ods_cell("notes") + '</table:table-row>']), ("Data", data_rows)])

    deep = "<text:span>" * 100000 + "deep" + "</text:span>" * 100000
    save_ods(os.path.join(HERE, "reader_deep_spans.ods"),
             [("S", ['<table:table-row><table:table-cell office:value-type="string"><text:p>top' + deep
                     + '</text:p></table:table-cell>' + ods_cell(5) + '</table:table-row>'])])

    escape_wb = Workbook()
    escape_wb.sheet("Out", {(1, 1): "x"}, target="../../../outside.xml")
    escape_wb.save(os.path.join(HERE, "reader_target_outside.xlsx"))


def catalogue_fixtures():
    def tape_column(c, key, name, ref, colour, nature1="Aramid"):
        cells = {(1, c): key, (2, c): name, (3, c): ref, (24, c): nature1, (25, c): "Carbon ", (26, c): colour}
        for r in range(4, 24):
            cells[(r, c)] = r + c / 100.0
        return cells

    notes = {}
    notes.update(tape_column(4, "N1", "Wrong sheet", "NOPE", "000000"))
    kwo = {}
    kwo.update(tape_column(4, "K1", "Tape A", "REF1", "FF0000"))
    kwo.update(tape_column(5, "K2", "Tape B", 2.5, "F00"))
    kwo.update(tape_column(7, 7, 3, "REF3", "00ff80"))
    wb = Workbook()
    wb.sheet("Notes", notes)
    wb.sheet("kwo", kwo)
    wb.save(os.path.join(FIBRES, "catalogue_kwo.xlsx"))
    save_ods(os.path.join(FIBRES, "catalogue_kwo.ods"),
             [("Notes", ods_rows(notes, 26)), ("KWO", ods_rows(kwo, 26))])

    two = {}
    for c in (4, 5, 8):
        two.update(tape_column(c, "K%d" % c, "Tape %d" % c, "R%d" % c, "112233"))
    wb = Workbook()
    wb.sheet("Sheet1", two)
    wb.save(os.path.join(FIBRES, "catalogue_two_empty.xlsx"))

    no_d = tape_column(5, "K5", "Tape E", "R5", "112233")
    wb = Workbook()
    wb.sheet("KWO", no_d)
    wb.save(os.path.join(FIBRES, "catalogue_empty_d.xlsx"))

    bad = {}
    bad.update(tape_column(4, "K1", "Tape A", "REF1", "FF0000"))
    bad.update(tape_column(5, "K2", "Tape B", "REF2", "FF0000"))
    bad[(5, 5)] = "abc"
    wb = Workbook()
    wb.sheet("KWO", bad)
    wb.save(os.path.join(FIBRES, "catalogue_text_in_number.xlsx"))


if __name__ == "__main__":
    os.makedirs(FIBRES, exist_ok=True)
    reader_fixtures()
    catalogue_fixtures()
