#!/usr/bin/env python3
"""Reads resources back from a built Windows binary (.exe or .dll) and checks them.

Usage: check_pe_version.py BINARY FILE_NAME DESCRIPTION PROJECT_VERSION
         a library or console program: its version resource and its subsystem
       check_pe_version.py --program BINARY RESOURCES_DIR PROJECT_VERSION
         the windowed program: its icon group, version resource and manifest, compared with the
         committed zenthra.ico and zenthra.manifest in RESOURCES_DIR, and its subsystem
Exits 0 when every check passes, 1 otherwise.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "resources"))
from check_resources import (  # noqa: E402
    ICON_GROUP_ID, ICON_IMAGES, MAKER, RT_GROUP_ICON, RT_ICON, RT_MANIFEST, RT_VERSION, US_ENGLISH,
    Checks, check_ico, check_icons, check_manifest, check_version, parse_version_node)

SUBSYSTEM_GUI, SUBSYSTEM_CONSOLE = 2, 3


def read_pe(image):
    """The subsystem and the resources of a PE32+ image, the resources as
    {(type, name): [(language, 0, data), ...]}: the shape a compiled resource script gives."""
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe : pe + 4] != b"PE\0\0":
        raise ValueError("not a PE image")
    sections_count = struct.unpack_from("<H", image, pe + 6)[0]
    optional_size = struct.unpack_from("<H", image, pe + 20)[0]
    optional = pe + 24
    if struct.unpack_from("<H", image, optional)[0] != 0x20B:
        raise ValueError("not a 64-bit (PE32+) image")
    subsystem = struct.unpack_from("<H", image, optional + 68)[0]
    resource_rva, _ = struct.unpack_from("<II", image, optional + 112 + 2 * 8)
    sections = []
    for i in range(sections_count):
        s = optional + optional_size + 40 * i
        size, rva, raw_size, raw = struct.unpack_from("<IIII", image, s + 8)
        sections.append((rva, max(size, raw_size), raw))

    def offset(rva):
        for start, size, raw in sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"RVA {rva:#x} outside every section")

    resources = {}
    if resource_rva == 0:
        return subsystem, resources
    root = offset(resource_rva)

    def entries(directory):
        named, ids = struct.unpack_from("<HH", image, directory + 12)
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", image, directory + 16 + 8 * i)
            if name & 0x80000000:  # a name: a counted UTF-16 string
                at = root + (name & 0x7FFFFFFF)
                count = struct.unpack_from("<H", image, at)[0]
                name = image[at + 2 : at + 2 + 2 * count].decode("utf-16-le")
            yield name, root + (target & 0x7FFFFFFF)

    for type_, names in entries(root):
        for name, languages in entries(names):
            for language, leaf in entries(languages):
                data_rva, size = struct.unpack_from("<II", image, leaf)
                start = offset(data_rva)
                resources.setdefault((type_, name), []).append(
                    (language, 0, image[start : start + size]))
    return subsystem, resources


def check_program(binary, resources_dir, version_text):
    """Zenthra.exe: the resources its script puts in, exactly, and a windowed subsystem."""
    c = Checks()
    version = ([int(n) for n in version_text.split(".")] + [0, 0, 0, 0])[:4]
    with open(binary, "rb") as file:
        subsystem, resources = read_pe(file.read())
    c.equal(subsystem, SUBSYSTEM_GUI, "subsystem (2: windowed, no console)")
    expected = {(RT_GROUP_ICON, ICON_GROUP_ID), (RT_VERSION, 1), (RT_MANIFEST, 1)}
    expected |= {(RT_ICON, i + 1) for i in range(len(ICON_IMAGES))}
    c.equal(sorted(resources, key=str), sorted(expected, key=str), "resources in the program")
    check_icons(resources, check_ico(os.path.join(resources_dir, "zenthra.ico"), c), c)
    check_version(resources, version, c)
    with open(os.path.join(resources_dir, "zenthra.manifest"), "rb") as file:
        check_manifest(resources, file.read(), version, c)
    print(f"{binary}: {c.passed} passed, {c.failed} failed")
    return 0 if c.failed == 0 else 1


def main(argv):
    if len(argv) == 5 and argv[1] == "--program":
        return check_program(argv[2], argv[3], argv[4])
    if len(argv) != 5:
        print(__doc__.strip(), file=sys.stderr)
        return 1
    binary, file_name, description, version = argv[1], argv[2], argv[3], argv[4]
    c = Checks()
    with open(binary, "rb") as file:
        subsystem, resources = read_pe(file.read())
    found = resources.get((RT_VERSION, 1), [])
    body = found[0][2] if len(found) == 1 and found[0][0] == US_ENGLISH else None
    if not c.check(body is not None, f"{binary}: version resource 1, US English"):
        return 1
    if file_name.lower().endswith(".exe"):
        c.equal(subsystem, SUBSYSTEM_CONSOLE, "subsystem (3: console)")
    (key, fixed, children), _ = parse_version_node(body, 0)
    c.equal(key, "VS_VERSION_INFO", "version information key")
    numbers = [int(n) for n in version.split(".")]
    f = struct.unpack("<13I", fixed)
    c.equal(f[0], 0xFEEF04BD, "VS_FIXEDFILEINFO signature")
    packed = ((numbers[0] << 16) | numbers[1], (numbers[2] << 16) | numbers[3])
    c.equal((f[2], f[3]), packed, "file version")
    c.equal((f[4], f[5]), packed, "product version")
    c.equal(f[8], 4, "file OS")
    c.equal(f[9], 2 if file_name.lower().endswith(".dll") else 1, "file type")
    blocks = {k: kids for k, _, kids in children}
    tables = blocks.get("StringFileInfo", [])
    c.equal([k for k, _, _ in tables], ["040904b0"], "string tables")
    strings = dict((k, v) for k, v, _ in tables[0][2]) if tables else {}
    expected = {
        "CompanyName": MAKER,
        "LegalCopyright": MAKER,
        "FileDescription": description,
        "FileVersion": version,
        "InternalName": os.path.splitext(file_name)[0],
        "OriginalFilename": file_name,
        "ProductName": "Zenthra",
        "ProductVersion": f"{numbers[0]}.{numbers[1]}",
    }
    c.equal(strings, expected, "version strings")
    c.equal(os.path.basename(binary), file_name, "file name")
    print(f"{binary}: {c.passed} passed, {c.failed} failed")
    return 0 if c.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
