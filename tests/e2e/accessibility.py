"""What a screen reader meets in the running program, read over AT-SPI: every control of the
main window, the Settings dialog and the About box has a name, and Tab from the first control
reaches every control and link that can take the focus. Keys go through XTEST (xdotool).

Usage: accessibility.py PID   (on the program's session bus, with the accessibility bus up)
Prints each window's controls and its Tab walk; exit status 1 on any fault."""

import subprocess
import sys
import time

import pyatspi

# Roles a user acts on or reads as a control: each must have a name.
CONTROLS = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_LIST,
    pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_MENU_ITEM,
    pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_MENU, pyatspi.ROLE_LINK,
    pyatspi.ROLE_PROGRESS_BAR, pyatspi.ROLE_PAGE_TAB,
}

faults = []


def wait_for(what, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = what()
        if found:
            return found
        time.sleep(0.05)
    return None


def key(*names):
    subprocess.run(["xdotool", "key", *names], check=True)


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def showing(obj):
    return obj.getState().contains(pyatspi.STATE_SHOWING)


def walk(obj):
    """The showing objects below obj, in tree order."""
    for child in obj:
        if child is None or not showing(child):
            continue
        yield child
        yield from walk(child)


def window(app, role, name):
    for child in app:
        if child is not None and child.getRole() == role and child.name == name and showing(child):
            return child
    return None


def label(obj):
    return f"{obj.getRoleName()} \"{obj.name}\""


def focused(win):
    for obj in walk(win):
        if obj.getState().contains(pyatspi.STATE_FOCUSED):
            return obj
    return None


def check_window(win, title):
    print(f"== {title}")
    focusable = []
    for obj in walk(win):
        if obj.getRole() not in CONTROLS:
            continue
        description = f" ({obj.description})" if obj.description else ""
        print(f"   {label(obj)}{description}")
        if not obj.name.strip():
            faults.append(f"{title}: a {obj.getRoleName()} has no name")
        state = obj.getState()
        if (state.contains(pyatspi.STATE_FOCUSABLE) and state.contains(pyatspi.STATE_ENABLED)
                and obj.getRole() not in (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_MENU_ITEM,
                                          pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_MENU)):
            focusable.append(label(obj))
    return focusable


def tab_walk(win, title, focusable):
    """Tab until the focus comes back to where it started; every focusable control on the way."""
    start = wait_for(lambda: focused(win))
    if start is None:
        faults.append(f"{title}: nothing has the focus")
        return
    reached = [label(start)]
    current = start
    for _ in range(len(focusable) + 5):
        key("Tab")
        previous = current
        current = wait_for(lambda: (lambda f: f if f is not None and f != previous else None)(focused(win)), 5)
        if current is None:
            break
        if label(current) == reached[0]:
            break
        reached.append(label(current))
    print(f"   Tab: {' > '.join(reached)}")
    # A label that takes the focus is a link, and must say so.
    faults.extend(f"{title}: {r} takes the focus but is no link" for r in reached if r.startswith('label "'))
    # A group of radio buttons is one stop: Tab reaches the chosen one, the arrows the others.
    radio = 'radio button "'
    if any(r.startswith(radio) for r in reached):
        reached += [c for c in focusable if c.startswith(radio)]
    missing = [c for c in focusable if c not in reached]
    if missing:
        faults.append(f"{title}: Tab does not reach {', '.join(missing)}")


def check_dialog(app, keys, name, title):
    """Opens the dialog by its menu's access keys, checks it, and closes it with Esc."""
    for k in keys:
        key(k)
    dialog = wait_for(lambda: window(app, pyatspi.ROLE_DIALOG, name))
    if dialog is None:
        faults.append(f"{', '.join(keys)} did not open the {title}")
        return
    tab_walk(dialog, title, check_window(dialog, title))
    key("Escape")
    if not wait_for(lambda: window(app, pyatspi.ROLE_DIALOG, name) is None):
        faults.append(f"Esc did not close the {title}")


def main():
    pid = int(sys.argv[1])
    app = wait_for(lambda: application(pid), 30)
    if app is None:
        print("FAIL: the program is not on the accessibility bus")
        return 1
    title = "Orvane Wallpaper Changer"
    main_window = wait_for(lambda: next((w for w in app if w is not None and w.name.startswith(title)
                                         and showing(w)), None))
    if main_window is None:
        print("FAIL: no main window on the accessibility bus")
        return 1
    tab_walk(main_window, "main window", check_window(main_window, "main window"))

    # Control > Settings and Help > About by their access keys.
    check_dialog(app, ("alt+c", "e"), "Settings", "Settings dialog")
    check_dialog(app, ("alt+h", "a"), "Info", "About box")

    for fault in faults:
        print(f"FAIL: {fault}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
