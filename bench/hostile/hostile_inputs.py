#!/usr/bin/env python3
"""What crafted, hostile files cost the programs that read them.

Usage: bench/hostile/hostile_inputs.py BIN_DIR   (e.g. build/default/bin)

Small files that claim huge content (a long prim name with many children, a TIFF whose strips
share one deflate blob, a 16-bit PNG of zeros, catalogues whose Location is a view) are written
to a temporary folder; each program runs on one with its own TMPDIR. Printed per input, as a
Markdown table: wall and CPU time, peak resident memory, the most temporary disk held at once
(files under that TMPDIR that a process holds open, unlinked or not, sampled every 20 ms), the
exit status and the program's message."""
import os, sqlite3, struct, subprocess, sys, tempfile, time, zlib

if len(sys.argv) != 2:
    sys.exit(__doc__)
BIN = sys.argv[1]
work = tempfile.mkdtemp(prefix="hostile-")  # left for inspection; the files are small

def usd_long_name():
    name = "N" * 1000000
    body = "".join('def "c" {}\n' for _ in range(1500))
    text = '#usda 1.0\n(\n    defaultPrim = "%s"\n)\ndef Xform "%s" {\n%s}\n' % (name, name, body)
    p = os.path.join(work, "long-name.usda"); open(p, "w").write(text); return p

def tiff_float_bands():
    w = h = 10000; bands = 8; rows = 16
    strip = zlib.compress(bytes(w * bands * 4 * rows), 9)
    nstrips = (h + rows - 1) // rows
    entries = [(256, 4, 1, w), (257, 4, 1, h), (258, 3, bands, None), (259, 3, 1, 8), (262, 3, 1, 1),
               (273, 4, nstrips, None), (277, 3, 1, bands), (278, 4, 1, rows), (279, 4, nstrips, None),
               (284, 3, 1, 1), (338, 3, bands - 1, None), (339, 3, bands, None)]
    header = 8; ifd_size = 2 + 12 * len(entries) + 4
    extra = bytearray(); extra_at = header + ifd_size; fields = {}
    def put(tag, data):
        fields[tag] = extra_at + len(extra); extra.extend(data)
    put(258, struct.pack("<%dH" % bands, *([32] * bands)))
    put(338, struct.pack("<%dH" % (bands - 1), *([0] * (bands - 1))))
    put(339, struct.pack("<%dH" % bands, *([3] * bands)))
    offsets_at = extra_at + len(extra) + 0; extra.extend(bytes(4 * nstrips)); counts_at = extra_at + len(extra); extra.extend(bytes(4 * nstrips))
    blob_at = extra_at + len(extra)
    extra[offsets_at - extra_at:counts_at - extra_at] = struct.pack("<%dI" % nstrips, *([blob_at] * nstrips))
    extra[counts_at - extra_at:blob_at - extra_at] = struct.pack("<%dI" % nstrips, *([len(strip)] * nstrips))
    fields[273] = offsets_at; fields[279] = counts_at
    out = bytearray(b"II*\x00" + struct.pack("<I", 8) + struct.pack("<H", len(entries)))
    for tag, typ, count, value in entries:
        if value is None: value = fields[tag]
        if typ == 3 and count == 1: out += struct.pack("<HHIHH", tag, typ, count, value, 0)
        else: out += struct.pack("<HHII", tag, typ, count, value)
    out += struct.pack("<I", 0) + extra + strip
    p = os.path.join(work, "float-bands.tif"); open(p, "wb").write(out); return p

def png_16bit_rgba():
    w = h = 10000
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    z = zlib.compressobj(9); row = bytes(1 + w * 8); idat = bytearray()
    for _ in range(h): idat += z.compress(row)
    idat += z.flush()
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 16, 6, 0, 0, 0)) + chunk(b"IDAT", bytes(idat)) + chunk(b"IEND", b"")
    p = os.path.join(work, "rgba16.png"); open(p, "wb").write(data); return p

TABLES = ("CREATE TABLE Category (indx INTEGER, type TEXT, display_type TEXT);"
          "CREATE TABLE Map (indx INTEGER, type TEXT, display_type TEXT, file_name TEXT);")

def db(name, sql):
    p = os.path.join(work, name); c = sqlite3.connect(p); c.executescript(sql); c.close(); return p

def sqlite_big_view():
    return db("big-view.db", TABLES + "CREATE VIEW Location AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM r WHERE n < 8) "
              "SELECT n AS indx, printf('%.*c', 100000000, 'x') AS feature FROM r;")

def sqlite_recursive_view():
    return db("recursive-view.db", TABLES + "CREATE VIEW Location AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM r) "
              "SELECT n AS indx, 'x' AS feature FROM r;")

def not_a_db():
    p = os.path.join(work, "notes.db"); open(p, "w").write("x" * 2000); return p

def measure(label, argv):
    tmp = tempfile.mkdtemp(prefix="tmp-", dir=work)
    env = dict(os.environ, TMPDIR=tmp, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=tmp)
    start = time.monotonic()
    proc = subprocess.Popen(["/usr/bin/time", "-f", "%M %U %S"] + argv, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    peak_disk = 0
    while proc.poll() is None:
        total = 0
        try:
            for pid in os.listdir("/proc"):
                if not pid.isdigit(): continue
                try:
                    for fd in os.listdir("/proc/%s/fd" % pid):
                        target = os.readlink("/proc/%s/fd/%s" % (pid, fd))
                        if target.startswith(tmp): total += os.stat("/proc/%s/fd/%s" % (pid, fd)).st_size
                except OSError: pass
        except OSError: pass
        peak_disk = max(peak_disk, total)
        time.sleep(0.02)
    wall = time.monotonic() - start
    out, err = proc.communicate()
    lines = err.decode(errors="replace").strip().splitlines()
    last = lines[-1].split() if lines else []
    rss_kb, cpu = (int(last[0]), float(last[1]) + float(last[2])) if len(last) == 3 else (-1, -1.0)
    message = " / ".join(l for l in lines[:-1] if l.strip())[:160]
    print("| %s | %d B | %.2f s | %.2f s | %.0f MiB | %.0f MiB | %d | %s |" % (label, os.path.getsize(argv[-1]) if os.path.exists(argv[-1]) else 0,
          wall, cpu, rss_kb / 1024, peak_disk / 2**20, proc.returncode, message.replace("|", "/")), flush=True)

print("| input | size | wall | CPU | peak resident | temporary disk | exit | message |")
print("|---|---|---|---|---|---|---|---|")
snap = os.path.join(work, "snap.png")
measure("USD text: 1 MB name, 1,500 children (areolux-preview)", [BIN + "/areolux-preview", "--snapshot", snap, usd_long_name()])
measure("TIFF 10000x10000x8 float, shared strip (areolux-preview)", [BIN + "/areolux-preview", "--snapshot", snap, tiff_float_bands()])
measure("PNG 16-bit RGBA 10000x10000 (areolux-preview)", [BIN + "/areolux-preview", "--snapshot", snap, png_16bit_rgba()])
measure("SQLite, Location a view of 100 MB texts (catalogue-tool dump)", [BIN + "/catalogue-tool", "dump", "--db", sqlite_big_view()])
measure("SQLite, recursive view (catalogue-tool dump)", [BIN + "/catalogue-tool", "dump", "--db", sqlite_recursive_view()])
measure("not a database (catalogue-tool dump)", [BIN + "/catalogue-tool", "dump", "--db", not_a_db()])
measure("missing database (catalogue-tool dump)", [BIN + "/catalogue-tool", "dump", "--db", "/nonexistent/regions.db"])
