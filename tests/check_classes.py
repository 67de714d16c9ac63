#!/usr/bin/env python3
"""Fails when docs/CLASSES.md misses a class of src/, or names one that is gone.

Usage: check_classes.py SRC_DIR DOC

A class here is every class or struct defined (with a body) at namespace
scope in a header under SRC_DIR: forward declarations, types nested in
another type or in a function, template specialisations and enums do not
count. The doc lists each under the section of its header's folder
("## `cleanup/`") as a list item "- `Name` — what it is".
"""
import pathlib
import re
import sys

TOKEN = re.compile(r"""
    (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<string>"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*')
  | (?P<word>[A-Za-z_]\w*)
  | (?P<scope>::)
  | (?P<attr>\[\[.*?\]\])
  | (?P<punct>[{}();:<>,=])
""", re.S | re.X)
PREPROCESSOR = re.compile(r"^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", re.M)
# Words that may stand between "class" and the name.
DECORATION = {"alignas", "Q_DECL_EXPORT", "Q_DECL_IMPORT"}


def tokens(text):
    # Directives hold angle brackets and macro bodies that are no code.
    text = PREPROCESSOR.sub("", text)
    for match in TOKEN.finditer(text):
        if match.lastgroup not in ("comment", "attr"):
            yield match.group()


def skip_angles(toks, i):
    """Index after the <...> that starts at toks[i]."""
    depth = 0
    while i < len(toks):
        if toks[i] == "<":
            depth += 1
        elif toks[i] == ">":
            depth -= 1
            if depth == 0:
                return i + 1
        elif toks[i] in ("{", ";"):
            return i
        i += 1
    return i


def classes_in(text):
    """Names of the classes and structs defined at namespace scope, each
    qualified with the namespaces around it ("TrashFolders::Trash")."""
    toks = list(tokens(text))
    found = []
    # One entry per open brace: the namespace's name ("" for an anonymous
    # one or extern "C"), or None for a body where nothing counts.
    stack = []
    pending = None  # what the next "{" opens
    i = 0
    while i < len(toks):
        tok = toks[i]
        at_namespace_scope = None not in stack
        if tok == "template" and i + 1 < len(toks) and toks[i + 1] == "<":
            i = skip_angles(toks, i + 1)
            continue
        if tok == "namespace" and at_namespace_scope:
            j = i + 1
            name = []
            while j < len(toks) and toks[j] != "{" and toks[j] != ";" and toks[j] != "=":
                name.append(toks[j])
                j += 1
            if j < len(toks) and toks[j] == "{":
                pending = "".join(name)
            i = j
            continue
        if tok == "extern" and at_namespace_scope and i + 1 < len(toks) and toks[i + 1].startswith('"'):
            if i + 2 < len(toks) and toks[i + 2] == "{":
                pending = ""
            i += 2
            continue
        if tok == "enum":
            # Its body opens as any other body; the word "class" in
            # "enum class" is skipped with it.
            i += 1
            while i < len(toks) and toks[i] not in ("{", ";"):
                i += 1
            continue
        if tok in ("class", "struct") and at_namespace_scope and (i == 0 or toks[i - 1] != "friend"):
            j = i + 1
            while j < len(toks) and toks[j] in DECORATION:
                j += 1
                if j < len(toks) and toks[j] == "(":
                    j = toks.index(")", j) + 1
            name = toks[j] if j < len(toks) else ""
            after = j + 1
            if after < len(toks) and toks[after] == "final":
                after += 1
            nxt = toks[after] if after < len(toks) else ""
            # "class X;" declares, "struct X::Y {" defines a nested type,
            # "struct hash<X> {" specialises, "struct stat s;" names a type.
            if re.fullmatch(r"[A-Za-z_]\w*", name) and nxt in ("{", ":"):
                found.append("::".join([n for n in stack if n] + [name]))
            i = after
            continue
        if tok == "{":
            stack.append(pending)
            pending = None
        elif tok == "}":
            if stack:
                stack.pop()
        elif tok == ";":
            pending = None
        i += 1
    return found


def classes_of_tree(src):
    """{(folder, name): header} for every header under src."""
    declared = {}
    for header in sorted(src.rglob("*.h")):
        folder = header.parent.relative_to(src).as_posix()
        for name in classes_in(header.read_text()):
            declared.setdefault((folder, name), header.relative_to(src).as_posix())
    return declared


HEADING = re.compile(r"^#+\s")
FOLDER = re.compile(r"^#+\s+`(?:src/)?([\w/]+?)/`\s*$")
# A qualified name without parentheses: operations are written "f()".
ENTRY = re.compile(r"^[-*]\s+`([A-Za-z_][\w:]*)`\s+—")


def listed_in(doc_text):
    """{(folder, name): line number} for every class line of the doc."""
    listed = {}
    folder = None
    for number, line in enumerate(doc_text.splitlines(), 1):
        if HEADING.match(line):
            section = FOLDER.match(line)
            folder = section.group(1) if section else None
            continue
        entry = ENTRY.match(line)
        if entry and folder is not None:
            listed.setdefault((folder, entry.group(1)), number)
    return listed


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    src = pathlib.Path(sys.argv[1]).resolve()
    doc = pathlib.Path(sys.argv[2])
    declared = classes_of_tree(src)
    listed = listed_in(doc.read_text())
    faults = []
    for key, header in sorted(declared.items()):
        if key not in listed:
            faults.append(f"{header}: `{key[1]}` has no line \"- `{key[1]}` —\" under {key[0]}/ in {doc.name}")
    for key, number in sorted(listed.items(), key=lambda item: item[1]):
        if key not in declared:
            faults.append(f"{doc.name}:{number}: `{key[1]}` is declared in no header of {key[0]}/")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
