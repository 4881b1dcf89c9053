"""A pointer for a wlroots compositor that has none, sway's headless backend say: a Wayland client
of its own that asks for a virtual pointer (zwlr_virtual_pointer_manager_v1) and moves it,
presses its buttons and turns its wheel. Made before the program under test starts, the seat
has a pointer when the program connects."""

import os
import socket
import struct

HEADER = struct.Struct("<II")
BUTTONS = {1: 0x110, 2: 0x112, 3: 0x111}  # left, middle, right as the kernel numbers them


def string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


class VirtualPointer:
    def __init__(self, extent):
        """extent: the width and height of the compositor's output layout, in its pixels."""
        self.extent = extent
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ["WAYLAND_DISPLAY"]))
        self.time = 0
        self.pending = b""
        self.send(1, 1, struct.pack("<I", 2))  # wl_display.get_registry -> 2
        globals_ = {}
        for object_id, opcode, body in self.roundtrip(3):
            if object_id == 2 and opcode == 0:  # wl_registry.global
                (name,) = struct.unpack_from("<I", body)
                (length,) = struct.unpack_from("<I", body, 4)
                globals_[body[8:8 + length - 1].decode()] = name
        for interface in ("wl_seat", "zwlr_virtual_pointer_manager_v1"):
            if interface not in globals_:
                raise OSError(f"the compositor offers no {interface}")
        # wl_registry.bind: the seat as 4, the manager as 5; then the pointer as 6.
        self.send(2, 0, struct.pack("<I", globals_["wl_seat"]) + string("wl_seat") + struct.pack("<II", 1, 4))
        self.send(2, 0, struct.pack("<I", globals_["zwlr_virtual_pointer_manager_v1"])
                  + string("zwlr_virtual_pointer_manager_v1") + struct.pack("<II", 1, 5))
        self.send(5, 0, struct.pack("<II", 4, 6))
        list(self.roundtrip(7))

    def send(self, object_id, opcode, body=b""):
        self.sock.sendall(HEADER.pack(object_id, ((HEADER.size + len(body)) << 16) | opcode) + body)

    def roundtrip(self, callback_id):
        """Every event until the compositor has handled all requests sent so far."""
        self.send(1, 0, struct.pack("<I", callback_id))  # wl_display.sync
        while True:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise OSError("the compositor hung up")
            self.pending += chunk
            while len(self.pending) >= HEADER.size:
                object_id, size_opcode = HEADER.unpack_from(self.pending)
                size = size_opcode >> 16
                if len(self.pending) < size:
                    break
                body, self.pending = self.pending[HEADER.size:size], self.pending[size:]
                opcode = size_opcode & 0xFFFF
                if object_id == 1 and opcode == 0:  # wl_display.error
                    raise OSError(f"Wayland error: {body[12:].rstrip(bytes(1)).decode(errors='replace')}")
                if object_id == callback_id:
                    return
                yield object_id, opcode, body

    def tick(self):
        self.time += 10
        return self.time

    def frame(self):
        self.send(6, 4)
        list(self.roundtrip(7))

    def move(self, x, y):
        self.send(6, 1, struct.pack("<IIIII", self.tick(), x, y, *self.extent))
        self.frame()

    def click(self, button):
        """Buttons 1 to 3 are pressed and released; 4 and 5 turn the wheel up and down a notch."""
        if button in BUTTONS:
            for state in (1, 0):
                self.send(6, 2, struct.pack("<III", self.tick(), BUTTONS[button], state))
                self.frame()
            return
        steps = -1 if button == 4 else 1
        self.send(6, 5, struct.pack("<I", 0))  # axis_source: wheel
        self.send(6, 7, struct.pack("<IIii", self.tick(), 0, steps * 15 * 256, steps))  # axis_discrete
        self.frame()
