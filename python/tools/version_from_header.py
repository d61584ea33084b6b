"""The package's version for the build (a dynamic-metadata provider of pyproject.toml): the
library's, SERIESFILTERS_VERSION_STRING of its public header, which lies in the parent directory
in a checkout and in cpp/ in the sdist."""

import re
from pathlib import Path

HEADERS = [Path("../include/seriesfilters.h"), Path("cpp/include/seriesfilters.h")]


def dynamic_metadata(settings, project):
    for header in HEADERS:
        if header.is_file():
            match = re.search(r'^#define SERIESFILTERS_VERSION_STRING "([^"]+)"$',
                              header.read_text(encoding="utf-8"), re.MULTILINE)
            if match is None:
                raise RuntimeError(f"{header} defines no SERIESFILTERS_VERSION_STRING")
            return {"version": match.group(1)}
    raise RuntimeError(f"the library's header is missing: looked at {', '.join(map(str, HEADERS))}")
