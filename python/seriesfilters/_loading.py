"""Finding and loading the shared libraries and the compiled module.

The main library: ``$SERIESFILTERS_LIBRARY``, else next to this package, else the system's library
search path. The companion library ``seriesfilters_ext``: ``$SERIESFILTERS_EXT_LIBRARY``, else
next to the main library that was loaded, else next to this package, else the system's library
search path. The compiled module ``seriesfilters._native``: ``$SERIESFILTERS_NATIVE``, else the
package's own; none with ``$SERIESFILTERS_NO_NATIVE`` set. Each is loaded once, on first use, and
the errors say where they looked, and why a file that is there did not load.
"""

from __future__ import annotations

import ctypes
import ctypes.util
import importlib
import importlib.machinery
import importlib.util
import os
import sys
import threading
from pathlib import Path

HERE = Path(__file__).resolve().parent

__all__ = ["library", "companion", "native_module", "library_names"]

_lock = threading.RLock()
_main = None  # (CDLL, path)
_companion = None
_native = "unloaded"


def library_names(stem: str = "seriesfilters") -> list[str]:
    """The file names a library may have on this platform, the versioned one first."""
    if sys.platform == "win32":
        return [f"{stem}.dll"]
    if sys.platform == "darwin":
        return [f"lib{stem}.1.dylib", f"lib{stem}.dylib"]
    return [f"lib{stem}.so.1", f"lib{stem}.so"]


# ELF's machine numbers, for saying that a file is built for another processor.
_ELF_MACHINES = {3: "x86", 62: "x86-64", 183: "aarch64", 40: "32-bit ARM", 243: "RISC-V",
                 21: "64-bit PowerPC", 22: "s390x"}


def _elf_machine(path) -> int | None:
    try:
        with open(path, "rb") as file:
            header = file.read(20)
    except OSError:
        return None
    if len(header) < 20 or header[:4] != b"\x7fELF":
        return None
    return int.from_bytes(header[18:20], "little" if header[5] == 1 else "big")


def _why_not(path, error) -> str:
    """Why the file at path did not load: the loader's error and, where the file is built for
    another processor than this Python (the loader then says only that it cannot open it), that."""
    theirs, mine = _elf_machine(path), _elf_machine(sys.executable)
    if theirs is not None and mine is not None and theirs != mine:
        def name(machine):
            return _ELF_MACHINES.get(machine, f"ELF machine {machine}")
        return f"it is built for {name(theirs)}, and this Python runs on {name(mine)} ({error})"
    return str(error)


def _open(stem, variable, directories, named_by, not_found):
    """Loads lib<stem> from the path in `variable`, else from the first of `directories` that
    holds it, else from the system's library path; returns (CDLL, path or name)."""
    from_environment = os.environ.get(variable)
    if from_environment:
        try:
            return ctypes.CDLL(from_environment), from_environment
        except OSError as error:
            raise OSError(f"seriesfilters: cannot load {named_by} {variable} "
                          f"({from_environment}): {_why_not(from_environment, error)}") from error
    tried = []
    for directory in directories:
        for name in library_names(stem):
            candidate = directory / name
            tried.append(str(candidate))
            if candidate.exists():
                try:
                    return ctypes.CDLL(str(candidate)), str(candidate)
                except OSError as error:
                    raise OSError(f"seriesfilters: cannot load {candidate}: "
                                  f"{_why_not(candidate, error)}") from error
    found = ctypes.util.find_library(stem)
    for name in ([found] if found else []) + library_names(stem):
        tried.append(f"{name} (system library path)")
        try:
            return ctypes.CDLL(name), name
        except OSError:
            pass
    raise OSError(f"seriesfilters: {not_found} Looked at: " + "; ".join(tried))


def library() -> tuple[ctypes.CDLL, str]:
    """The main library and its path, loaded on the first call."""
    global _main
    if _main is None:
        with _lock:
            if _main is None:
                _main = _open("seriesfilters", "SERIESFILTERS_LIBRARY", [HERE],
                              "the library named by",
                              "cannot find the shared library; build it first and set "
                              "SERIESFILTERS_LIBRARY to its path.")
    return _main


def _loaded_file(loaded: ctypes.CDLL, symbol: str) -> str | None:
    """The file the loader actually opened for `loaded`, or None where it cannot be told."""
    try:
        if sys.platform == "win32":
            buffer = ctypes.create_unicode_buffer(32768)
            size = ctypes.windll.kernel32.GetModuleFileNameW(
                ctypes.c_void_p(loaded._handle), buffer, len(buffer))
            return buffer.value if size else None

        class DlInfo(ctypes.Structure):
            _fields_ = [("dli_fname", ctypes.c_char_p), ("dli_fbase", ctypes.c_void_p),
                        ("dli_sname", ctypes.c_char_p), ("dli_saddr", ctypes.c_void_p)]

        dladdr = ctypes.CDLL(None).dladdr
        dladdr.argtypes = [ctypes.c_void_p, ctypes.POINTER(DlInfo)]
        info = DlInfo()
        address = ctypes.cast(getattr(loaded, symbol), ctypes.c_void_p)
        if dladdr(address, ctypes.byref(info)) and info.dli_fname:
            return os.fsdecode(info.dli_fname)
    except (AttributeError, OSError):
        pass
    return None


def companion(symbol: str) -> tuple[ctypes.CDLL, str]:
    """The companion library and its path, loaded on the first call; `symbol` is any export
    of the main library, by which the main library's file is found."""
    global _companion
    if _companion is None:
        with _lock:
            if _companion is None:
                places = []
                try:
                    main, main_path = library()
                    main_file = _loaded_file(main, symbol)
                    if main_file is None and os.path.isabs(main_path):
                        main_file = main_path
                    if main_file is not None:
                        places.append(Path(main_file).parent)
                except OSError:
                    pass  # no main library: the other places remain
                if HERE not in places:
                    places.append(HERE)
                _companion = _open(
                    "seriesfilters_ext", "SERIESFILTERS_EXT_LIBRARY", places,
                    "the companion library seriesfilters_ext named by",
                    "cannot find the companion library seriesfilters_ext, which the streams "
                    "and many series need; build it (target seriesfilters_ext) and set "
                    "SERIESFILTERS_EXT_LIBRARY to its path, or put it next to the main library.")
    return _companion


def native_module():
    """The compiled module, or None when there is none or $SERIESFILTERS_NO_NATIVE is set."""
    global _native
    if _native == "unloaded":
        with _lock:
            if _native == "unloaded":
                _native = _import_native()
    return _native


def _import_native():
    if os.environ.get("SERIESFILTERS_NO_NATIVE"):
        return None
    name = f"{__package__}._native"
    from_environment = os.environ.get("SERIESFILTERS_NATIVE")
    if from_environment:
        loader = importlib.machinery.ExtensionFileLoader(name, from_environment)
        module_spec = importlib.util.spec_from_file_location(name, from_environment, loader=loader)
        module = importlib.util.module_from_spec(module_spec)
        loader.exec_module(module)
        return module
    try:
        return importlib.import_module(name)
    except ModuleNotFoundError as error:
        if error.name != name:
            raise
        return None  # no compiled module: the ctypes path
    except ImportError as error:  # there, but it does not load here
        raise ImportError(f"seriesfilters: cannot load the compiled module {error.path}: "
                          f"{_why_not(error.path, error)}; SERIESFILTERS_NO_NATIVE=1 takes the "
                          f"ctypes path instead") from error
