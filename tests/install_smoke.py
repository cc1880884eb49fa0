#!/usr/bin/env python3
"""Installs the build into a temporary prefix and starts the installed programs from there.

Shows that the installed layout is complete (executables, pictures, translations, an empty
update folder, desktop entry, icon, udev rule) and that the installed programs find their data
through the base-folder rule: the tooltip preview writes translated columns, and the main
program starts with the simulator in Estonian and ends cleanly on an interrupt.
"""
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

build, source = sys.argv[1], sys.argv[2]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


with tempfile.TemporaryDirectory() as tmp:
    prefix = os.path.join(tmp, "prefix")
    subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True, stdout=subprocess.DEVNULL)
    data = os.path.join(prefix, "share", "velora-ii")
    expected = [
        "bin/velora-ii", "bin/velora-tooltip-preview",
        "share/velora-ii/image/mf_logo.ico", "share/velora-ii/image/logo_2.svg",
        "share/velora-ii/image/flag/ee.png", "share/velora-ii/image/flag/us_gb.png", "share/velora-ii/image/flag/ru.png",
        "share/velora-ii/translations/velora_et.qm", "share/velora-ii/translations/velora_ru.qm",
        "share/applications/example.marrowfell.velora_ii.desktop", "share/icons/hicolor/256x256/apps/velora-ii.png",
        "lib/udev/rules.d/70-velora-ii.rules",
    ] + [f"share/velora-ii/image/ScreenTest_{n}.png" for n in
         ("AllPixels", "NoPixels", "Horizontal1", "Horizontal2", "Vertical1", "Vertical2")]
    for rel in expected:
        check(os.path.isfile(os.path.join(prefix, rel)), f"installed file missing: {rel}")
    update = os.path.join(data, "update")
    check(os.path.isdir(update) and not os.listdir(update), "update/ missing or not empty")
    rules = open(os.path.join(prefix, "lib/udev/rules.d/70-velora-ii.rules")).read()
    check('ATTRS{idVendor}=="2e8a"' in rules and 'ATTRS{idProduct}=="000a"' in rules and "uaccess" in rules,
          "udev rule does not grant the instrument to the seat user")

    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=tmp, XDG_CONFIG_HOME=os.path.join(tmp, "cfg"))

    # The installed preview finds the installed translations: its Estonian column is Estonian.
    ts = open(os.path.join(source, "translations", "pstatus_et.ts"), encoding="utf-8").read()
    estonian = re.search(r"<source>60 V Power Fault</source>\s*<translation>([^<]+)</translation>", ts).group(1)
    docs = os.path.join(tmp, "docs")
    out = subprocess.run([os.path.join(prefix, "bin", "velora-tooltip-preview"), docs], env=env, cwd=tmp,
                         capture_output=True, text=True, timeout=60)
    check(out.returncode == 0, f"tooltip preview failed: {out.stderr}")
    check(out.stdout.count("Wrote tooltip preview to ") == 3, "tooltip preview did not write three pages")
    pages = "".join(open(os.path.join(docs, f), encoding="utf-8").read() for f in os.listdir(docs))
    check(estonian in pages, "installed preview did not load the installed Estonian translation")

    # The installed program starts with the simulator and ends with status 0 on SIGINT.
    cfg = os.path.join(tmp, "cfg", "Marrowfell", "Velora II")
    os.makedirs(cfg)
    with open(os.path.join(cfg, "config.json"), "w") as f:
        f.write('{"language": "et", "software_check_date": "%s"}' % time.strftime("%Y-%m-%d"))
    app = subprocess.Popen([os.path.join(prefix, "bin", "velora-ii")], env=dict(env, VELORA_PULSE_SHIM="1"),
                           cwd=tmp, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    time.sleep(3)
    check(app.poll() is None, "installed program ended on its own")
    app.send_signal(signal.SIGINT)
    output, _ = app.communicate(timeout=30)
    check(app.returncode == 0, f"installed program exit status {app.returncode}: {output}")
    check("Failed to load translation" not in output, "installed program missed its translation")

for f in failures:
    print("FAIL:", f)
print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
sys.exit(1 if failures else 0)
