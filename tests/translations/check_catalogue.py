#!/usr/bin/env python3
"""Fails unless the English catalogue has a finished translation for every
text of the sources and nothing else: lupdate runs over the sources into a
copy and must leave it as it is. ./dev translations brings it up to date."""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

lupdate, sources, catalogue = sys.argv[1:4]
with tempfile.TemporaryDirectory() as folder:
    copy = pathlib.Path(folder) / pathlib.Path(catalogue).name
    shutil.copy(catalogue, copy)
    subprocess.run([lupdate, "-silent", "-no-obsolete", "-locations", "none", sources, "-ts", str(copy)], check=True)
    problems = []
    for context in ET.parse(copy).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            forms = [f.text for f in translation.iter("numerusform")] if message.get("numerus") == "yes" else [translation.text]
            if translation.get("type") == "unfinished" or not all(forms):
                problems.append(f"{name}: {message.findtext('source')!r} has no English translation")
    if not problems and copy.read_bytes() != pathlib.Path(catalogue).read_bytes():
        problems.append("texts that the sources no longer use are still in the catalogue")
    for problem in problems:
        print(problem)
    print(f"catalogue: {len(problems)} problems")
    sys.exit(1 if problems else 0)
