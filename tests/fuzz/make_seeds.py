#!/usr/bin/env python3
"""Seed corpora for the fuzz targets, made at build time from the test scripts.

make_seeds.py SCRIPTS_DIR FUNCTION_TABLE OUT_DIR
  OUT_DIR/script/NAME.vsk   every test script, as UTF-8, but those that build texts thousands of
                            characters long on purpose (繰り返せ 500 times or more): they take
                            seconds each, and the fuzzer works on small inputs
  OUT_DIR/call/N            "function name\\nargument text" for every call form the scripts write,
                            and one plain call for each function they never call
"""
import hashlib
import pathlib
import re
import sys


def read_script(path):
    data = path.read_bytes()
    if data.startswith(b"\xef\xbb\xbf"):
        data = data[3:]
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return data.decode("cp932", errors="replace")


def function_names(table):
    """The names of every row of the function table, in order."""
    names = []
    for row in re.finditer(r'\{u"([^"]+)", *-?\d+, *u"[^"]*"\}', table.read_text(encoding="utf-8")):
        names.extend(n for n in row.group(1).split(",") if n)
    return names


def call_forms(text, names):
    """(name, argument text) for each name followed by a bracket, up to its matching bracket."""
    pairs = {"（": "）", "(": ")"}
    for name in names:
        start = 0
        while (at := text.find(name, start)) >= 0:
            start = at + len(name)
            if start >= len(text) or text[start] not in pairs:
                continue
            opening, closing = text[start], pairs[text[start]]
            depth = 0
            for end in range(start, min(len(text), start + 2000)):
                if text[end] == opening:
                    depth += 1
                elif text[end] == closing:
                    depth -= 1
                    if depth == 0:
                        yield name, text[start + 1:end]
                        break
                elif text[end] == "\n":
                    break


def builds_long_texts(text):
    return any(int(n) >= 500 for n in re.findall(r"繰り返せ[（(]\s*(\d+)", text))


def write_unique(folder, content):
    data = content.encode("utf-8")
    (folder / hashlib.sha1(data).hexdigest()[:16]).write_bytes(data)


def main():
    scripts, table, out = (pathlib.Path(a) for a in sys.argv[1:4])
    script_dir, call_dir = out / "script", out / "call"
    for folder in (script_dir, call_dir):
        folder.mkdir(parents=True, exist_ok=True)
        for old in folder.iterdir():
            old.unlink()
    names = function_names(table)
    called = set()
    for path in sorted(scripts.glob("*.vsk")):
        text = read_script(path).replace("\r\n", "\n")
        if not builds_long_texts(text):
            (script_dir / path.name).write_text(text, encoding="utf-8")
        for name, arguments in call_forms(text, names):
            called.add(name)
            write_unique(call_dir, f"{name}\n{arguments}")
    for name in names:
        if name not in called:
            write_unique(call_dir, f"{name}\n「あいう」,2")
    print(f"seeds: {len(list(script_dir.iterdir()))} scripts, {len(list(call_dir.iterdir()))} calls")


if __name__ == "__main__":
    main()
