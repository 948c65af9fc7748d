#!/usr/bin/env python3
"""Makes the game's page folder from the browser build's output: the big files under
content-hashed names (so a browser and the service worker may keep them for ever), the page and
the service worker told those names and sizes, the web app manifest and its icons.

  pack_page.py BUILD_DIR SOURCE_DIR PAGE_DIR
BUILD_DIR holds game.js, game.wasm and game.data as the compiler wrote them; SOURCE_DIR holds
index.html, sw.js and manifest.webmanifest with their "@PAGE_FILES@" and "@VERSION@" marks.
"""
import hashlib
import json
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import icons  # noqa: E402

BIG = ("game.js", "game.wasm", "game.data")


def hashed_name(name, data):
    stem, ext = os.path.splitext(name)
    return f"{stem}.{hashlib.sha256(data).hexdigest()[:12]}{ext}"


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def main():
    build, source, page = sys.argv[1:4]
    os.makedirs(page, exist_ok=True)
    files = {}
    keep = set()
    for name in BIG:
        with open(os.path.join(build, name), "rb") as f:
            data = f.read()
        out = hashed_name(name, data)
        write_if_changed(os.path.join(page, out), data)
        files[os.path.splitext(name)[1].lstrip(".")] = {"name": out, "size": len(data)}
        keep.add(out)
    # Old builds' hashed files go: the page names only this build's.
    for name in os.listdir(page):
        if name.startswith("game.") and name not in keep:
            os.remove(os.path.join(page, name))
    icon_dir = os.path.join(page, "icons")
    drawn = os.path.join(icon_dir, "icon-512.png")
    if not os.path.exists(drawn) or os.path.getmtime(drawn) < os.path.getmtime(icons.__file__):
        icons.main_into(icon_dir)
    icon_names = sorted("icons/" + n for n in os.listdir(icon_dir))

    with open(os.path.join(source, "manifest.webmanifest"), "rb") as f:
        manifest = f.read()
    with open(os.path.join(source, "index.html"), encoding="utf-8") as f:
        index = f.read().replace('"@PAGE_FILES@"', json.dumps(files, sort_keys=True))
    version = hashlib.sha256(json.dumps(files, sort_keys=True).encode() + index.encode() + manifest).hexdigest()[:12]
    cached = ["./", "index.html", "manifest.webmanifest"] + icon_names + [f["name"] for f in files.values()]
    with open(os.path.join(source, "sw.js"), encoding="utf-8") as f:
        sw = f.read().replace('"@PAGE_FILES@"', json.dumps(cached)).replace("@VERSION@", version)
    write_if_changed(os.path.join(page, "manifest.webmanifest"), manifest)
    write_if_changed(os.path.join(page, "index.html"), index.encode("utf-8"))
    write_if_changed(os.path.join(page, "sw.js"), sw.encode("utf-8"))


if __name__ == "__main__":
    main()
