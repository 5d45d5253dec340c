#!/usr/bin/env python3
"""Makes talvoro.ico from the application's icon: seven square images (16 to 256 px, 32 bits per
pixel), each stored as a PNG inside the icon container. Needs only Python's standard library.

    python3 runner/windows/resources/make_icon.py assets/icons/app_icon.png runner/windows/resources/talvoro.ico
"""
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 64, 128, 256)


def read_png_rgba(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 6 or interlace != 0:
        raise SystemExit(f"{path}: only 8-bit RGBA, non-interlaced PNG files are read")
    raw, stride = zlib.decompress(idat), width * 4
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = previous[i]
            corner = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + predictor) & 0xFF
        rows.append(line)
        previous = line
    # Premultiplied, so transparent pixels do not bleed their colour into the edges when scaled.
    pixels = []
    for line in rows:
        out = []
        for x in range(width):
            r, g, b, a = line[4 * x:4 * x + 4]
            out.append((r * a / 255.0, g * a / 255.0, b * a / 255.0, float(a)))
        pixels.append(out)
    return width, height, pixels


def scaled(width, height, pixels, size):
    """Area average when shrinking, bilinear when growing."""
    out = []
    if size <= width:
        step = width / size
        for ty in range(size):
            y0, y1 = ty * step, (ty + 1) * step
            row = []
            for tx in range(size):
                x0, x1 = tx * step, (tx + 1) * step
                acc, area = [0.0] * 4, 0.0
                for sy in range(int(y0), min(height, int(y1 + 0.999999))):
                    wy = min(y1, sy + 1) - max(y0, sy)
                    for sx in range(int(x0), min(width, int(x1 + 0.999999))):
                        w = wy * (min(x1, sx + 1) - max(x0, sx))
                        if w > 0:
                            p = pixels[sy][sx]
                            for c in range(4):
                                acc[c] += p[c] * w
                            area += w
                row.append(tuple(v / area for v in acc))
            out.append(row)
        return out
    for ty in range(size):
        fy = max(0.0, min(height - 1.0, (ty + 0.5) * height / size - 0.5))
        y0 = int(fy)
        y1, dy = min(height - 1, y0 + 1), fy - y0
        row = []
        for tx in range(size):
            fx = max(0.0, min(width - 1.0, (tx + 0.5) * width / size - 0.5))
            x0 = int(fx)
            x1, dx = min(width - 1, x0 + 1), fx - x0
            row.append(tuple(
                pixels[y0][x0][c] * (1 - dx) * (1 - dy) + pixels[y0][x1][c] * dx * (1 - dy)
                + pixels[y1][x0][c] * (1 - dx) * dy + pixels[y1][x1][c] * dx * dy for c in range(4)))
        out.append(row)
    return out


def png_bytes(size, pixels):
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            alpha = round(a)
            if alpha == 0:
                raw += b"\0\0\0\0"
                continue
            raw += bytes(min(255, round(v * 255.0 / a)) for v in (r, g, b))
            raw.append(min(255, alpha))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: make_icon.py <source.png> <out.ico>")
    width, height, pixels = read_png_rgba(sys.argv[1])
    if width != height:
        raise SystemExit("the source icon must be square")
    images = [png_bytes(size, scaled(width, height, pixels, size)) for size in SIZES]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, blobs = b"", b""
    for size, image in zip(SIZES, images):
        # A dimension of 256 is written as 0 in the one-byte fields.
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
        blobs += image
    with open(sys.argv[2], "wb") as out:
        out.write(header + entries + blobs)


if __name__ == "__main__":
    main()
