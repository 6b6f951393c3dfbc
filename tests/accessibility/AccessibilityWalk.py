#!/usr/bin/python3
"""Walks the real program's windows as a screen reader sees them, over AT-SPI.

Run under a virtual display and a private session bus:
    xvfb-run -a dbus-run-session -- AccessibilityWalk.py QUILMAR FIXTURE

The start window and the new-password window, then a run through one question of each of the
eight kinds, then the report and the result window: in each, every control the user can reach
must have an interactive role and a name, and the control that takes the keyboard focus must
be reported as focused. The run is driven the way assistive technology drives it: through the
controls' actions and typed keys, never the mouse.
"""

import ctypes
import os
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

INTERACTIVE_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON,
    pyatspi.ROLE_TOGGLE_BUTTON,
    pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_LIST_ITEM,
    pyatspi.ROLE_LIST,
    pyatspi.ROLE_TEXT,
    pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_PASSWORD_TEXT,
    pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_TREE,
    pyatspi.ROLE_TREE_TABLE,
    pyatspi.ROLE_TABLE_CELL,
    pyatspi.ROLE_MENU_ITEM,
}
# A read-only page the keyboard can reach to scroll and read it.
READING_ROLES = {
    pyatspi.ROLE_LABEL,
    pyatspi.ROLE_DOCUMENT_FRAME,
    pyatspi.ROLE_DOCUMENT_TEXT,
    pyatspi.ROLE_DOCUMENT_WEB,
}
TIMEOUT = 20.0
failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message, flush=True)


# --- what a screen reader hears: (event type, name of the control it came from)
heard = []


def on_event(event):
    try:
        heard.append((event.type, event.source.name or ""))
    except Exception:
        pass


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def expect_heard(kind, name_part, where, since=0):
    """An event heard after the first `since` ones, so that an earlier one cannot answer."""
    try:
        wait_for("%s from %r" % (kind, name_part), lambda: any(
            heard_kind.startswith(kind) and name_part in name
            for heard_kind, name in heard[since:]),
            timeout=5)
    except RuntimeError:
        fail("%s: no %s event from a control named like %r" % (where, kind, name_part))


def wait_for(what, produce, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        pump()
        result = produce()
        if result:
            return result
        time.sleep(0.1)
    raise RuntimeError("timed out waiting for " + what)


def children(accessible):
    try:
        return [child for child in accessible if child is not None]
    except Exception:
        return []


def descendants(accessible):
    for child in children(accessible):
        yield child
        yield from descendants(child)


def showing(accessible):
    try:
        return accessible.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def has_state(accessible, state):
    try:
        return accessible.getState().contains(state)
    except Exception:
        return False


def describe(accessible):
    text = "%s %r" % (accessible.getRoleName(), accessible.name)
    parent = accessible.parent
    if parent is not None and parent.getRole() != pyatspi.ROLE_APPLICATION:
        text += " in %s %r" % (parent.getRoleName(), parent.name)
    return text


# --- the X server: the walk gives the program's window the keyboard, as a window manager would


class X11:
    def __init__(self):
        self.lib = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.lib.XOpenDisplay.restype = ctypes.c_void_p
        self.lib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.lib.XQueryTree.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
            ctypes.POINTER(ctypes.c_uint)]
        self.lib.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                        ctypes.POINTER(ctypes.c_char_p)]
        self.lib.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                            ctypes.c_ulong]
        self.lib.XRaiseWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.lib.XFlush.argtypes = [ctypes.c_void_p]
        self.lib.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
            ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        self.lib.XInternAtom.restype = ctypes.c_ulong
        self.lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.lib.XFree.argtypes = [ctypes.c_void_p]
        self.display = self.lib.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("no X display")
        self.net_wm_name = self.lib.XInternAtom(self.display, b"_NET_WM_NAME", 0)
        self.utf8 = self.lib.XInternAtom(self.display, b"UTF8_STRING", 0)

    def title(self, window):
        kind = ctypes.c_ulong()
        format_ = ctypes.c_int()
        count = ctypes.c_ulong()
        after = ctypes.c_ulong()
        data = ctypes.c_void_p()
        self.lib.XGetWindowProperty(self.display, window, self.net_wm_name, 0, 1024, 0,
                                    self.utf8, ctypes.byref(kind), ctypes.byref(format_),
                                    ctypes.byref(count), ctypes.byref(after),
                                    ctypes.byref(data))
        if not data.value:
            return ""
        title = ctypes.string_at(data.value, count.value).decode("utf-8", "replace")
        self.lib.XFree(data)
        return title

    def windows(self, window):
        root = ctypes.c_ulong()
        parent = ctypes.c_ulong()
        found = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_uint()
        if not self.lib.XQueryTree(self.display, window, ctypes.byref(root),
                                   ctypes.byref(parent), ctypes.byref(found),
                                   ctypes.byref(count)):
            return []
        result = [found[index] for index in range(count.value)]
        if found:
            self.lib.XFree(found)
        return result

    def focus(self, title):
        """Gives the keyboard to the top-level window with this title; false if none."""
        for window in self.windows(self.lib.XDefaultRootWindow(self.display)):
            if self.title(window) == title:
                self.lib.XRaiseWindow(self.display, window)
                self.lib.XSetInputFocus(self.display, window, 2, 0)  # RevertToParent, now
                self.lib.XFlush(self.display)
                return True
        return False


# --- the program


class Program:
    def __init__(self, binary, arguments, environment):
        self.process = subprocess.Popen([binary] + arguments, env=environment)
        desktop = pyatspi.Registry.getDesktop(0)
        self.app = wait_for("the program on the accessibility bus", lambda: next(
            (app for app in children(desktop) if app.name == "Quilmar 2"), None))

    def window(self, title_part):
        return wait_for("a window named like " + repr(title_part), lambda: next(
            (window for window in children(self.app)
             if title_part in (window.name or "") and showing(window)), None))

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()


def control(window, role, name_part):
    return wait_for("%s named like %r" % (role, name_part), lambda: next(
        (item for item in descendants(window)
         if item.getRoleName() == role and name_part in (item.name or "") and showing(item)),
        None), timeout=5)


def act(accessible):
    """Presses or toggles a control through its action, as a screen reader does."""
    action = accessible.queryAction()
    names = [action.getName(index).lower() for index in range(action.nActions)]
    for wanted in ("press", "toggle"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return
    raise RuntimeError("no press action on " + describe(accessible) + ": " + repr(names))


def press_when_enabled(window, name):
    button = control(window, "push button", name)
    wait_for(name + " enabled", lambda: has_state(button, pyatspi.STATE_ENABLED), timeout=5)
    act(button)


def key(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
    time.sleep(0.05)


def type_text(text):
    for character in text:
        key(0xFF09 if character == "\t" else ord(character))


# --- the checks


def audit(window, where):
    """Every control a user can reach has an interactive role (or is a page to read) and a
    name."""
    checked = 0
    for item in descendants(window):
        if not showing(item):
            continue
        reachable = has_state(item, pyatspi.STATE_FOCUSABLE)
        if not reachable and item.getRole() not in INTERACTIVE_ROLES:
            continue
        if item.getRole() in (pyatspi.ROLE_LIST, pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE) \
                and not reachable:
            continue
        checked += 1
        if item.getRole() not in INTERACTIVE_ROLES | READING_ROLES:
            fail("%s: %s can take the focus but has no interactive role" % (where,
                                                                              describe(item)))
        elif not (item.name or "").strip():
            fail("%s: %s has no name" % (where, describe(item)))
    print("%s: %d controls checked" % (where, checked), flush=True)
    if checked == 0:
        fail(where + ": no control found")


def focused_control(window):
    return next((item for item in descendants(window)
                 if showing(item) and has_state(item, pyatspi.STATE_FOCUSED)), None)


def expect_focus_reported(x11, window, where, since=None):
    """The keyboard is given to the window and Tab moves it: the control is reported focused."""
    # Reported since `since`: when the control was given the focus as it was shown, when the
    # window takes the keyboard or when Tab moves on (in an entry box Tab is typed).
    pump()
    if since is None:
        since = len(heard)
    if not x11.focus(window.name):
        fail("%s: no X window titled %r" % (where, window.name))
        return
    time.sleep(0.3)
    key(0xFF09)  # Tab
    try:
        item = wait_for("a focused control", lambda: focused_control(window), timeout=5)
    except RuntimeError:
        fail(where + ": no control is reported as focused after Tab")
        return
    print("%s: focus on %s" % (where, describe(item)), flush=True)
    expect_heard("object:state-changed:focused", item.name or "", where, since)
    if not (item.name or "").strip() or item.getRole() not in INTERACTIVE_ROLES:
        fail("%s: the focused control %s is not a named control" % (where, describe(item)))


# --- the walk


def walk_start_window(binary, environment, x11):
    program = Program(binary, [], environment)
    try:
        start = program.window("Quilmar 2")
        control(start, "push button", "Начать тестирование")
        audit(start, "start window")
        expect_focus_reported(x11, start, "start window")
        act(control(start, "push button", "Настройки"))
        password = program.window("пароль")
        audit(password, "new password window")
        expect_focus_reported(x11, password, "new password window")
    finally:
        program.stop()


def answer_question(window, kind):
    if kind == "single":
        pump()
        since = len(heard)
        act(control(window, "radio button", "Вариант 2: Париж"))
        expect_heard("object:state-changed:checked", "Вариант 2: Париж", "single question", since)
    elif kind == "multiple":
        act(control(window, "check box", "Вариант 1: Два"))
        act(control(window, "check box", "Вариант 3: Четыре"))
    elif kind == "fact":
        act(control(window, "radio button", "Вариант 1"))
    elif kind in ("order", "match"):
        act(control(window, "list item", "Строка 1"))
        act(control(window, "push button", "Переместить выбранную строку ниже"))
        time.sleep(0.5)
    else:
        entry = control(window, "text", "Ответ")
        act(entry)
        type_text({"input": "answer", "range": "5\t10", "belong": "7.5"}[kind])
    press_when_enabled(window, "Ответить")


def walk_run(binary, environment, x11, test):
    program = Program(binary, [test], environment)
    try:
        testing = program.window("Все виды")
        x11.focus(testing.name)
        question_shown = 0
        for number, kind in enumerate(("single", "multiple", "input", "range", "belong",
                                       "order", "match", "fact"), start=1):
            wait_for("question %d" % number, lambda: control(
                testing, "label", "Вопрос: %d из 8" % number))
            where = "testing window, %s question" % kind
            if number > 1:
                expect_heard("object:property-change:accessible-name",
                             "Вопрос: %d из 8" % number, where)
            audit(testing, where)
            expect_focus_reported(x11, testing, where, question_shown)
            pump()
            question_shown = len(heard)
            answer_question(testing, kind)
        report = program.window("Подробный отчет")
        audit(report, "report window")
        result = program.window("Результат")
        audit(result, "result window")
        expect_focus_reported(x11, result, "result window")
    finally:
        program.stop()


def main():
    if len(sys.argv) != 3:
        print("usage: AccessibilityWalk.py QUILMAR FIXTURE", file=sys.stderr)
        return 2
    binary, fixture = sys.argv[1:]
    # The accessibility bus starts with the first client; the desktop's switch is turned on,
    # as a screen reader turns it on.
    subprocess.run(["dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply",
                    "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                    "string:org.a11y.Status", "string:IsEnabled", "variant:boolean:true"],
                   check=True, stdout=subprocess.DEVNULL)
    pyatspi.Registry.registerEventListener(on_event, "object:state-changed:checked",
                                           "object:state-changed:focused",
                                           "object:property-change:accessible-name")
    x11 = X11()
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([fixture, folder], check=True)
        # The user's own folders too, so that the walk never touches the real user's files.
        environment = dict(os.environ,
                           QUILMAR_REGISTRY=os.path.join(folder, "registry.reg"),
                           XDG_DATA_HOME=os.path.join(folder, "data"),
                           XDG_CONFIG_HOME=os.path.join(folder, "config"),
                           XDG_CACHE_HOME=os.path.join(folder, "cache"),
                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           QT_ACCESSIBILITY="1")
        walk_start_window(binary, environment, x11)
        walk_run(binary, environment, x11, os.path.join(folder, "walk.qlm"))
    if failures:
        print("%d problems found" % len(failures))
        return 1
    print("every control has an interactive role and a name")
    return 0


if __name__ == "__main__":
    sys.exit(main())
