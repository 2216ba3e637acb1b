#!/usr/bin/env python3
"""Checks that the folders keep the layers of docs/architecture.md.

Each top-level folder sits at one height of the library graph. A source file
may include its own folder and folders lower down; an include into a higher
folder, or sideways into another folder of the same height, is reported.
It also reports a library's declared dependency (DEPS of `brimtide_module`)
that none of its files includes, so the CMake graph stays the real one.

Usage: tools/check-layers.py [ROOT]   (exit 1 on any finding)
"""
import os
import re
import sys

# Bottom-up; folders on one line share a height and may not include each other.
HEIGHTS = [
    ["engine"],
    ["format"],
    ["content"],
    ["level"],
    ["profile"],
    ["platform"],
    ["windows"],
    ["scene"],
    ["water", "mechanisms"],
    ["ads"],
    ["hud"],
    ["screens"],
    ["editor"],
    ["app"],
]
# Above every layer: they may include anything and nothing includes them
# (a game folder including one of these is reported).
TOP = ["tools", "tests", "bench"]

SOURCE = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def height_of():
    h = {}
    for i, folders in enumerate(HEIGHTS):
        for f in folders:
            h[f] = i
    for f in TOP:
        h[f] = len(HEIGHTS)
    return h


def sources(root, folder):
    for dirpath, _, names in os.walk(os.path.join(root, folder)):
        for n in sorted(names):
            if n.endswith(SOURCE):
                yield os.path.join(dirpath, n)


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1)


def check_layers(root, heights):
    problems = []
    for folder in heights:
        if folder in TOP:
            continue
        for path in sources(root, folder):
            for number, inc in includes(path):
                target = inc.split("/", 1)[0]
                if target == folder or target not in heights or "/" not in inc:
                    continue
                rel = os.path.relpath(path, root)
                if heights[target] > heights[folder]:
                    problems.append(f"{rel}:{number}: includes \"{inc}\": {target}/ sits above {folder}/")
                elif heights[target] == heights[folder]:
                    problems.append(f"{rel}:{number}: includes \"{inc}\": {target}/ sits beside {folder}/")
    return problems


MODULE = re.compile(r"brimtide_module\((.*?)\)", re.S)


def library_folders(root):
    """Library name -> (folder, excluded subfolders, declared deps), from every CMakeLists.txt."""
    libs = {}
    for dirpath, dirs, names in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith((".", "build"))]
        if "CMakeLists.txt" not in names:
            continue
        text = open(os.path.join(dirpath, "CMakeLists.txt"), encoding="utf-8").read()
        text = re.sub(r"#.*", "", text)
        for m in MODULE.finditer(text):
            words = m.group(1).split()
            args, key = {}, None
            for w in words:
                if w in ("NAME", "DIR", "DEPS", "EXCLUDE"):
                    key = w
                    args.setdefault(key, [])
                elif key:
                    args[key].append(w)
            name = args["NAME"][0]
            folder = args["DIR"][0].replace("${CMAKE_CURRENT_SOURCE_DIR}", os.path.relpath(dirpath, root))
            libs[name] = (os.path.normpath(folder), args.get("EXCLUDE", []), args.get("DEPS", []))
    return libs


def check_deps(root):
    libs = library_folders(root)
    problems = []
    for name, (folder, exclude, deps) in sorted(libs.items()):
        included = set()
        for path in sources(root, folder):
            rel = os.path.relpath(path, os.path.join(root, folder))
            if rel.split(os.sep, 1)[0] in exclude:
                continue
            included.update(inc for _, inc in includes(path))
        for dep in deps:
            if dep not in libs:
                continue  # an outside package
            dep_folder, dep_exclude, _ = libs[dep]
            used = any(
                inc.startswith(dep_folder + "/")
                and inc[len(dep_folder) + 1:].split("/", 1)[0] not in dep_exclude
                for inc in included
            )
            if not used:
                problems.append(f"{name} ({folder}/) declares {dep} but includes none of {dep_folder}/")
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    root = os.path.abspath(root)
    problems = check_layers(root, height_of()) + check_deps(root)
    for p in problems:
        print(p)
    if problems:
        print(f"check-layers: {len(problems)} finding(s); the layers are drawn in docs/architecture.md")
        return 1
    print("check-layers: every include runs down the layers; every declared dependency is used")
    return 0


if __name__ == "__main__":
    sys.exit(main())
