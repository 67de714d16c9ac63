#!/usr/bin/env python3
"""Fails when a source file includes a header of a floor above its own, or
of a folder in its own row of the folder table or above; and when a file of
the interface floor reaches the system itself: a runner header, a platform
profile's own header, or a platform family other than the image bundle.

Every target shares the src/ include folder, so the compiler cannot tell a
lower floor from reaching upwards, and the final program links every floor:
such an include would go unnoticed until someone builds a floor alone.
A file's floor is the library its source is listed in (src/**/CMakeLists.txt);
a header without a source of its own takes the lowest floor of its folder.
"""
import pathlib
import re
import sys

# Which floors each floor may use.
ALLOWED = {
    "zelvorn_fs": {"zelvorn_fs"},
    "zelvorn_base": {"zelvorn_fs", "zelvorn_base"},
    "zelvorn_platform": {"zelvorn_fs", "zelvorn_base", "zelvorn_platform"},
    "zelvorn_core": {"zelvorn_fs", "zelvorn_base", "zelvorn_platform", "zelvorn_core"},
    "zelvorn_ui": {"zelvorn_fs", "zelvorn_base", "zelvorn_platform", "zelvorn_core", "zelvorn_ui"},
    "zelvorn_cli": {"zelvorn_fs", "zelvorn_base", "zelvorn_platform", "zelvorn_core", "zelvorn_cli"},
    "zelvorn_app": {"zelvorn_fs", "zelvorn_base", "zelvorn_platform", "zelvorn_core", "zelvorn_ui", "zelvorn_cli", "zelvorn_app"},
}
ORDER = list(ALLOWED)
# The programs in app/ stand on every floor; the removal helper in helper/
# runs as root and stands on zelvorn_fs alone.
PROGRAMS = {"app": "zelvorn_app", "helper": "zelvorn_fs"}

# The folders' rows, lowest first (docs/ARCHITECTURE.md): a file includes
# its own folder and lower rows only. helper/ stands apart, on fs/.
FOLDER_ROWS = [
    {"fs"},
    {"base"},
    {"platform"},
    {"ops"},
    {"ui"},
    {"monitor", "switches", "uninstaller"},
    {"taskmanager", "statuspanel", "disk", "cleanup", "startup", "launchers", "update"},
    {"cli"},
    {"app"},
]
ROW = {folder: row for row, folders in enumerate(FOLDER_ROWS) for folder in folders}
ROW["helper"] = ROW["fs"] + 1

# Views only display and forward: the image bundle is the one family they
# ask for themselves (pictures are drawn on the window's thread).
VIEW_FAMILIES = {"bundle"}
VIEW_FORBIDDEN_INCLUDE = re.compile(r"^(base/runner/|platform/linux/|platform/macos/)")
# "Audio& audio();": a family accessor of Platform.
ACCESSOR = re.compile(r"^\s+[A-Z]\w*&\s+([a-z]\w*)\(\);", re.M)
LITERAL_OR_COMMENT = re.compile(r""""(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*'|//[^\n]*|/\*.*?\*/""", re.S)

SOURCES = re.compile(r"target_sources\((zelvorn_\w+)\s+PRIVATE([^)]*)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def floors_of_sources(src):
    floors = {}
    for cmake in src.rglob("CMakeLists.txt"):
        for target, body in SOURCES.findall(cmake.read_text()):
            for name in body.split():
                if name.endswith(".cpp"):
                    path = (cmake.parent / name).relative_to(src)
                    floors[path.with_suffix("")] = target
    return floors


def floor_of(path, floors):
    """Floor of a file relative to src/, None when it belongs to no library."""
    if path.parts[0] in PROGRAMS:
        return PROGRAMS[path.parts[0]]
    stem = path.with_suffix("")
    if stem in floors:
        return floors[stem]
    in_folder = [f for p, f in floors.items() if p.parent == path.parent]
    if not in_folder:
        return None
    return min(in_folder, key=ORDER.index)


def family_calls(src):
    """A call of a family accessor on a Platform (or anything), bundle aside."""
    names = set(ACCESSOR.findall((src / "platform" / "Platform.h").read_text())) - VIEW_FAMILIES
    return re.compile(r"(?:\.|->)\s*(" + "|".join(sorted(names)) + r")\s*\(\s*\)")


def code_only(text):
    """Blanks literals and comments, so only code is searched."""
    return LITERAL_OR_COMMENT.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def view_faults(rel, text, calls):
    faults = []
    for header in INCLUDE.findall(text):
        if VIEW_FORBIDDEN_INCLUDE.match(header):
            faults.append(f"{rel} (zelvorn_ui) includes {header}: views only display and forward")
    code = code_only(text)
    for match in calls.finditer(code):
        line = code.count("\n", 0, match.start()) + 1
        faults.append(f"{rel}:{line} (zelvorn_ui) calls the platform family {match.group(1)}(): views only display and forward")
    return faults


def main():
    src = pathlib.Path(sys.argv[1]).resolve()
    floors = floors_of_sources(src)
    calls = family_calls(src)
    faults = []
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp"):
            continue
        rel = file.relative_to(src)
        own = floor_of(rel, floors)
        if own is None:
            continue
        text = file.read_text()
        if own == "zelvorn_ui":
            faults.extend(view_faults(rel, text, calls))
        for header in INCLUDE.findall(text):
            target = pathlib.Path(header)
            if not (src / target).is_file():
                continue
            used = floor_of(target, floors)
            if used is not None and used not in ALLOWED[own]:
                faults.append(f"{rel} ({own}) includes {header} ({used})")
            mine, theirs = rel.parts[0], target.parts[0]
            if mine != theirs and ROW.get(theirs, len(FOLDER_ROWS)) >= ROW.get(mine, -1):
                faults.append(f"{rel} (folder {mine}/) includes {header} (folder {theirs}/, not a lower row)")
    for fault in faults:
        print(fault)
    if faults:
        print(f"faults: {len(faults)}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
