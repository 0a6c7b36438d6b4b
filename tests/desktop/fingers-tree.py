#!/usr/bin/python3
# The recognition window, tessaryn-fingers, as a screen reader reads it through AT-SPI.
#   fingers-tree.py calls PID          waits until no slot is busy; prints each slot's call
#   fingers-tree.py centre PID NAME    prints the screen centre "X Y" of the button NAME
#   fingers-tree.py code PID           prints the code line's accessible name
#   fingers-tree.py picture PID FINGER prints the description of FINGER's picture (e.g. 左手食指)
#   fingers-tree.py alert PID          prints the buttons of the window's message box
#   fingers-tree.py misread PID        prints what a screen reader would misread (see misread)
# Waits up to WAIT_SECONDS for the window on the accessibility bus (the calls up to three
# times as long); prints what is wrong and exits 1.
import os
import re
import sys
import time

import pyatspi

WINDOW_TITLE = "Tessaryn指纹识别"
CALL = re.compile(r"^[左右]手(拇指|食指|中指|无名指|小指) 结果：")
SLOT_TITLE = re.compile(r"^[左右]手(拇指|食指|中指|无名指|小指)$")
WAIT = float(os.environ.get("WAIT_SECONDS", "10"))


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def find_window(pid, role=pyatspi.ROLE_FRAME):
    deadline = time.monotonic() + WAIT
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                for window in app:
                    if window.name == WINDOW_TITLE and window.getRole() == role:
                        return window
        time.sleep(0.1)
    seen = [(app.get_process_id(), [(window.name, window.getRoleName()) for window in app])
            for app in pyatspi.Registry.getDesktop(0) if app is not None]
    fail(f"no frame titled {WINDOW_TITLE} on the accessibility bus; there are: {seen}")


def descendants(node):
    for child in node:
        yield child
        yield from descendants(child)


def named(window, predicate):
    return [node for node in descendants(window) if node.name and predicate(node.name)]


def calls(window):
    deadline = time.monotonic() + 3 * WAIT
    while time.monotonic() < deadline:
        found = [node.name for node in named(window, CALL.match)]
        if len(found) == 5 and not any("正在识别" in name for name in found):
            return found
        time.sleep(0.2)
    fail(f"the slots did not settle: {found}")


def misread(window):
    """The objects on screen that a screen reader would read wrongly: a bare container
    (filler) with a name, as Qt names a widget of a kind it does not know after the group
    box round it, and a label named just its slot's title, as Qt names an empty label."""
    for node in descendants(window):
        if not node.getState().contains(pyatspi.STATE_SHOWING):
            continue
        role = node.getRole()
        if (role == pyatspi.ROLE_FILLER and node.name) or (
                role == pyatspi.ROLE_LABEL and SLOT_TITLE.match(node.name)):
            yield f"{node.getRoleName()} {node.name!r}"


def the_one(window, name):
    found = named(window, lambda text: text == name)
    if len(found) != 1:
        fail(f"{len(found)} objects named {name!r}, not one")
    return found[0]


if __name__ == "__main__":
    if len(sys.argv) < 3 or sys.argv[1] not in ("calls", "centre", "code", "picture", "alert",
                                               "misread"):
        fail(f"usage: {sys.argv[0]} calls PID | centre PID NAME | code PID | picture PID FINGER"
             " | alert PID | misread PID")
    command, pid = sys.argv[1], int(sys.argv[2])
    if command == "alert":
        for node in descendants(find_window(pid, pyatspi.ROLE_ALERT)):
            if node.getRole() == pyatspi.ROLE_PUSH_BUTTON:
                print(node.name)
        sys.exit(0)
    window = find_window(pid)
    if command == "calls":
        print("\n".join(calls(window)))
    elif command == "centre":
        x, y, width, height = the_one(window, sys.argv[3]).queryComponent().getExtents(
            pyatspi.DESKTOP_COORDS)
        print(x + width // 2, y + height // 2)
    elif command == "misread":
        print("\n".join(misread(window)))
    elif command == "code":
        print(named(window, lambda text: text.startswith("指纹代码 "))[0].name)
    else:
        print(the_one(window, sys.argv[3] + "的照片").description)
