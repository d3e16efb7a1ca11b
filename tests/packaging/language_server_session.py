"""An editor's session with an installed nuvrals: the example opened has no diagnostics, a
faulty change gets its error, and shutdown and exit end it with status 0.
Usage: language_server_session.py NUVRALS EXAMPLE"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "language_server"))
from lsp_client import Client  # noqa: E402

nuvrals, example = sys.argv[1:3]
client = Client([nuvrals])
try:
    client.initialize()
    with open(example) as source:
        assert client.open("file:///counter.nvx", source.read())["diagnostics"] == []
    published = client.open("file:///faulty.nvx", "JUMP nowhere\n")["diagnostics"]
    assert [d["range"]["start"]["character"] for d in published] == [5], published
    status = client.finish()
    assert status == 0, status
finally:
    client.close()
print("the installed nuvrals answers as expected")
