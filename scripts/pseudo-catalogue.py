#!/usr/bin/env python3
"""Writes the pseudo-language catalogue (assets/locale/qps.po) from the template.

Every text comes out about 40 % longer, its letters accented and one short
right-to-left run inside, so a layout that clips, a text that skips the
catalogue or a box that cannot take Arabic shows at a glance. Placeholders and
line breaks stay as they are."""
import json
import pathlib
import re
import sys

ACCENTS = str.maketrans(
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
    "àƀçđéƒĝĥîĵķĺɱñöþǫŕšţûṽŵẋýžÀƁÇĐÉƑĜĤÎĴĶĹṀÑÖÞǪŔŠŢÛṼŴẊÝŽ")
RTL_RUN = "\u05e9\u05dc\u05d5\u05dd"  # a short Hebrew word, drawn right to left

HEADER = r'''# Rescue Boat in a pseudo-language, for testing layouts: made by
# scripts/pseudo-catalogue.py from the template; do not edit.
msgid ""
msgstr ""
"Project-Id-Version: rescue-boat\n"
"PO-Revision-Date: 2027-01-04 12:00+0000\n"
"Last-Translator: scripts/pseudo-catalogue.py\n"
"Language-Team: none\n"
"Language: qps\n"
"MIME-Version: 1.0\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Content-Transfer-Encoding: 8bit\n"
"Plural-Forms: nplurals=2; plural=(n != 1);\n"
'''


def pseudo(text):
    if not text.strip():
        return text
    parts = re.split(r"(\{[1-9]\})", text)
    out = "".join(p if re.fullmatch(r"\{[1-9]\}", p) else p.translate(ACCENTS) for p in parts)
    lines = out.split("\n")
    # The padding goes on the longest line, so the text grows where it is widest.
    longest = max(range(len(lines)), key=lambda i: len(lines[i]))
    grow = max(2, round(len(text) * 0.4) - len(RTL_RUN) - 2)
    # In words of four, so the padding wraps where a real text would.
    padding = " ".join("~" * min(4, grow - i) for i in range(0, grow, 4))
    lines[longest] = lines[longest] + " " + RTL_RUN + " " + padding
    return "[" + "\n".join(lines) + "]"


def quote(s):
    s = s.replace("\\", "\\\\").replace('"', '\\"')
    pieces = s.split("\n")
    if len(pieces) == 1:
        return '"' + s + '"'
    return '""' + "".join('\n"' + p + ("\\n" if i < len(pieces) - 1 else "") + '"' for i, p in enumerate(pieces))


def entries(pot_text):
    for block in re.split(r"\n\s*\n", pot_text):
        e = {"comments": [], "msgctxt": None, "msgid": None, "msgid_plural": None}
        current = None
        for line in block.splitlines():
            if line.startswith("#"):
                e["comments"].append(line)
                continue
            for key in ("msgctxt", "msgid_plural", "msgid"):
                if line.startswith(key + " "):
                    current = key
                    e[key] = json.loads(line[len(key) + 1:])
                    break
            else:
                if line.startswith("msgstr"):
                    current = None
                elif line.startswith('"') and current:
                    e[current] += json.loads(line)
        if e["msgid"]:
            yield e


def main():
    folder = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent / "assets/locale")
    out = [HEADER]
    for e in entries((folder / "rescue-boat.pot").read_text(encoding="utf-8")):
        lines = [c for c in e["comments"] if c.startswith("#:")]
        if e["msgctxt"] is not None:
            lines.append("msgctxt " + quote(e["msgctxt"]))
        lines.append("msgid " + quote(e["msgid"]))
        if e["msgid_plural"]:
            lines.append("msgid_plural " + quote(e["msgid_plural"]))
            lines.append("msgstr[0] " + quote(pseudo(e["msgid"])))
            lines.append("msgstr[1] " + quote(pseudo(e["msgid_plural"])))
        else:
            lines.append("msgstr " + quote(pseudo(e["msgid"])))
        out.append("\n".join(lines) + "\n")
    (folder / "qps.po").write_text("\n".join(out), encoding="utf-8")


if __name__ == "__main__":
    main()
