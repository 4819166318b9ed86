"""Reading the installed desktop entry the way a desktop's menu does."""

import shlex
from pathlib import Path

APP_ID = "io.github.chronel.Chronel"


def read_desktop_entry(path):
    """The keys of the [Desktop Entry] group of a desktop file, as a dict."""
    keys = {}
    group = None
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith("[") and line.endswith("]"):
            group = line[1:-1]
            continue
        if group == "Desktop Entry":
            name, _, value = line.partition("=")
            keys[name.strip()] = value.strip()
    return keys


def exec_command(entry):
    """The argument list that the entry's Exec starts, field codes left out.

    Exec quotes an argument in double quotes, with the same escapes as the
    shell's double quotes; the entry holds no other form of quoting.
    """
    return [argument for argument in shlex.split(entry["Exec"])
            if not (len(argument) == 2 and argument.startswith("%"))]
