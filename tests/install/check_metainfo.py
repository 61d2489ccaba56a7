"""Checks that AppStream metadata describes the program its menu entry starts:
the entry as its launchable, the entry's MIME types as its media types, every
picture of docs/ as a screenshot, and a name, summary and description in
English and in Russian.
  usage: check_metainfo.py METAINFO_XML DESKTOP_ENTRY DOCS_FOLDER"""
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

LANG = "{http://www.w3.org/XML/1998/namespace}lang"
metainfo_path, entry_path, docs = sys.argv[1:]
component = ElementTree.parse(metainfo_path).getroot()
problems = []


def expect(condition, problem):
    if not condition:
        problems.append(problem)


entry = dict(line.split("=", 1) for line in open(entry_path, encoding="utf-8").read().splitlines() if "=" in line)
launchables = [element.text for element in component.iter("launchable") if element.get("type") == "desktop-id"]
expect(launchables == [os.path.basename(entry_path)], f"launchables {launchables}")
media_types = [element.text for element in component.iter("mediatype")]
expect(media_types == entry["MimeType"].rstrip(";").split(";"), f"media types {media_types} against {entry['MimeType']}")

images = sorted(os.path.basename(element.text) for element in component.iter("image"))
pictures = sorted(name for name in os.listdir(docs) if name.endswith(".png"))
expect(images == pictures, f"screenshots {images} against docs/ {pictures}")

for tag in ("name", "summary"):
    texts = {element.get(LANG): element.text for element in component.findall(tag)}
    expect(set(texts) == {None, "ru"}, f"{tag} languages {sorted(map(str, texts))}")
    expect(re.search("[а-яё]", texts.get("ru") or "", re.I), f"the Russian {tag} is not Russian: {texts.get('ru')}")
    expect(re.fullmatch("[ -~]+", texts.get(None) or ""), f"the English {tag} is not English: {texts.get(None)}")
paragraphs = component.find("description").findall("p")
english = [p for p in paragraphs if p.get(LANG) is None]
russian = [p for p in paragraphs if p.get(LANG) == "ru"]
expect(english and len(english) == len(russian), "the description is not in both languages, paragraph for paragraph")
expect(all(re.search("[а-яё]", p.text, re.I) for p in russian), "a Russian paragraph is not Russian")

if problems:
    sys.exit(f"{metainfo_path}:\n  " + "\n  ".join(problems))
