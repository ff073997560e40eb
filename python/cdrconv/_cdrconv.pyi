"""Type stubs of the compiled part of cdrconv."""
import os
from typing import Iterator, Optional, Tuple, Union

__version__: str
VERSION_MAJOR: int
VERSION_MINOR: int

class Error(RuntimeError):
    """A drawing that cannot be read or converted; the message is the one
    the cdrconv command prints."""

def version() -> str:
    """"cdrconv VERSION"."""

def probe(path: Union[str, os.PathLike], plugin: str = "") -> Optional[str]:
    """The form type ("CDR7") of a drawing cdrconv reads, None for another
    file; raises Error when the file cannot be read."""

class Warning:
    """What the import or the renderer left out or approximated."""
    @property
    def text(self) -> str: ...
    @property
    def damage(self) -> bool:
        """True when the import found damage; False for an approximation."""
    @property
    def offset(self) -> Optional[int]:
        """The offset in the file the message names first, or None."""

PlainValue = Union[str, int, float, bool, None, list, dict]

class Value:
    """A typed value of the model: type names its kind ("length", "point",
    "matrix", "ref", "enum", "bool", "percent", ...), value is its main
    part, unit its unit, fields everything it holds."""
    @property
    def type(self) -> str: ...
    @property
    def value(self) -> Union[PlainValue, Tuple[PlainValue, ...]]: ...
    @property
    def unit(self) -> Optional[str]: ...
    @property
    def fields(self) -> dict: ...
    def __getitem__(self, name: str) -> PlainValue: ...

class Element:
    """An element of the model."""
    @property
    def id(self) -> int: ...
    @property
    def type(self) -> str:
        """The host's class without "VDG" ("Rectangle")."""
    @property
    def class_name(self) -> str:
        """The plug-in's class ("CorelRectangle")."""
    @property
    def properties(self) -> dict[str, Union[Value, str, int, float, bool]]: ...
    @property
    def children(self) -> list["Element"]: ...
    def __getitem__(self, name: str) -> Union[Value, str, int, float, bool]: ...
    def walk(self) -> list["Element"]:
        """This element and every element below it, depth first."""

class ElementIterator(Iterator[Union[Element, Tuple[str, Union[str, int]]]]):
    def __iter__(self) -> "ElementIterator": ...
    def __next__(self) -> Union[Element, Tuple[str, Union[str, int]]]: ...

class Drawing:
    """A CorelDRAW 5-10 drawing, from a path or from bytes.

    The file is checked at once (Error when it is not a drawing); it is
    imported on the first call that needs a page, which draws that page
    alone; a later call that needs another page (or warnings) imports it once
    more and draws every page still missing. Damage then shows in warnings,
    or raises Error when strict."""
    def __init__(self, source: Union[str, os.PathLike, bytes, bytearray, memoryview], *,
                 charset: str = "WINDOWS-1252", all_layers: bool = False,
                 strict: bool = False, first_page_only: bool = False,
                 name: str = "drawing", plugin: str = "") -> None: ...
    @property
    def page_count(self) -> int: ...
    def page_size(self, page: int) -> Tuple[float, float]:
        """(width, height) of a page in points; pages count from 1."""
    def svg(self, page: int = 1) -> str: ...
    def png(self, page: int = 1, *, width: int = 0, dpi: float = 0.0,
            background: Optional[str] = None) -> bytes: ...
    def pdf(self, pages: Union[None, int, Tuple[int, int], range] = None) -> bytes: ...
    def thumbnail(self) -> Optional[bytes]: ...
    def json(self) -> str: ...
    def elements(self, marks: bool = False) -> ElementIterator: ...
    @property
    def warnings(self) -> list[Warning]: ...
