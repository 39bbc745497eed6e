#!/usr/bin/env python3
"""Lists every game component registered for content (GAPCAR_REFLECT in game/) with the source that defines it
and the content files (assets/**/*.json) that place it. Run from anywhere: tools/components.py [repo root]."""
import glob
import os
import re
import sys

root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
defined, base = {}, {}
for path in glob.glob(os.path.join(root, "game", "**", "*.cpp"), recursive=True):
    with open(path, encoding="utf-8") as f:
        for m in re.finditer(r"GAPCAR_REFLECT\((\w+),\s*([\w:]+)", f.read()):
            defined[m.group(1)] = os.path.relpath(path, root)
            base[m.group(1)] = m.group(2)

placed = {name: [] for name in defined}
for path in sorted(glob.glob(os.path.join(root, "assets", "**", "*.json"), recursive=True)):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    for m in re.finditer(r'"type"\s*:\s*"(\w+)"', text):
        name = m.group(1)
        rel = os.path.relpath(path, root)
        if name in placed and rel not in placed[name]:
            placed[name].append(rel)

# A base component is placed wherever a component derived from it is.
for name in defined:
    parent = base.get(name)
    while parent in placed:
        placed[parent] += [f"{p} (as {name})" for p in placed[name]]
        parent = base.get(parent)

width = max(len(n) for n in defined)
for name in sorted(defined, key=str.lower):
    where = ", ".join(p.replace("assets/", "") for p in placed[name]) or "(placed by no content)"
    print(f"{name:<{width}}  {where}")
