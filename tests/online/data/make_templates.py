#!/usr/bin/python3
"""Writes the spreadsheet tests' input files into a folder, with openpyxl and odfpy (so
that the project's own writer is not what builds its inputs).

  three.xlsx/.ods      sheets Mast, MAST_1, Third
  template.xlsx/.ods   sheet Spec: field Luff (whole workbook) at B3, Foot (the sheet's
                       own) at C5, Zone over B3:C4; B3:B5 and C5:D5 filled, a formula,
                       column B widened (xlsx: B4 bold and green, B5 a number format of
                       its own, and a package part of its own); then a sheet Other
  macros.xlsm, vba.xlsx, basic.ods, events.ods   the template with macros
  truncated, no_workbook, bad_xml, legacy.xls   damaged files
"""
import os
import shutil
import sys
import zipfile


def xlsx(folder):
    import openpyxl
    import openpyxl.styles
    from openpyxl.workbook.defined_name import DefinedName
    wb = openpyxl.Workbook()
    wb.active.title = "Mast"
    wb.create_sheet("MAST_1")
    wb.create_sheet("Third")["A1"] = "third"
    wb.save(os.path.join(folder, "three.xlsx"))

    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Spec"
    for ref, v in (("A1", "Title"), ("B3", "x1"), ("B4", "x2"), ("B5", 3), ("C5", "c"), ("D5", "d"), ("A10", "=1+2")):
        ws[ref] = v
    ws.column_dimensions["B"].width = 30
    ws["B4"].font = openpyxl.styles.Font(bold=True, color="FF00AA00")
    ws["B5"].number_format = "0.000"
    wb.create_sheet("Other")["A1"] = "other"
    wb.defined_names.append(DefinedName("Luff", attr_text="Spec!$B$3"))
    wb.defined_names.append(DefinedName("Foot", localSheetId=0, attr_text="Spec!$C$5"))
    wb.defined_names.append(DefinedName("Zone", attr_text="Spec!$B$3:$C$4"))
    path = os.path.join(folder, "template.xlsx")
    wb.save(path)
    with zipfile.ZipFile(path, "a") as z:
        z.writestr("customXml/item1.xml", "<?xml version=\"1.0\"?>\n<kept  a = 'x' >  spaces </kept>")
    # The page set-up of the first sheet names printer settings, as office programs write it.
    with zipfile.ZipFile(path) as src:
        items = [(i, src.read(i.filename)) for i in src.infolist()]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for item, body in items:
            if item.filename == "xl/worksheets/sheet1.xml":
                body = body.replace(b"</worksheet>", b"<pageSetup orientation=\"portrait\" r:id=\"rId1\" "
                                    b"xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"/>"
                                    b"</worksheet>")
            z.writestr(item, body)
        z.writestr("xl/worksheets/_rels/sheet1.xml.rels",
                   "<?xml version=\"1.0\"?>\n<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                   "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
                   "2006/relationships/printerSettings\" Target=\"../printerSettings/printerSettings1.bin\"/>"
                   "</Relationships>")
        z.writestr("xl/printerSettings/printerSettings1.bin", b"\0" * 64)

    shutil.copy(path, os.path.join(folder, "macros.xlsm"))
    shutil.copy(path, os.path.join(folder, "vba.xlsx"))
    with zipfile.ZipFile(os.path.join(folder, "vba.xlsx"), "a") as z:
        z.writestr("xl/vbaProject.bin", b"\xd0\xcf\x11\xe0 not run")
    damaged(folder, path, "xlsx", "xl/workbook.xml")


def ods(folder):
    from odf.opendocument import OpenDocumentSpreadsheet
    from odf.style import Style, TableColumnProperties
    from odf.table import Table, TableColumn, TableRow, TableCell, NamedExpressions, NamedRange
    from odf.text import P

    def sheet(doc, name, cells, width_style=None):
        t = Table(name=name)
        t.addElement(TableColumn())
        if width_style is not None:
            t.addElement(TableColumn(stylename=width_style))
        else:
            t.addElement(TableColumn())
        rows = max(r for r, c, v in cells) + 1 if cells else 1
        for r in range(rows):
            tr = TableRow()
            row_cells = {c: v for rr, c, v in cells if rr == r}
            for c in range(max(row_cells) + 1 if row_cells else 1):
                v = row_cells.get(c)
                if v is None:
                    tr.addElement(TableCell())
                elif isinstance(v, str) and v.startswith("="):
                    tc = TableCell(valuetype="float", value=3, formula="of:" + v)
                    tc.addElement(P(text="3"))
                    tr.addElement(tc)
                elif isinstance(v, (int, float)):
                    tc = TableCell(valuetype="float", value=v)
                    tc.addElement(P(text=str(v)))
                    tr.addElement(tc)
                else:
                    tc = TableCell(valuetype="string")
                    tc.addElement(P(text=v))
                    tr.addElement(tc)
            t.addElement(tr)
        doc.spreadsheet.addElement(t)
        return t

    doc = OpenDocumentSpreadsheet()
    sheet(doc, "Mast", [])
    sheet(doc, "MAST_1", [])
    sheet(doc, "Third", [(0, 0, "third")])
    doc.save(os.path.join(folder, "three.ods"))

    doc = OpenDocumentSpreadsheet()
    wide = Style(name="coWide", family="table-column")
    wide.addElement(TableColumnProperties(columnwidth="3.5in"))
    doc.automaticstyles.addElement(wide)
    spec = sheet(doc, "Spec", [(0, 0, "Title"), (2, 1, "x1"), (3, 1, "x2"), (4, 1, 3), (4, 2, "c"), (4, 3, "d"),
                               (9, 0, "=1+2")], width_style="coWide")
    local = NamedExpressions()
    local.addElement(NamedRange(name="Foot", cellrangeaddress="$Spec.$C$5", basecelladdress="$Spec.$A$1"))
    spec.addElement(local)
    sheet(doc, "Other", [(0, 0, "other")])
    names = NamedExpressions()
    names.addElement(NamedRange(name="Luff", cellrangeaddress="$Spec.$B$3", basecelladdress="$Spec.$A$1"))
    names.addElement(NamedRange(name="Zone", cellrangeaddress="$Spec.$B$3:.$C$4", basecelladdress="$Spec.$A$1"))
    doc.spreadsheet.addElement(names)
    path = os.path.join(folder, "template.ods")
    doc.save(path)
    shutil.copy(path, os.path.join(folder, "basic.ods"))
    with zipfile.ZipFile(os.path.join(folder, "basic.ods"), "a") as z:
        z.writestr("Basic/Standard/Module1.xml", "<module>Sub Main</module>")
    # A document whose opening event calls a macro of the user's own library.
    body = open(path, "rb").read()
    with zipfile.ZipFile(path) as src, zipfile.ZipFile(os.path.join(folder, "events.ods"), "w") as z:
        for item in src.infolist():
            data = src.read(item.filename)
            if item.filename == "content.xml":
                data = data.replace(b"<office:body>", b"<office:scripts><office:event-listeners>"
                                    b"<script:event-listener xmlns:script=\"urn:oasis:names:tc:opendocument:xmlns:script:1.0\" "
                                    b"script:language=\"ooo:script\" script:event-name=\"office:load\"/>"
                                    b"</office:event-listeners></office:scripts><office:body>")
            z.writestr(item, data)
    damaged(folder, path, "ods", "content.xml")


def damaged(folder, path, ext, main_part):
    data = open(path, "rb").read()
    open(os.path.join(folder, "truncated." + ext), "wb").write(data[: len(data) // 2])
    with zipfile.ZipFile(path) as src, zipfile.ZipFile(os.path.join(folder, "no_workbook." + ext), "w") as a, \
            zipfile.ZipFile(os.path.join(folder, "bad_xml." + ext), "w") as b:
        for item in src.infolist():
            body = src.read(item.filename)
            if item.filename != main_part:
                a.writestr(item, body)
            b.writestr(item, body[: len(body) // 2] if item.filename == main_part else body)
    open(os.path.join(folder, "legacy.xls"), "wb").write(b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1" + b"\0" * 504)


folder = sys.argv[1]
xlsx(folder)
ods(folder)
open(os.path.join(folder, "done"), "w").write("ok")
