"""A language server protocol client as editors speak it: JSON-RPC framed by Content-Length over
the pipes of a started server, requests answered in order, notifications collected."""

import json
import select
import subprocess


class ServerGone(Exception):
    pass


class Client:
    # The timeout only tells a server that hangs from one that answers: it is generous, since a
    # sanitizer build on a busy machine takes seconds over a message of 64 MB.
    def __init__(self, command, timeout=120):
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
        self.timeout = timeout
        self.pending = b""
        self.next_id = 0
        self.notifications = []

    def write_bytes(self, data):
        self.process.stdin.write(data)
        self.process.stdin.flush()

    def send(self, message):
        body = json.dumps(message).encode()
        self.write_bytes(b"Content-Length: %d\r\n\r\n" % len(body) + body)

    def _read_more(self):
        ready, _, _ = select.select([self.process.stdout], [], [], self.timeout)
        if not ready:
            raise TimeoutError("the server did not answer within %s s" % self.timeout)
        data = self.process.stdout.read1(1 << 20)
        if not data:
            raise ServerGone("the server closed its output")
        self.pending += data

    def read_message(self):
        while b"\r\n\r\n" not in self.pending:
            self._read_more()
        header, self.pending = self.pending.split(b"\r\n\r\n", 1)
        length = None
        for line in header.split(b"\r\n"):
            name, _, value = line.partition(b":")
            if name.strip().lower() == b"content-length":
                length = int(value)
        assert length is not None, header
        while len(self.pending) < length:
            self._read_more()
        body, self.pending = self.pending[:length], self.pending[length:]
        return json.loads(body)

    def response(self, message_id):
        """The response with that id; notifications on the way are kept."""
        while True:
            message = self.read_message()
            if "method" in message:
                self.notifications.append(message)
            elif message.get("id") == message_id:
                return message

    def request(self, method, params=None):
        self.next_id += 1
        message = {"jsonrpc": "2.0", "id": self.next_id, "method": method}
        if params is not None:
            message["params"] = params
        self.send(message)
        return self.response(self.next_id)

    def notify(self, method, params=None):
        message = {"jsonrpc": "2.0", "method": method}
        if params is not None:
            message["params"] = params
        self.send(message)

    def notification(self, method):
        """The next notification of that method, waiting for it."""
        for index, message in enumerate(self.notifications):
            if message["method"] == method:
                return self.notifications.pop(index)
        while True:
            message = self.read_message()
            if message.get("method") == method:
                return message
            if "method" in message:
                self.notifications.append(message)

    def initialize(self, capabilities=None):
        result = self.request("initialize", {"processId": None, "rootUri": None,
                                             "capabilities": capabilities or {}})
        self.notify("initialized", {})
        return result

    def open(self, uri, text, version=1):
        self.notify("textDocument/didOpen", {"textDocument": {"uri": uri, "languageId": "nvx",
                                                              "version": version, "text": text}})
        return self.notification("textDocument/publishDiagnostics")["params"]

    def at(self, method, uri, line, character, **extra):
        params = {"textDocument": {"uri": uri}, "position": {"line": line, "character": character}}
        params.update(extra)
        return self.request(method, params)

    def finish(self, shutdown=True):
        """Ends the session as an editor does; the server's exit status."""
        if shutdown:
            assert self.request("shutdown")["result"] is None
        self.notify("exit")
        self.process.stdin.close()
        return self.process.wait(self.timeout)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        for stream in (self.process.stdin, self.process.stdout, self.process.stderr):
            if not stream.closed:
                stream.close()
