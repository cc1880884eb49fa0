#!/usr/bin/env python3
"""Packs the built programs into the Debian package with the real CPack and dpkg-shlibdeps, and
checks what a user's package manager would get: the file name, the control fields (dependencies
computed from the shared libraries, the Qt libraries among them), exactly the expected files
with root ownership and 0755/0644 permissions, stripped programs, reproducibly compressed manual
pages and changelog, and maintainer scripts that only reload udev where udev runs.

Arguments: build folder, source folder, version.
"""
import gzip
import os
import re
import stat
import subprocess
import sys
import tempfile

build, source, version = sys.argv[1:4]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(*args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kwargs).stdout


arch = run("dpkg", "--print-architecture").strip()

# Every file the package must hold, with its permissions; nothing else may be in it.
expected = {
    "usr/bin/velora-ii": 0o755,
    "usr/bin/velora-tooltip-preview": 0o755,
    "usr/share/velora-ii/translations/velora_et.qm": 0o644,
    "usr/share/velora-ii/translations/velora_ru.qm": 0o644,
    "usr/share/applications/example.marrowfell.velora_ii.desktop": 0o644,
    "usr/share/metainfo/example.marrowfell.velora_ii.metainfo.xml": 0o644,
    "usr/share/icons/hicolor/256x256/apps/velora-ii.png": 0o644,
    "usr/lib/udev/rules.d/70-velora-ii.rules": 0o644,
    "usr/share/man/man1/velora-ii.1.gz": 0o644,
    "usr/share/man/man1/velora-tooltip-preview.1.gz": 0o644,
    "usr/share/doc/velora-ii/copyright": 0o644,
    "usr/share/doc/velora-ii/changelog.gz": 0o644,
}
for folder, _, files in os.walk(os.path.join(source, "image")):
    for name in files:
        rel = os.path.relpath(os.path.join(folder, name), source)
        expected[f"usr/share/velora-ii/{rel}"] = 0o644

# Packages the programs link directly; each must be a computed dependency with a version.
linked = ["libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6network6",
          "libqt6serialport6", "libqt6svg6", "libqcustomplot2.1-qt6", "libsodium23"]

with tempfile.TemporaryDirectory() as tmp:
    run("cpack", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", tmp, cwd=tmp)
    debs = [f for f in os.listdir(tmp) if f.endswith(".deb")]
    check(debs == [f"velora-ii_{version}_{arch}.deb"], f"package file name: {debs}")
    deb = os.path.join(tmp, debs[0])

    # Control fields.
    fields = dict(re.findall(r"^(\S+): (.*)$", run("dpkg-deb", "--field", deb), re.MULTILINE))
    for name, value in [("Package", "velora-ii"), ("Version", version), ("Architecture", arch),
                        ("Section", "electronics"), ("Priority", "optional")]:
        check(fields.get(name) == value, f"{name} is {fields.get(name)!r}, expected {value!r}")
    check(re.fullmatch(r".+ <[^@\s]+@[^@\s]+>", fields.get("Maintainer", "")), "Maintainer without address")
    description = run("dpkg-deb", "--field", deb, "Description").splitlines()
    check(len(description) > 2 and all(line.startswith(" ") for line in description[1:]),
          "Description has no extended text")
    depends = {}
    for item in fields.get("Depends", "").split(","):
        m = re.match(r"\s*(\S+)(?:\s*\((.*)\))?", item)
        if m:
            depends[m.group(1)] = m.group(2)
    check("xdg-utils" in depends, "Depends lacks xdg-utils, which hands updates to the package installer")
    check("qt6-translations-l10n" in depends, "Depends lacks qt6-translations-l10n, Qt's own Russian texts")
    check("libqt6sql6-sqlite" in depends, "Depends lacks libqt6sql6-sqlite, the job database's driver")
    check("libqt6sql6-psql" in depends, "Depends lacks libqt6sql6-psql, the job server's driver")
    for package in linked:
        check(package in depends, f"Depends lacks {package}: {fields.get('Depends')}")
        check(bool(depends.get(package, "").startswith(">=")), f"{package} has no computed minimum version")

    # Files: exactly the expected ones, owned by root, 0755 programs and folders, 0644 data.
    files, folders = {}, {}
    for line in run("dpkg-deb", "--contents", deb).splitlines():
        mode, owner, _, _, _, path = line.split(None, 5)
        path = path.removeprefix("./").rstrip("/")
        check(owner == "root/root", f"{path} owned by {owner}")
        (folders if mode.startswith("d") else files)[path] = mode
    check(set(files) == set(expected),
          f"missing {sorted(set(expected) - set(files))}, unexpected {sorted(set(files) - set(expected))}")
    for path, mode in files.items():
        want = "-" + stat.filemode(expected.get(path, 0o644))[1:]
        check(mode == want, f"{path} is {mode}, expected {want}")
    for path, mode in folders.items():
        check(mode == "drwxr-xr-x", f"folder {path} is {mode}")
    check("usr/share/velora-ii/update" in folders, "no update folder")

    tree = os.path.join(tmp, "tree")
    run("dpkg-deb", "-x", deb, tree)
    for program in ("velora-ii", "velora-tooltip-preview"):
        sections = run("readelf", "-S", "--wide", os.path.join(tree, "usr/bin", program))
        check(".symtab" not in sections and ".debug_info" not in sections, f"{program} is not stripped")
    for path in [p for p in expected if p.endswith(".gz") and p in files]:
        header = open(os.path.join(tree, path), "rb").read(10)
        # gzip -9n: no stored name (flag 0x08), no time stamp, maximum compression (XFL 2).
        check(header[3] & 0x08 == 0 and header[4:8] == b"\0\0\0\0" and header[8] == 2,
              f"{path} not compressed with gzip -9n")
    changelog = gzip.open(os.path.join(tree, "usr/share/doc/velora-ii/changelog.gz"), "rt").readline()
    check(changelog.startswith(f"velora-ii ({version})"), f"changelog's latest entry is {changelog.strip()!r}")
    copyright_text = open(os.path.join(tree, "usr/share/doc/velora-ii/copyright")).readline()
    check(copyright_text.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"),
          "copyright file is not machine-readable")

    # Maintainer scripts: only postinst and postrm, executable; they call udevadm only where the
    # udev daemon listens, and never fail the installation.
    control = os.path.join(tmp, "control")
    run("dpkg-deb", "-e", deb, control)
    members = {name: stat.S_IMODE(os.stat(os.path.join(control, name)).st_mode) for name in os.listdir(control)}
    check(members == {"control": 0o644, "md5sums": 0o644, "postinst": 0o755, "postrm": 0o755},
          f"control members {members}")
    fake_bin = os.path.join(tmp, "bin")
    os.makedirs(fake_bin)
    calls = os.path.join(tmp, "udevadm-calls")
    with open(os.path.join(fake_bin, "udevadm"), "w") as f:
        f.write(f'#!/bin/sh\necho "$*" >> {calls}\nexit 1\n')
    os.chmod(os.path.join(fake_bin, "udevadm"), 0o755)
    udev_runs = stat.S_ISSOCK(os.stat("/run/udev/control").st_mode) if os.path.exists("/run/udev/control") else False
    env = dict(os.environ, PATH=fake_bin + os.pathsep + os.environ["PATH"])
    for script, action in [("postinst", "configure"), ("postrm", "remove")]:
        if os.path.exists(calls):
            os.remove(calls)
        done = subprocess.run([os.path.join(control, script), action], env=env, capture_output=True, text=True)
        check(done.returncode == 0, f"{script} {action} failed: {done.stderr}")
        made = open(calls).read().splitlines() if os.path.exists(calls) else []
        want = ["control --reload-rules", "trigger --action=change --subsystem-match=usb --subsystem-match=tty"]
        check(made == (want if udev_runs else []), f"{script} {action} called udevadm {made}")

for f in failures:
    print("FAIL:", f)
print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
sys.exit(1 if failures else 0)
