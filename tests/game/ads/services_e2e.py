#!/usr/bin/env python3
"""Three starts of the game on one data dir, with a loopback country service (docs/services.md):
an offline first start, a start with the network back, and the start after it. Usage:
services_e2e.py GAPCAR RUN_DIR always|never"""
import functools, http.server, json, os, pathlib, shutil, subprocess, sys, threading

gapcar, run_dir, fill = sys.argv[1], pathlib.Path(sys.argv[2]), sys.argv[3]
here = pathlib.Path(__file__).resolve().parent
shutil.rmtree(run_dir, ignore_errors=True)
data, www = run_dir / "data", run_dir / "www"
(www / "json").mkdir(parents=True)
data.mkdir()
(www / "json" / "index.html").write_text('{"country":"Norway"}')

requests = []
class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, fmt, *args):
        requests.append(self.path)
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=str(www)))
threading.Thread(target=server.serve_forever, daemon=True).start()
port = server.server_address[1]

def fail(why):
    print("FAILED:", why)
    log = data / "analytics.jsonl"
    print(log.read_text() if log.exists() else "(no analytics.jsonl)")
    server.shutdown()
    sys.exit(1)

def play(script, country_port):
    # Lines marked [always] or [never] play only with that fill.
    lines = []
    for line in (here / script).read_text().splitlines():
        for mode in ("always", "never"):
            if line.startswith(f"[{mode}] "):
                line = line[len(mode) + 3:] if mode == fill else ""
        lines.append(line)
    (run_dir / script).write_text("\n".join(lines) + "\n")
    (data / "services.json").write_text(json.dumps({"countryHost": f"http://127.0.0.1:{country_port}"}))
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    r = subprocess.run([gapcar, "--script", str(run_dir / script), "--data-dir", "."], cwd=data, env=env)
    if r.returncode != 0:
        fail(f"{script} ended with {r.returncode}")

def events():
    log = data / "analytics.jsonl"
    return [json.loads(l)["event"] for l in log.read_text().splitlines()] if log.exists() else []

# Offline: the lookup's host is a port nothing listens on (the server's own, once it is closed, would do too).
closed = http.server.HTTPServer(("127.0.0.1", 0), Handler)
closed_port = closed.server_address[1]
closed.server_close()
play("first_start_offline.script", closed_port)
if requests:
    fail(f"the offline start reached the server: {requests}")
before = len(events())

play("network_back.script", port)
if requests != ["/json/?fields=country"]:
    fail(f"expected one country request, the server saw {requests}")
# The play's events, in order; every answer lands on a fixed frame, so the log is the same every time.
expected = ["B_C_T1", "B_C_T1_Norway",
            "Level_2_Checkpoint_0_Started", "Level_2_Checkpoint_0_Completed",
            "Level_3_Checkpoint_0_Started", "Level_3_Checkpoint_0_Failed",
            "Level_3_Checkpoint_0_Retried", "Level_3_Checkpoint_0_Failed",
            "Level_3_Checkpoint_0_Retried", "Level_3_Checkpoint_0_Failed",
            "Level_3_Checkpoint_0_Skipped",
            "Level_3_Checkpoint_1_Retried", "Level_3_Checkpoint_1_Completed"]
played = events()[before:]
if played != expected:
    fail(f"the play logged {played}, expected {expected}")

seen = len(requests)
play("next_start.script", port)
if len(requests) != seen:
    fail(f"the next start asked for the country again: {requests[seen:]}")
server.shutdown()
print(f"passed with ads that fill {fill}: {len(played)} events, {len(requests)} country request")
