#!/usr/bin/env python3
"""make-release-zip.py <release folder> <readme> <out.zip> <top folder name>

The release zip of one architecture: the release folder's files under one top folder, without
the stand-ins of its testbed/ folder, and the readme as README.txt with Windows line ends."""
import os
import sys
import zipfile


def main(folder, readme, out, top):
    entries = []
    for root, dirs, files in os.walk(folder):
        dirs[:] = sorted(d for d in dirs if not (root == folder and d == "testbed"))
        for name in sorted(files):
            path = os.path.join(root, name)
            entries.append((path, os.path.relpath(path, folder).replace(os.sep, "/")))
    tmp = out + ".part"
    with zipfile.ZipFile(tmp, "w", zipfile.ZIP_DEFLATED) as z:
        with open(readme, encoding="utf-8") as f:
            z.writestr(top + "/README.txt", f.read().replace("\r\n", "\n").replace("\n", "\r\n"))
        for path, rel in entries:
            z.write(path, top + "/" + rel)
    os.replace(tmp, out)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
