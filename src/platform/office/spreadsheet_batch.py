#!/usr/bin/python3
# One batch of spreadsheet operations on one workbook, done by LibreOffice Calc started
# headless on a profile of its own. Called by the program with four arguments: the batch
# (JSON), the answer file to write (JSON), the soffice program and the profile folder.
# Macros are never run: the workbook is loaded with macro execution off.
# Exit codes: 0 answered (steps may hold errors), 3 the UNO bridge is missing, 4 LibreOffice
# could not be reached, 2 bad arguments.
import json
import os
import subprocess
import sys
import time

try:
    import uno
    from com.sun.star.beans import PropertyValue
    from com.sun.star.table import CellRangeAddress, CellAddress
except ImportError:
    sys.exit(3)

NEVER_EXECUTE = 0  # com.sun.star.document.MacroExecMode
NO_UPDATE = 0  # com.sun.star.document.UpdateDocMode: no links refreshed
FORMULA, VALUE, TEXT, EMPTY = "FORMULA", "VALUE", "TEXT", "EMPTY"


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def url_of(path):
    return uno.systemPathToFileUrl(os.path.abspath(path))


def connect(soffice, profile):
    pipe = "tarnok%d" % os.getpid()
    office = subprocess.Popen(
        [soffice, "-env:UserInstallation=" + url_of(profile), "--headless", "--invisible",
         "--nologo", "--norestore", "--nodefault", "--nolockcheck",
         "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % pipe],
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    for _ in range(600):
        if office.poll() is not None:
            break
        try:
            ctx = resolver.resolve(
                "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            return office, ctx
        except Exception:
            time.sleep(0.1)
    return office, None


def kind(cell):
    return cell.getType().value


def value_of(cell):
    t = kind(cell)
    if t == EMPTY:
        return None
    if t == VALUE:
        return cell.getValue()
    if t == TEXT:
        return cell.getString()
    # A formula: its result, a number (com.sun.star.sheet.FormulaResult VALUE) or a text.
    if cell.FormulaResultType2 == 1:
        return cell.getValue()
    return cell.getString()


class batch:
    def __init__(self, doc):
        self.doc = doc
        self.sheet = doc.getSheets().getByIndex(0)
        self.copied = None

    def cell(self, address):
        return self.sheet.getCellRangeByName(address)

    def sheets(self, step):
        out = []
        sheets = self.doc.getSheets()
        for i in range(sheets.getCount()):
            s = sheets.getByIndex(i)
            out.append({"name": s.getName(), "visible": bool(s.IsVisible)})
        return {"sheets": out}

    def select_sheet(self, step):
        self.sheet = self.doc.getSheets().getByName(step["sheet"])
        return {}

    def names(self, step):
        out = []
        ranges = self.doc.NamedRanges
        for name in ranges.getElementNames():
            out.append({"name": name, "reference": ranges.getByName(name).getContent()})
        return {"names": out}

    def name_value(self, step):
        # The top-left cell the name refers to; names compare without regard to case, a
        # broken reference gives an error.
        ranges = self.doc.NamedRanges
        wanted = step["name"].lower()
        for name in ranges.getElementNames():
            if name.lower() != wanted:
                continue
            named = ranges.getByName(name)
            if "#REF!" in named.getContent():
                raise ValueError("#REF!")
            cells = named.getReferredCells()
            if cells is None:
                raise ValueError("#REF!")
            return {"value": value_of(cells.getCellByPosition(0, 0))}
        raise KeyError("no name " + step["name"])

    def find(self, step):
        wanted = step["text"].lower()
        cursor = self.sheet.createCursor()
        cursor.gotoEndOfUsedArea(False)
        end = cursor.getRangeAddress()
        for row in range(end.EndRow + 1):
            for column in range(end.EndColumn + 1):
                c = self.sheet.getCellByPosition(column, row)
                if kind(c) != EMPTY and wanted in c.getString().lower():
                    return {"address": c.AbsoluteName.split(".")[-1].replace("$", ""),
                            "row": row + 1}
        return {}

    def value(self, step):
        return {"value": value_of(self.cell(step["address"]))}

    def used_texts(self, step):
        cursor = self.sheet.createCursor()
        cursor.gotoEndOfUsedArea(False)
        end = cursor.getRangeAddress()
        data = self.sheet.getCellRangeByPosition(0, 0, end.EndColumn, end.EndRow).getDataArray()
        return {"texts": [[v if isinstance(v, str) else "" for v in r] for r in data]}

    def set_value(self, step):
        c = self.cell(step["address"])
        v = step.get("value")
        if v is None:
            c.setString("")
        elif isinstance(v, str):
            c.setString(v)
        else:
            c.setValue(float(v))
        return {}

    def formula(self, step):
        return {"formula": self.cell(step["address"]).getFormula()}

    def set_formula(self, step):
        self.cell(step["address"]).setFormula(step["formula"])
        return {}

    def number_format(self, step):
        key = self.cell(step["address"]).NumberFormat
        return {"format": self.doc.getNumberFormats().getByKey(key).FormatString}

    def set_number_format(self, step):
        formats = self.doc.getNumberFormats()
        locale = uno.createUnoStruct("com.sun.star.lang.Locale")
        key = formats.queryKey(step["format"], locale, False)
        if key == -1:
            key = formats.addNew(step["format"], locale)
        self.cell(step["address"]).NumberFormat = key
        return {}

    def row_range(self, row):
        a = CellRangeAddress()
        a.Sheet = self.sheet.getRangeAddress().Sheet
        a.StartColumn, a.EndColumn = 0, 1023
        a.StartRow = a.EndRow = row - 1
        return a

    def copy_row(self, step):
        self.copied = (self.sheet.getRangeAddress().Sheet, step["row"])
        return {}

    def insert_copied_row(self, step):
        if self.copied is None:
            raise ValueError("no row copied")
        sheet_index, source = self.copied
        at = step["row"]
        self.sheet.insertCells(self.row_range(at), uno.Enum("com.sun.star.sheet.CellInsertMode", "ROWS"))
        if sheet_index == self.sheet.getRangeAddress().Sheet and source >= at:
            source += 1
        from_range = self.row_range(source)
        from_range.Sheet = sheet_index
        to = CellAddress()
        to.Sheet = self.sheet.getRangeAddress().Sheet
        to.Column, to.Row = 0, at - 1
        self.sheet.copyRange(to, from_range)
        return {}

    def delete_row(self, step):
        self.sheet.removeRange(self.row_range(step["row"]),
                               uno.Enum("com.sun.star.sheet.CellDeleteMode", "ROWS"))
        return {}

    def column_width(self, step):
        columns = self.sheet.getCellRangeByName(step["columns"]).getColumns()
        for i in range(columns.getCount()):
            # A character of the standard font as about 2 mm (hundredths of a millimetre).
            columns.getByIndex(i).Width = int(round(step["width"] * 200))
        return {}

    def protect(self, step):
        self.sheet.protect(step.get("password", ""))
        return {}

    def is_protected(self, step):
        return {"value": 1.0 if self.sheet.isProtected() else 0.0}

    def unprotect(self, step):
        self.sheet.unprotect(step.get("password", ""))
        return {}

    def save(self, step):
        # The workbook's own format: the filter it was loaded with.
        args = self.doc.getArgs()
        filter_name = next((a.Value for a in args if a.Name == "FilterName"), None)
        target = step.get("path") or uno.fileUrlToSystemPath(self.doc.getURL())
        props = [prop("Overwrite", True)]
        if step.get("filter"):
            filter_name = step["filter"]
        if filter_name:
            props.append(prop("FilterName", filter_name))
        self.doc.storeToURL(url_of(target), tuple(props))
        return {}


def main():
    if len(sys.argv) != 5:
        sys.exit(2)
    batch_file, answer_file, soffice, profile = sys.argv[1:]
    with open(batch_file, encoding="utf-8") as f:
        todo = json.load(f)
    answer = {"steps": []}
    office, ctx = connect(soffice, profile)
    if ctx is None:
        office.kill()
        sys.exit(4)
    doc = desktop = None
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        load = (prop("Hidden", True), prop("ReadOnly", bool(todo.get("read_only"))),
                prop("MacroExecutionMode", NEVER_EXECUTE), prop("UpdateDocMode", NO_UPDATE))
        try:
            doc = desktop.loadComponentFromURL(url_of(todo["workbook"]), "_blank", 0, load)
        except Exception as e:
            doc = None
            answer["error"] = "open: " + str(e)
        if doc is not None and not hasattr(doc, "getSheets"):
            doc.close(True)
            doc = None
            answer["error"] = "open: no workbook"
        elif doc is None and "error" not in answer:
            answer["error"] = "open: no workbook"
        if doc is not None:
            b = batch(doc)
            for step in todo["steps"]:
                operation = getattr(b, step["op"], None)
                try:
                    if operation is None or step["op"].startswith("_"):
                        raise ValueError("unknown operation " + step["op"])
                    answer["steps"].append(operation(step))
                except Exception as e:
                    answer["steps"].append({"error": str(e) or type(e).__name__})
    finally:
        if doc is not None:
            try:
                doc.close(True)
            except Exception:
                pass
        try:
            if desktop is not None:
                desktop.terminate()
        except Exception:
            pass
        try:
            office.wait(20)
        except subprocess.TimeoutExpired:
            office.kill()
    with open(answer_file, "w", encoding="utf-8") as f:
        json.dump(answer, f)
    return 0


if __name__ == "__main__":
    sys.exit(main())
