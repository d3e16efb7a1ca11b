"""The built nuvrals driven over its pipes by a scripted client, as editors drive it, checked
against the built nuvrasm: the diagnostics are the lines of the assembler's standard error, the
formatted document is format.nvx without its two header lines, and a hover on an instruction
shows the address and word of its line in the log.

Usage: scripted_client_test.py NUVRALS NUVRASM SOURCE_DIR WORK_DIR"""

import os
import re
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lsp_client import Client  # noqa: E402

NUVRALS, NUVRASM, SOURCE_DIR, WORK_DIR = sys.argv[1:5]
del sys.argv[1:5]
EXAMPLES = sorted(os.path.join(SOURCE_DIR, "examples", name)
                  for name in os.listdir(os.path.join(SOURCE_DIR, "examples")) if name.endswith(".nvx"))
URI = "file:///work/prog.nvx"


def assemble(text, name="prog"):
    """nuvrasm's run on the text in a fresh directory: (directory, standard error)."""
    directory = os.path.join(WORK_DIR, name)
    shutil.rmtree(directory, ignore_errors=True)
    os.makedirs(directory)
    with open(os.path.join(directory, name + ".nvx"), "w", newline="") as source:
        source.write(text)
    shutil.copy(os.path.join(SOURCE_DIR, "data", "nuvrasm.dat"), directory)
    run = subprocess.run([NUVRASM, name], cwd=directory, capture_output=True, text=True)
    return directory, run.stderr


def read(path):
    with open(path, newline="") as file:
        return file.read()


def expected_diagnostics(text):
    """The errors and warnings of nuvrasm's standard error, notes after '; ', as (line from 0,
    severity, message), and whether it stopped after the first 50 errors."""
    _, stderr = assemble(text)
    diagnostics = []
    bounded = "too many errors; the first 50 are shown" in stderr
    for line in stderr.splitlines():
        found = re.match(r"prog\.nvx:(\d+): (error|warning|note): (.*)$", line)
        failure = re.match(r"nuvrasm: prog\.nvx: (.*)$", line)
        if found and found.group(2) == "note":
            number, severity, message = diagnostics[-1]
            diagnostics[-1] = (number, severity, message + "; " + found.group(3))
        elif found:
            diagnostics.append((int(found.group(1)) - 1, 1 if found.group(2) == "error" else 2, found.group(3)))
        elif failure:  # a failure that ends the reading, on the line it names
            number = re.search(r"line (\d+)", failure.group(1))
            diagnostics.append((int(number.group(1)) - 1 if number else 0, 1, failure.group(1)))
    return diagnostics, bounded


def session(capabilities=None):
    client = Client([NUVRALS], timeout=240)
    client.initialize(capabilities)
    return client


def applied(text, edits):
    """The text with the edits made (ranges in UTF-16 units; the texts here are ASCII)."""
    lines = text.split("\n")
    for edit in sorted(edits, key=lambda e: (e["range"]["start"]["line"], e["range"]["start"]["character"]),
                       reverse=True):
        start, end = edit["range"]["start"], edit["range"]["end"]
        assert start["line"] == end["line"], edit
        line = lines[start["line"]]
        lines[start["line"]] = line[:start["character"]] + edit["newText"] + line[end["character"]:]
    return "\n".join(lines)


class Examples(unittest.TestCase):
    def setUp(self):
        self.client = session()

    def tearDown(self):
        self.client.close()

    def test_each_example_has_no_diagnostics_and_formats_as_format_nvx(self):
        for path in EXAMPLES:
            with self.subTest(path):
                text = read(path)
                self.assertEqual(self.client.open(URI, text)["diagnostics"], [])
                directory, _ = assemble(text)
                expected = read(os.path.join(directory, "format.nvx")).split("\r\n")[2:-1]
                edits = self.client.request("textDocument/formatting", {
                    "textDocument": {"uri": URI}, "options": {"tabSize": 8, "insertSpaces": True}})["result"]
                result = applied(text, edits)
                self.assertEqual([line for line in result.split("\n") if line], expected)
                # Formatting twice changes nothing.
                self.client.open(URI, result)
                self.assertEqual(self.client.request("textDocument/formatting", {
                    "textDocument": {"uri": URI}, "options": {"tabSize": 8, "insertSpaces": True}})["result"], [])

    def test_a_hover_on_each_instruction_shows_its_address_and_word_as_the_log_does(self):
        for path in EXAMPLES:
            with self.subTest(path):
                text = read(path)
                self.client.open(URI, text)
                directory, _ = assemble(text)
                log = read(os.path.join(directory, "prog.log")).split("\r\n")
                listing = log[log.index("Addr Code") + 2:]
                rows = listing[:listing.index("")]  # one line per row, up to the list of constants
                source_rows = [(number, line) for number, line in enumerate(text.split("\n")) if line]
                self.assertEqual(len(rows), len(source_rows))
                checked = 0
                for (number, line), row in zip(source_rows, rows):
                    word = row[5:9].strip()
                    if not word:
                        continue
                    code = line.split(";")[0]
                    column = len(code) - len(code.split(":")[-1].lstrip())  # where the keyword starts
                    hover = self.client.at("textDocument/hover", URI, number, column)["result"]
                    self.assertIn("\n%s: %s  " % (row[1:3], word), hover["contents"]["value"], line)
                    checked += 1
                self.assertGreater(checked, 0)

    def test_each_label_is_a_symbol_and_its_uses_lead_to_it(self):
        for path in EXAMPLES:
            with self.subTest(path):
                text = read(path)
                self.client.open(URI, text)
                symbols = self.client.request("textDocument/documentSymbol", {"textDocument": {"uri": URI}})["result"]
                labels = [line.split(":")[0].strip() for line in text.split("\n") if ":" in line.split(";")[0]]
                self.assertEqual([s["name"] for s in symbols if s["kind"] == 12], labels)
                for symbol in symbols:
                    references = self.client.at("textDocument/references", URI,
                                                symbol["selectionRange"]["start"]["line"],
                                                symbol["selectionRange"]["start"]["character"],
                                                context={"includeDeclaration": False})["result"]
                    for reference in references:
                        start = reference["range"]["start"]
                        definition = self.client.at("textDocument/definition", URI, start["line"],
                                                    start["character"])["result"]
                        self.assertEqual(definition["range"]["start"]["line"],
                                         symbol["selectionRange"]["start"]["line"])


FAULTY = {
    "every pass": "start: MOVE s0, 01\n  ADD r0, 01\nbad-x: LOAD s0, 01\n  JUMP nowhere ; é😀\n"
                  " a: LOAD s0, 1\na: RETURN\nENABLE INTERRUPT\n",
    "two on one line": "s1: JUMP s1\nk: CONSTANT k, 1\nCONSTANT j, 1\nCONSTANT j, 02\n",
    "sixty errors": "".join("JUMP nowhere%d\n" % i for i in range(60)),
    "too many lines": ";\n" * 700,
    "a line over the bound": "LOAD s0, 01\n" + "x" * 1048577 + "\nJUMP nowhere\n",
    "ten megabytes": "LOAD s0, 01 ; %s\n" % ("x" * 66) * 131072,
    "empty": "",
    "CR LF and CR": "LOAD s0, 01\r\nJUMP nowhere\rJUMP elsewhere\r\n",
}


class Diagnostics(unittest.TestCase):
    def test_each_source_gets_the_errors_and_warnings_of_the_assemblers_standard_error(self):
        client = session()
        try:
            for name, text in FAULTY.items():
                with self.subTest(name):
                    expected, bounded = expected_diagnostics(text)
                    published = client.open(URI, text)["diagnostics"]
                    got = [(d["range"]["start"]["line"], d["severity"], d["message"]) for d in published]
                    if bounded:
                        # Standard error keeps the console's error among its first 50, in line
                        # order; the server gives every error: those lines are among them, in order.
                        rest = iter(got)
                        self.assertTrue(all(line in rest for line in expected), (expected, got[:len(expected)]))
                    else:
                        self.assertEqual(got[:len(expected)], expected)
                    errors = sum(1 for d in published if d["severity"] == 1)
                    if bounded:  # every error, not only the first 50
                        self.assertGreater(errors, 50)
                    else:
                        self.assertEqual(errors, sum(1 for e in expected if e[1] == 1))
                    if name == "sixty errors":
                        self.assertEqual(errors, 60)
                    for diagnostic in published:
                        self.assertEqual(diagnostic["source"], "nuvrasm")
                        start, end = diagnostic["range"]["start"], diagnostic["range"]["end"]
                        self.assertEqual(start["line"], end["line"])
                        self.assertLessEqual(start["character"], end["character"])
        finally:
            client.close()

    def test_a_document_over_64_megabytes_is_one_diagnostic(self):
        client = session()
        try:
            published = client.open(URI, ";" * (64 * 1024 * 1024 + 1))["diagnostics"]
            self.assertEqual([d["message"] for d in published], ["document too large"])
            self.assertEqual(client.request("textDocument/documentSymbol", {"textDocument": {"uri": URI}})["result"], [])
        finally:
            client.close()


# A program with non-ASCII text in its comments; each row is (method, line, character, extra,
# what the answer must hold), the places in UTF-16 units, and the same places in UTF-8 bytes.
PROGRAM = ("CONSTANT limit, 3C ; é😀\n"   # 0
           "start: LOAD s0, 00 ; 😀 é\n"  # 1
           "loop: ADD s0, 01 ; ü\n"       # 2
           "  SUB s0, limit\n"            # 3
           "  JUMP NZ, loop ; 😀\n"       # 4
           "  CALL start\n")              # 5


def table(utf8):
    # Only comments hold non-ASCII text, and every place asked about stands before them, so the
    # places are the same in both units; the ranges that end after a comment differ.
    def units(text):
        return len(text.encode()) if utf8 else len(text.encode("utf-16-le")) // 2
    return [
        ("textDocument/hover", 2, 7, {}, lambda r: "01: 4001  ADD s0, 01" in r["contents"]["value"]),
        ("textDocument/hover", 3, 10, {}, lambda r: r["contents"]["value"].startswith("CONSTANT limit = 3C")),
        ("textDocument/hover", 2, 14, {}, lambda r: "1 decimal" in r["contents"]["value"]),
        ("textDocument/hover", 1, 24, {}, lambda r: r is None),  # in a comment
        ("textDocument/hover", 99, 0, {}, lambda r: r is None),
        ("textDocument/definition", 4, 12, {}, lambda r: r["range"]["start"] == {"line": 2, "character": 0}),
        ("textDocument/definition", 5, 8, {}, lambda r: r["range"]["end"] == {"line": 1, "character": 5}),
        ("textDocument/declaration", 3, 11, {}, lambda r: [d["range"]["start"]["line"] for d in r] == [0]),
        ("textDocument/references", 1, 2, {"context": {"includeDeclaration": True}},
         lambda r: [d["range"]["start"]["line"] for d in r] == [1, 5]),
        ("textDocument/prepareRename", 5, 9, {}, lambda r: r["placeholder"] == "start"),
        ("textDocument/prepareRename", 2, 7, {}, lambda r: r is None),
        ("textDocument/rename", 2, 1, {"newName": "again"},
         lambda r: len(r["changes"][URI]) == 2 and all(e["newText"] == "again" for e in r["changes"][URI])),
        ("textDocument/completion", 3, 10, {}, lambda r: {"limit", "loop", "start", "s0"} <= {i["label"] for i in r}),
        ("textDocument/documentSymbol", None, None, {},
         lambda r: [(s["name"], s["range"]["end"]) for s in r] == [
             ("limit", {"line": 0, "character": units("CONSTANT limit, 3C ; é😀")}),
             ("start", {"line": 1, "character": units("start: LOAD s0, 00 ; 😀 é")}),
             ("loop", {"line": 6, "character": 0})]),
    ]


class Places(unittest.TestCase):
    def check(self, capabilities, utf8):
        client = session(capabilities)
        try:
            self.assertEqual(client.open(URI, PROGRAM)["diagnostics"], [])
            for method, line, character, extra, holds in table(utf8):
                with self.subTest(method=method, line=line, character=character, utf8=utf8):
                    if line is None:
                        answer = client.request(method, {"textDocument": {"uri": URI}})
                    else:
                        answer = client.at(method, URI, line, character, **extra)
                    self.assertNotIn("error", answer)
                    self.assertTrue(holds(answer["result"]), answer["result"])
            self.assertEqual(client.finish(), 0)
        finally:
            client.close()

    def test_in_utf16_units(self):
        self.check({}, utf8=False)

    def test_in_utf8_bytes_where_offered(self):
        self.check({"general": {"positionEncodings": ["utf-8", "utf-16"]}}, utf8=True)

    def test_a_refused_rename_says_why(self):
        client = session()
        try:
            client.open(URI, PROGRAM)
            for new_name, reason in [("a b", "not a valid label"), ("7f", "two hex digits"), ("Add", "keyword ADD"),
                                     ("sb", "register sB"), ("limit", "already the name")]:
                with self.subTest(new_name):
                    answer = client.at("textDocument/rename", URI, 2, 1, newName=new_name)
                    self.assertIn(reason, answer["error"]["message"])
        finally:
            client.close()


class Session(unittest.TestCase):
    def test_exit_statuses(self):
        for shutdown, status in [(True, 0), (False, 1)]:
            client = session()
            try:
                self.assertEqual(client.finish(shutdown=shutdown), status)
            finally:
                client.close()
        client = session()
        try:
            client.process.stdin.close()  # the end of the input
            self.assertEqual(client.process.wait(20), 1)
        finally:
            client.close()

    def test_the_server_goes_on_after_what_it_cannot_take(self):
        client = session()
        try:
            client.write_bytes(b"Content-Length: 5\r\n\r\n{nope")
            self.assertEqual(client.read_message()["error"]["code"], -32700)
            client.write_bytes(b"X-Header: no length\r\n\r\n")
            self.assertEqual(client.request("no/such/method")["error"]["code"], -32601)
            self.assertEqual(client.at("textDocument/hover", "file:///never/opened.nvx", 0, 0)["error"]["code"], -32803)
            client.open(URI, PROGRAM)
            self.assertIsNone(client.at("textDocument/hover", URI, 400, 400)["result"])
            self.assertEqual(client.finish(), 0)
        finally:
            client.close()

    def test_help_and_version(self):
        self.assertEqual(subprocess.run([NUVRALS, "--version"], capture_output=True, text=True).stdout, "nuvrals 1.00\n")
        self.assertIn("Usage: nuvrals", subprocess.run([NUVRALS, "--help"], capture_output=True, text=True).stdout)
        self.assertEqual(subprocess.run([NUVRALS, "--port=1"], capture_output=True).returncode, 2)


if __name__ == "__main__":
    unittest.main(verbosity=2)
