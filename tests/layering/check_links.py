#!/usr/bin/env python3
"""Fails when a library's link line and its includes disagree: a library of src/ (the engine's
folders and the game's) must link exactly the libraries whose headers its sources include, so
the build graph tells the truth. Usage: check_links.py <source tree>"""
import os
import re
import sys

root = os.path.join(sys.argv[1], "src")
folders = [os.path.join("platform", d) for d in sorted(os.listdir(os.path.join(root, "platform")))]
folders += ["persistence", "services", "customization", "challenges", "rig", "gameplay", "ui",
            "replay", "online"]

lib_of_folder, links = {}, {}
for folder in folders:
    path = os.path.join(root, folder, "CMakeLists.txt")
    if not os.path.exists(path):
        continue
    text = open(path).read()
    added = re.search(r"add_library\((\w+)", text)
    lib = added.group(1) if added else re.search(r"target_sources\((\w+)", text).group(1)
    lib_of_folder[folder] = lib
    for line in re.findall(r"target_link_libraries\(%s\s+(?:PUBLIC|PRIVATE)([^)]*)\)" % lib, text):
        links.setdefault(lib, set()).update(w for w in line.split() if w.startswith("hf_"))

included = {}
for folder, lib in lib_of_folder.items():
    base = os.path.join(root, folder)
    for here, subs, files in os.walk(base):
        # A folder with a CMakeLists of its own is another library.
        subs[:] = [s for s in subs if not os.path.exists(os.path.join(here, s, "CMakeLists.txt"))]
        for name in files:
            if not name.endswith((".cpp", ".h")):
                continue
            for header in re.findall(r'#include "([^"]+)"', open(os.path.join(here, name)).read()):
                parts = header.split("/")
                owner = "/".join(parts[:2]) if parts[0] == "platform" else parts[0]
                theirs = lib_of_folder.get(owner)
                if theirs and theirs != lib:
                    included.setdefault(lib, set()).add(theirs)

faults = 0
for lib in sorted(set(lib_of_folder.values())):
    have, need = links.get(lib, set()), included.get(lib, set())
    for extra in sorted(have - need):
        print(f"links: {lib} links {extra} but includes none of its headers")
        faults += 1
    for missing in sorted(need - have):
        print(f"links: {lib} includes headers of {missing} but does not link it")
        faults += 1
print(f"links: {faults} fault(s)" if faults else "links: every link line matches its includes")
sys.exit(1 if faults else 0)
