#!/usr/bin/env python3
"""Reads the version resource back from a built Windows binary (.exe or .dll) and checks it.

Usage: check_pe_version.py BINARY FILE_NAME DESCRIPTION PROJECT_VERSION
Exits 0 when every check passes, 1 otherwise.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "resources"))
from check_resources import MAKER, Checks, parse_version_node  # noqa: E402

RT_VERSION = 16
US_ENGLISH = 1033


def resource_data(image, type_id, name_id, language):
    """The bytes of one resource of a PE32+ image, or None."""
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe : pe + 4] != b"PE\0\0":
        raise ValueError("not a PE image")
    sections_count = struct.unpack_from("<H", image, pe + 6)[0]
    optional_size = struct.unpack_from("<H", image, pe + 20)[0]
    optional = pe + 24
    if struct.unpack_from("<H", image, optional)[0] != 0x20B:
        raise ValueError("not a 64-bit (PE32+) image")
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

    root = offset(resource_rva)

    def find(directory, wanted):
        named, ids = struct.unpack_from("<HH", image, directory + 12)
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", image, directory + 16 + 8 * i)
            if not name & 0x80000000 and name == wanted:
                return target
        return None

    level = root
    for wanted in (type_id, name_id, language):
        target = find(level, wanted)
        if target is None:
            return None
        level = root + (target & 0x7FFFFFFF)
    data_rva, size = struct.unpack_from("<II", image, level)
    start = offset(data_rva)
    return image[start : start + size]


def main(argv):
    binary, file_name, description, version = argv[1], argv[2], argv[3], argv[4]
    c = Checks()
    with open(binary, "rb") as file:
        image = file.read()
    body = resource_data(image, RT_VERSION, 1, US_ENGLISH)
    if not c.check(body is not None, f"{binary}: version resource 1, US English"):
        return 1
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
