#!/usr/bin/python3
"""Prints what a screen reader reads of a running Palvexa: each window's accessibility tree
over AT-SPI, one line per object (role, name, description, states), in reading order.

Lines marked "!!" are controls a candidate works that have no name. Exits 1 when there are any.

Run the program on an X display with the accessibility bus, then dump from the same session:

    dbus-run-session -- sh -c '
        QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 build/bin/palvexa &
        sleep 2; /usr/bin/python3 scripts/atspi_dump.py'

    scripts/atspi_dump.py [--app palvexa] [--all] [--window CAPTION]

--all also lists objects that are not showing (hidden controls); --window keeps only the
windows whose caption contains CAPTION. Needs python3-pyatspi and at-spi2-core.
"""

import argparse
import sys

import pyatspi

# Roles of the controls a candidate works: each needs a name to be found by.
INTERACTIVE = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_MENU,
    pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_IMAGE, pyatspi.ROLE_CHART,
    pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_ITEM, pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_LINK, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM,
}

STATES = [
    (pyatspi.STATE_FOCUSABLE, "focusable"), (pyatspi.STATE_FOCUSED, "FOCUSED"),
    (pyatspi.STATE_CHECKABLE, "checkable"), (pyatspi.STATE_CHECKED, "checked"),
    (pyatspi.STATE_SELECTED, "selected"), (pyatspi.STATE_EXPANDED, "expanded"),
    (pyatspi.STATE_EDITABLE, "editable"), (pyatspi.STATE_READ_ONLY, "read-only"),
    (pyatspi.STATE_IS_DEFAULT, "default"), (pyatspi.STATE_MODAL, "modal"),
    (pyatspi.STATE_ACTIVE, "active"),
]


def one_line(text, limit=90):
    text = (text or "").replace("\n", "\\n")
    return text if len(text) <= limit else text[:limit - 1] + "…"


def describe(acc):
    states = acc.getState()
    flags = [label for state, label in STATES if states.contains(state)]
    if not states.contains(pyatspi.STATE_ENABLED):
        flags.append("DISABLED")
    if not states.contains(pyatspi.STATE_SHOWING):
        flags.append("hidden")
    parts = [acc.getRoleName(), repr(one_line(acc.name))]
    if acc.description:
        parts.append("desc=" + repr(one_line(acc.description)))
    try:
        value = acc.queryValue().currentValue
        parts.append(f"value={value:g}")
    except NotImplementedError:
        pass
    if flags:
        parts.append("[" + " ".join(flags) + "]")
    return " ".join(parts)


def walk(acc, depth, show_all, out, problems):
    try:
        showing = acc.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:  # the object went away while we read
        return
    if not showing and not show_all and depth > 1:
        return
    unnamed = (acc.getRole() in INTERACTIVE and not (acc.name or "").strip() and showing)
    line = ("!! " if unnamed else "   ") + "  " * depth + describe(acc)
    out.append(line)
    if unnamed:
        problems.append(line.strip())
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, show_all, out, problems)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--app", default="palvexa", help="application name (default palvexa)")
    parser.add_argument("--all", action="store_true", help="also list hidden objects")
    parser.add_argument("--window", help="only windows whose caption contains this")
    args = parser.parse_args()

    desktop = pyatspi.Registry.getDesktop(0)
    apps = [a for a in desktop if a is not None and (a.name or "").lower() == args.app.lower()]
    if not apps:
        names = ", ".join(repr(a.name) for a in desktop if a is not None)
        print(f"no application {args.app!r} on the accessibility bus (found: {names})",
              file=sys.stderr)
        return 2
    out, problems = [], []
    for app in apps:
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if window is None:
                continue
            if args.window and args.window.lower() not in (window.name or "").lower():
                continue
            if not window.getState().contains(pyatspi.STATE_SHOWING) and not args.all:
                continue
            out.append(f"== window {window.name!r}")
            walk(window, 0, args.all, out, problems)
    print("\n".join(out))
    if problems:
        print(f"\n{len(problems)} unnamed control(s):")
        print("\n".join(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
