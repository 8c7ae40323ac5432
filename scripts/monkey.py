#!/usr/bin/env python3
"""A monkey for Brimo and the grid demos: random keys, clicks, double
clicks, drags and wheel turns from a seed, sent through the X server
(xdotool, XTest) to the real windows under a window manager.

It checks that each program stays alive (no crash, no sanitizer report) and
responsive (the window answers a _NET_WM_PING within --ping-timeout), and
counts the warnings Qt prints about the program (the summary's
qt_warnings). Modal
dialogs are closed with Escape after a few actions in them (Alt+F4 when
Escape does not close them); file, print and export dialogs at once, so
nothing is written outside the program's scratch folder and no print job
leaves the machine (CUPS_SERVER points at a socket that does not exist).

Every program starts with a fresh scratch folder (mktemp) as its HOME,
configuration, state and temporary folder and its working folder; Brimo runs
from a copy of its build folder there, so its settings file lands there too.

"Brimo-directed" is Brimo played in the directed mode: from the main window
it opens, by keyboard only, each table (menu Tables/Substances, a random
substance), then one of that table's dialogs or its process wizard (the
table's Options menu, F5, F6) or the About box, and fires random input there:
Tab and Alt+letter between the fields, arrows and space on the choices,
Return, typed numbers (negative, with exponents, overflowing like "1e99999",
"-0") and typed or pasted garbage (long strings, letters, non-ASCII digits;
pasting needs xclip), F1 now and then; then it closes the window with Escape
(Alt+F4 when Escape does not close it). Every target is visited once before
any is visited again, in a random order; the summary says which windows each
target opened.

Every action is written to the log (one JSON line each); --replay LOG plays
a log's actions again in order, and --seed with the same programs and count
gives the same random choices.

  monkey.py --build build-san [--xvfb] [--seconds S | --actions N]
            [--seed N] [--programs Brimo,Brimo-directed,grid_demo,...]
            [--directed-share F] [--out DIR]
  monkey.py --build build-san [--xvfb] --replay DIR/actions.log
"""
import argparse
import collections
import ctypes
import json
import os
import random
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# name: (path in the build folder, arguments, run from a copy of its folder)
PROGRAMS = {
    "Brimo": ("app/Brimo", [], True),
    "Brimo-directed": ("app/Brimo", [], True),
    "grid_demo": ("grid/grid_demo", ["--grid-menu", "--moving"], False),
    "edit_grid_demo": ("grid/edit_grid_demo", [], False),
    "editor_demo": ("grid/editor_demo", [], False),
    "button_demo": ("grid/button_demo", [], False),
}

LETTERS = [chr(c) for c in range(ord("a"), ord("z") + 1)]
DIGITS = [str(d) for d in range(10)]
KEYS = (LETTERS + DIGITS * 2 + ["minus", "period", "e", "e"] +
        ["Return"] * 3 + ["Escape"] * 2 + ["Tab"] * 3 + ["shift+Tab"] +
        ["Left", "Right", "Up", "Down"] * 3 + ["Prior", "Next", "Home", "End"] +
        ["F%d" % n for n in range(1, 13)] + ["Delete", "BackSpace", "space"] * 2 +
        ["ctrl+c", "ctrl+v", "ctrl+x", "ctrl+a", "ctrl+z"] +
        ["ctrl+" + k for k in ("b", "d", "Home", "End", "Left", "Right", "Return")] +
        ["shift+" + k for k in ("Left", "Right", "Up", "Down", "Home", "End", "Delete")])
ALT_KEYS = ["alt+" + c for c in LETTERS + ["1", "Down", "Up"]]

# action kinds and their weights
KINDS = [("key", 55), ("alt", 7), ("click", 12), ("rclick", 4), ("dclick", 6),
         ("drag", 6), ("wheel", 6), ("menu", 4)]

# windows closed at once: they reach files or printers
RISKY = re.compile(r"save|export|open|print|file|folder|director|choose|page setup", re.I)
SANITIZER = re.compile(r"ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer|"
                       r"SUMMARY: UndefinedBehaviorSanitizer|terminate called|Segmentation")


# ----- the directed mode's targets: keys from Brimo's main window

# table: (keys that show it, entries of its submenu to step over at random)
TABLES = {
    "Water": (["alt+t", "w"], 0),
    "Refrigerants": (["alt+t", "r"], 20),
    "Cryogenics": (["alt+t", "c"], 11),
    "Air": (["alt+t", "a"], 0),
    "Ideal Gases": (["alt+t", "i"], 12),
    "Compressibility": (["alt+t", "o"], 0),
    "Psychrometrics": (["alt+t", "p"], 0),
}
# the table's own Options menu follows Tables/Substances in the menu bar
OPTIONS = ["alt+t", "Right"]
# Plot Process is the last enabled entry of Options, Up from the first one
# (Clear Plot is disabled until a path is drawn; then the first try clears
# the plot and the second opens the wizard)
PLOT = OPTIONS + ["Up", "Return"]
FLUID = ("Water", "Refrigerants", "Cryogenics")
# (table or None for any, what it opens, keys from the table window)
TARGETS = ([(t, "General Properties", [OPTIONS + ["g"], ["F5"]]) for t in FLUID] +
           [(t, "Saturation Properties", [OPTIONS + ["s"], ["F5"]]) for t in FLUID] +
           [(t, "Plot Process", [PLOT, PLOT]) for t in FLUID + ("Air", "Ideal Gases")] +
           [(t, "Calculate", [["F5"]]) for t in ("Air", "Ideal Gases", "Psychrometrics")] +
           [("Compressibility", "General", [OPTIONS + ["g"], ["F5"]]),
            ("Compressibility", "Saturation", [OPTIONS + ["s"], ["F5"]]),
            ("Water", "Units", [["F6"]]),
            (None, "About", [["alt+h", "a"]])])

# what is typed or pasted into a field: numbers as a user writes them,
# numbers no double holds, and garbage
NUMBERS = ["25", "0.1", "100", "300", "-40", "-12.5", "1e5", "2.5E-3", "-1e-3", "0.5", "1",
           "0", "-0", "1e99999", "-1e99999", "1e400", "1e-400", "1E308", "4.9e-324",
           "999999999999999999999", ".5", "5.", "1e", "-", "+", "e5", "1e+", "--1", "1..2"]
GARBAGE = ["9" * 300, "1234567890" * 40, "-" + "7" * 120 + "e-" + "8" * 40, "abc", "NaN",
           "inf", "-INF", "0x1p3", "1,5", "1 000", "\u0661\u0662\u0663",
           "\u0663.\u0665", "\uff14\uff12", "\u0967\u0968", "\u00bd", "\u2212" + "5",
           "\u00b2", "1e\u0665", "\t12", " 7 ", "%s%n", "'\"", "\u00e9\u00e8"]
FIELD_KEYS = (["Tab"] * 6 + ["shift+Tab"] * 2 + ["Up", "Down"] * 2 + ["space"] * 2 +
              ["Return"] * 3 + ["ctrl+a"] * 2 + ["BackSpace", "Delete", "Home", "End",
                                               "Left", "Right"] + ["ctrl+c", "ctrl+v", "ctrl+x"])
FIELD_ALT = ["alt+" + c for c in "tpqmxhsvieranucgdlbwok0123456789"]

# what Qt prints about a fault of the program ("QPainter::begin: ...",
# "QWidget::setMinimumSize: ...") and what it prints about the machine
QT_WARNING = re.compile(r"^(Q[A-Za-z]+(::[A-Za-z]+)?:|qt\.[a-z.]+:)")
QT_ENVIRONMENT = re.compile(r"XDG_RUNTIME_DIR|QStandardPaths|qt\.qpa\.(xcb|fonts|plugin)")


def xdo(*args, timeout=15):
    try:
        r = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True,
                           timeout=timeout)
        return r.stdout.strip()
    except subprocess.TimeoutExpired:
        return ""


def set_clipboard(text):
    """Makes `text` the X clipboard's content (xclip keeps serving it in the
    background until another program takes the clipboard)."""
    if not shutil.which("xclip"):
        return False
    try:
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text.encode(),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)
        return True
    except subprocess.TimeoutExpired:
        return False


# ----- _NET_WM_PING through Xlib: the program's event loop must answer it

class XClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", XClientMessage), ("pad", ctypes.c_long * 24)]


class Pinger:
    CLIENT_MESSAGE = 33
    STRUCTURE_NOTIFY = 1 << 17
    SUBSTRUCTURE_NOTIFY = 1 << 19

    def __init__(self):
        x = ctypes.cdll.LoadLibrary("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                 ctypes.POINTER(XEvent)]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
        x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x = x
        self.dpy = x.XOpenDisplay(None)
        if not self.dpy:
            raise SystemExit("monkey: cannot open the display")
        self.root = x.XDefaultRootWindow(self.dpy)
        self.protocols = x.XInternAtom(self.dpy, b"WM_PROTOCOLS", 0)
        self.ping_atom = x.XInternAtom(self.dpy, b"_NET_WM_PING", 0)
        # a window answers to the root with one of these masks
        x.XSelectInput(self.dpy, self.root, self.STRUCTURE_NOTIFY | self.SUBSTRUCTURE_NOTIFY)
        self.stamp = 1000

    def ping(self, window, timeout):
        """Seconds the window took to answer, or None."""
        self.stamp += 1
        ev = XEvent()
        ev.xclient.type = self.CLIENT_MESSAGE
        ev.xclient.window = window
        ev.xclient.message_type = self.protocols
        ev.xclient.format = 32
        ev.xclient.data[0] = self.ping_atom
        ev.xclient.data[1] = self.stamp
        ev.xclient.data[2] = window
        start = time.monotonic()
        self.x.XSendEvent(self.dpy, window, 0, 0, ctypes.byref(ev))
        self.x.XSync(self.dpy, 0)
        fd = self.x.XConnectionNumber(self.dpy)
        while True:
            while self.x.XPending(self.dpy):
                got = XEvent()
                self.x.XNextEvent(self.dpy, ctypes.byref(got))
                c = got.xclient
                if (got.type == self.CLIENT_MESSAGE and c.message_type == self.protocols and
                        c.data[0] == self.ping_atom and c.data[1] == self.stamp):
                    return time.monotonic() - start
            left = timeout - (time.monotonic() - start)
            if left <= 0:
                return None
            select.select([fd], [], [], left)


# ----- one program under test

class Run:
    def __init__(self, name, build, out_dir, run_no):
        self.name = name
        path, args, copy = PROGRAMS[name]
        self.scratch = tempfile.mkdtemp(prefix="monkey-%s-" % name)
        exe = os.path.join(os.path.abspath(build), path)
        if copy:  # the program writes its settings beside itself
            folder = os.path.join(self.scratch, "bin")
            shutil.copytree(os.path.dirname(exe), folder,
                            ignore=shutil.ignore_patterns("CMakeFiles", "*.cmake", "*.ninja",
                                                          "tests", "*_autogen", "*.INI", "*.a"))
            exe = os.path.join(folder, os.path.basename(exe))
        home = os.path.join(self.scratch, "home")
        for d in ("home", "tmp", "home/.config", "home/.local/state", "home/.cache"):
            os.makedirs(os.path.join(self.scratch, d), exist_ok=True)
        env = dict(os.environ)
        env.update(HOME=home, TMPDIR=os.path.join(self.scratch, "tmp"),
                   XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_STATE_HOME=os.path.join(home, ".local/state"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   CUPS_SERVER=os.path.join(self.scratch, "no-cups.sock"),
                   QT_QPA_PLATFORM="xcb",
                   ASAN_OPTIONS="detect_leaks=0:halt_on_error=1",
                   UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")
        self.stderr_path = os.path.join(out_dir, "run%03d-%s.stderr" % (run_no, name))
        self.stderr = open(self.stderr_path, "w")
        self.proc = subprocess.Popen([exe, *args], cwd=self.scratch, env=env,
                                     stdout=subprocess.DEVNULL, stderr=self.stderr,
                                     start_new_session=True)
        self.main = None
        self.names = {}
        self.seen = set()
        self.stderr_size = 0
        self.stderr_report = None

    def windows(self):
        out = xdo("search", "--onlyvisible", "--pid", self.proc.pid)
        return [int(w) for w in out.split()] if out else []

    def title(self, w):
        if w not in self.names:
            self.names[w] = xdo("getwindowname", w)
        return self.names[w]

    def wait_for_window(self, timeout=90):
        end = time.monotonic() + timeout
        while time.monotonic() < end and self.proc.poll() is None:
            wins = self.windows()
            if wins:
                time.sleep(3)  # past a splash screen
                wins = self.windows() or wins
                self.main = max(wins, key=lambda w: area(geometry(w)))
                xdo("windowactivate", "--sync", self.main, timeout=5)
                return True
            time.sleep(0.5)
        return False

    def stop(self):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()
        self.stderr.close()
        shutil.rmtree(self.scratch, ignore_errors=True)

    def sanitizer_report(self):
        size = os.path.getsize(self.stderr_path)
        if size != self.stderr_size:
            self.stderr_size = size
            with open(self.stderr_path, errors="replace") as f:
                text = f.read()
            m = SANITIZER.search(text)
            if m:
                self.stderr_report = text[max(0, m.start() - 200):m.start() + 4000]
        return self.stderr_report


def geometry(w):
    g = {}
    for line in xdo("getwindowgeometry", "--shell", w).splitlines():
        k, _, v = line.partition("=")
        if v.lstrip("-").isdigit():
            g[k] = int(v)
    return g


def area(g):
    return g.get("WIDTH", 0) * g.get("HEIGHT", 0)


class Monkey:
    def __init__(self, args):
        self.args = args
        self.rng = random.Random(args.seed)
        self.counts = collections.Counter()
        self.windows_reached = collections.Counter()
        self.qt_warnings = collections.Counter()
        # directed target: the windows active after its route, counted
        self.directed_reached = collections.defaultdict(collections.Counter)
        self.findings = []
        self.runs = 0
        self.normal_exits = 0
        self.pings = []
        os.makedirs(args.out, exist_ok=True)
        self.log = open(os.path.join(args.out, "actions.log"), "a")
        self.pinger = Pinger()
        self.started = time.monotonic()

    def record(self, entry):
        entry["t"] = round(time.monotonic() - self.started, 3)
        self.log.write(json.dumps(entry) + "\n")
        self.log.flush()

    # -- the actions (the same code plays a log again)
    def perform(self, run, a):
        kind = a["kind"]
        if kind == "look":
            return
        target = self.target_window(run, a.get("role", "active"))
        if kind in ("key", "alt", "escape-dialog", "close-dialog", "guard"):
            if target:
                xdo("key", "--clearmodifiers", a["key"])
            if a.get("pause"):
                time.sleep(a["pause"])
            return
        if kind == "type":
            if target:
                xdo("type", "--clearmodifiers", "--delay", 4, "--", a["text"], timeout=60)
            return
        if kind == "paste":
            if target and set_clipboard(a["text"]):
                xdo("key", "--clearmodifiers", "ctrl+v")
            return
        g = geometry(target) if target else {}
        if not g:
            return
        ox, oy = g["X"], g["Y"]
        x, y = ox + min(a["x"], g["WIDTH"] - 1), oy + min(a["y"], g["HEIGHT"] - 1)
        if kind == "click" or kind == "menu":
            xdo("mousemove", x, y, "click", 1)
        elif kind == "rclick":
            xdo("mousemove", x, y, "click", 3)
        elif kind == "dclick":
            xdo("mousemove", x, y, "click", "--repeat", 2, "--delay", 60, 1)
        elif kind == "drag":
            x2 = ox + min(a["x2"], g["WIDTH"] - 1)
            y2 = oy + min(a["y2"], g["HEIGHT"] - 1)
            xdo("mousemove", x, y, "mousedown", 1, "sleep", 0.05,
                "mousemove", (x + x2) // 2, (y + y2) // 2, "sleep", 0.05,
                "mousemove", x2, y2, "sleep", 0.05, "mouseup", 1)
        elif kind == "wheel":
            mods = a.get("mods")
            cmd = ["mousemove", x, y]
            if mods:
                cmd += ["keydown", mods]
            cmd += ["click", "--repeat", a["notches"], "--delay", 30, a["button"]]
            if mods:
                cmd += ["keyup", mods]
            xdo(*cmd)

    def target_window(self, run, role):
        wins = run.windows()
        if not wins:
            return None
        if run.main not in wins:
            run.main = max(wins, key=lambda w: area(geometry(w)))
        if role == "main":
            return run.main
        if role == "popup":
            others = [w for w in wins if w != run.main]
            return others[-1] if others else run.main
        active = xdo("getactivewindow")
        active = int(active) if active.isdigit() else None
        if active not in wins:
            xdo("windowactivate", "--sync", run.main, timeout=5)
            return run.main
        return active

    def choose(self, run, state):
        """The next action: a dict the log keeps and perform plays."""
        wins = run.windows()
        active = xdo("getactivewindow")
        active = int(active) if active.isdigit() else None
        for w in wins:
            if w not in run.seen:
                run.seen.add(w)
                self.windows_reached[(run.name, run.title(w) or "(untitled)")] += 1
        dialog = active if active in wins and active != run.main else None
        if dialog is not None:
            title = run.title(dialog)
            first = state.setdefault("dialogs", {})
            if dialog not in first:
                first[dialog] = {"budget": self.rng.randint(3, 40), "used": 0, "escapes": 0}
            d = first[dialog]
            if RISKY.search(title or ""):
                d["escapes"] += 1
                return {"kind": "guard", "key": "Escape" if d["escapes"] < 3 else "alt+F4",
                        "window": title}
            d["used"] += 1
            if d["used"] > d["budget"]:
                d["escapes"] += 1
                if d["escapes"] > 3:
                    if d["escapes"] > 8:
                        return {"kind": "stuck", "window": title}
                    return {"kind": "close-dialog", "key": "alt+F4", "window": title}
                return {"kind": "escape-dialog", "key": "Escape", "window": title}
        r = self.rng.uniform(0, sum(w for _, w in KINDS))
        for kind, w in KINDS:
            r -= w
            if r <= 0:
                break
        role = "active"
        popups = [w for w in wins if w != run.main and w != active]
        if popups and kind in ("click", "menu", "wheel") and self.rng.random() < 0.6:
            role = "popup"
        a = {"kind": kind, "role": role}
        if kind == "key":
            a["key"] = self.rng.choice(KEYS)
        elif kind == "alt":
            a["key"] = self.rng.choice(ALT_KEYS)
        else:  # a point of the window the action goes to
            g = geometry(self.target_window(run, role) or run.main)
            w, h = max(g.get("WIDTH", 1), 1), max(g.get("HEIGHT", 1), 1)
            a["x"], a["y"] = self.rng.randrange(w), self.rng.randrange(h)
            if kind == "menu":  # the menu bar and the tool bar
                a["y"] = self.rng.randrange(min(h, 60))
            if kind == "drag":
                a["x2"], a["y2"] = self.rng.randrange(w), self.rng.randrange(h)
            if kind == "wheel":
                a["notches"] = self.rng.randint(1, 5)
                a["button"] = self.rng.choice([4, 5, 6, 7])
                a["mods"] = self.rng.choice([None, None, None, "ctrl", "shift"])
        return a

    # -- the directed mode
    def note_windows(self, run, wins):
        for w in wins:
            if w not in run.seen:
                run.seen.add(w)
                self.windows_reached[(run.name, run.title(w) or "(untitled)")] += 1

    def field_input(self):
        """One random input in a dialog's field or choice."""
        r = self.rng.random()
        if r < 0.3:
            return {"kind": "type", "text": self.rng.choice(NUMBERS)}
        if r < 0.4:
            return {"kind": "type", "text": self.rng.choice(GARBAGE)}
        if r < 0.5:
            return {"kind": "paste", "text": self.rng.choice(GARBAGE + NUMBERS)}
        if r < 0.62:
            return {"kind": "alt", "key": self.rng.choice(FIELD_ALT)}
        if r < 0.63:
            return {"kind": "key", "key": "F1", "pause": 0.3}
        return {"kind": "key", "key": self.rng.choice(FIELD_KEYS)}

    def directed_plan(self, state):
        """The actions of the next target: show its table, open it, fire
        input at it; the closing is left to choose_directed."""
        queue = state.get("targets")
        if not queue:
            queue = state["targets"] = list(TARGETS)
            self.rng.shuffle(queue)
        table, what, routes = queue.pop()
        if table is None:
            table = self.rng.choice(sorted(TABLES))
        label = "%s: %s" % (table, what)
        keys, entries = TABLES[table]
        plan = [{"kind": "key", "key": k, "pause": 0.4} for k in keys]
        if entries:  # a substance of the submenu
            plan += [{"kind": "key", "key": "Down", "pause": 0.05}
                     for _ in range(self.rng.randrange(entries))]
            plan.append({"kind": "key", "key": "Return", "pause": 0.4})
        for i, route in enumerate(routes):
            plan += [{"kind": "key", "key": k, "pause": 0.4} for k in route]
            plan.append({"kind": "look", "target": label, "last": i == len(routes) - 1})
        # input at the window the route opened: a wizard gets more, so it
        # reaches its later steps
        count = self.rng.randint(10, 60 if what == "Plot Process" else 30)
        plan += [self.field_input() for _ in range(count)]
        return collections.deque(plan)

    def choose_directed(self, run, state):
        wins = run.windows()
        active = xdo("getactivewindow")
        active = int(active) if active.isdigit() else None
        self.note_windows(run, wins)
        dialog = active if active in wins and active != run.main else None
        title = run.title(dialog) if dialog is not None else None
        if dialog is not None and RISKY.search(title or ""):
            state["guards"] = state.get("guards", 0) + 1
            return {"kind": "guard", "key": "Escape" if state["guards"] % 4 else "alt+F4",
                    "window": title}
        plan = state.setdefault("plan", collections.deque())
        if plan and plan[0]["kind"] == "look":
            a = plan.popleft()
            if dialog is not None or a["last"]:
                self.directed_reached[a["target"]][title or "(nothing opened)"] += 1
            if dialog is not None:
                # opened: the rest of the route is not needed
                state["opened"] = True
                while plan and (plan[0]["kind"] == "look" or plan[0].get("pause") == 0.4):
                    plan.popleft()
            elif a["last"]:
                plan.clear()  # nothing opened: no input for the main window
            a["window"] = title
            return a
        if dialog is None and state.get("opened"):
            plan.clear()  # the window closed itself (OK, Calculate): the next target
        state["opened"] = state.get("opened") and dialog is not None
        if plan:
            return plan.popleft()
        if dialog is not None:  # close what the input left open
            state["closing"] = state.get("closing", 0) + 1
            n = state["closing"]
            if n > 12:
                return {"kind": "stuck", "window": title}
            return {"kind": "escape-dialog" if n <= 4 else "close-dialog",
                    "key": "Escape" if n <= 4 else "alt+F4", "window": title, "pause": 0.2}
        state["closing"] = 0
        state["plan"] = self.directed_plan(state)
        return state["plan"].popleft()

    # -- one program's run
    def check(self, run, where):
        """A finding when the program died, reported a fault, or hangs."""
        report = run.sanitizer_report()
        rc = run.proc.poll()
        if report or (rc is not None and rc != 0):
            return {"kind": "crash" if rc else "sanitizer", "rc": rc, "where": where,
                    "report": report}
        if rc == 0:
            return {"kind": "exit"}
        if run.main is not None and where.startswith("ping"):
            took = self.pinger.ping(run.main, self.args.ping_timeout)
            if took is None:
                if run.proc.poll() is not None:
                    return self.check(run, "after ping")
                return {"kind": "hang", "where": where}
            self.pings.append(took)
        return None

    def play(self, name, actions, deadline):
        """Runs a program for a list of actions (replay) or random ones until
        the count or the deadline; answers the actions done."""
        self.runs += 1
        run = Run(name, self.args.build, self.args.out, self.runs)
        self.record({"kind": "start", "prog": name, "run": self.runs, "pid": run.proc.pid})
        done = 0
        try:
            if not run.wait_for_window():
                f = self.check(run, "start") or {"kind": "no-window"}
                if f["kind"] != "exit":
                    self.finding(run, f)
                return done
            state = {}
            source = iter(actions) if actions is not None else None
            while time.monotonic() < deadline:
                if source is not None:
                    a = next(source, None)
                    if a is None:
                        break
                else:
                    if done >= self.args.actions_per_run:
                        break
                    a = (self.choose_directed(run, state) if name == "Brimo-directed"
                         else self.choose(run, state))
                if a["kind"] == "stuck":
                    self.finding(run, {"kind": "stuck-dialog", "where": a["window"]})
                    return done
                a["prog"], a["run"], a["n"] = name, self.runs, done
                self.record(a)
                self.perform(run, a)
                self.counts[a["kind"]] += 1
                done += 1
                time.sleep(self.args.delay)
                where = "ping after action %d" % done if done % 25 == 0 else "action %d" % done
                f = self.check(run, where)
                if f:
                    if f["kind"] == "exit":
                        self.normal_exits += 1
                        self.record({"kind": "exit", "prog": name, "run": self.runs})
                    else:
                        self.finding(run, f)
                    return done
            f = self.check(run, "ping at the end")
            if f and f["kind"] != "exit":
                self.finding(run, f)
            return done
        finally:
            run.stop()
            self.note_qt_warnings(run)

    def note_qt_warnings(self, run):
        """Counts the warnings Qt printed (the environment's notes aside)."""
        with open(run.stderr_path, errors="replace") as f:
            for line in f:
                line = line.strip()
                if QT_WARNING.match(line) and not QT_ENVIRONMENT.search(line):
                    self.qt_warnings[line[:200]] += 1

    def finding(self, run, f):
        f.update(prog=run.name, run=self.runs, stderr=run.stderr_path)
        self.findings.append(f)
        self.record({"kind": "finding", **{k: v for k, v in f.items() if k != "report"}})
        print("monkey: FINDING in %s run %d: %s at %s" % (run.name, self.runs, f["kind"],
                                                         f.get("where")), file=sys.stderr)
        if f.get("report"):
            print(f["report"], file=sys.stderr)

    def summary(self, seconds):
        return {
            "seconds": round(seconds, 1),
            "runs": self.runs,
            "normal_exits": self.normal_exits,
            "actions": sum(self.counts.values()),
            "actions_by_kind": dict(self.counts),
            "pings": len(self.pings),
            "slowest_ping_s": round(max(self.pings), 3) if self.pings else None,
            "windows_reached": {"%s: %s" % k: v for k, v in sorted(self.windows_reached.items())},
            "directed_targets": {k: dict(v) for k, v in sorted(self.directed_reached.items())},
            "qt_warnings": dict(self.qt_warnings),
            "findings": [{k: v for k, v in f.items() if k != "report"} for f in self.findings],
        }


def stop_helpers(helpers):
    """Asks each helper (Xvfb, openbox) to end; one still running 30 s later is killed."""
    for h in helpers:
        h.terminate()
        try:
            h.wait(timeout=30)
        except subprocess.TimeoutExpired:
            h.kill()
            h.wait()


def start_xvfb():
    """Xvfb on a free display (it picks the number) and openbox on it."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    deadline = time.monotonic() + 30
    while not number.endswith(b"\n"):
        # Xvfb writes its display number once it listens; one that never
        # does fails the start instead of holding the run.
        left = deadline - time.monotonic()
        chunk = os.read(read, 16) if left > 0 and select.select([read], [], [], left)[0] else b""
        if not chunk:
            os.close(read)
            stop_helpers([xvfb])
            raise SystemExit("monkey: Xvfb did not start")
        number += chunk
    os.close(read)
    os.environ["DISPLAY"] = ":" + number.decode().strip()
    wm = subprocess.Popen(["openbox"], stderr=subprocess.DEVNULL)
    time.sleep(1)
    return [wm, xvfb]


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--build", default="build-san")
    p.add_argument("--programs", default=",".join(PROGRAMS))
    p.add_argument("--seed", type=int, default=None)
    p.add_argument("--seconds", type=float, default=None, help="total time")
    p.add_argument("--actions", type=int, default=None, help="actions per program")
    p.add_argument("--actions-per-run", type=int, default=1500,
                   help="a program is restarted fresh after this many actions")
    p.add_argument("--delay", type=float, default=0.04, help="pause after an action")
    p.add_argument("--directed-share", type=float, default=0.4,
                   help="part of --seconds for Brimo-directed when other programs play too")
    p.add_argument("--ping-timeout", type=float, default=30)
    p.add_argument("--out", default=None, help="folder for the log, stderr files and summary")
    p.add_argument("--replay", default=None, help="an actions.log to play again")
    p.add_argument("--xvfb", action="store_true", help="start Xvfb and openbox of its own")
    args = p.parse_args()
    if args.seed is None:
        args.seed = random.SystemRandom().randrange(1 << 31)
    if args.out is None:
        args.out = tempfile.mkdtemp(prefix="monkey-out-")
    for tool in ["xdotool"] + (["Xvfb", "openbox"] if args.xvfb else []):
        if not shutil.which(tool):
            raise SystemExit("monkey: %s is missing (bash scripts/deps.sh installs it)" % tool)
    helpers = start_xvfb() if args.xvfb else []
    try:
        m = Monkey(args)
        print("monkey: seed %d, display %s, log %s/actions.log" %
              (args.seed, os.environ.get("DISPLAY"), args.out), file=sys.stderr)
        m.record({"kind": "seed", "seed": args.seed, "programs": args.programs})
        start = time.monotonic()
        if args.replay:
            runs = collections.OrderedDict()
            with open(args.replay) as f:
                for line in f:
                    a = json.loads(line)
                    if "run" in a and a["kind"] not in ("start", "exit", "finding"):
                        runs.setdefault((a["run"], a["prog"]), []).append(a)
            for (_, prog), actions in runs.items():
                m.play(prog, actions, float("inf"))
        else:
            names = args.programs.split(",")
            total = args.seconds if args.seconds else float("inf")
            deadline = start + total
            if args.actions and not args.seconds:
                args.actions_per_run = min(args.actions_per_run, args.actions)
            left = {n: args.actions or float("inf") for n in names}
            # the time of each: the directed mode its share, the others an
            # equal part of the rest
            directed = "Brimo-directed" in names and len(names) > 1
            weight = {n: (args.directed_share if directed and n == "Brimo-directed" else
                          (1 - args.directed_share if directed else 1) /
                          (len(names) - directed)) for n in names}
            spent = collections.Counter()
            while time.monotonic() < deadline and any(v > 0 for v in left.values()):
                for name in names:
                    if left[name] <= 0:
                        continue
                    if args.seconds:
                        share = weight[name] * total - spent[name]
                        if share < 5 and spent[name] > 0:
                            continue
                        end = min(deadline, time.monotonic() + max(share, 5))
                    else:
                        end = deadline
                    began = time.monotonic()
                    left[name] -= m.play(name, None, end) or 1
                    spent[name] += time.monotonic() - began
                    if time.monotonic() >= deadline:
                        break
                if args.seconds and all(weight[n] * total - spent[n] < 5 for n in names):
                    break
        s = m.summary(time.monotonic() - start)
        s["seed"] = args.seed
        with open(os.path.join(args.out, "summary.json"), "w") as f:
            json.dump(s, f, indent=1)
        print(json.dumps(s, indent=1))
        return 1 if m.findings else 0
    finally:
        stop_helpers(helpers)


if __name__ == "__main__":
    sys.exit(main())
