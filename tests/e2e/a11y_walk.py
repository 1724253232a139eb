#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Walks the program's accessibility tree as a screen reader sees it through
# AT-SPI, and prints each control the focus can reach that has no name.
#   usage: a11y_walk.py TITLE...   (the windows that must be in the tree)
# Exits 1 when a window is missing or a control is unnamed.
import sys
import time

import pyatspi

CELLS = {pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE, pyatspi.ROLE_LIST}


def program():
    # The bus tells of an application a moment after it registers.
    for _ in range(50):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "tarvin":
                return app
        time.sleep(0.1)
    return None


def walk(node, path, unnamed, seen, depth=0):
    if node is None or depth > 40:
        return
    states = node.getState()
    role = node.getRoleName()
    if states.contains(pyatspi.STATE_FOCUSABLE) and states.contains(pyatspi.STATE_SHOWING):
        seen.append(path)
        if not (node.name or "").strip():
            unnamed.append(f"{path} / {role}")
    # A table's cells are its rows, not controls of their own.
    if node.getRole() in CELLS:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        walk(child, f"{path} / {role} {(node.name or '')!r}", unnamed, seen, depth + 1)


def main():
    app = program()
    if app is None:
        print("the program is not on the accessibility bus")
        return 1
    titles = [app.getChildAtIndex(i).name for i in range(app.childCount)]
    missing = [t for t in sys.argv[1:] if t not in titles]
    for t in missing:
        print(f"window {t!r} not in the tree (there: {titles})")
    unnamed, seen = [], []
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and window.getState().contains(pyatspi.STATE_SHOWING):
            walk(window, repr(window.name), unnamed, seen)
    for u in unnamed:
        print(f"no name: {u}")
    # A tree with nothing the focus reaches was not read at all.
    if not seen:
        print("no control the focus reaches")
        return 1
    print(f"{len(seen)} controls in {titles}")
    return 1 if missing or unnamed else 0


sys.exit(main())
