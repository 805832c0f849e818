#!/usr/bin/env python3
"""Plants secrets in the PPD, the documents, the queue's name and its device URI, and searches for them
in redacted snapshots, byte by byte: in the folder, in the archive and in what it unpacks to. Checks
that one secret has one replacement, and that all samples answer as before.

usage: redaction_check.py TOOL DRIVER_FOLDER SOURCE_FOLDER"""
import base64
import gzip
import json
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

QUEUE = "Bureau-Marthe"
SECRETS = {
    "queue name": QUEUE,
    "queue description": "Marthe's own printer",
    "location": "Tower 7, third floor",
    "contact": "marthe.k",
    "serial number": "VX00998877",
    "host name": "prn-marthe.hq.corp.example",
    "IPv4 address": "10.47.11.5",
    "IPv6 address": "fd00:47:11::5",
    "MAC address": "00:a0:de:11:22:33",
    "nickname": "Marthes Goldstueck",
    "device name": "GOLDSTUECK-7",
}
MORE = ["prn-marthe", "hq.corp.example", "00a0de112233", "00-A0-DE-11-22-33", "10.47.11.6",
        "fd00:47:11:0:0:0:0:5", "s3cr3t", "marthe:", "00:a0:de:11:22:44", "hidden", "MARTHE"]
DEVICE_URI = ("socket://marthe:s3cr3t@prn-marthe.hq.corp.example:9100/Bureau-Marthe"
              "?serial=VX00998877&uuid=00a0de112233")
PPD_LINES = """*% {queue name} at {IPv4 address}, {IPv6 address} and fd00:47:11:0:0:0:0:5
*NickName: "{nickname}"
*ShortNickName: "{nickname}"
*1284DeviceID: "MFG:Vorel;SN:{serial number};MAC:{MAC address};DES:{queue description};"
*QVNote: "none"
*PrinterLocation: "{location}"
*InfoURL: "http://{host name}/{queue name}?mac=00a0de112233"
*Code: "% printed by {queue name}
% on 00-A0-DE-11-22-33 and 10.47.11.6"
*End
*OpenUI *Finisher/{location}: PickOne
*DefaultFinisher: None
*Finisher None/{location} {serial number}: "({host name}) pop"
*CloseUI: *Finisher
"""
DOCUMENT = """<?xml version="1.0" encoding="UTF-8"?>
<!-- hidden {queue name} --><?note hidden?>
<document version="1" note="{serial number}">
  <string key="serial_number">{serial number}</string>
  <string key="Location"><![CDATA[{location}]]></string>
  <string key="hostname">{host name}</string>
  <string key="contact">{contact}</string>
  <string key="ip">{IPv4 address}</string>
  <array key="addresses"><string>10.47.11.6</string><string>{IPv6 address}</string></array>
  <string key="mac">00A0DE112233</string>
  <string key="entities">&#86;X0099&#x38;877</string>
  <string key="nickname">{nickname}</string>
  <string key="note">see {queue name} ({serial number}) at {MAC address}, 00:a0:de:11:22:44</string>
  <long key="serial">99887766</long>
  <binary key="secret">{base64}</binary>
"""
CATEGORIES = [*SECRETS, "fax line id", "binary value"]


def plant(printer, folder):
    """A copy of a sample printer with the secrets."""
    shutil.copytree(printer, folder)
    values = {**SECRETS, "base64": base64.b64encode(SECRETS["serial number"].encode()).decode()}
    ppd = (folder / f"ppd/{printer.name}.ppd").read_text(encoding="latin-1")
    ppd = re.sub(r'^\*(Short)?NickName: .*\n', "", ppd, flags=re.M)
    first, rest = ppd.split("\n", 1)
    (folder / f"ppd/{printer.name}.ppd").unlink()
    (folder / f"ppd/{QUEUE}.ppd").write_text(
        f"{first}\n{PPD_LINES.format_map(values)}{rest}", encoding="latin-1")
    for path in folder.glob("device-info/*.xml"):
        text = path.read_text(encoding="utf-8")
        inner = text.split('<document version="1">\n', 1)[1]
        path.write_text(DOCUMENT.format_map(values) + inner, encoding="utf-8")
    path = folder / "device-info/Devicename.xml"
    text = re.sub(r'(key="devicename">)[^<]*', rf'\g<1>{SECRETS["device name"]}', path.read_text())
    path.write_text(text)
    (folder / "printers.conf").write_text(
        "# Printer configuration file\n"
        f"<Printer other>\nDeviceURI socket://other\n</Printer>\n<Printer {QUEUE}>\n"
        f"Info {SECRETS['queue description']}\nLocation {SECRETS['location']}\n"
        f"DeviceURI {DEVICE_URI}\n</Printer>\n")


class Checker:
    def __init__(self, tool, driver):
        self.tool = tool
        self.driver = driver
        self.count = 0
        self.wrong = []

    def expect(self, holds, *what):
        self.count += 1
        if not holds:
            self.wrong.append(" ".join(map(str, what)))

    def run(self, *arguments, status=0):
        run = subprocess.run([self.tool, *arguments], capture_output=True, text=True)
        self.expect(run.returncode == status, arguments, run)
        return run

    def take(self, path, folder, queue, *more):
        return self.run("snapshot", path, "--queue", queue, "--cups-root", folder,
                        "--device-info", folder / "device-info", *more)

    def query(self, *printer):
        return self.run("query", "--driver-folder", self.driver, *printer).stdout

    def search(self, what, data):
        data = data.lower()
        for secret in [*SECRETS.values(), *MORE]:
            plain = secret.lower().encode()
            for form in (plain, plain.hex().encode(), base64.b64encode(secret.encode()).lower(),
                         plain.replace(b" ", b"%20"), secret.encode("utf-16-le").lower()):
                at = data.find(form)
                self.expect(at < 0, what, f"has {secret!r}:", data[max(at - 40, 0):at + 60])


def check_planted(checker, printer, root):
    live = root / printer.name
    plant(printer, live)
    folder, archive = root / "redacted", root / "redacted.tar.gz"
    report = checker.take(folder, live, QUEUE, "--redact").stdout
    checker.expect(checker.take(archive, live, QUEUE, "--redact").stdout == report, "two reports")
    checker.search("report", report.encode())
    for category in CATEGORIES:
        checker.expect(re.search(rf"^{category}: replaced in [1-9]\d* places?$", report, re.M) or
                       (category == "fax line id" and "Fax" not in report), category, report)
    paths = [path for path in folder.rglob("*") if path.is_file()]
    for path in paths:
        checker.search(path.name, path.read_bytes() + str(path.relative_to(root)).encode())
    data = archive.read_bytes()
    checker.search("archive", data)
    checker.search("unpacked archive", gzip.decompress(data))
    check_consistency(checker, folder)
    expected = checker.query("--queue", QUEUE, "--cups-root", live,
                             "--device-info", live / "device-info")
    for path in (folder, archive):
        checker.expect(checker.query("--snapshot", path) == expected, path, "has other options")
    check_plain(checker, live, root)


def check_consistency(checker, folder):
    """Each document has the same replacement of each secret as the PPD."""
    listed = json.loads((folder / "snapshot.json").read_text())
    ppd = (folder / f"ppd/{listed['queue']}.ppd").read_text(encoding="latin-1")
    comment = re.search(r"^\*% (\S+) at (\S+), (\S+) and (\S+)$", ppd, re.M)
    serial, mac = re.search(r"SN:([^;]*);MAC:([^;]*);", ppd).groups()
    queue, ipv4, ipv6, same_ipv6 = comment.groups()
    nickname = re.search(r'^\*NickName: "(.*)"', ppd, re.M)[1]
    location = re.search(r'^\*PrinterLocation: "(.*)"', ppd, re.M)[1]
    host = re.search(r'^\*InfoURL: "http://([^/]*)/', ppd, re.M)[1]
    checker.expect(queue == listed["queue"] and ipv6 == same_ipv6, "PPD", comment[0])
    checker.expect(listed["device_uri"] == f"socket://{host}:9100", listed["device_uri"], host)
    checker.expect("*OpenUI *Finisher/" + location in ppd, "translations")
    for path in folder.glob("device-info/*.xml"):
        text = path.read_text(encoding="utf-8")
        values = dict(re.findall(r'<string key="(\w+)">(?:<!\[CDATA\[)?([^<\]]*)', text))
        expected = {"serial_number": serial, "entities": serial, "Location": location, "ip": ipv4,
                    "hostname": host, "nickname": nickname, "mac": mac.replace(":", "")}
        for key, value in expected.items():
            checker.expect(values[key] == value, path.name, key, values[key], value)
        checker.expect(f"see {queue} ({serial}) at {mac}, " in values["note"], values["note"])


def check_plain(checker, live, root):
    """Without --redact only user and password of the URI are left out."""
    folder = root / "plain"
    checker.expect(checker.take(folder, live, QUEUE).stdout == "", "prints")
    uri = json.loads((folder / "snapshot.json").read_text())["device_uri"]
    checker.expect(uri == DEVICE_URI.replace("marthe:s3cr3t@", ""), uri)
    planted = b"".join(path.read_bytes() for path in folder.glob("*/*")).decode("latin-1")
    missing = [secret for secret in SECRETS.values() if secret not in planted]
    checker.expect(not missing, "not planted:", missing)
    for name in (f"ppd/{QUEUE}.ppd", "device-info/Specid.xml"):
        checker.expect((folder / name).read_bytes() == (live / name).read_bytes(), name)


def deciding_names(source):
    """Device names by which the library decides."""
    text = (source / "analyze/query/fax_update.cc").read_text()
    return re.findall(r'"([^"]*)"', re.search(r"kDevicesWithIdSupport = (.*?);", text, re.S)[1])


def deciding_words(printer):
    """Words of names by which finishing units and trays are recognised."""
    text = "".join(path.read_text() for path in printer.glob("device-info/*_list.xml"))
    words = re.findall(r"\w{4,}", " ".join(re.findall(r'key="name">([^<]*)', text)))
    return sorted({word.lower() for word in words})


def check_samples(checker, source, root):
    """Options stay equal, also for queues whose names are words of their PPDs."""
    for printer in sorted(path.parent for path in source.glob("examples/*/device-info")):
        queues = [(printer.name, None), ("True", None), ("QVFinisher", None), ("None", None)]
        queues += [(word, None) for word in deciding_words(printer)]
        queues += [("q", name) for name in deciding_names(source)]
        for i, (queue, device_name) in enumerate(queues):
            live = root / f"{printer.name}.{i}"
            shutil.copytree(printer, live)
            (live / f"ppd/{printer.name}.ppd").rename(live / f"ppd/{queue}.ppd")
            if device_name:
                path = live / "device-info/Devicename.xml"
                path.write_text(re.sub(r'(key="devicename">)[^<]*', rf"\g<1>{device_name}",
                                       path.read_text()))
            checker.take(live / "kept", live, queue, "--redact")
            expected = checker.query("--queue", queue, "--cups-root", live,
                                     "--device-info", live / "device-info")
            checker.expect(checker.query("--snapshot", live / "kept") == expected, live.name, queue)


def main():
    tool, driver, source = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    checker = Checker(tool, driver)
    with tempfile.TemporaryDirectory() as root:
        check_planted(checker, source / "examples/office-mfp", pathlib.Path(root))
    with tempfile.TemporaryDirectory() as root:
        check_samples(checker, source, pathlib.Path(root))
    print(f"{checker.count} checks")
    print("\n".join(checker.wrong))
    return 1 if checker.wrong else 0


sys.exit(main())
