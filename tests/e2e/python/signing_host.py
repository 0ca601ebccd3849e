#!/usr/bin/python3
"""A host written in Python: the road of one signing through a server on the
session bus, with python3-dbus only (no code of this project).

It creates a device object of the chosen build, gives it a callback object of
its own (a dbus.service.Object), opens the pad, shows the capture window and
waits for the signer. When the server calls NewDataNotification the host
fetches the pen data, a base64 image and an image file inside that callback,
then binds the pen data to a document hash, exports a signature file, loads
it back (refused under another hash, accepted under the right one),
terminates and releases the object.

Every call to the server is asynchronous and the GLib main loop keeps
running, so the server can call the host back while the host waits for it (a
blocking call there would deadlock both). Every wait is bounded.

Prints one line per step, then "result: signed" and the files; exits 0 when
the signing went through, 1 when it did not, 2 on a usage error.
"""

import argparse
import base64
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

# build -> (type library, class name, host interface)
BUILDS = {
    "PlumetaZEVDevice2018_2": ("PlumetaZEV2", "PlumetaZEVDevice", "ISigDevice"),
    "PlumetaZEVDevice2015_2": ("PlumetaZEV2", "PlumetaZEVDevice2015", "IESigDevice"),
    "PlumetaZEVDevice2014_2": ("PlumetaZEV2", "PlumetaZEVDevice2014", "IESigDevice"),
    "PlumetaZEVDevice2017_2": ("PlumetaZEV2", "PlumetaZEVDevice2016", "IESigDevice"),
    "PlumetaZEVDevice2014": ("PlumetaZEV", "PlumetaZEVDevice2014", "IESigDevice"),
    "PlumetaZEVDevice2015": ("PlumetaZEV", "PlumetaZEVDevice2015", "IESigDevice"),
    "PlumetaZEVDevice2017": ("PlumetaZEV", "PlumetaZEVDevice2016", "IESigDevice"),
    "PlumetaZEVDevice2018": ("PlumetaZEV", "PlumetaZEVDevice", "ISigDevice"),
}

CALL_TIMEOUT_S = 60
HOST_PATH = "/PythonHost"


def step(name, value=""):
    print(f"{name:<24} {value}".rstrip(), flush=True)


class Failed(Exception):
    pass


class Await:
    """One asynchronous call: the road's generator yields it and gets its result back."""

    def __init__(self, method, *args):
        self.method = method
        self.args = args


class Task:
    """Runs a generator of Await steps on the main loop; `done(result, error)` at its end."""

    def __init__(self, generator, done):
        self.generator = generator
        self.done = done

    def start(self):
        self._resume(None, None)

    def _resume(self, value, error):
        try:
            awaited = self.generator.throw(error) if error else self.generator.send(value)
        except StopIteration as end:
            self.done(end.value, None)
            return
        except Exception as e:  # noqa: BLE001 - the task's failure goes to its owner
            self.done(None, e)
            return
        awaited.method(
            *awaited.args,
            reply_handler=lambda *r: self._resume(r[0] if len(r) == 1 else (r if r else None), None),
            error_handler=lambda e: self._resume(None, Failed(f"{e.get_dbus_name()}: {e.get_dbus_message()}")),
            timeout=CALL_TIMEOUT_S,
        )


class CallbackObject(dbus.service.Object):
    """The host's callback object: <TypeLibrary>.ISignatureHost at HOST_PATH.

    Only the server that made the host's device object may call it: every
    method checks the caller's unique bus name first, and a call from any other
    connection on the bus fails with AccessDenied and changes nothing.
    """

    def __init__(self, bus, host):
        super().__init__(bus, HOST_PATH)
        self.host = host

    def check_sender(self, sender):
        if sender is None or sender != self.host.server:
            raise dbus.exceptions.DBusException(
                "only the server of this host's device object may call it",
                name="org.freedesktop.DBus.Error.AccessDenied")

    # The interface name depends on the build, so each method is registered below.


def make_callback_class(interface):
    """A callback object class for one type library's ISignatureHost."""

    class Callbacks(CallbackObject):
        @dbus.service.method(interface, in_signature="", out_signature="", sender_keyword="sender")
        def DeviceErrorNotification(self, sender=None):
            self.check_sender(sender)
            step("DeviceErrorNotification", "(callback) the pad reported an error")

        @dbus.service.method(interface, in_signature="", out_signature="",
                             async_callbacks=("reply", "error"), sender_keyword="sender")
        def NewDataNotification(self, reply, error, sender=None):
            self.check_sender(sender)
            step("NewDataNotification", "(callback) the signer accepted; fetching inside the callback")
            self.host.fetch_inside_callback(reply, error)

        @dbus.service.method(interface, in_signature="", out_signature="v", sender_keyword="sender")
        def NextSignature(self, sender=None):
            self.check_sender(sender)
            return dbus.Int32(0, variant_level=1)

        @dbus.service.method(interface, in_signature="", out_signature="v", sender_keyword="sender")
        def PreviousSignature(self, sender=None):
            self.check_sender(sender)
            return dbus.Int32(0, variant_level=1)

        @dbus.service.method(interface, in_signature="", out_signature="b", sender_keyword="sender")
        def NextSignatureEnabled(self, sender=None):
            self.check_sender(sender)
            return False

        @dbus.service.method(interface, in_signature="", out_signature="b", sender_keyword="sender")
        def PreviousSignatureEnabled(self, sender=None):
            self.check_sender(sender)
            return False

        @dbus.service.method(interface, in_signature="b", out_signature="", sender_keyword="sender")
        def DisplayClosing(self, closing, sender=None):
            self.check_sender(sender)
            step("DisplayClosing", f"(callback) {bool(closing)}")
            self.host.closed = True

        @dbus.service.method(interface, in_signature="", out_signature="", sender_keyword="sender")
        def ClearCurrent(self, sender=None):
            self.check_sender(sender)
            step("ClearCurrent", "(callback) the signer cleared the signature")

    return Callbacks


class Host:
    def __init__(self, options):
        self.options = options
        library, class_name, interface = BUILDS[options.build]
        self.bus_name = f"{library}.{class_name}"
        self.class_path = f"/{class_name}"
        self.class_interface = f"{library}.ClassObject"
        self.interface = f"{library}.{interface}"
        self.bus = dbus.SessionBus()
        self.callbacks = make_callback_class(f"{library}.ISignatureHost")(self.bus, self)
        self.loop = GLib.MainLoop()
        self.device = None
        self.server = None  # the unique bus name of the server that made the device object
        self.accepted = False
        self.closed = False
        self.fetched = None
        self.failure = None
        self.status = 1
        self.summary = []

    def call(self, member, *args):
        return Await(self.device.get_dbus_method(member, self.interface), *args)

    # -- the road

    def road(self):
        # The object is made by the server that owns the build's name now (started
        # if need be), addressed by its unique name: the one caller the callback
        # object answers.
        self.server = self.bus.activate_name_owner(self.bus_name)
        cls = self.bus.get_object(self.server, self.class_path)
        path = yield Await(cls.get_dbus_method("CreateInstance", self.class_interface))
        step("CreateInstance", str(path))
        self.device = self.bus.get_object(self.server, path)
        try:
            ok = yield self.call("Initialize", dbus.ObjectPath(HOST_PATH))
            step(f"Initialize({HOST_PATH})", bool(ok))
            if not ok:
                raise Failed("Initialize returned False")
            ok = yield self.call("DetectDevice")
            step("DetectDevice", bool(ok))
            if not ok:
                raise Failed("no pad")
            accepts = yield self.call("AcceptsDisplayContent")
            step("AcceptsDisplayContent", bool(accepts))
            yield self.call("SetDisplayContent", "I agree to the terms of this document.")
            step("SetDisplayContent")
            yield self.call("SetAnnotation", "Python host")
            step("SetAnnotation")
            yield self.call("SetTimeStamp", "2024-03-05 10:00")
            step("SetTimeStamp")
            ok = yield self.call("Display")
            step("Display", bool(ok))
            if not ok:
                raise Failed("Display returned False")
            step("waiting for the signer", f"(up to {self.options.timeout} s)")
            waited = 0.0
            while not self.accepted and not self.closed and waited < self.options.timeout:
                yield Await(self._sleep, 0.1)
                waited += 0.1
            if not self.accepted:
                raise Failed("the signer closed the window" if self.closed else "no signature in time")
            pen, image_b64, image_file = self.fetched
            if not pen:
                raise Failed("no pen data")
            h = self.options.document_hash
            ok = yield self.call("SetSigData", 1, pen, h)
            step("SetSigData(1)", f"{bool(ok)} (pen data bound to the document hash)")
            ok_save = yield self.call("SaveSigData", self.options.sig_path, h)
            step("SaveSigData", f"{bool(ok_save)} -> {self.options.sig_path}")
            refused = yield self.call("SetSigData", 2, self.options.sig_path, h + "0")
            step("SetSigData(2) other hash", f"{bool(refused)}")
            loaded = yield self.call("SetSigData", 2, self.options.sig_path, h)
            step("SetSigData(2)", f"{bool(loaded)}")
            again, _ = yield self.call("GetSigData", 1, 0, 0)
            same = again == pen
            step("GetSigData(1)", "the same pen data" if same else "OTHER pen data")
            if not (ok and ok_save and loaded and not refused and same):
                raise Failed("the signature file did not round-trip")
            self.status = 0
            self.summary = [
                f"  pen data        {len(pen)} characters",
                f"  base64 image    {len(image_b64)} characters",
                f"  image           {image_file}",
                f"  signature file  {self.options.sig_path}",
            ]
        finally:
            yield self.call("Terminate")
            step("Terminate")
            yield self.call("Release")
            step("Release")

    def fetch_inside_callback(self, reply, error):
        def fetch():
            pen, kind = yield self.call("GetSigData", 1, 0, 0)
            step("  GetSigData(1)", f"pen data, {len(pen)} characters")
            image, kind = yield self.call("GetSigData", 3, 600, 200)
            try:
                size = len(base64.b64decode(str(image), validate=True))
            except ValueError:
                size = -1
            step("  GetSigData(3)", f"base64 image, {len(image)} characters ({size} bytes)")
            name = yield self.call("GetImage", 600, 200)
            step("  GetImage(600,200)", str(name))
            return str(pen), str(image), str(name)

        def done(result, failure):
            if failure:
                self.failure = failure
                error(failure)
                return
            self.fetched = result
            self.accepted = True
            reply()

        Task(fetch(), done).start()

    @staticmethod
    def _sleep(seconds, reply_handler, error_handler, timeout):
        GLib.timeout_add(int(seconds * 1000), lambda: (reply_handler(), False)[1])

    def run(self):
        def done(_, failure):
            if failure:
                self.failure = failure
            self.loop.quit()

        Task(self.road(), done).start()
        # The whole road is bounded too: the signer's time and the calls around it.
        GLib.timeout_add_seconds(self.options.timeout + 4 * CALL_TIMEOUT_S, self.loop.quit)
        self.loop.run()
        if self.failure:
            print(f"result: not signed: {self.failure}")
            return 1
        print("result: signed" if self.status == 0 else "result: not signed")
        for line in self.summary:
            print(line)
        return self.status


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="PlumetaZEVDevice2018_2", choices=sorted(BUILDS))
    parser.add_argument("--timeout", type=int, default=120, help="seconds to wait for the signer")
    parser.add_argument("--sig-path", required=True, help="the signature file, a Windows path on the server's drives")
    parser.add_argument("--document-hash", default="9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08")
    options = parser.parse_args()
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    return Host(options).run()


if __name__ == "__main__":
    sys.exit(main())
