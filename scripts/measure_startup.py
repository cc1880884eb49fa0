#!/usr/bin/env python3
"""Cold start to a shown window, and idle CPU use, of the program with the simulator (and idle
CPU use with the demo instrument).

Runs under its own Xvfb display: start-up is timed from the process start until xdotool sees a
mapped window titled "Velora II"; idle CPU is the process's user+system time over 10 s after
start-up, as a share of one core.
"""
import os
import subprocess
import sys
import tempfile
import time

exe = os.path.abspath(sys.argv[1])
runs = int(os.environ.get("RUNS", "5"))
display = ":97"
xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
time.sleep(1.0)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


try:
    with tempfile.TemporaryDirectory() as home:
        cfgdir = os.path.join(home, "cfg", "Marrowfell", "Velora II")
        os.makedirs(cfgdir, exist_ok=True)
        with open(os.path.join(cfgdir, "config.json"), "w") as f:
            # A check date of today keeps the daily update check from going to the network.
            f.write('{"language": "en", "software_check_date": "%s"}' % time.strftime("%Y-%m-%d"))
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", VELORA_PULSE_SHIM="1",
                   HOME=home, XDG_CONFIG_HOME=os.path.join(home, "cfg"))
        starts, idle = [], None
        for i in range(runs):
            t0 = time.monotonic()
            p = subprocess.Popen([exe], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=home)
            while time.monotonic() - t0 < 30:
                found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(p.pid)],
                                       env=env, capture_output=True, text=True).stdout.strip()
                if found:
                    break
                time.sleep(0.005)
            starts.append((time.monotonic() - t0) * 1000)
            if i == runs - 1:
                time.sleep(2)
                c0, w0 = cpu_seconds(p.pid), time.monotonic()
                time.sleep(10)
                idle = (cpu_seconds(p.pid) - c0) / (time.monotonic() - w0) * 100
            p.terminate()
            p.wait(timeout=10)
        starts.sort()
        print(f"cold start to shown window: median {starts[len(starts) // 2]:.0f} ms "
              f"(min {starts[0]:.0f}, max {starts[-1]:.0f}, {runs} runs)")
        print(f"idle CPU with the simulator connected: {idle:.2f} % of one core (target < 1 %)")

        # The demo instrument sends a screen frame at least once a second, which the program
        # decodes and draws: its idle is the program's idle beside a real instrument.
        demo_env = dict(env)
        demo_env.pop("VELORA_PULSE_SHIM")
        p = subprocess.Popen([exe, "--demo"], env=demo_env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, cwd=home)
        time.sleep(4)
        c0, w0 = cpu_seconds(p.pid), time.monotonic()
        time.sleep(20)
        demo_idle = (cpu_seconds(p.pid) - c0) / (time.monotonic() - w0) * 100
        p.terminate()
        p.wait(timeout=10)
        print(f"idle CPU with the demo instrument connected: {demo_idle:.2f} % of one core (target < 1 %)")
finally:
    xvfb.terminate()
