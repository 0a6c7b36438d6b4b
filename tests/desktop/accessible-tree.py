#!/usr/bin/python3
# The program's window as a screen reader reads it through AT-SPI.
#   accessible-tree.py check PID        names, roles, states, the links' action, the buddy
#   accessible-tree.py press PID NAME   invokes the action of the link called NAME
#   accessible-tree.py alert PID        prints the buttons of the program's error box
# Waits up to WAIT_SECONDS for the window on the accessibility bus; prints what is wrong
# and exits 1.
import os
import sys
import time

import pyatspi

WINDOW_TITLE = "Tessaryn查询"
PROMPT = "男左手女右手 o:为斗 X:为簸箕："
VERSION_TEXT = "1.2.20130224"
LINKS = ("Tessaryn在线版", "Dorvane算命网")


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def find_window(pid, role):
    deadline = time.monotonic() + float(os.environ.get("WAIT_SECONDS", "10"))
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                for window in app:
                    if window.name == WINDOW_TITLE and window.getRole() == role:
                        return window
        time.sleep(0.1)
    fail(f"no {pyatspi.Role(role)} titled {WINDOW_TITLE} on the accessibility bus")


def descendants(node):
    for child in node:
        yield child
        yield from descendants(child)


def the_one(window, role, name):
    found = [node for node in descendants(window) if node.getRole() == role and node.name == name]
    if len(found) != 1:
        fail(f"{len(found)} objects of role {pyatspi.Role(role)} named {name!r}, not one")
    return found[0]


def relation_targets(node, kind):
    return [relation.getTarget(i)
            for relation in node.getRelationSet() if relation.getRelationType() == kind
            for i in range(relation.getNTargets())]


def action_names(node):
    action = node.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def check(window):
    the_one(window, pyatspi.ROLE_TEXT, "测算结果")

    version = the_one(window, pyatspi.ROLE_TEXT, "版本号")
    states = version.getState()
    if not states.contains(pyatspi.STATE_READ_ONLY) or states.contains(pyatspi.STATE_EDITABLE):
        fail("the version field is not read-only, or says it is editable")
    if version.queryText().getText(0, -1) != VERSION_TEXT:
        fail("the version field does not read " + VERSION_TEXT)

    for name in LINKS:
        link = the_one(window, pyatspi.ROLE_LINK, name)
        if "Press" not in action_names(link):
            fail(f"the link {name} has no action to press: {action_names(link)}")
        if link.getState().contains(pyatspi.STATE_FOCUSABLE):
            fail(f"the link {name} takes the focus")

    prompt = the_one(window, pyatspi.ROLE_LABEL, PROMPT)
    code_lists = [node for node in descendants(window) if node.getRole() == pyatspi.ROLE_COMBO_BOX]
    if len(code_lists) != 1:
        fail(f"{len(code_lists)} code lists, not one")
    if relation_targets(prompt, pyatspi.RELATION_LABEL_FOR) != code_lists:
        fail("the prompt is not the label for the code list")
    if relation_targets(code_lists[0], pyatspi.RELATION_LABELLED_BY) != [prompt]:
        fail("the code list is not labelled by the prompt")


def press(window, name):
    link = the_one(window, pyatspi.ROLE_LINK, name)
    action = link.queryAction()
    if not action.doAction(action_names(link).index("Press")):
        fail(f"the link {name} refused its action")


if __name__ == "__main__":
    if len(sys.argv) < 3 or sys.argv[1] not in ("check", "press", "alert"):
        fail(f"usage: {sys.argv[0]} check PID | press PID NAME | alert PID")
    command, pid = sys.argv[1], int(sys.argv[2])
    if command == "alert":
        alert = find_window(pid, pyatspi.ROLE_ALERT)
        for node in descendants(alert):
            if node.getRole() == pyatspi.ROLE_PUSH_BUTTON:
                print(node.name)
        sys.exit(0)
    # The main window is found as a frame: a window of another role fails here.
    window = find_window(pid, pyatspi.ROLE_FRAME)
    if command == "check":
        check(window)
    else:
        press(window, sys.argv[3])
