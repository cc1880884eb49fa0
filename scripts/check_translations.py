#!/usr/bin/env python3
"""Fails when a user-visible text in the sources lacks an Estonian or Russian translation.

lupdate extracts every tr()/translate() text of src/ into a scratch .ts file; each text must
have a finished, non-empty translation in one of the translations/*_<lang>.ts files. Language
names, "START" and the result symbols are not translated by design.
"""
import argparse
import glob
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

LANGS = ("et", "ru")
UNTRANSLATED_BY_DESIGN = {"Eesti", "English", "Русский", "START", "✓ ", "✗ ", "⚠ ", "◔ ", "— "}


def messages(ts_path):
    root = ET.parse(ts_path).getroot()
    for context in root.iter("context"):
        name = context.findtext("name", default="")
        for msg in context.iter("message"):
            source = msg.findtext("source", default="")
            tr = msg.find("translation")
            yield name, source, msg.get("numerus") == "yes", tr


def finished(tr):
    if tr is None or tr.get("type") in ("unfinished", "vanished", "obsolete"):
        return False
    forms = tr.findall("numerusform")
    if forms:
        return all((f.text or "").strip() for f in forms)
    return bool((tr.text or "").strip())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lupdate", default="lupdate")
    parser.add_argument("--source", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as tmp:
        scratch = os.path.join(tmp, "extracted.ts")
        subprocess.run([args.lupdate, "-silent", "-no-obsolete", "-locations", "none",
                        os.path.join(args.source, "src"), "-ts", scratch], check=True)
        wanted = {(c, s) for c, s, _, _ in messages(scratch) if s not in UNTRANSLATED_BY_DESIGN}

    missing = 0
    for lang in LANGS:
        have = set()
        for ts in glob.glob(os.path.join(args.source, "translations", "**", f"*_{lang}.ts"), recursive=True):
            have |= {(c, s) for c, s, _, tr in messages(ts) if finished(tr)}
        for context, source in sorted(wanted - have):
            print(f"missing {lang}: [{context}] {source!r}")
            missing += 1
    print(f"{len(wanted)} texts, {missing} missing translations")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
