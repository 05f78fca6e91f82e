# Prints what a workbook holds, as a spreadsheet program finds it: each sheet's name, whether its
# header row is frozen and its autofilter, then each cell as REF=VALUE, with "#" before a number
# and "d" before a number shown as a date.
import sys
import xml.etree.ElementTree as ET
import zipfile

M = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
book = zipfile.ZipFile(sys.argv[1])
workbook = ET.fromstring(book.read("xl/workbook.xml"))
rels = {r.get("Id"): r.get("Target") for r in ET.fromstring(book.read("xl/_rels/workbook.xml.rels"))}
styles = ET.fromstring(book.read("xl/styles.xml"))
formats = {f.get("numFmtId"): f.get("formatCode") for f in styles.iter(M + "numFmt")}
xfs = [xf.get("numFmtId") for xf in styles.find(M + "cellXfs")]
for sheet in workbook.find(M + "sheets"):
    x = ET.fromstring(book.read("xl/" + rels[sheet.get(R + "id")]))
    pane = x.find(".//" + M + "pane")
    frozen = pane is not None and pane.get("state") == "frozen" and pane.get("ySplit") == "1"
    autofilter = x.find(M + "autoFilter")
    print("sheet", sheet.get("name"), "frozen" if frozen else "not frozen",
          autofilter.get("ref") if autofilter is not None else "no filter")
    for row in x.find(M + "sheetData"):
        cells = []
        for c in row:
            if c.get("t") == "inlineStr":
                cells.append(c.get("r") + "=" + "".join(c.itertext()))
            else:
                fmt = formats.get(xfs[int(c.get("s", "0"))], "")
                cells.append(c.get("r") + "=" + ("d" if "yy" in fmt else "#") + c.find(M + "v").text)
        print(" ".join(cells))
