#!/usr/bin/env python3
"""Holds src/ to its layers: each folder includes only from itself and the folders below it,
core includes nothing of Qt, and no two units (a .h/.cpp pair counts as one, and so do the
implementations of one header for each system, in a layer's subfolders) include each other,
however long the way round.
    usage: check_includes.py SRC_FOLDER"""
import re
import sys
from pathlib import Path

# From the bottom up.
LAYERS = ["core", "platform", "document", "widgets", "ui"]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)


def main(src):
    faults = []
    graph = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        layer = path.relative_to(src).parts[0]
        if layer not in LAYERS:
            faults.append(f"{path.relative_to(src)}: in a folder that is not a layer")
            continue
        unit = f"{layer}/{path.stem}"
        edges = graph.setdefault(unit, set())
        for kind, name in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if kind == "<":
                if layer == "core" and re.match(r"Q[A-Za-z]*(/|$)|Qsci/", name):
                    faults.append(f"{path.relative_to(src)}: core includes <{name}>")
                continue
            target_layer = name.split("/")[0]
            if target_layer not in LAYERS:
                continue  # a form's generated header
            if LAYERS.index(target_layer) > LAYERS.index(layer):
                faults.append(f"{path.relative_to(src)}: {layer} includes {name}, a layer above it")
            target = str(Path(name).with_suffix(""))
            if target != unit:
                edges.add(target)
    faults += [f"units that include one another: {', '.join(group)}" for group in circles(graph)]
    for fault in faults:
        print(fault)
    return 1 if faults else 0


def circles(graph):
    """The groups of units that reach one another through their includes (Tarjan's algorithm)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(unit):
        index[unit] = low[unit] = len(index)
        stack.append(unit)
        on_stack.add(unit)
        for target in sorted(graph.get(unit, ())):
            if target not in index:
                visit(target)
                low[unit] = min(low[unit], low[target])
            elif target in on_stack:
                low[unit] = min(low[unit], index[target])
        if low[unit] == index[unit]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == unit:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    sys.setrecursionlimit(10000)
    for unit in sorted(graph):
        if unit not in index:
            visit(unit)
    return found


if __name__ == "__main__":
    sys.exit(main(Path(sys.argv[1])))
