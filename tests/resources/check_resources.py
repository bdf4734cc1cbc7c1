#!/usr/bin/env python3
"""Compiles the Windows resource script with windres and checks what Windows will read from it:
the icon group and its images, the version information and the manifest. Also checks the committed
icon file and pictures that the script and the program use.

Usage: check_resources.py WINDRES RESOURCE_SCRIPT INCLUDE_DIR PROJECT_VERSION
INCLUDE_DIR holds the generated zenthra/version.h. Exits 0 when every check passes, 1 otherwise.
"""

import io
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
US_ENGLISH = 1033
ICON_GROUP_ID = 102

# (size, bits per pixel, bytes): the 256-colour images first, then those with alpha.
ICON_IMAGES = [
    (48, 8, 3752),
    (32, 8, 2216),
    (16, 8, 1384),
    (256, 32, 270376),
    (48, 32, 9640),
    (32, 32, 4264),
    (16, 32, 1128),
]

MAKER = "The Zenthra Authors"

PICTURES = {
    "pictures/Zenthra270.png": (346, 69),
    "pictures/icon75.png": (102, 101),
    "pictures/corrM.png": (15, 102),
    "pictures/covM.png": (15, 102),
    "pictures/sd.png": (28, 15),
}
THEME_ICON_SIZES = [16, 32, 48, 64, 128, 256]

ASM_V1 = "urn:schemas-microsoft-com:asm.v1"
ASM_V3 = "urn:schemas-microsoft-com:asm.v3"
COMPATIBILITY = "urn:schemas-microsoft-com:compatibility.v1"
SETTINGS_2005 = "http://schemas.microsoft.com/SMI/2005/WindowsSettings"
SETTINGS_2016 = "http://schemas.microsoft.com/SMI/2016/WindowsSettings"
SUPPORTED_OS = [
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # Windows 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # Windows 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # Windows 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # Windows 10
]


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, ok, what):
        if ok:
            self.passed += 1
        else:
            self.failed += 1
            print(f"FAILED: {what}")
        return ok

    def equal(self, actual, expected, what):
        return self.check(actual == expected, f"{what}: expected {expected!r}, found {actual!r}")


def align4(n):
    return (n + 3) & ~3


def utf16_until_null(data, pos, end=None):
    end = len(data) if end is None else end
    stop = pos
    while stop + 1 < end and data[stop : stop + 2] != b"\0\0":
        stop += 2
    return data[pos:stop].decode("utf-16-le"), stop + 2


# --- The .res file -------------------------------------------------------------------------------


def read_name(data, pos):
    """A type or name: 0xFFFF and an ordinal, or a UTF-16 string ending in a null."""
    (first,) = struct.unpack_from("<H", data, pos)
    if first == 0xFFFF:
        return struct.unpack_from("<H", data, pos + 2)[0], pos + 4
    return utf16_until_null(data, pos)


def parse_res(data, c):
    """Returns {(type, name): [(language, memory flags, data), ...]}."""
    resources = {}
    pos = 0
    while pos + 8 <= len(data):
        data_size, header_size = struct.unpack_from("<II", data, pos)
        type_, p = read_name(data, pos + 8)
        name, p = read_name(data, p)
        p = align4(p)
        _, memory_flags, language, _, _ = struct.unpack_from("<IHHII", data, p)
        if not c.equal(p + 16 - pos, header_size, f"header size of resource {type_}/{name}"):
            break
        body = data[pos + header_size : pos + header_size + data_size]
        c.equal(len(body), data_size, f"data of resource {type_}/{name}")
        # A .res file opens with an empty entry that only marks the format.
        if not (data_size == 0 and type_ == 0 and name == 0):
            resources.setdefault((type_, name), []).append((language, memory_flags, body))
        pos = align4(pos + header_size + data_size)
    return resources


def one_resource(resources, type_, name, c):
    found = resources.get((type_, name), [])
    if not c.equal(len(found), 1, f"number of resources of type {type_} named {name}"):
        return None
    language, _, body = found[0]
    c.equal(language, US_ENGLISH, f"language of resource {type_}/{name}")
    return body


def check_bitmap(image, size, bits, c, what):
    if not c.check(len(image) >= 40, f"{what}: too short for a BITMAPINFOHEADER"):
        return
    header = struct.unpack_from("<IiiHHI", image, 0)
    c.equal(header, (40, size, 2 * size, 1, bits, 0), f"{what}: BITMAPINFOHEADER size, "
            "width, height (colours and mask), planes, bits and compression")
    # The emblem is a rounded square: its corner is (nearly) see-through, its middle is not.
    mask_row = (size + 31) // 32 * 4
    pixels = 40 if bits == 32 else 40 + 1024  # after the header and any palette
    mask = pixels + size * size * bits // 8
    if not c.equal(len(image), mask + mask_row * size, f"{what}: length"):
        return

    def masked(x, y):  # y counts from the top; rows are stored bottom first
        return bool(image[mask + (size - 1 - y) * mask_row + x // 8] & (0x80 >> (x % 8)))

    def pixel(x, y):
        return pixels + ((size - 1 - y) * size + x) * bits // 8

    middle = size // 2
    if bits == 8:
        c.check(masked(0, 0) and not masked(middle, middle),
                f"{what}: the mask should hide the corner and show the middle")
        # Drawn under the mask, a pixel must be black to leave the screen as it was.
        black = [i for i in range(256) if image[40 + 4 * i : 43 + 4 * i] == b"\0\0\0"]
        stray = sum(masked(x, y) and image[pixel(x, y)] not in black
                    for y in range(size) for x in range(size))
        c.equal(stray, 0, f"{what}: masked pixels that are not black")
    else:
        def alpha(x, y):
            return image[pixel(x, y) + 3]

        c.check(alpha(0, 0) < 32 and alpha(middle, middle) == 255,
                f"{what}: alpha of the corner and the middle")
        wrong = sum(masked(x, y) != (alpha(x, y) == 0) for y in range(size) for x in range(size))
        c.equal(wrong, 0, f"{what}: pixels whose mask bit disagrees with their alpha")


def check_icons(resources, ico_images, c):
    group = one_resource(resources, RT_GROUP_ICON, ICON_GROUP_ID, c)
    if group is None:
        return
    reserved, kind, count = struct.unpack_from("<HHH", group, 0)
    c.equal((reserved, kind, count), (0, 1, len(ICON_IMAGES)), "icon group header")
    for i, (size, bits, length) in enumerate(ICON_IMAGES):
        if 6 + 14 * (i + 1) > len(group):
            c.check(False, f"icon group entry {i + 1} is missing")
            break
        entry = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        c.equal(entry, (size % 256, size % 256, 0, 0, 1, bits, length, i + 1),
                f"icon group entry {i + 1} (width, height, colours, reserved, planes, bits, "
                "bytes, id)")
        image = one_resource(resources, RT_ICON, i + 1, c)
        if image is None:
            continue
        c.equal(len(image), length, f"bytes of icon image {i + 1}")
        check_bitmap(image, size, bits, c, f"icon image {i + 1} ({size}x{size}, {bits} bits)")
        if i < len(ico_images):
            c.check(image == ico_images[i], f"icon image {i + 1} differs from zenthra.ico")


# --- Version information -------------------------------------------------------------------------


def parse_version_node(data, pos):
    """One VS_VERSIONINFO-style node: (key, value, children), and where it ends."""
    length, value_length, text = struct.unpack_from("<HHH", data, pos)
    end = pos + length
    key, p = utf16_until_null(data, pos + 6, end)
    p = align4(p)
    if text:
        value, _ = utf16_until_null(data, p, end) if value_length else ("", p)
        p = align4(p + 2 * value_length)
    else:
        value = data[p : p + value_length]
        p = align4(p + value_length)
    children = []
    while p + 6 <= end:
        child, child_end = parse_version_node(data, p)
        children.append(child)
        p = align4(child_end)
    return (key, value, children), end


def check_version(resources, version, c):
    body = one_resource(resources, RT_VERSION, 1, c)
    if body is None:
        return
    (key, fixed, children), _ = parse_version_node(body, 0)
    c.equal(key, "VS_VERSION_INFO", "version information key")
    if c.equal(len(fixed), 52, "VS_FIXEDFILEINFO length"):
        f = struct.unpack("<13I", fixed)

        def dotted(ms, ls):
            return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"

        full = ".".join(str(n) for n in version)
        c.equal(f[0], 0xFEEF04BD, "VS_FIXEDFILEINFO signature")
        c.equal(dotted(f[2], f[3]), full, "file version")
        c.equal(dotted(f[4], f[5]), full, "product version")
        c.equal((f[6], f[7]), (0, 0), "file flags mask and file flags")
        c.equal((f[8], f[9], f[10]), (4, 1, 0), "file OS, type and subtype")
        c.equal((f[11], f[12]), (0, 0), "file date")

    full = ".".join(str(n) for n in version)
    short = f"{version[0]}.{version[1]}"
    expected = [
        ("CompanyName", MAKER),
        ("LegalCopyright", MAKER),
        ("FileVersion", full),
        ("FileDescription", "Zenthra"),
        ("ProductVersion", short),
        ("ProductName", "Zenthra"),
        ("OriginalFilename", "Zenthra.exe"),
        ("InternalName", "Zenthra"),
        ("LongVersion", f"Zenthra {short}, (c) 2020-2026 {MAKER}"),
        ("PackageInfo", "Zenthra"),
        ("Release", "Final"),
    ]
    blocks = {k: kids for k, _, kids in children}
    c.equal([k for k, _, _ in children], ["StringFileInfo", "VarFileInfo"], "version blocks")
    tables = blocks.get("StringFileInfo", [])
    c.equal([k for k, _, _ in tables], ["040904b0"], "string tables")
    if tables:
        strings = [(k, v) for k, v, _ in tables[0][2]]
        c.equal([k for k, _ in strings], [k for k, _ in expected], "version string keys, in order")
        found = dict(strings)
        for k, v in expected:
            c.equal(found.get(k), v, f"version string {k}")
    variables = blocks.get("VarFileInfo", [])
    c.equal([k for k, _, _ in variables], ["Translation"], "version variables")
    if variables:
        c.equal(variables[0][1], struct.pack("<HH", 0x0409, 0x04B0), "translation")


# --- Manifest ------------------------------------------------------------------------------------


def check_manifest(resources, committed, version, c):
    data = one_resource(resources, RT_MANIFEST, 1, c)
    if data is None:
        return
    c.check(data == committed, "the manifest resource differs from zenthra.manifest")
    c.check(b"\n" not in data.replace(b"\r\n", b"") and b"\r" not in data.replace(b"\r\n", b""),
            "the manifest should end every line with CR LF and nothing else")
    try:
        root = ET.fromstring(data)
        prefixes = [ns for _, ns in ET.iterparse(io.BytesIO(data), events=("start-ns",))]
    except ET.ParseError as error:
        c.check(False, f"the manifest is not XML: {error}")
        return

    def attributes(element, what, expected):
        if c.check(element is not None, f"manifest: {what} is missing"):
            c.equal({k: element.get(k) for k in expected}, expected, f"manifest: {what}")

    def text(element, what, expected):
        if c.check(element is not None, f"manifest: {what} is missing"):
            found = "".join((element.text or "").split()).lower()
            c.equal(found, expected, f"manifest: {what}")

    ns = {"v1": ASM_V1, "v3": ASM_V3, "c": COMPATIBILITY}
    c.equal(root.tag, f"{{{ASM_V1}}}assembly", "manifest: root element")
    c.equal(root.get("manifestVersion"), "1.0", "manifest: manifestVersion")
    c.check(("asmv3", ASM_V3) in prefixes, "manifest: the asmv3 prefix is not declared")
    attributes(root.find("v1:assemblyIdentity", ns), "assemblyIdentity", {
        "version": ".".join(str(n) for n in version),
        "processorArchitecture": "*",
        "name": "Zenthra.exe",
        "type": "win32",
    })
    systems = root.findall("c:compatibility/c:application/c:supportedOS", ns)
    c.equal([s.get("Id", "").lower() for s in systems], SUPPORTED_OS, "manifest: supportedOS")
    attributes(root.find("v3:trustInfo/v3:security/v3:requestedPrivileges/"
                         "v3:requestedExecutionLevel", ns),
               "requestedExecutionLevel", {"level": "asInvoker", "uiAccess": "false"})
    attributes(root.find("v1:dependency/v1:dependentAssembly/v1:assemblyIdentity", ns),
               "common controls dependency", {
                   "type": "win32",
                   "name": "Microsoft.Windows.Common-Controls",
                   "version": "6.0.0.0",
                   "processorArchitecture": "*",
                   "publicKeyToken": "6595b64144ccf1df",
                   "language": "*",
               })
    settings = root.find("v3:application/v3:windowsSettings", ns)
    if c.check(settings is not None, "manifest: asmv3:application/windowsSettings is missing"):
        text(settings.find(f"{{{SETTINGS_2005}}}dpiAware"), "dpiAware", "true/pm")
        text(settings.find(f"{{{SETTINGS_2016}}}dpiAwareness"), "dpiAwareness",
             "permonitorv2,permonitor")


# --- Committed files -----------------------------------------------------------------------------


def check_ico(path, c):
    """Checks the icon file and returns its images' bytes."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as error:
        c.check(False, f"app/resources/zenthra.ico: {error}")
        return []
    if not c.check(len(data) >= 6 + 16 * len(ICON_IMAGES), "zenthra.ico is too short"):
        return []
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if not c.equal((reserved, kind, count), (0, 1, len(ICON_IMAGES)), "zenthra.ico header"):
        return []
    images = []
    for i, (size, bits, length) in enumerate(ICON_IMAGES):
        w, h, colours, res, planes, bit_count, nbytes, offset = struct.unpack_from(
            "<BBBBHHII", data, 6 + 16 * i)
        c.equal((w, h, colours, res, planes, bit_count, nbytes),
                (size % 256, size % 256, 0, 0, 1, bits, length),
                f"zenthra.ico entry {i + 1} (width, height, colours, reserved, planes, bits, "
                "bytes)")
        image = data[offset : offset + nbytes]
        c.check(offset >= 6 + 16 * count and len(image) == nbytes,
                f"zenthra.ico entry {i + 1} points outside the file")
        check_bitmap(image, size, bits, c,
                     f"zenthra.ico image {i + 1} ({size}x{size}, {bits} bits)")
        images.append(image)
    return images


def check_png(app_dir, name, width, height, c):
    path = os.path.join(app_dir, name)
    what = f"app/{name}"
    try:
        with open(path, "rb") as f:
            head = f.read(33)
    except OSError as error:
        c.check(False, f"{what}: {error}")
        return
    if not c.check(len(head) == 33 and head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR",
                   f"{what} is not a PNG"):
        return
    w, h, depth, colour_type = struct.unpack_from(">IIBB", head, 16)
    c.equal((w, h), (width, height), f"{what}: size")
    c.equal((depth, colour_type), (8, 6), f"{what}: bit depth and colour type (8-bit RGBA)")


# --- Running windres -----------------------------------------------------------------------------


def preprocessor_args(windres):
    # windres preprocesses with the gcc of its own target. A machine that has only the binutils
    # for that target has none, and the host's gcc reads a resource script just as well.
    name = os.path.basename(windres)
    if name.endswith("windres"):
        own = name[: -len("windres")] + "gcc"
        if shutil.which(own) or os.path.exists(os.path.join(os.path.dirname(windres), own)):
            return []
    host = shutil.which("gcc") or shutil.which("cc")
    if not host:
        return []
    return [f"--preprocessor={host}"] + [
        f"--preprocessor-arg={arg}" for arg in ("-E", "-xc", "-DRC_INVOKED")]


def compile_res(windres, script, include, c):
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "out.res")
        command = [windres, *preprocessor_args(windres), "-I", include,
                   "-I", os.path.dirname(script), "-O", "res", "-o", out, script]
        try:
            run = subprocess.run(command, cwd=folder, capture_output=True, text=True)
        except OSError as error:
            c.check(False, f"cannot run windres: {error}")
            return None
        if not c.check(run.returncode == 0, f"windres failed ({' '.join(command)}):\n"
                       f"{run.stdout}{run.stderr}"):
            return None
        with open(out, "rb") as f:
            return f.read()


def main(argv):
    if len(argv) != 5:
        print(__doc__.strip(), file=sys.stderr)
        return 1
    windres, script, include, version_text = argv[1:]
    script = os.path.abspath(script)
    include = os.path.abspath(include)
    version = [int(part) for part in version_text.split(".")]
    version = (version + [0, 0, 0, 0])[:4]
    resources_dir = os.path.dirname(script)
    app_dir = os.path.dirname(resources_dir)

    c = Checks()
    ico_images = check_ico(os.path.join(resources_dir, "zenthra.ico"), c)
    for name, (w, h) in PICTURES.items():
        check_png(app_dir, name, w, h, c)
    for n in THEME_ICON_SIZES:
        check_png(app_dir, f"icons/hicolor/{n}x{n}/apps/zenthra.png", n, n, c)

    data = compile_res(windres, script, include, c)
    if data is not None:
        resources = parse_res(data, c)
        expected = {(RT_GROUP_ICON, ICON_GROUP_ID), (RT_VERSION, 1), (RT_MANIFEST, 1)}
        expected |= {(RT_ICON, i + 1) for i in range(len(ICON_IMAGES))}
        c.equal(sorted(resources, key=str), sorted(expected, key=str), "resources in the script")
        check_icons(resources, ico_images, c)
        check_version(resources, version, c)
        try:
            with open(os.path.join(resources_dir, "zenthra.manifest"), "rb") as f:
                committed = f.read()
        except OSError as error:
            c.check(False, f"app/resources/zenthra.manifest: {error}")
            committed = None
        check_manifest(resources, committed, version, c)

    print(f"{c.passed} passed, {c.failed} failed")
    return 0 if c.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
