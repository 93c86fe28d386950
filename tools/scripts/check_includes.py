#!/usr/bin/env python3
"""Checks that every file of a target includes only headers of that target or of the
libraries it links (directly, or through what those pass on as PUBLIC or INTERFACE), and
that no file under src/ includes a header of a layer above its own (LAYERS).

Arguments: the source folder and the target list that CMake writes, one target per line:
name|source folder|sources|link libraries|interface link libraries|widget-free (lists
with ';'). A widget-free target may not reach Qt6::Widgets nor make a QApplication.
With --layers and the source folder alone, only the layer order is checked.
Prints each include that breaks a rule and exits 1 when there is one."""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

# From the bottom up, as the README lists them; a folder belongs to the layer of its
# longest listed prefix.
LAYERS = [
    ("platform", ["platform/", "viewctl/"]),
    ("settings store and menus", ["settings_store/", "menus/"]),
    ("shell", ["app/"]),
    ("modules", ["document/", "content/", "admin/", "grid/", "rawexchange/", "masterdata/",
                 "calc/", "plans/", "print/", "explorer/", "imports/", "visi/", "exchange/"]),
    # The report builders, above the print engine and dialog.
    ("reports", ["reports/"]),
    ("document window", ["window/"]),
    ("program", ["program/"]),
]


def layer_of(path):
    best, rank = "", None
    for i, (_name, prefixes) in enumerate(LAYERS):
        for p in prefixes:
            if path.startswith(p) and len(p) > len(best):
                best, rank = p, i
    return rank


def layer_faults(root):
    """Prints each include of a higher layer from src/ and returns how many there were."""
    src = os.path.join(root, "src")
    faults = 0
    for d, _, fs in os.walk(src):
        for f in sorted(fs):
            if not f.endswith((".h", ".cpp")):
                continue
            path = os.path.join(d, f)
            own = layer_of(os.path.relpath(path, src).replace(os.sep, "/"))
            if own is None:
                continue
            for inc in INCLUDE.findall(open(path, encoding="utf-8", errors="replace").read()):
                theirs = layer_of(inc)
                if theirs is not None and theirs > own and os.path.exists(os.path.join(src, inc)):
                    print(f"{os.path.relpath(path, root)}: includes {inc} of the "
                          f"{LAYERS[theirs][0]} layer, above its own ({LAYERS[own][0]})")
                    faults += 1
    return faults


def main(root, listing):
    src = os.path.join(root, "src")
    targets = {}
    no_widgets = set()
    for line in open(listing, encoding="utf-8"):
        name, folder, sources, links, iface, widget_free = line.rstrip("\n").split("|")
        split = lambda s: [x for x in s.split(";") if x]
        targets[name] = (folder, split(sources), split(links), split(iface))
        if widget_free == "ON":
            no_widgets.add(name)

    libraries = {n: t for n, t in targets.items() if t[0].startswith(src)}

    listed = {}  # a header a target lists as its own belongs to it, wherever it lies
    for name, (folder, sources, *_rest) in libraries.items():
        for s in sources:
            if s.endswith(".h"):
                listed[os.path.normpath(s if os.path.isabs(s) else os.path.join(folder, s))] = name

    def owner(path):
        path = os.path.normpath(path)
        if path in listed:
            return listed[path]
        best = None
        for name, (folder, *_rest) in libraries.items():
            if path.startswith(folder + os.sep) and (best is None or len(folder) > len(libraries[best][0])):
                best = name
        return best

    def passed_on(name, seen):
        for d in targets.get(name, (None, [], [], []))[3]:
            if d not in seen:
                seen.add(d)
                passed_on(d, seen)
        return seen

    def visible(name):
        seen = {name}
        for d in targets[name][2]:
            seen.add(d)
            passed_on(d, seen)
        return seen

    faults = layer_faults(root)
    for name, (folder, sources, _links, _iface) in sorted(targets.items()):
        files = [s if os.path.isabs(s) else os.path.join(folder, s) for s in sources]
        if name in libraries:  # its headers too
            files += [os.path.join(d, f) for d, _, fs in os.walk(folder) for f in fs
                      if f.endswith(".h") and owner(os.path.join(d, f)) == name]
        allowed = visible(name)
        if name in no_widgets and "Qt6::Widgets" in allowed:
            print(f"{name}: widget-free, but reaches Qt6::Widgets through what it links")
            faults += 1
        for f in sorted(set(files)):
            if not f.endswith((".h", ".cpp")) or not os.path.exists(f):
                continue
            text = open(f, encoding="utf-8", errors="replace").read()
            if name in no_widgets and "QApplication" in text.replace("QGuiApplication", ""):
                print(f"{os.path.relpath(f, root)}: a QApplication in widget-free {name}")
                faults += 1
            for inc in INCLUDE.findall(text):
                header = os.path.join(src, inc)
                if not os.path.exists(header):
                    continue
                o = owner(header)
                if o and o not in allowed:
                    print(f"{os.path.relpath(f, root)}: includes {inc} of {o}, which {name} does not link")
                    faults += 1
    return 1 if faults else 0


if __name__ == "__main__":
    if sys.argv[1] == "--layers":
        sys.exit(1 if layer_faults(sys.argv[2]) else 0)
    sys.exit(main(sys.argv[1], sys.argv[2]))
