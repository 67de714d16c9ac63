#!/usr/bin/env python3
"""The reader of tests/check_classes.py on the header shapes it must tell apart."""
import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from check_classes import classes_in, listed_in  # noqa: E402

# Header text and the classes it defines at namespace scope.
HEADERS = [
    ("class X;", []),
    ("class X final : public QObject { Q_OBJECT class N { }; };", ["X"]),
    ("class A : public B,\n    public C {\n};", ["A"]),
    ("struct A { struct B {}; }; struct C : A {};", ["A", "C"]),
    ("template <class T> class R : public Result { };", ["R"]),
    ("template <> struct hash<X> { };", []),
    ("enum class E : int { a }; enum F { b }; struct G {};", ["G"]),
    ("namespace N { namespace M { struct S {}; } }", ["N::M::S"]),
    ("namespace N::M { struct S {}; }", ["N::M::S"]),
    ("namespace { struct S {}; }", ["S"]),
    ("namespace Ui { class Form; }\nclass View : public QWidget {};", ["View"]),
    ("inline void f() { struct L {}; } struct After {};", ["After"]),
    ("struct stat s; class Y; friend class Z;", []),
    ("struct A::B { };", []),
    ("// class Q {\n/* struct R { */ class [[nodiscard]] P { };", ["P"]),
    ('const char* s = "class T {"; class U {};', ["U"]),
    ('#define M class Fake {\nextern "C" { struct K { }; }', ["K"]),
    ("class Q_DECL_EXPORT Exported { };", ["Exported"]),
    ("struct Opts { int a = 0; };\nstatic_assert(sizeof(Opts) == 4);", ["Opts"]),
]


class ReaderTest(unittest.TestCase):
    def test_headers(self):
        for text, expected in HEADERS:
            with self.subTest(text=text):
                self.assertEqual(classes_in(text), expected)

    def test_doc_lines_count_only_under_a_folder(self):
        doc = "\n".join([
            "# Classes",
            "- `Intro` — before any folder",
            "## `cleanup/`",
            "- `EumeRoot` — the scan",
            "- `Controller::moveFileToTarshWithDic()` — an operation",
            "### `base/format/`",
            "* `AttributedString` — text with runs",
            "## Names that mislead",
            "- `Progress` — named again, not a class line",
        ])
        self.assertEqual(set(listed_in(doc)), {("cleanup", "EumeRoot"), ("base/format", "AttributedString")})


if __name__ == "__main__":
    unittest.main()
