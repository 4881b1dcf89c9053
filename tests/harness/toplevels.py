"""Stands between Wayland clients and the compositor, passing everything through, and reads
what the clients ask of their top-level windows: title, app id, parent, and the pixels they
show with the buffer's scale; and whether the compositor draws their frames. It can also send a window the compositor's request to close, as a
desktop's close box does."""

import array
import mmap
import os
import socket
import struct
import threading

XDG_TOPLEVEL_CLOSE = 1
HEADER = struct.Struct("<II")
MAX_FDS = 28


class Toplevel:
    def __init__(self, connection, object_id, surface_id):
        self.connection = connection
        self.object_id = object_id
        self.surface_id = surface_id
        self.geometry = None  # the window's extent as the client last set it: width, height
        self.title = None
        self.app_id = None
        self.parent = None
        self.destroyed = False
        self.surface = None  # the wl_surface beneath, once known
        self.decoration_mode = None  # the compositor's answer with xdg-decoration: 1 client side, 2 server side

    def shown(self):
        """The buffer last committed to the window's surface, or None."""
        return self.connection.surfaces.get(self.surface, {}).get("shown")

    def close(self):
        """Sends xdg_toplevel.close, the compositor's request to close the window."""
        self.connection.send_event(HEADER.pack(self.object_id, (HEADER.size << 16) | XDG_TOPLEVEL_CLOSE))

    def __repr__(self):
        return f"<toplevel {self.title!r} app id {self.app_id!r}>"


def string_at(body, offset):
    """A wire string at offset: its length with the terminating zero, the bytes, padding."""
    (length,) = struct.unpack_from("<I", body, offset)
    text = body[offset + 4:offset + 4 + length - 1].decode()
    return text, offset + 4 + (length + 3) // 4 * 4


class Buffer:
    """A client's shared-memory buffer: its size in pixels, and a view of its rows, four bytes a
    pixel, blue, green, red and alpha (or unused) in that order."""

    def __init__(self, pool, offset, width, height, stride):
        self.pool, self.offset = pool, offset
        self.width, self.height, self.stride = width, height, stride
        self.scale = 1

    def row(self, y):
        with mmap.mmap(self.pool, 0, prot=mmap.PROT_READ) as memory:
            start = self.offset + y * self.stride
            return memory[start:start + self.width * 4]


class Connection:
    """One client's connection, relayed whole message by whole message towards the client so
    that an event of ours never lands inside one of the compositor's."""

    def __init__(self, watcher, client, compositor):
        self.watcher = watcher
        self.client = client
        self.compositor = compositor
        self.interfaces = {1: "wl_display"}
        self.received_fds = []  # copies of the file descriptors the client sent, not yet claimed
        self.pools = {}
        self.buffers = {}
        self.surfaces = {}  # wl_surface: the buffer and scale pending and shown
        self.xdg_surfaces = {}  # xdg_surface: its wl_surface
        self.decorations = {}  # zxdg_toplevel_decoration_v1: its xdg_toplevel
        self.to_client = threading.Lock()
        for pump in (self.from_client, self.from_compositor):
            threading.Thread(target=pump, daemon=True).start()

    @staticmethod
    def receive(sock):
        fds = array.array("i")
        data, ancillary, _, _ = sock.recvmsg(65536, socket.CMSG_LEN(MAX_FDS * fds.itemsize))
        for level, kind, payload in ancillary:
            if level == socket.SOL_SOCKET and kind == socket.SCM_RIGHTS:
                fds.frombytes(payload[:len(payload) - len(payload) % fds.itemsize])
        return data, list(fds)

    @staticmethod
    def send(sock, data, fds):
        ancillary = [(socket.SOL_SOCKET, socket.SCM_RIGHTS, array.array("i", fds))] if fds else []
        sent = sock.sendmsg([data], ancillary)
        if sent < len(data):
            sock.sendall(data[sent:])
        for fd in fds:
            os.close(fd)

    def hang_up(self):
        for sock in (self.client, self.compositor):
            try:
                sock.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def from_client(self):
        """Reads the client's requests before the compositor has them: the compositor frees an
        object's id only after its destruction, and so the id is forgotten here only once every
        request on the old object has been read."""
        pending = b""
        try:
            while True:
                data, fds = self.receive(self.client)
                if not data:
                    break
                self.received_fds += [os.dup(fd) for fd in fds]
                pending += data
                while len(pending) >= HEADER.size:
                    object_id, size_opcode = HEADER.unpack_from(pending)
                    size = size_opcode >> 16
                    if len(pending) < size:
                        break
                    self.read_request(object_id, size_opcode & 0xFFFF, pending[HEADER.size:size])
                    pending = pending[size:]
                self.send(self.compositor, data, fds)
        except OSError:
            pass
        self.hang_up()

    def read_request(self, object_id, opcode, body):
        """A request that cannot be read is the watcher's fault, which the test hears of; the
        client's connection goes on whole all the same."""
        try:
            self.request(object_id, opcode, body)
        except (struct.error, UnicodeDecodeError) as error:
            self.watcher.faults.append(f"request {opcode} on {self.interfaces.get(object_id)}@{object_id}: {error}")

    def from_compositor(self):
        pending, fds = b"", []
        try:
            while True:
                data, received = self.receive(self.compositor)
                if not data:
                    break
                pending += data
                fds += received
                whole = 0
                while len(pending) - whole >= HEADER.size:
                    object_id, size_opcode = HEADER.unpack_from(pending, whole)
                    size = size_opcode >> 16
                    if len(pending) - whole < size:
                        break
                    self.event(object_id, size_opcode & 0xFFFF, pending[whole + HEADER.size:whole + size])
                    whole += size
                if whole:
                    with self.to_client:
                        self.send(self.client, pending[:whole], fds)
                    pending, fds = pending[whole:], []
        except OSError:
            pass
        self.hang_up()

    def event(self, object_id, opcode, body):
        if object_id == 1 and opcode == 1:  # wl_display.delete_id(id)
            self.forget(struct.unpack_from("<I", body)[0])
        elif object_id in self.decorations and opcode == 0:  # zxdg_toplevel_decoration_v1.configure(mode)
            if toplevel := self.watcher.live(self, self.decorations[object_id]):
                toplevel.decoration_mode = struct.unpack_from("<I", body)[0]

    def forget(self, object_id):
        """Forgets a destroyed object, whose id the client may now give to an object of another
        interface: read as the old one's, that object's requests made phantom windows, or a
        buffer's destroy a broken create_buffer that ended the watcher's relay."""
        self.interfaces.pop(object_id, None)
        for table in (self.pools, self.buffers, self.surfaces, self.xdg_surfaces, self.decorations):
            table.pop(object_id, None)

    def send_event(self, message):
        with self.to_client:
            self.client.sendall(message)

    def request(self, object_id, opcode, body):
        interface = self.interfaces.get(object_id)
        if interface == "wl_display" and opcode == 1:  # get_registry
            self.interfaces[struct.unpack_from("<I", body)[0]] = "wl_registry"
        elif interface == "wl_registry" and opcode == 0:  # bind(name, interface, version, id)
            name, offset = string_at(body, 4)
            self.interfaces[struct.unpack_from("<I", body, offset + 4)[0]] = name
        elif interface == "xdg_wm_base" and opcode == 2:  # get_xdg_surface(id, surface)
            new_id, surface = struct.unpack_from("<II", body)
            self.interfaces[new_id] = "xdg_surface"
            self.xdg_surfaces[new_id] = surface
        elif interface == "xdg_surface" and opcode == 1:  # get_toplevel
            new_id = struct.unpack_from("<I", body)[0]
            self.interfaces[new_id] = "xdg_toplevel"
            toplevel = Toplevel(self, new_id, object_id)
            toplevel.surface = self.xdg_surfaces.get(object_id)
            self.watcher.add(toplevel)
        elif interface == "zxdg_decoration_manager_v1" and opcode == 1:  # get_toplevel_decoration(id, toplevel)
            new_id, toplevel_id = struct.unpack_from("<II", body)
            self.interfaces[new_id] = "zxdg_toplevel_decoration_v1"
            self.decorations[new_id] = toplevel_id
        elif interface in ("wl_compositor", "wl_shm", "wl_shm_pool", "wl_surface"):
            self.buffer_request(interface, object_id, opcode, body)
        elif interface == "xdg_surface" and opcode == 3:  # set_window_geometry(x, y, width, height)
            if toplevel := self.watcher.live(self, object_id, by_surface=True):
                toplevel.geometry = struct.unpack_from("<ii", body, 8)
        elif interface == "xdg_toplevel" and (toplevel := self.watcher.live(self, object_id)):
            if opcode == 0:
                toplevel.destroyed = True
            elif opcode == 1:
                parent_id = struct.unpack_from("<I", body)[0]
                toplevel.parent = self.watcher.live(self, parent_id) if parent_id else None
            elif opcode == 2:
                toplevel.title = string_at(body, 0)[0]
            elif opcode == 3:
                toplevel.app_id = string_at(body, 0)[0]


    def buffer_request(self, interface, object_id, opcode, body):
        """Follows shared-memory buffers from their pool to the surface they are shown on."""
        if interface == "wl_compositor" and opcode == 0:  # create_surface(id)
            new_id = struct.unpack_from("<I", body)[0]
            self.interfaces[new_id] = "wl_surface"
            self.surfaces[new_id] = {"buffer": None, "scale": 1, "shown": None}
        elif interface == "wl_shm" and opcode == 0 and self.received_fds:  # create_pool(id, fd, size)
            new_id = struct.unpack_from("<I", body)[0]
            self.interfaces[new_id] = "wl_shm_pool"
            self.pools[new_id] = self.received_fds.pop(0)
        elif interface == "wl_shm_pool" and opcode == 0 and object_id in self.pools:  # create_buffer
            new_id, offset, width, height, stride = struct.unpack_from("<Iiiii", body)
            self.buffers[new_id] = Buffer(self.pools[object_id], offset, width, height, stride)
        elif interface == "wl_surface" and object_id in self.surfaces:
            surface = self.surfaces[object_id]
            if opcode == 1:  # attach(buffer, x, y)
                surface["buffer"] = self.buffers.get(struct.unpack_from("<I", body)[0])
            elif opcode == 8:  # set_buffer_scale(scale)
                surface["scale"] = struct.unpack_from("<i", body)[0]
            elif opcode == 6 and surface["buffer"]:  # commit
                surface["buffer"].scale = surface["scale"]
                surface["shown"] = surface["buffer"]


class Watcher:
    """Listens at $XDG_RUNTIME_DIR/name and relays every client to the compositor at
    $XDG_RUNTIME_DIR/compositor. toplevels lists every top-level window made, in order."""

    def __init__(self, compositor, name):
        runtime = os.environ["XDG_RUNTIME_DIR"]
        self.compositor_path = os.path.join(runtime, compositor)
        self.name = name
        self.toplevels = []
        self.faults = []  # requests that the watcher could not read
        self.lock = threading.Lock()
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(os.path.join(runtime, name))
        self.listener.listen()
        threading.Thread(target=self.accept, daemon=True).start()

    def accept(self):
        while True:
            client, _ = self.listener.accept()
            compositor = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            compositor.connect(self.compositor_path)
            Connection(self, client, compositor)

    def add(self, toplevel):
        with self.lock:
            self.toplevels.append(toplevel)

    def live(self, connection, object_id, by_surface=False):
        with self.lock:
            return next((t for t in reversed(self.toplevels)
                         if t.connection is connection and not t.destroyed
                         and (t.surface_id if by_surface else t.object_id) == object_id), None)

    def shown(self):
        """The top-level windows not destroyed yet, in the order made; raises RuntimeError once
        a request could not be read, since what is known of the windows may be wrong from then on."""
        if self.faults:
            raise RuntimeError(f"the Wayland watcher could not read {self.faults[0]}")
        with self.lock:
            return [t for t in self.toplevels if not t.destroyed]
