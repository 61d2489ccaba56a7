#!/usr/bin/env python3
"""Snippets of Russian, Ukrainian, Belarusian, Bulgarian and Serbian text for
measure_encoding_detection: the translations in the system's message catalogs
(/usr/share/locale/LANG/LC_MESSAGES/*.mo), 2 400 a language, each one to six
messages in a row joined by CR LF, every fifth in capitals, as headers and
DOS-era notes are written. Records are "LANG<TAB>TEXT", ended by a NUL byte.

    bench/encoding_snippets.py > snippets && build/bench/measure_encoding_detection snippets
"""
import gettext
import glob
import random
import sys

LANGUAGES = ("ru", "uk", "be", "bg", "sr")
PER_LANGUAGE = 2400


def messages(language):
    found = []
    for path in sorted(glob.glob(f"/usr/share/locale/{language}/LC_MESSAGES/*.mo")):
        try:
            with open(path, "rb") as catalog:
                translations = gettext.GNUTranslations(catalog)
        except (OSError, UnicodeDecodeError, gettext.error):
            continue
        for key in sorted(translations._catalog, key=str):
            text = translations._catalog[key]
            # Translations only: a message whose text has Cyrillic letters.
            if isinstance(text, str) and any("\u0400" <= c <= "\u04ff" for c in text):
                found.append(text.replace("\r", "").replace("\0", ""))
    return found


def main():
    random.seed(1251)
    out = sys.stdout.buffer
    for language in LANGUAGES:
        texts = messages(language)
        for i in range(PER_LANGUAGE):
            start = random.randrange(len(texts))
            lines = texts[start:start + random.randint(1, 6)]
            snippet = "\r\n".join(lines)
            if i % 5 == 4:
                snippet = snippet.upper()
            out.write(f"{language}\t{snippet}".encode("utf-8") + b"\0")


main()
