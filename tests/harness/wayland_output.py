#!/usr/bin/python3
"""Exits with 0 when the Wayland compositor at the socket given offers an output, else with 1:
a compositor opens its socket before its outputs come up, and a client that starts in between
has no screen.

    wayland_output.py SOCKET
"""

import socket
import struct
import sys

HEADER = struct.Struct("<II")
DISPLAY, REGISTRY, DONE = 1, 2, 3


def request(connection, object_id, opcode, *arguments):
    body = struct.pack(f"<{len(arguments)}I", *arguments)
    connection.sendall(HEADER.pack(object_id, (HEADER.size + len(body)) << 16 | opcode) + body)


def interfaces(connection):
    """The interfaces of the globals announced before the compositor answers a sync."""
    request(connection, DISPLAY, 1, REGISTRY)  # wl_display.get_registry
    request(connection, DISPLAY, 0, DONE)  # wl_display.sync
    data, found = b"", []
    while True:
        while len(data) >= HEADER.size:
            object_id, size_opcode = HEADER.unpack_from(data)
            size = size_opcode >> 16
            if len(data) < size:
                break
            body, data = data[HEADER.size:size], data[size:]
            if object_id == DONE:
                return found
            if object_id == REGISTRY and size_opcode & 0xFFFF == 0:  # wl_registry.global
                (length,) = struct.unpack_from("<I", body, 4)
                found.append(body[8:8 + length - 1].decode())
        chunk = connection.recv(65536)
        if not chunk:
            return found
        data += chunk


def main():
    try:
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as connection:
            connection.settimeout(5)
            connection.connect(sys.argv[1])
            return 0 if "wl_output" in interfaces(connection) else 1
    except OSError:
        return 1


if __name__ == "__main__":
    sys.exit(main())
