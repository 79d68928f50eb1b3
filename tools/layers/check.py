#!/usr/bin/env python3
"""Checks the include graph of the engine and the system against their layers.

Reads every `#include "..."` line of the sources (.h, .cpp) in the layered folders, prints the
graph between folders, lowest layer first, and names every include that runs upward, every
cycle between folders, every layered folder missing from the table below and every direct use
of a library that only the engine may call. Exits 1 when it finds any of them.

    tools/layers/check.py [--root DIR] [--quiet]
"""
import argparse
import os
import re
import sys

# The layers, lowest first. A folder's subfolders belong to its layer unless listed
# themselves. Folders in one layer may include each other as long as they form no cycle.
LAYERS = [
    ("engine base", ["engine/base"]),
    ("engine core and platform", ["engine/core", "engine/platform"]),
    ("engine services", ["engine/resources", "engine/audio", "engine/prefs", "engine/text"]),
    ("engine ui and animation", ["engine/ui", "engine/anim"]),
    ("engine render", ["engine/render"]),
    ("engine backends", ["engine/backends"]),
    ("framework", ["core"]),
    ("model", ["stories", "texts", "audio", "android", "product"]),
    ("kit", ["kit"]),
    ("widgets", ["widgets"]),
    ("screens", ["screens", "simulator"]),
    ("app", ["app"]),
]

# Libraries the system reaches only through the engine: (pattern of an `#include <...>`, name).
ENGINE_ONLY = [
    (re.compile(r"^SDL2?/|^SDL[._]"), "SDL"),
    (re.compile(r"^AL/"), "OpenAL"),
    (re.compile(r"^sqlite3\.h$"), "SQLite"),
    (re.compile(r"^unicode/"), "ICU"),
]

# Top-level folders outside the layers: the tests, tools and data around the program. Any
# other top-level folder that holds sources must be in a layer.
OUTSIDE = {"tests", "bench", "fuzz", "tools", "content", "assets", "scripts", "cmake"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE = (".h", ".hpp", ".cpp", ".cc")


def layer_of(folder):
    """The layer index and listed folder a folder belongs to, or None."""
    best = None
    for index, (_, folders) in enumerate(LAYERS):
        for listed in folders:
            if folder == listed or folder.startswith(listed + "/"):
                if best is None or len(listed) > len(best[1]):
                    best = (index, listed)
    return best


def scan(root):
    """Folder -> {included folder: [(file, line number, included path)]}, unplaced folders,
    direct uses of engine-only libraries."""
    edges, unplaced, foreign = {}, set(), []
    tops = sorted({f.split("/")[0] for _, fs in LAYERS for f in fs})
    for entry in sorted(os.listdir(root)):
        path = os.path.join(root, entry)
        if (entry in tops or entry in OUTSIDE or entry.startswith((".", "build")) or not os.path.isdir(path)
                or os.path.exists(os.path.join(path, "CMakeCache.txt"))):
            continue
        if any(f.endswith(SOURCE) for _, _, files in os.walk(path) for f in files):
            unplaced.add(entry)
    for top in tops:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            folder = os.path.relpath(dirpath, root).replace(os.sep, "/")
            sources = sorted(f for f in filenames if f.endswith(SOURCE))
            if not sources:
                continue
            if layer_of(folder) is None:
                unplaced.add(folder)
                continue
            edges.setdefault(folder, {})
            for name in sources:
                path = os.path.join(dirpath, name)
                rel = folder + "/" + name
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, text in enumerate(f, 1):
                        m = INCLUDE.match(text)
                        if not m:
                            continue
                        kind, target = m.groups()
                        if kind == "<":
                            if not folder.startswith("engine/") and folder != "engine":
                                for pattern, library in ENGINE_ONLY:
                                    if pattern.search(target):
                                        foreign.append((rel, number, target, library))
                            continue
                        target_folder = os.path.dirname(target)
                        if not os.path.isfile(os.path.join(root, target)):
                            # Relative to the including file (or generated): resolve it so.
                            local = os.path.normpath(os.path.join(folder, target)).replace(os.sep, "/")
                            if os.path.isfile(os.path.join(root, local)):
                                target_folder = os.path.dirname(local)
                        if target_folder == folder or not target_folder:
                            continue
                        edges[folder].setdefault(target_folder, []).append((rel, number, target))
    return edges, unplaced, foreign


def cycles(edges):
    """The strongly connected groups of more than one folder (Tarjan)."""
    index, low, stack, on, out, counter = {}, {}, [], set(), [], [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(edges.get(v, {})):
            if w not in edges:
                continue
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                out.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in sorted(edges):
        if v not in index:
            visit(v)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser.add_argument("--quiet", action="store_true", help="print the problems only")
    args = parser.parse_args()
    root = os.path.abspath(args.root)

    edges, unplaced, foreign = scan(root)
    problems = []
    upward = []
    for folder, targets in edges.items():
        own = layer_of(folder)[0]
        for target, sites in targets.items():
            placed = layer_of(target)
            if placed is None:
                problems.append("%s includes %s, which no layer holds (%s:%d)" % (folder, target, *sites[0][:2]))
            elif placed[0] > own:
                upward.append((folder, target, sites))
    for folder, target, sites in sorted(upward):
        where = ", ".join("%s:%d" % (f, n) for f, n, _ in sites)
        problems.append("upward: %s (%s) includes %s (%s): %s"
                        % (folder, LAYERS[layer_of(folder)[0]][0], target, LAYERS[layer_of(target)[0]][0], where))
    for group in cycles(edges):
        detail = "; ".join("%s -> %s (%s:%d)" % (a, b, *edges[a][b][0][:2])
                           for a in group for b in sorted(edges[a]) if b in group)
        problems.append("cycle between %s: %s" % (", ".join(group), detail))
    for folder in sorted(unplaced):
        problems.append("folder %s holds sources but no layer lists it" % folder)
    for rel, number, target, library in foreign:
        problems.append("%s:%d includes <%s>: only the engine calls %s" % (rel, number, target, library))

    if not args.quiet:
        print("Folder graph, lowest layer first (folder -> the folders it includes):")
        for index, (name, _) in enumerate(LAYERS):
            folders = sorted(f for f in edges if layer_of(f)[0] == index)
            if not folders:
                continue
            print("  %s" % name)
            for folder in folders:
                targets = sorted(edges[folder], key=lambda t: (-(layer_of(t) or (0,))[0], t))
                print("    %-24s -> %s" % (folder, ", ".join(targets) if targets else "(nothing)"))
        count = sum(len(t) for t in edges.values())
        print("%d folders, %d edges between them" % (len(edges), count))
    if problems:
        for p in problems:
            print("error: " + p)
        print("%d problem%s in the include graph" % (len(problems), "" if len(problems) == 1 else "s"))
        return 1
    print("No upward include, no cycle between folders.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
