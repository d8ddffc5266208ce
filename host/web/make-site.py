#!/usr/bin/env python3
"""Writes the web site: the page, the program (JavaScript and WebAssembly), the resource tree under
game/ with the font the browser build draws text with, and manifest.json, the list of the tree's
files with their sizes that the page's loader fetches: first the ones the game starts with, then,
by group, the files under the folders named --later (the activities'), which the page fetches when
a loading scene names one of them, and all in the background once the game runs."""

import argparse
import gzip
import json
import os
import shutil
from pathlib import Path


def copy_if_changed(source: Path, target: Path) -> None:
    if target.exists():
        a, b = source.stat(), target.stat()
        if a.st_size == b.st_size and int(a.st_mtime) == int(b.st_mtime):
            return
    target.parent.mkdir(parents=True, exist_ok=True)
    shutil.copy2(source, target)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--site", required=True, type=Path)
    parser.add_argument("--resources", required=True, type=Path, help="the generated resource tree")
    parser.add_argument("--program", required=True, help="the program's path without .js/.wasm")
    parser.add_argument("--page", required=True, type=Path, help="the page's own files")
    parser.add_argument("--font", required=True, type=Path)
    parser.add_argument("--later", nargs="*", default=[], help="folders whose files come later")
    args = parser.parse_args()

    site: Path = args.site
    site.mkdir(parents=True, exist_ok=True)
    for name in ("index.html", "sparkle.js", "sparkle.css"):
        copy_if_changed(args.page / name, site / name)
    icon = args.resources / "desktop/icons/hicolor/64x64/apps/org.sparklesalon.SparkleSalon.png"
    if icon.exists():
        copy_if_changed(icon, site / "icon.png")
    program_bytes = 0
    for suffix in (".js", ".wasm"):
        source = Path(args.program + suffix)
        copy_if_changed(source, site / ("sparkle-salon" + suffix))
        program_bytes += source.stat().st_size

    # The tree as the game sees it: assets/ (sounds, data, pictures under assets/iPhone/).
    wanted = {}
    assets = args.resources / "assets"
    for folder, _, files in os.walk(assets):
        for name in files:
            source = Path(folder) / name
            wanted[Path("game") / source.relative_to(args.resources)] = source
    wanted[Path("game/assets/fonts") / args.font.name] = args.font
    for target, source in wanted.items():
        copy_if_changed(source, site / target)
    # Files of an older tree would be fetched for nothing: they go.
    for folder, _, files in os.walk(site / "game"):
        for name in files:
            path = Path(folder) / name
            if path.relative_to(site) not in wanted:
                path.unlink()

    first, later = [], []
    for path in sorted(wanted, key=str):
        size = (site / path).stat().st_size
        group = next((part for part in path.parts[1:-1] if part in args.later), None)
        if group is None:
            first.append([str(path), size])
        else:
            later.append([str(path), size, group])
    manifest = {
        "program": program_bytes,
        "total": sum(size for _, size in first),
        "files": first,
        "later": later,
    }
    (site / "manifest.json").write_text(json.dumps(manifest, separators=(",", ":")) + "\n")
    # What compresses well is also kept compressed, for a server that sends it so (ours does).
    for name in ("sparkle-salon.wasm", "sparkle-salon.js", "sparkle.js", "manifest.json"):
        source = site / name
        packed = site / (name + ".gz")
        if not packed.exists() or packed.stat().st_mtime < source.stat().st_mtime:
            packed.write_bytes(gzip.compress(source.read_bytes(), 9, mtime=0))


if __name__ == "__main__":
    main()
