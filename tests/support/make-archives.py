#!/usr/bin/python3
"""Zips folders of tests/data into test archives: make-archives.py DATA_DIR OUT_DIR.

Each row of ARCHIVES makes one archive from one folder below DATA_DIR. Entry names are the
files' paths inside the folder, letter case as on disk. Plain archives are written with
python's zipfile (a fixed time stamp, so the bytes never change); archives with a password
are made by 7z with WinZip AES-256, and their "plain" files are appended unencrypted
afterwards. Variants of a made archive (a damaged byte, a patched size) are further rows
naming the archive they start from.
"""

import fnmatch
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile

STORED, DEFLATED, BZIP2 = zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED, zipfile.ZIP_BZIP2


class Archive:
    """out: archive file name; folder: source below DATA_DIR.
    methods: glob of entry names -> method (first match wins, else DEFLATED).
    first: entry names written first, in this order (the rest follow sorted).
    folders: also write an entry for every folder, before its files.
    password: encrypt with 7z (AES-256); plain: files appended afterwards unencrypted.
    """

    def __init__(self, out, folder, methods=None, first=(), folders=False, password=None,
                 plain=()):
        self.out, self.folder = out, folder
        self.methods, self.first, self.folders = methods or {}, list(first), folders
        self.password, self.plain = password, list(plain)


class Variant:
    """A copy of the archive base with changes: flip inverts one byte in the middle of the
    named entry's stored data; declare patches the named entries' uncompressed sizes, and
    bits sets general purpose flag bits of the named entries, in the local and the central
    header."""

    def __init__(self, out, base, flip=None, declare=None, bits=None):
        self.out, self.base, self.flip = out, base, flip
        self.declare, self.bits = declare or {}, bits or {}


# The password of the encrypted JRFx fixtures, and the archive order their signatures were
# computed in (md5sum over the signed entries in this order, then the built-in text).
JRFX_PASSWORD = "Kav-Secret-42"
# 7z sorts what it adds by name, so the encrypted twin has the same order.
JRFX_SIGNED_ORDER = ["JRF.xml", "Case1/Case.xml", "Database1/Database.xml",
                     "Database1/values.dat"]

ARCHIVES = [
    Archive("entries.zip", "zip/entries",
            methods={"*.txt": STORED, "DB1/ints.dat": BZIP2, "DB1/Nodes/*": BZIP2,
                     "snap/*": STORED},
            first=["top.txt", "DB10/other.dat", "DB1/vectors.dat"], folders=True),
    Archive("secret.zip", "zip/secret", password="PW", plain=["JRF.xml"]),
    Archive("cases.zip", "zip/cases", first=["A.TXT", "a.txt"]),
    Variant("entries-flipped.zip", "entries.zip", flip="DB1/vectors.dat"),
    Variant("secret-flipped.zip", "secret.zip", flip="DB1/values.dat"),
    Variant("secret-flipped-stored.zip", "secret.zip", flip="DB1/vectors.dat"),
    # Encrypted with the strong encryption of the format, which libzip cannot decrypt.
    Variant("entries-strong.zip", "entries.zip", bits={"DB1/ints.dat": 0x41}),
    Variant("entries-sizes.zip", "entries.zip",
            declare={"DB1/vectors.dat": 25, "DB1/floats.dat": 11, "DB1/bytes.dat": 0xF0000000}),
    # JRFx main documents, case snapshots and signatures.
    Archive("jrfx-main.zip", "jrfx/main", methods={"Case2/*": STORED}),
    Archive("jrfx-main-aes.zip", "jrfx/main", password=JRFX_PASSWORD),
    Archive("jrfx-nomain.zip", "jrfx/nomain"),
    Archive("jrfx-lowermain.zip", "jrfx/lowermain"),
    Archive("jrfx-submain.zip", "jrfx/submain", folders=True),
    Archive("jrfx-signed.zip", "jrfx/signed", first=JRFX_SIGNED_ORDER),
    Archive("jrfx-signed-aes.zip", "jrfx/signed", first=JRFX_SIGNED_ORDER,
            password=JRFX_PASSWORD, plain=["JRF.xml"]),
    Archive("jrfx-signed-swapped.zip", "jrfx/signed",
            first=["JRF.xml", "Case1/Case.xml", "Database1/values.dat",
                   "Database1/Database.xml"]),
    Archive("jrfx-signed-changed.zip", "jrfx/signed-changed", first=JRFX_SIGNED_ORDER),
    Archive("jrfx-signed-outside.zip", "jrfx/signed-outside"),
    Variant("jrfx-signed-flipped.zip", "jrfx-signed.zip", flip="Database1/Database.xml"),
    Variant("jrfx-signed-aes-flipped.zip", "jrfx-signed-aes.zip", flip="Database1/values.dat"),
    # JRFx databases: one folder with a table of contents, one nested folder without.
    Archive("jrfxdb-core.zip", "jrfxdb-core",
            first=["Models/DB2/Results/Results0002.xml"]),
    # Result values and results blocks: text and binary values, ids, state lists.
    Archive("jrfxblk-results.zip", "jrfxblk-results",
            methods={"DB/ResultValues/*.dat": STORED}),
    # Transformation result and position result blocks: text and binary entries.
    Archive("jrfxblk-transforms.zip", "jrfxblk-transforms"),
    # JRFx node and indexed-face-set blocks: text and binary entries, node IDs, face sets.
    Archive("jrfxblk-nodes.zip", "jrfxblk-nodes", methods={"DB/Nodes/*.dat": STORED}),
    # JRFx element blocks: the same groups as text and as binary entries.
    Archive("jrfxblk-elements.zip", "jrfxblk-elements"),
    # JRFx geometry, state info and set blocks: one database with a table of contents.
    Archive("jrfxblk-geometry.zip", "jrfxblk-geometry"),
    # JRFx cross-sections, 2D plot data and precomputed item blocks in one listed folder.
    Archive("jrfxblk-plots.zip", "jrfxblk-plots"),
    # results: the reader's node, element and position results over three parts of two node
    # blocks (database 7).
    Archive("jrfxrd-results.zip", "jrfxrd-results"),
    # meta: the reader's metadata (every kind of info block in one database, and a database
    # without geometry), plain and encrypted.
    Archive("jrfxrd-meta.jrfx", "jrfxrd-meta"),
    Archive("jrfxrd-meta-aes.jrfx", "jrfxrd-meta", password=JRFX_PASSWORD),
    # geometry: the reader's parts, beam expansions and transformations of one database.
    Archive("jrfxrd-geometry.jrfx", "jrfxrd-geometry"),
    # sets: a model database with sets, plots and results, one of faulty sets, one without
    # geometry.
    Archive("jrfxrd-sets.zip", "jrfxrd-sets"),
    # caseprops: case property documents with textures, cube faces, logos and cut surfaces,
    # plain and encrypted.
    Archive("jrfxrd-caseprops.zip", "jrfxrd-caseprops"),
    Archive("jrfxrd-caseprops-aes.zip", "jrfxrd-caseprops", password=JRFX_PASSWORD),
    # reports: a file whose custom items name a report page and its auxiliary files.
    Archive("jrfxrd-reports.jrfx", "jrfxrd-reports"),
]

FIXED_TIME = (2020, 1, 2, 3, 4, 6)


def entry_names(root, archive):
    names = []
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        rel = os.path.relpath(folder, root).replace(os.sep, "/")
        if archive.folders and rel != ".":
            names.append(rel + "/")
        names += [(f if rel == "." else rel + "/" + f) for f in sorted(files)]
    first = [n for n in archive.first if n in names]
    missing = set(archive.first) - set(first)
    if missing:
        raise SystemExit("make-archives: %s: no such files %s" % (archive.out, sorted(missing)))
    return first + [n for n in names if n not in first]


def method_of(archive, name):
    for pattern, method in archive.methods.items():
        if fnmatch.fnmatchcase(name, pattern):
            return method
    return DEFLATED


def write_plain(path, root, archive, names):
    with zipfile.ZipFile(path, "w") as z:
        for name in names:
            info = zipfile.ZipInfo(name, FIXED_TIME)
            if name.endswith("/"):
                info.external_attr = 0o40755 << 16 | 0x10
                z.writestr(info, b"")
                continue
            info.compress_type = method_of(archive, name)
            info.external_attr = 0o644 << 16
            with open(os.path.join(root, name), "rb") as f:
                z.writestr(info, f.read())


def write_encrypted(path, root, archive, names):
    secret = [n for n in names if n not in archive.plain]
    if os.path.exists(path):
        os.remove(path)
    subprocess.run(["7z", "a", "-tzip", "-mem=AES256", "-p" + archive.password, "-bd", "-bb0",
                    path] + secret, cwd=root, check=True, stdout=subprocess.DEVNULL)
    with zipfile.ZipFile(path, "a") as z:
        for name in archive.plain:
            info = zipfile.ZipInfo(name, FIXED_TIME)
            info.compress_type = DEFLATED
            with open(os.path.join(root, name), "rb") as f:
                z.writestr(info, f.read())


def patch(path, variant):
    data = bytearray(open(path, "rb").read())
    with zipfile.ZipFile(path) as z:
        infos = {i.filename: i for i in z.infolist()}
    for name in [variant.flip] + list(variant.declare) + list(variant.bits):
        if name and name not in infos:
            raise SystemExit("make-archives: %s: no entry %s" % (variant.out, name))
    if variant.flip:
        info = infos[variant.flip]
        at = info.header_offset
        name_len, extra_len = struct.unpack_from("<HH", data, at + 26)
        data[at + 30 + name_len + extra_len + info.compress_size // 2] ^= 0x5A
    def central_of(name):
        central = data.find(b"PK\x01\x02")
        while central >= 0:
            name_len = struct.unpack_from("<H", data, central + 28)[0]
            if data[central + 46:central + 46 + name_len] == name.encode():
                return central
            central = data.find(b"PK\x01\x02", central + 4)
        raise SystemExit("make-archives: %s: no central header of %s" % (variant.out, name))

    for name, size in variant.declare.items():
        struct.pack_into("<I", data, infos[name].header_offset + 22, size)
        struct.pack_into("<I", data, central_of(name) + 24, size)
    for name, bits in variant.bits.items():
        for at in (infos[name].header_offset + 6, central_of(name) + 8):
            struct.pack_into("<H", data, at, struct.unpack_from("<H", data, at)[0] | bits)
    open(path, "wb").write(bytes(data))


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: make-archives.py DATA_DIR OUT_DIR")
    data_dir, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    for row in ARCHIVES:
        # Each archive is made beside its final place and renamed, so a test never sees half.
        fd, tmp = tempfile.mkstemp(suffix=".zip", dir=out_dir)
        os.close(fd)
        if isinstance(row, Variant):
            shutil.copyfile(os.path.join(out_dir, row.base), tmp)
            patch(tmp, row)
        else:
            root = os.path.join(data_dir, row.folder)
            names = entry_names(root, row)
            if row.password:
                write_encrypted(tmp, root, row, names)
            else:
                write_plain(tmp, root, row, names)
        os.replace(tmp, os.path.join(out_dir, row.out))


if __name__ == "__main__":
    main()
