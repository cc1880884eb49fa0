#!/usr/bin/env python3
"""Checks the shape of src/: what the lower layers may include, who includes the main window, include cycles and public data members.

A unit is foo.h together with foo.cpp in one folder; unit A depends on unit B when a file of A
includes "B.h". Four kinds of finding are printed:

  layer rules   a file in src/core/ includes a header of Qt Gui, Widgets, Network, SerialPort
                (or another Qt module above Core), or a project header outside src/core/;
                a file in src/link/ includes a Qt header other than Core and SerialPort, or a
                project header outside src/core/ and src/link/; a file in src/history/
                includes a Qt header other than Core and Sql, or a project header outside
                src/core/ and src/history/; a file in src/sim/ includes a Qt header other than
                Core, or a project header outside src/core/, src/link/ and src/sim/ (and a file
                in src/link/ one of src/sim/: the link does not choose the worker); each of them
                may also include src/platform/, whose
                files include a Qt header other than Core (the print dialog: Gui, Widgets and
                PrintSupport) or a project header outside src/platform/;
  system tests  a file outside src/platform/ tests which system it is built for (Q_OS_WIN,
                _WIN32 and the like): what differs between systems sits behind src/platform/;
  main window   a file outside src/app/ includes app/main_window.h: the windows reach the
                instrument through the session, never through the main window;
  cycles        groups of units that reach each other through includes, with one cycle each;
  public data   data members in the public part of a class that is not a plain record (a record
                is a struct without virtual functions and without Q_OBJECT);
  contexts      in src/, tests/ and bench/, a slot that captures by reference ([&...]) whose
                context object outlives the function (this, the application): a call still
                queued when the function returns would run in its dead frame.

The exit status is 1 when there is any finding, else 0.
"""
import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
from collections import defaultdict

# Qt modules the core library links; a bare <QFoo> header must come from one of these.
CORE_QT_MODULES = ("QtCore",)
# Each lower layer: its folder, the Qt modules it links and the project folders it may include.
# src/platform/ may be used by every layer and itself sees Qt alone.
LAYERS = (
    ("core", CORE_QT_MODULES, ("core", "platform")),
    ("link", CORE_QT_MODULES + ("QtSerialPort",), ("core", "link", "platform")),
    ("history", CORE_QT_MODULES + ("QtSql",), ("core", "history", "platform")),
    ("sim", CORE_QT_MODULES, ("core", "link", "sim", "platform")),
    ("platform", CORE_QT_MODULES, ("platform",)),
)
# Units of src/platform/ built into the windows' library rather than velora_platform, and the Qt
# modules they may see beyond Qt Core.
PLATFORM_GUI_UNITS = {"platform/print_dialog": ("QtGui", "QtWidgets", "QtPrintSupport")}
# A preprocessor test of the system the program is built for. Only src/platform/ asks it.
OS_TEST = re.compile(r"^\s*#\s*(?:if|ifdef|ifndef|elif)\b.*\b(Q_OS_\w+|_WIN32|_WIN64|WIN32|__linux__|__unix__|__APPLE__)\b",
                     re.M)
QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
ANGLE_INCLUDE = re.compile(r"^\s*#\s*include\s*<([^>]+)>", re.M)


def find_qt_headers(given):
    if given:
        return given
    for tool in ("qtpaths6", "qtpaths", "qmake6"):
        path = shutil.which(tool)
        if not path:
            continue
        try:
            out = subprocess.run([path, "--query" if "qtpaths" in tool else "-query", "QT_INSTALL_HEADERS"],
                                 capture_output=True, text=True, check=True).stdout.strip()
        except (OSError, subprocess.CalledProcessError):
            continue
        if out and os.path.isdir(os.path.join(out, "QtCore")):
            return out
    for candidate in sorted(glob.glob("/usr/include/*/qt6")) + ["/usr/include/qt6"]:
        if os.path.isdir(os.path.join(candidate, "QtCore")):
            return candidate
    return None


def source_files(src):
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                yield os.path.join(root, name)


def unit_of(path, src):
    rel = os.path.relpath(path, src)
    return os.path.splitext(rel)[0].replace(os.sep, "/")


def strip_comments_and_strings(text):
    """Blanks comments, string and character literals, keeping every newline in place."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == "R" and text.startswith('R"', i):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if m:
                end = text.find(")" + m.group(1) + '"', i)
                j = n if end < 0 else end + len(m.group(1)) + 2
                out.append('""' + re.sub(r"[^\n]", " ", text[i + 2:j]))
                i = j
            else:
                out.append(c)
                i += 1
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (min(j, n) - i - 1) + (c if j < n else ""))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


# ---------------------------------------------------------------------------------------------
# Layer rules


def layer_findings(src, qt_headers):
    findings = []
    for folder, qt_modules, project_folders in LAYERS:
        for path in source_files(os.path.join(src, folder)):
            rel = os.path.relpath(path, src)
            text = strip_comments_and_strings(open(path, encoding="utf-8").read())
            # Blanked strings leave quoted includes empty; read them from the original lines.
            raw = open(path, encoding="utf-8").read()
            for m in QUOTED_INCLUDE.finditer(raw):
                target = m.group(1)
                line = raw.count("\n", 0, m.start()) + 1
                if not target.startswith(tuple(f + "/" for f in project_folders)) and \
                        not os.path.exists(os.path.join(os.path.dirname(path), target)):
                    allowed = " and ".join(f"src/{f}/" for f in project_folders)
                    findings.append(f"{rel}:{line}: includes \"{target}\" from outside {allowed}")
            for m in ANGLE_INCLUDE.finditer(text):
                header = m.group(1)
                line = text.count("\n", 0, m.start()) + 1
                module = qt_module_of(header, qt_headers)
                unit = re.sub(r"_(posix|win)$", "", unit_of(path, src))
                if module and module not in qt_modules + PLATFORM_GUI_UNITS.get(unit, ()):
                    findings.append(f"{rel}:{line}: includes <{header}> from {module}")
    return findings


def qt_module_of(header, qt_headers):
    """The Qt module a header belongs to, or None when it is not a Qt header."""
    if "/" in header:
        first = header.split("/", 1)[0]
        return first if re.fullmatch(r"Qt[A-Z]\w*", first) else None
    if not re.fullmatch(r"Q[A-Z]\w*", header):
        return None
    if qt_headers:
        for module in CORE_QT_MODULES:
            if os.path.exists(os.path.join(qt_headers, module, header)):
                return module
        for module_dir in sorted(glob.glob(os.path.join(qt_headers, "Qt*"))):
            if os.path.exists(os.path.join(module_dir, header)):
                return os.path.basename(module_dir)
        return "an unknown Qt module"
    return None


# ---------------------------------------------------------------------------------------------
# Include cycles


def include_graph(src):
    units = {unit_of(p, src) for p in source_files(src)}
    graph = defaultdict(set)
    for path in source_files(src):
        unit = unit_of(path, src)
        graph[unit]
        for target in QUOTED_INCLUDE.findall(open(path, encoding="utf-8").read()):
            candidates = [os.path.splitext(target)[0],
                          unit_of(os.path.join(os.path.dirname(path), target), src)]
            for candidate in candidates:
                if candidate in units and candidate != unit:
                    graph[unit].add(candidate)
                    break
    return graph


def strongly_connected(graph):
    index, low, on_stack, stack, groups = {}, {}, set(), [], []
    counter = [0]

    def visit(v):
        # Iterative Tarjan: the include graph of a large tree would exceed the recursion limit.
        work = [(v, iter(sorted(graph[v])))]
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        while work:
            node, children = work[-1]
            advanced = False
            for w in children:
                if w not in index:
                    index[w] = low[w] = counter[0]
                    counter[0] += 1
                    stack.append(w)
                    on_stack.add(w)
                    work.append((w, iter(sorted(graph[w]))))
                    advanced = True
                    break
                if w in on_stack:
                    low[node] = min(low[node], index[w])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    w = stack.pop()
                    on_stack.discard(w)
                    group.append(w)
                    if w == node:
                        break
                if len(group) > 1:
                    groups.append(sorted(group))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return sorted(groups, key=lambda g: (-len(g), g))


def shortest_cycle(graph, group):
    members = set(group)
    start = group[0]
    previous = {start: None}
    queue = [start]
    while queue:
        node = queue.pop(0)
        for nxt in sorted(graph[node] & members):
            if nxt == start:
                path = [node]
                while previous[path[-1]] is not None:
                    path.append(previous[path[-1]])
                return list(reversed(path)) + [start]
            if nxt not in previous:
                previous[nxt] = node
                queue.append(nxt)
    return group


# ---------------------------------------------------------------------------------------------
# Public data members

CLASS_HEAD = re.compile(r"\b(class|struct)\s+(\w+)\s*(?:final\s*)?(?::[^{};()]*)?\{")
LEADING_MACROS = re.compile(r"^(?:\s*(?:Q_OBJECT|Q_GADGET|Q_[A-Z_]+\s*\([^;]*?\)|\[\[[^\]]*\]\]))+")
NOT_A_MEMBER = re.compile(
    r"^(?:using|typedef|friend|static_assert|template|enum|class|struct|union|static|constexpr|inline|"
    r"virtual|explicit|operator|~|Q_[A-Z_]+\b)")


def matching_brace(text, open_at):
    depth = 0
    for i in range(open_at, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return i
    return len(text) - 1


def member_statements(body, body_offset):
    """Top-level statements of a class body as (access, text, offset); function bodies dropped."""
    access_re = re.compile(r"^\s*(public|protected|private)\s*(?:Q_SLOTS|slots)?\s*:\s*$|^\s*(Q_SIGNALS|signals)\s*:\s*$")
    out = []
    stmt, stmt_start = "", 0
    i, n = 0, len(body)
    while i < n:
        c = body[i]
        if c == "{":
            close = matching_brace(body, i)
            before = stmt.strip()
            if not before or re.search(r"\)\s*(?:const|noexcept|override|final|\s)*$", before) or \
                    re.search(r"\)\s*:", before) or re.search(r"\b(class|struct|union|enum)\b", before):
                stmt = ""
            else:
                stmt += "{}"
            i = close + 1
            continue
        if c == ";":
            out.append((stmt, body_offset + stmt_start))
            stmt = ""
            i += 1
            continue
        if c == ":" and not stmt.strip().endswith(":") and body[i + 1:i + 2] != ":" and body[i - 1:i] != ":":
            candidate = stmt + ":"
            if access_re.match(LEADING_MACROS.sub("", candidate.strip())):
                out.append((candidate, body_offset + stmt_start))
                stmt = ""
                i += 1
                continue
        if not stmt.strip():
            stmt_start = i
        stmt += c
        i += 1
    return out


def declarator_is_data(text):
    text = LEADING_MACROS.sub("", text.strip()).strip()
    if not text or NOT_A_MEMBER.match(text):
        return None
    declarator = re.split(r"(?<![=!<>])=(?!=)|\{", text, maxsplit=1)[0]
    while True:
        reduced = re.sub(r"<[^<>]*>", "", declarator)
        if reduced == declarator:
            break
        declarator = reduced
    if "(" in declarator or re.search(r"\boperator\b", declarator):
        return None
    m = re.search(r"(\w+)\s*(?:\[[^\]]*\]\s*)*(?::\s*\d+\s*)?$", declarator.strip())
    return m.group(1) if m else None


def public_data_findings(src):
    findings = []
    for path in source_files(src):
        if not path.endswith(".h"):
            continue
        rel = os.path.relpath(path, src)
        text = strip_comments_and_strings(open(path, encoding="utf-8").read())
        for m in CLASS_HEAD.finditer(text):
            if re.search(r"\benum\s*$", text[:m.start()]):
                continue
            kind, name = m.group(1), m.group(2)
            open_at = m.end() - 1
            close = matching_brace(text, open_at)
            body = text[open_at + 1:close]
            if kind == "struct" and not re.search(r"\bvirtual\b|\bQ_OBJECT\b", body):
                continue
            access = "public" if kind == "struct" else "private"
            for stmt, offset in member_statements(body, open_at + 1):
                label = re.match(r"^\s*(public|protected|private|Q_SIGNALS|signals)\b", LEADING_MACROS.sub("", stmt.strip()))
                if stmt.rstrip().endswith(":") and label:
                    access = label.group(1) if label.group(1) in ("public", "protected", "private") else "public"
                    continue
                if access != "public":
                    continue
                member = declarator_is_data(stmt)
                if member:
                    line = text.count("\n", 0, offset) + 1
                    findings.append(f"{rel}:{line}: {name}::{member}")
    return findings


def os_test_findings(src):
    """Files outside src/platform/ that test which system the program is built for."""
    found = []
    for path in source_files(src):
        relative = os.path.relpath(path, src)
        if relative.startswith("platform" + os.sep):
            continue
        with open(path, encoding="utf-8") as handle:
            text = strip_comments_and_strings(handle.read())
        for match in OS_TEST.finditer(text):
            line = text.count("\n", 0, match.start()) + 1
            found.append(f"{relative}:{line}: tests {match.group(1)}")
    return sorted(found)


def main_window_includers(src):
    """Files outside src/app/ that include the main window's header."""
    found = []
    for path in source_files(src):
        relative = os.path.relpath(path, src)
        if relative.startswith("app" + os.sep):
            continue
        with open(path, encoding="utf-8") as handle:
            for number, line in enumerate(handle, 1):
                if re.match(r'\s*#\s*include\s+"app/main_window\.h"', line):
                    found.append(f"{relative}:{number}")
    return sorted(found)


# connect(..., this, [&...]) or QTimer::singleShot(..., qApp, [&...]) within one statement.
LONG_LIVED_CONTEXT = re.compile(
    r"\b(?:connect|singleShot|invokeMethod)\s*\([^;{}]*?,\s*(this|&app|qApp|QCoreApplication::instance\(\)|"
    r"QApplication::instance\(\))\s*,\s*\[&")


def long_lived_context_findings(root):
    """Slots capturing by reference whose context object outlives the captured frame."""
    found = []
    for folder in ("src", "tests", "bench"):
        for path in source_files(os.path.join(root, folder)):
            with open(path, encoding="utf-8") as handle:
                text = strip_comments_and_strings(handle.read())
            for match in LONG_LIVED_CONTEXT.finditer(text):
                line = text.count("\n", 0, match.start()) + 1
                found.append(f"{os.path.relpath(path, root)}:{line}: context {match.group(1)}")
    return sorted(found)


def main():
    parser = argparse.ArgumentParser(
        description=__doc__,
        epilog="Exit status: 1 when there is any finding, else 0.",
        formatter_class=argparse.RawDescriptionHelpFormatter)
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--source", default=here, help="the checkout (default: this script's)")
    parser.add_argument("--qt-headers", help="Qt's include folder (default: asked of qtpaths)")
    args = parser.parse_args()
    src = os.path.join(args.source, "src")

    qt_headers = find_qt_headers(args.qt_headers)
    if not qt_headers:
        print("warning: Qt's include folder not found; bare <QFoo> headers are not checked")

    layers = sorted(layer_findings(src, qt_headers), key=lambda f: (f.split(":")[0], int(f.split(":")[1])))
    print(f"Layer rules (src/core/ sees Qt Core, nlohmann_json and libsodium only; src/link/ adds "
          f"Qt SerialPort; src/history/ adds Qt Sql; src/sim/ sees Qt Core, src/core/ and src/link/; "
          f"src/platform/ sees Qt alone): {len(layers)} finding(s)")
    for finding in layers:
        print(f"  {finding}")

    os_tests = os_test_findings(src)
    print(f"System tested outside src/platform/: {len(os_tests)} finding(s)")
    for finding in os_tests:
        print(f"  {finding}")

    outsiders = main_window_includers(src)
    print(f"Main window header included outside src/app/: {len(outsiders)} file(s)")
    for finding in outsiders:
        print(f"  {finding}")

    graph = include_graph(src)
    groups = strongly_connected(graph)
    print(f"Include cycles: {len(groups)} group(s)")
    for group in groups:
        print(f"  {len(group)} units: {', '.join(group)}")
        print(f"    e.g. {' -> '.join(shortest_cycle(graph, group))}")

    members = public_data_findings(src)
    print(f"Public data members of non-record classes: {len(members)}")
    for finding in members:
        print(f"  {finding}")

    contexts = long_lived_context_findings(args.source)
    print(f"Slots capturing by reference with a longer-lived context: {len(contexts)}")
    for finding in contexts:
        print(f"  {finding}")

    return 1 if layers or os_tests or outsiders or groups or members or contexts else 0


if __name__ == "__main__":
    sys.exit(main())
