"""The Layout section of docs/design.md against the tracked files: every top-level folder has an
entry, every entry names a path that exists, every C++ unit of the libraries, common/,
include/ and drivers/ is named (as its file name without extension, `_` read as `-` too) in
the entry of its top-level folder, and every folder of tests/ is named (as `NAME/`) in the
entry of tests/. Prints each omission and fails; skipped (77) outside a git checkout.

    layout_check.py SOURCE_DIR
"""
import os
import re
import subprocess
import sys

UNIT_SUFFIXES = (".cpp", ".h")
UNITS_OUTSIDE = ("tests", "bench", "fuzz", "tools", "java", "workflow", "cmake")
FOLDERS_NAMED = ("tests",)


def tracked_files(source_dir):
    listing = subprocess.run(["git", "-C", source_dir, "ls-files"], capture_output=True,
                             text=True)
    if listing.returncode != 0:
        print("not a git checkout: skipped")
        sys.exit(77)
    return listing.stdout.splitlines()


def layout_entries(page_text):
    """Entry path -> its text, from the indented block of the Layout section."""
    section = page_text.split("\n## Layout\n", 1)[1].split("\n## ", 1)[0]
    entries, current = {}, None
    for line in section.splitlines():
        entry = re.match(r"^    (\S+)\s*(.*)$", line)
        if entry:
            current = entry.group(1)
            entries[current] = entry.group(2)
        elif current and line.startswith("     "):
            entries[current] += " " + line.strip()
    return entries


def problems(source_dir, files, entries):
    top_folders = sorted({path.split("/")[0] for path in files if "/" in path})
    by_folder = {entry.split("/")[0]: text for entry, text in entries.items()}
    for folder in top_folders:
        if folder not in by_folder:
            yield "folder %s/ has no entry" % folder
    for entry in entries:
        if not os.path.exists(os.path.join(source_dir, entry)):
            yield "entry %s names no file or folder" % entry
    for path in files:
        folder, name = path.split("/")[0], os.path.basename(path)
        if "/" not in path or folder in UNITS_OUTSIDE or not name.endswith(UNIT_SUFFIXES):
            continue
        unit = os.path.splitext(name)[0]
        words = set(re.findall(r"[\w-]+", by_folder.get(folder, "")))
        if unit not in words and unit.replace("_", "-") not in words:
            yield "unit %s is not named in the entry of %s/" % (path, folder)
    for path in files:
        parts = path.split("/")
        if len(parts) > 2 and parts[0] in FOLDERS_NAMED:
            named = r"(?<![\w/-])%s/" % re.escape(parts[1])
            if not re.search(named, by_folder.get(parts[0], "")):
                yield "folder %s/%s/ is not named in the entry of %s/" % (
                    parts[0], parts[1], parts[0])


def main():
    source_dir = sys.argv[1]
    files = tracked_files(source_dir)
    with open(os.path.join(source_dir, "docs", "design.md")) as design:
        entries = layout_entries(design.read())
    found = sorted(set(problems(source_dir, files, entries)))
    for problem in found:
        print("docs/design.md Layout: " + problem)
    if found:
        print("FAIL: the Layout section has drifted from the tree")
        return 1
    print("the Layout section names every folder and unit")
    return 0


if __name__ == "__main__":
    sys.exit(main())
