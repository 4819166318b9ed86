"""What the backdrop tests share: a wallpaper whose every pixel tells where it
lies, and the check that the clock window shows its text and shadow over
exactly the desktop under it and nothing else.

    image = coded_wallpaper(desktop.folder, SCREEN_SIZE)
    desktop.set_wallpaper(image)
    ...
    assert_shows_the_desktop_under_it(desktop, window, (5, 5))
"""

from harness import wait_until
from menu_desktop import TIMEOUT, client_geometry

CYAN = (0x00, 0xFF, 0xFF)   # the default text colour
TEAL = (0x00, 0x80, 0x80)   # the default shadow colour
SHADOW_OFFSET = 2           # pixels, right and down


def coded_pixel(x, y):
    """The coded wallpaper's colour at a screen point: red and green climb by
    8 a pixel rightwards and downwards, in 32-pixel ramps, and blue tells
    which ramp; a copy taken one pixel or one ramp off differs by more than
    the rounding of antialiased text."""
    return ((x * 8) & 0xFF, (y * 8) & 0xFF, (x // 32 * 7 + y // 32 * 13) & 0xFF)


def coded_wallpaper(folder, size):
    """Writes the coded wallpaper of a screen's size as a PPM file; its path."""
    width, height = size
    pixels = bytearray()
    for y in range(height):
        for x in range(width):
            pixels += bytes(coded_pixel(x, y))
    path = folder / "coded-wallpaper.ppm"
    path.write_bytes(b"P6\n%d %d\n255\n" % (width, height) + bytes(pixels))
    return path


def is_mix(pixel, background, tolerance=3):
    """Whether `pixel` is a mix of the background, the text and the shadow
    colour, as antialiased text over its antialiased shadow is: pixel =
    background + u * (text - background) + v * (shadow - background) with
    u, v >= 0 and u + v <= 1, up to the rounding of two blends."""
    a = [c - b for c, b in zip(CYAN, background)]
    t = [c - b for c, b in zip(TEAL, background)]
    p = [c - b for c, b in zip(pixel, background)]

    def fits(u, v):
        return all(abs(pp - (u * x + v * y)) <= tolerance for pp, x, y in zip(p, a, t))

    def along(direction, base=(0, 0, 0)):
        # The best share of one direction, from a base point, held to 0..1.
        norm = sum(d * d for d in direction)
        rest = [pp - b for pp, b in zip(p, base)]
        return 0.0 if norm == 0 else min(1.0, max(0.0, sum(r * d for r, d in zip(rest, direction)) / norm))

    # Least squares inside the triangle, else the best point on each edge.
    aa, at, tt = sum(x * x for x in a), sum(x * y for x, y in zip(a, t)), sum(y * y for y in t)
    pa, pt = sum(x * y for x, y in zip(p, a)), sum(x * y for x, y in zip(p, t))
    det = aa * tt - at * at
    candidates = []
    if det:
        u, v = (pa * tt - pt * at) / det, (pt * aa - pa * at) / det
        if u >= 0 and v >= 0 and u + v <= 1:
            candidates.append((u, v))
    candidates.append((along(a), 0.0))
    candidates.append((0.0, along(t)))
    w = along([x - y for x, y in zip(a, t)], t)  # from all shadow to all text
    candidates.append((w, 1 - w))
    return any(fits(u, v) for u, v in candidates)


def strays(area, background_at, tolerance=3):
    """The pixels of `area` ({(x, y): colour}) that are neither the desktop
    there (`background_at(x, y)`) nor a mix of it with text and shadow."""
    return [(point, colour) for point, colour in sorted(area.items())
            if not is_mix(colour, background_at(*point), tolerance)]


def desktop_share(area, background_at):
    """The share of `area` that is the desktop's own pixel, untouched by text."""
    return sum(colour == background_at(*point) for point, colour in area.items()) / len(area)


def away_from_pointer(area, pointer):
    """`area` without the pixels where the pointer may be drawn: Xvfb draws
    it into the screen's memory."""
    px, py = pointer
    return {(x, y): colour for (x, y), colour in area.items() if not (-16 <= x - px <= 24 and -16 <= y - py <= 32)}


def wait_until_clock_shows(desktop, window_id, background_at, what, timeout=20):
    """Waits until the window `window_id` shows text (the text colour at
    least) and, around it, only `background_at(x, y)` or mixes of it with
    text and shadow, the desktop's own pixels making at least half of it.
    Returns the window's geometry and pixels (without the pointer's). Fails
    with the first stray pixels when it never does."""
    def shown():
        geometry = client_geometry(desktop, window_id)
        area = desktop.screenshot().area(geometry.x, geometry.y, geometry.width, geometry.height)
        return geometry, away_from_pointer(area, desktop.pointer())

    def shows():
        geometry, area = shown()
        if CYAN not in area.values() or desktop_share(area, background_at) <= 0.5:
            return None
        return None if strays(area, background_at) else (geometry, area)
    try:
        return wait_until(shows, timeout=timeout, what=what)
    except AssertionError:
        geometry, area = shown()
        raise AssertionError(f"timed out waiting for {what}: the clock at {geometry} shows "
                             f"{strays(area, background_at)[:5]}") from None


def assert_shows_the_desktop_under_it(desktop, window, at):
    """Waits until the clock window stands at `at` (pixels) and shows there
    its text over the coded wallpaper that lies under it, and nothing else;
    AssertionError naming the stray pixels when it does not come to that."""
    wait_until(lambda: (lambda g: (g.x, g.y))(client_geometry(desktop, window.id)) == at, timeout=TIMEOUT,
               what=f"the clock at {at}")
    wait_until_clock_shows(desktop, window.id, coded_pixel, f"the desktop under the clock at {at}", timeout=TIMEOUT)
