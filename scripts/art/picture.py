"""A picture is one function marked with `@picture`: it gets a `Canvas` (the
picture's name and its size from the manifest) and returns the SVG body.
`collect` finds the marked functions in the modules it is given; nothing
lists them by hand."""
import os

from kit import svg


class ArtError(Exception):
    """A fault in the sources that stops the run; its text names the picture."""


class Mark:
    """What one @picture mark says of the picture its function draws."""

    def __init__(self, name, group, out, size, title, params):
        self.name, self.group, self.params = name, group, params
        self.out = out or f"art/{group}/{name}.svg"
        self.size, self.title = size, title or name + ".png"


class Canvas:
    """What a drawing knows of the picture it draws."""

    def __init__(self, name, w, h):
        self.name, self.w, self.h = name, w, h

    def require(self, w, h):
        """For drawings laid out for one size only."""
        if (self.w, self.h) != (w, h):
            raise ArtError(f'picture "{self.name}" is drawn for {w}x{h}, the manifest says {self.w}x{self.h}')


def picture(name, group, *, out=None, size=None, title=None, **params):
    """Marks a function as the drawing of `name`, written to
    assets/art/<group>/<name>.svg (or assets/<out>) at the manifest's size of
    "<name>.png" (or `size`). Stacked, one function draws several pictures,
    each called with its own `params` as keywords."""
    def mark(draw):
        # Decorators apply from the bottom up: keep the written order.
        draw.__dict__.setdefault("pictures", []).insert(0, Mark(name, group, out, size, title, params))
        return draw
    return mark


class Entry:
    def __init__(self, module, draw, mark):
        self.module, self.draw, self.mark = module, draw, mark


def collect(modules):
    """Every picture drawn by a function of `modules`, in the order written."""
    entries, seen = [], {}
    for m in modules:
        for value in vars(m).values():
            if not callable(value) or getattr(value, "__module__", None) != m.__name__:
                continue
            for mark in getattr(value, "pictures", ()):
                where = f"{m.__name__}.{value.__name__}"
                if mark.out in seen:
                    raise ArtError(f'picture "{mark.name}" is drawn twice, by {seen[mark.out]} and {where}')
                seen[mark.out] = where
                entries.append(Entry(m, value, mark))
    return entries


def render(entry, size_of):
    """The picture's whole SVG file; `size_of(entry)` gives its nominal size."""
    w, h = entry.mark.size or size_of(entry)
    return svg(w, h, entry.draw(Canvas(entry.mark.name, w, h), **entry.mark.params), entry.mark.title)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # Unchanged sources keep their time, so the build renders only the others.
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
