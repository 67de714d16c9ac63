#!/usr/bin/env python3
"""Fails when a text a person reads is not marked for translation.

Two rules over the C++ sources below FOLDER:
- a string literal with Chinese in it stands inside tr(), QT_TR_NOOP(),
  QT_TRANSLATE_NOOP() or QCoreApplication::translate();
- a literal with letters handed straight to a widget's text setter is
  marked the same way, unless it is a name that no language changes.
"""
import pathlib
import re
import sys

# Sources whose texts are not the window's: the developer's gallery of the
# kit, and the screenshots' sample content (picked per language there).
ALLOWED_FILES = {"app/Gallery.cpp", "app/ScreenshotsMain.cpp"}
# Names, not words.
ALLOWED_TEXTS = {"Zelvorn", "AirPods"}

CHINESE = re.compile(r"[\u3000-\u303f\u4e00-\u9fff\uff00-\uffef]")
LITERAL = re.compile(r'(?:u8|u|L)?"(?:[^"\\\n]|\\.)*"')
MARKED_BEFORE = re.compile(
    r"(?:\btr|QT_TR_NOOP|QT_TR_N_NOOP|QT_TRANSLATE_NOOP\s*\(\s*\"[^\"]*\"\s*,|translate\s*\(\s*\"[^\"]*\"\s*,)\s*\(?\s*$")
SETTERS = re.compile(
    r"\b(setText|setToolTip|setTextWithName|setWindowTitle|setPlaceholderText|setLabelText|setStatusTip|"
    r"setAccessibleName|addAction|showNote|TransientNote::show|setHeaderData|setTitle|new QLabel|new QPushButton)\s*\(")
PLAIN_LITERAL_ARG = re.compile(r'^\s*(?:QStringLiteral\(|QLatin1String\(|QString::fromUtf8\()?\s*("(?:[^"\\]|\\.)*")')


def strip_comments(text):
    """Blanks comments, keeping line numbers and string literals."""
    out, i, n = [], 0, len(text)
    while i < n:
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif text[i] == '"':
            m = LITERAL.match(text, i)
            j = m.end() if m else i + 1
            out.append(text[i:j])
            i = j
        elif text[i] == "'":
            m = re.compile(r"'(?:[^'\\\n]|\\.)*'").match(text, i)
            j = m.end() if m else i + 1
            out.append(text[i:j])
            i = j
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def arguments(text, start):
    """The top-level arguments of the call whose '(' is at start - 1."""
    depth, current, args, i = 0, [], [], start
    while i < len(text):
        c = text[i]
        if c == '"':
            m = LITERAL.match(text, i)
            current.append(m.group(0))
            i = m.end()
            continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                args.append("".join(current))
                return args
            depth -= 1
        elif c == "," and depth == 0:
            args.append("".join(current))
            current = []
            i += 1
            continue
        current.append(c)
        i += 1
    return args


def findings(path, relative):
    text = strip_comments(path.read_text(encoding="utf-8"))
    line_of = lambda offset: text.count("\n", 0, offset) + 1
    found = []
    for m in LITERAL.finditer(text):
        if CHINESE.search(m.group(0)) and not MARKED_BEFORE.search(text[max(0, m.start() - 120):m.start()]):
            found.append((line_of(m.start()), m.group(0)))
    for m in SETTERS.finditer(text):
        for argument in arguments(text, m.end()):
            literal = PLAIN_LITERAL_ARG.match(argument)
            if not literal:
                continue
            words = literal.group(1)[1:-1]
            if re.search(r"[A-Za-z]{2,}", words) and words not in ALLOWED_TEXTS and not CHINESE.search(words):
                found.append((line_of(m.start()), literal.group(1)))
    return sorted(set(found))


def main():
    root = pathlib.Path(sys.argv[1])
    total = 0
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".cpp", ".h") or path.relative_to(root).as_posix() in ALLOWED_FILES:
            continue
        for line, literal in findings(path, path.relative_to(root).as_posix()):
            print(f"{path}:{line}: {literal} is not marked for translation")
            total += 1
    print(f"unmarked: {total}")
    return 1 if total else 0


if __name__ == "__main__":
    sys.exit(main())
