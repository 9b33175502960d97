#!/usr/bin/env python3
"""Writes the program's own bitmaps as 24-bit BMP files beside the resource script. Run it after
changing a drawing: python3 res/pictures/make_bitmaps.py

Pictures of image lists are drawn on their mask colour (0x800080, the check boxes 0xFF00FF) with
hard edges, so that every pixel is either the mask colour or part of the picture. Pictures that are
copied as they stand (statics, bitmap buttons, the welcome picture) are drawn on their background.
docs/resources.md lists every picture."""
import math
import os
import struct

PURPLE = (128, 0, 128)  # COLORREF 0x800080
MAGENTA = (255, 0, 255)  # COLORREF 0xFF00FF
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (128, 128, 128)
LIGHT = (192, 192, 192)
FACE = (240, 240, 240)
BLUE = (30, 90, 200)
DARKBLUE = (20, 50, 120)
GREEN = (40, 150, 60)
RED = (200, 30, 30)
YELLOW = (250, 200, 30)
BROWN = (150, 100, 50)
PAPER = (250, 250, 245)


class Canvas:
    def __init__(self, width, height, background):
        self.width, self.height = width, height
        self.pixels = [[background] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def fill(self, inside, colour, box=None):
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                if inside(x + 0.5, y + 0.5):
                    self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        """Fills x0 <= x < x1, y0 <= y < y1."""
        self.fill(lambda x, y: True, colour, (x0, y0, x1, y1))

    def frame(self, x0, y0, x1, y1, colour):
        self.rect(x0, y0, x1, y0 + 1, colour)
        self.rect(x0, y1 - 1, x1, y1, colour)
        self.rect(x0, y0, x0 + 1, y1, colour)
        self.rect(x1 - 1, y0, x1, y1, colour)

    def disc(self, cx, cy, r, colour):
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour)

    def ring(self, cx, cy, r, width, colour):
        self.fill(lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour)

    def polygon(self, points, colour):
        def inside(px, py):
            hit = False
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / (by - ay):
                    hit = not hit
            return hit

        self.fill(inside, colour)

    def line(self, ax, ay, bx, by, width, colour):
        def near(px, py):
            dx, dy = bx - ax, by - ay
            t = 0 if dx == dy == 0 else max(0, min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
            return math.hypot(px - ax - t * dx, py - ay - t * dy) <= width / 2

        self.fill(near, colour)

    def drawing(self, x0, y0, rows, colours):
        """Pixels from rows of characters; colours maps a character to a colour, others stay."""
        for y, row in enumerate(rows):
            for x, c in enumerate(row):
                if c in colours:
                    self.put(x0 + x, y0 + y, colours[c])

    def paste(self, other, x0, y0):
        for y in range(other.height):
            for x in range(other.width):
                self.put(x0 + x, y0 + y, other.pixels[y][x])


def strip(images, size, background):
    out = Canvas(size[0] * len(images), size[1], background)
    for i, draw in enumerate(images):
        cell = Canvas(size[0], size[1], background)
        draw(cell)
        out.paste(cell, i * size[0], 0)
    return out


def bmp_file(canvas):
    bits = b""
    for row in reversed(canvas.pixels):
        line = b"".join(struct.pack("BBB", b, g, r) for (r, g, b) in row)
        bits += line + b"\0" * ((4 - len(line) % 4) % 4)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 24, 0, len(bits), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(bits), 0, 0, 14 + len(info)) + info + bits


# Letters of the message images, 4 pixels a dot.
LETTER_I = ["X", " ", "X", "X", "X", "X"]
LETTER_Q = [" XX ", "X  X", "   X", "  X ", "    ", "  X "]
LETTER_EXCL = ["X", "X", "X", "X", " ", "X"]


def big_letter(c, rows, x0, y0, dot, colour):
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch == "X":
                c.rect(x0 + x * dot, y0 + y * dot, x0 + (x + 1) * dot, y0 + (y + 1) * dot, colour)


def message_images():
    def information(c):
        c.disc(16, 16, 15, BLUE)
        big_letter(c, LETTER_I, 14, 5, 4, WHITE)

    def question(c):
        c.disc(16, 16, 15, GREEN)
        big_letter(c, LETTER_Q, 8, 5, 4, WHITE)

    def error(c):
        c.disc(16, 16, 15, RED)
        c.line(10, 10, 22, 22, 4, WHITE)
        c.line(22, 10, 10, 22, 4, WHITE)

    def warning(c):
        c.polygon([(16, 1), (31, 30), (1, 30)], BLACK)
        c.polygon([(16, 4.5), (28.5, 28.5), (3.5, 28.5)], YELLOW)
        big_letter(c, LETTER_EXCL, 14, 8, 3, BLACK)

    return strip([information, question, error, warning], (32, 32), PURPLE)


def check_boxes():
    def box(state, enabled):
        frame, inside, mark = (DARKBLUE, WHITE, BLACK) if enabled else (GREY, FACE, GREY)

        def draw(c):
            c.rect(0, 0, 13, 13, inside)
            c.frame(0, 0, 13, 13, frame)
            if state == 1:
                c.drawing(3, 3, ["      X", "     XX", "X   XXX", "XX XXX", "XXXXX", " XXX", "  X"],
                          {"X": mark})
            elif state == 2:
                c.rect(3, 3, 10, 10, LIGHT)
                c.frame(3, 3, 10, 10, GREY)

        return draw

    return strip([box(s, e) for e in (True, False) for s in (0, 1, 2)], (13, 13), MAGENTA)


def group_headers():
    def chevron(down):
        def draw(c):
            c.disc(8, 8, 7.5, WHITE)
            c.ring(8, 8, 7.5, 1, GREY)
            a, b = (6, 9.5) if down else (10, 6.5)
            c.line(4.5, a, 8, b, 1.5, DARKBLUE)
            c.line(8, b, 11.5, a, 1.5, DARKBLUE)

        return draw

    return strip([chevron(True), chevron(False)], (16, 16), PURPLE)


def bar_arrows():
    """The button bar's arrows, 10 x 10: 0 up (a menu above), 1 down (a menu), 2 right (checked)."""

    def up(c):
        c.polygon([(1.5, 7), (8.5, 7), (5, 3)], BLACK)

    def down(c):
        c.polygon([(1.5, 3), (8.5, 3), (5, 7)], BLACK)

    def right(c):
        c.polygon([(3, 1.5), (3, 8.5), (7, 5)], BLACK)

    return strip([up, down, right], (10, 10), PURPLE)


def menu_check(c):
    c.line(3, 8, 6.5, 11.5, 2, BLACK)
    c.line(6.5, 11.5, 13, 4, 2, BLACK)


# The 16-pixel icons, each drawn on a 16 x 16 cell.
def doc(c, colour=PAPER):
    c.polygon([(3, 1), (10, 1), (13, 4), (13, 15), (3, 15)], GREY)
    c.polygon([(4, 2), (9.5, 2), (12, 4.5), (12, 14), (4, 14)], colour)
    for y in (6, 8, 10, 12):
        c.rect(6, y, 11, y + 1, LIGHT)


def folder(c):
    c.rect(1, 3, 7, 5, BROWN)
    c.rect(1, 4, 15, 14, YELLOW)
    c.frame(1, 4, 15, 14, BROWN)


def person(c, colour=BLUE, x=8):
    c.disc(x, 5, 3, (240, 190, 150))
    c.polygon([(x - 5, 15), (x - 4, 10), (x + 4, 10), (x + 5, 15)], colour)


def people(c):
    person(c, GREEN, 11)
    person(c, BLUE, 6)


def clock(c):
    c.disc(8, 8, 7.5, DARKBLUE)
    c.disc(8, 8, 6, WHITE)
    c.line(8, 8, 8, 3.5, 1.5, BLACK)
    c.line(8, 8, 11, 9.5, 1.5, BLACK)


def calendar(c):
    c.rect(1, 2, 15, 15, WHITE)
    c.frame(1, 2, 15, 15, GREY)
    c.rect(1, 2, 15, 5, RED)
    for y in (7, 10):
        for x in (3, 6, 9, 12):
            c.rect(x, y, x + 2, y + 2, GREY)
    c.rect(3, 13, 5, 14, GREY)


def printer(c):
    c.rect(4, 1, 12, 6, WHITE)
    c.frame(4, 1, 12, 6, GREY)
    c.rect(1, 6, 15, 12, LIGHT)
    c.frame(1, 6, 15, 12, GREY)
    c.rect(4, 10, 12, 15, WHITE)
    c.frame(4, 10, 12, 15, GREY)
    c.rect(12, 7, 14, 8, GREEN)


def disk(c):
    c.rect(1, 1, 15, 15, DARKBLUE)
    c.rect(4, 1, 12, 6, WHITE)
    c.rect(9, 2, 11, 5, DARKBLUE)
    c.rect(3, 9, 13, 15, LIGHT)


def magnifier(c):
    c.ring(6.5, 6.5, 5, 1.5, DARKBLUE)
    c.disc(6.5, 6.5, 3.5, (200, 230, 255))
    c.line(10, 10, 14.5, 14.5, 2.5, BROWN)


def plus(c, colour=GREEN):
    c.rect(6, 2, 10, 14, colour)
    c.rect(2, 6, 14, 10, colour)


def minus(c):
    c.rect(2, 6, 14, 10, RED)


def cross(c):
    c.line(3, 3, 13, 13, 3, RED)
    c.line(13, 3, 3, 13, 3, RED)


def tick(c):
    c.line(2, 8, 6, 12.5, 3, GREEN)
    c.line(6, 12.5, 14, 3, 3, GREEN)


def arrow(dx, dy):
    def draw(c):
        # A right-pointing arrow turned by (dx, dy).
        def turn(points):
            return [(8 + (x - 8) * dx - (y - 8) * dy, 8 + (x - 8) * dy + (y - 8) * dx) for x, y in points]

        c.polygon(turn([(2, 6), (8, 6), (8, 2), (14, 8), (8, 14), (8, 10), (2, 10)]), BLUE)

    return draw


def envelope(c):
    c.rect(1, 3, 15, 13, WHITE)
    c.frame(1, 3, 15, 13, GREY)
    c.line(1.5, 3.5, 8, 9, 1, GREY)
    c.line(8, 9, 14.5, 3.5, 1, GREY)


def listing(c):
    for y in (2, 6, 10):
        c.rect(1, y, 4, y + 3, BLUE)
        c.rect(6, y + 1, 15, y + 2, BLACK)


def chart(c):
    c.rect(1, 14, 15, 15, BLACK)
    for x, h, colour in ((2, 6, BLUE), (6, 11, RED), (10, 8, GREEN)):
        c.rect(x, 14 - h, x + 3, 14, colour)


def star(c):
    points = []
    for i in range(10):
        r = 7.5 if i % 2 == 0 else 3
        a = -math.pi / 2 + i * math.pi / 5
        points.append((8 + r * math.cos(a), 8.5 + r * math.sin(a)))
    c.polygon(points, YELLOW)


def info(c):
    c.disc(8, 8, 7.5, BLUE)
    c.rect(7, 3, 9, 5, WHITE)
    c.rect(7, 6, 9, 13, WHITE)


def small_key(c):
    c.ring(5, 8, 4, 2, YELLOW)
    c.rect(8, 7, 15, 9, YELLOW)
    c.rect(12, 9, 14, 12, YELLOW)


def pen(c):
    c.line(3, 13, 12, 4, 3, BLUE)
    c.polygon([(1, 15), (2, 11.5), (4.5, 14)], BLACK)


def trash(c):
    c.rect(2, 3, 14, 5, GREY)
    c.rect(6, 1, 10, 3, GREY)
    c.rect(3, 5, 13, 15, LIGHT)
    for x in (5, 8, 11):
        c.rect(x, 7, x + 1, 13, GREY)


def door(c):
    c.rect(3, 1, 11, 15, BROWN)
    c.rect(8, 8, 10, 9, YELLOW)
    c.polygon([(11, 8), (15, 5), (15, 11)], GREEN)


def question(c):
    c.disc(8, 8, 7.5, GREEN)
    c.drawing(5, 3, [" XXX ", "X   X", "    X", "  XX ", "  X  ", "     ", "  X  "], {"X": WHITE})


def warning(c):
    c.polygon([(8, 1), (15.5, 15), (0.5, 15)], YELLOW)
    c.rect(7, 5, 9, 11, BLACK)
    c.rect(7, 12, 9, 14, BLACK)


def lock(c):
    c.ring(8, 6, 4.5, 1.5, GREY)
    c.rect(2, 7, 14, 15, YELLOW)
    c.rect(7, 9, 9, 13, BROWN)


def home(c):
    c.polygon([(8, 1), (15, 8), (1, 8)], RED)
    c.rect(3, 8, 13, 15, WHITE)
    c.frame(3, 8, 13, 15, GREY)
    c.rect(7, 10, 10, 15, BROWN)


def card(c):
    c.rect(0, 3, 16, 13, (220, 235, 255))
    c.frame(0, 3, 16, 13, DARKBLUE)
    c.rect(2, 5, 6, 10, BLUE)
    c.rect(8, 6, 14, 7, GREY)
    c.rect(8, 9, 13, 10, GREY)


def coin(c):
    c.disc(8, 8, 7, YELLOW)
    c.ring(8, 8, 7, 1, BROWN)
    c.rect(7, 4, 9, 12, BROWN)


def copy(c):
    c.rect(1, 1, 10, 11, WHITE)
    c.frame(1, 1, 10, 11, GREY)
    c.rect(6, 5, 15, 15, WHITE)
    c.frame(6, 5, 15, 15, GREY)


def grid(c):
    c.rect(1, 2, 15, 14, WHITE)
    for x in (1, 5, 10, 14):
        c.rect(x, 2, x + 1, 14, GREY)
    for y in (2, 5, 8, 11, 13):
        c.rect(1, y, 15, y + 1, GREY)
    c.rect(1, 2, 15, 5, BLUE)


def into_box(out):
    """An arrow down into a tray (import) or up out of it (export)."""

    def draw(c):
        c.rect(1, 9, 15, 15, LIGHT)
        c.frame(1, 9, 15, 15, GREY)
        colour = BLUE if out else GREEN
        if out:
            c.rect(7, 4, 9, 12, colour)
            c.polygon([(3.5, 5), (12.5, 5), (8, 0.5)], colour)
        else:
            c.rect(7, 1, 9, 8, colour)
            c.polygon([(3.5, 7), (12.5, 7), (8, 11.5)], colour)

    return draw


def refresh(c):
    c.ring(8, 8, 6.5, 2, GREEN)
    c.rect(9, 0, 16, 8, PURPLE)
    c.polygon([(9, 1), (15, 5.5), (9, 8)], GREEN)


def funnel(c):
    c.polygon([(1, 2), (15, 2), (10, 8), (10, 14), (6, 12), (6, 8)], BLUE)


def flag(c):
    c.rect(2, 1, 4, 15, BROWN)
    c.polygon([(4, 2), (14, 2), (11, 5.5), (14, 9), (4, 9)], RED)


def bell(c):
    c.polygon([(3, 12), (4, 6), (6, 3), (10, 3), (12, 6), (13, 12)], YELLOW)
    c.rect(2, 12, 14, 13, BROWN)
    c.disc(8, 14, 1.5, BROWN)


def globe(c):
    c.disc(8, 8, 7.5, BLUE)
    c.polygon([(4, 3), (8, 4), (7, 8), (3, 10), (2, 6)], GREEN)
    c.polygon([(10, 8), (14, 9), (12, 13), (9, 12)], GREEN)


def phone(c):
    c.rect(1, 7, 15, 15, BLACK)
    c.rect(2, 3, 14, 6, BLACK)
    c.rect(6, 9, 10, 13, GREY)


def book(c):
    c.rect(2, 1, 14, 15, DARKBLUE)
    c.rect(4, 1, 5, 15, BLACK)
    c.rect(12, 2, 14, 14, WHITE)
    c.rect(7, 4, 11, 6, YELLOW)


def pie(c):
    c.disc(8, 8, 7, BLUE)
    c.polygon([(8, 8), (8, 0), (16, 0), (16, 8)], PURPLE)
    c.fill(lambda x, y: x >= 8 and y <= 8 and (x - 8) ** 2 + (y - 8) ** 2 <= 49, RED)


def dot(colour):
    return lambda c: c.disc(8, 8, 5, colour)


ICONS = [
    doc, folder, person, people, clock, calendar, printer, disk,  # 0-7
    magnifier, plus, minus, cross, tick, arrow(1, 0), arrow(-1, 0), arrow(0, -1),  # 8-15
    arrow(0, 1), envelope, listing, chart, info, small_key, pen, trash,  # 16-23
    calendar, door, question, warning, lock, home, card, coin,  # 24-31
    copy, grid, into_box(False), into_box(True), refresh, funnel, flag, bell,  # 32-39
    globe, phone, book, pie, dot(RED), dot(GREEN), dot(YELLOW), dot(BLUE),  # 40-47
]


# The program's own 16-pixel strip (look-table id 6): the icon of each command in menus, toolbars
# and the navigation list, by the index start-up registers for it; an index no command uses holds
# the library icon of the same place.
PROGRAM_ICONS = list(ICONS) + ICONS[40:48]  # 48-55 repeat 40-47
for index, icon in {
    0: magnifier,        # show
    1: calendar,         # year planner
    3: small_key,        # settings
    4: clock,            # new time entry
    6: door,             # exit
    10: printer,         # print
    11: arrow(-1, 0),    # back
    13: chart,           # statistics
    14: lambda c: doc(c, RED),  # PDF
    16: pen,             # edit
    17: trash,           # delete
    18: pen,             # change time entry
    19: trash,           # delete time entry
    20: copy,            # copy
    21: into_box(False), # paste
    22: info,            # program information
    23: card,            # check-in/out, magnetic cards
    26: calendar,        # month menu of the period dialog
    27: flag,            # new absence
    28: pen,             # edit absence
    30: listing,         # employee list, CSV file
    33: trash,           # delete absence
    34: book,            # time journal
    36: person,          # employees, new
    38: calendar,        # period
    39: question,        # manual
    40: people,          # check all out
    41: grid,            # columns
    42: arrow(1, 0),     # check in
    43: door,            # check out
    45: grid,            # monthly list
    47: people,          # employee groups
    49: disk,            # back up
    50: refresh,         # restore
    53: envelope,        # time export by mail
    54: into_box(False), # time import
    55: into_box(True),  # export
}.items():
    PROGRAM_ICONS[index] = icon

# The program's 16-pixel list pictures (look-table id 3): 0 man, 1 woman, 4 absence, 6 several
# persons (another salutation, all groups), 8 time entry, 63 vacation; the other places hold the
# library icon of the same place (48-62 repeat 0-14).
LIST_PICTURES = list(ICONS) + list(ICONS[:16])
for index, icon in {
    0: person,
    1: lambda c: person(c, RED),
    4: calendar,
    6: people,
    8: clock,
    63: lambda c: c.disc(8, 8, 6, YELLOW),
}.items():
    LIST_PICTURES[index] = icon


def doubled(icon):
    """A 16-pixel icon drawn at 32 pixels, each pixel a 2 x 2 square."""
    def draw(c):
        small = Canvas(16, 16, c.pixels[0][0])
        icon(small)
        for y in range(16):
            for x in range(16):
                for dy in (0, 1):
                    for dx in (0, 1):
                        c.put(2 * x + dx, 2 * y + dy, small.pixels[y][x])
    return draw

def welcome(c):
    c.disc(16, 16, 15, DARKBLUE)
    c.disc(16, 16, 12.5, WHITE)
    for i in range(12):
        a = i * math.pi / 6
        c.line(16 + 10.5 * math.cos(a), 16 + 10.5 * math.sin(a), 16 + 12 * math.cos(a), 16 + 12 * math.sin(a), 1.5,
               BLACK)
    c.line(16, 16, 16, 7, 2, BLACK)
    c.line(16, 16, 22, 19, 2, BLACK)
    c.disc(16, 16, 1.5, RED)


def key(c):
    gold, edge = (230, 180, 40), (140, 100, 20)
    c.disc(9, 16, 8, edge)
    c.disc(9, 16, 7, gold)
    c.disc(7, 16, 3, WHITE)
    c.rect(16, 14, 31, 19, edge)
    c.rect(16, 15, 30, 18, gold)
    for x in (22, 27):
        c.rect(x, 19, x + 3, 24, edge)
        c.rect(x + 1, 19, x + 2, 23, gold)


def search_glass(c):
    """The search picture: a large magnifying glass over a person's head."""
    person_colour = (30, 90, 200)
    c.disc(13, 10, 4, person_colour)
    c.fill(lambda x, y: (x - 13) ** 2 / 49 + (y - 22) ** 2 / 36 <= 1 and y <= 22, person_colour)
    c.ring(13, 13, 10, 2.5, DARKBLUE)
    c.line(20.5, 20.5, 29, 29, 4, BROWN)


def bitmap_button(glyph, pressed):
    """A raised button face of 20 x 20 with its glyph; pressed it is sunk and the glyph moves by 1."""
    c = Canvas(20, 20, FACE)
    light, dark = (GREY, WHITE) if pressed else (WHITE, GREY)
    c.rect(0, 0, 20, 1, light)
    c.rect(0, 0, 1, 20, light)
    c.rect(0, 19, 20, 20, dark)
    c.rect(19, 0, 20, 20, dark)
    cell = Canvas(16, 16, FACE)
    glyph(cell)
    c.paste(cell, 3 if pressed else 2, 3 if pressed else 2)
    return c


def sigma(c):
    c.polygon([(3, 2), (13, 2), (13, 5), (11.5, 4), (7, 4), (10, 8), (7, 12), (11.5, 12), (13, 11), (13, 14), (3, 14),
               (3, 13), (7, 8), (3, 3)], BLACK)


# The calculator display's characters, 12 x 22 on the mask colour 0x800000: seven segments of
# light green; images 0-9 the digits, 10 ":", 11 ".", 12 blank, 13 "-", 14-16 "E", "r", "o" (for
# "Error").
NAVY = (0, 0, 128)  # COLORREF 0x800000
SEGMENT = (90, 255, 90)
SEGMENTS = {
    "a": (3, 1, 9, 3), "g": (3, 10, 9, 12), "d": (3, 19, 9, 21),
    "f": (1, 3, 3, 10), "b": (9, 3, 11, 10), "e": (1, 12, 3, 19), "c": (9, 12, 11, 19),
}
DIGIT_SEGMENTS = ["abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"]


def display_character(segments="", dots=()):
    def draw(c):
        for s in segments:
            c.rect(*SEGMENTS[s], SEGMENT)
        for x, y in dots:
            c.rect(x, y, x + 2, y + 2, SEGMENT)
    return draw


DISPLAY_CHARACTERS = [display_character(d) for d in DIGIT_SEGMENTS] + [
    display_character(dots=((5, 6), (5, 14))),
    display_character(dots=((5, 19),)),
    display_character(),
    display_character("g"),
    display_character("adefg"),
    display_character("eg"),
    display_character("cdeg"),
]


def flag_of(stripes, vertical=False):
    """A 16 x 11 flag from its stripes (colour, share) inside a grey edge, in rows 2-13."""
    def draw(c):
        x0, y0, x1, y1 = 0, 2, 16, 14
        c.frame(x0, y0, x1, y1, GREY)
        total = sum(share for _, share in stripes)
        inner = (x1 - x0 - 2) if vertical else (y1 - y0 - 2)
        at, used = 0, 0
        for colour, share in stripes:
            used += share
            end = round(inner * used / total)
            if vertical:
                c.rect(x0 + 1 + at, y0 + 1, x0 + 1 + end, y1 - 1, colour)
            else:
                c.rect(x0 + 1, y0 + 1 + at, x1 - 1, y0 + 1 + end, colour)
            at = end
    return draw


def british(c):
    navy = (20, 40, 110)
    c.frame(0, 2, 16, 14, GREY)
    c.rect(1, 3, 15, 13, navy)
    c.line(1, 3, 15, 13, 2, WHITE)
    c.line(15, 3, 1, 13, 2, WHITE)
    c.rect(6, 3, 10, 13, WHITE)
    c.rect(1, 6, 15, 10, WHITE)
    c.rect(7, 3, 9, 13, RED)
    c.rect(1, 7, 15, 9, RED)


GOLD = (250, 205, 0)
FLAGS = [
    flag_of([(BLACK, 1), (RED, 1), (GOLD, 1)]),  # German
    flag_of([((175, 30, 40), 1), (WHITE, 1), ((30, 70, 140), 1)]),  # Dutch
    british,  # English
    flag_of([((0, 60, 160), 1), (WHITE, 1), ((230, 40, 50), 1)], vertical=True),  # French
    flag_of([((200, 20, 30), 1), (GOLD, 2), ((200, 20, 30), 1)]),  # Spanish
    flag_of([((0, 140, 70), 1), (WHITE, 1), ((205, 30, 45), 1)], vertical=True),  # Italian
    flag_of([(WHITE, 1), ((220, 20, 60), 1)]),  # Polish
]


def speech(c):
    """The language picture: two speech bubbles."""
    c.fill(lambda x, y: ((x - 12) / 11) ** 2 + ((y - 11) / 8) ** 2 <= 1, BLUE)
    c.polygon([(6, 16), (10, 18), (4, 23)], BLUE)
    for x in (7, 12, 17):
        c.disc(x, 11, 1.5, WHITE)
    c.fill(lambda x, y: ((x - 21) / 9) ** 2 + ((y - 20) / 7) ** 2 <= 1, GREEN)
    c.polygon([(25, 24), (28, 31), (21, 26)], GREEN)
    c.rect(16, 19, 27, 21, WHITE)


def calendar_sheet(c, head, marked=None):
    """A calendar sheet with a coloured head and rows of grey days, one of them red when marked."""
    c.rect(3, 5, 29, 29, GREY)
    c.rect(4, 6, 28, 28, PAPER)
    c.rect(4, 6, 28, 12, head)
    for x in (9, 22):
        c.rect(x, 2, x + 2, 9, DARKBLUE)
    for row in range(3):
        for col in range(5):
            colour = RED if (row, col) == marked else GREY
            c.rect(6 + col * 4, 14 + row * 4, 9 + col * 4, 17 + row * 4, colour)


def door_arrow(inward):
    """The booking pictures: a door with a green arrow going in (check-in) or a red one coming out."""
    def draw(c):
        c.rect(16, 3, 29, 30, BROWN)
        c.frame(16, 3, 29, 30, BLACK)
        c.disc(19, 17, 1, YELLOW)
        colour = GREEN if inward else RED
        if inward:
            c.rect(2, 14, 12, 20, colour)
            c.polygon([(11, 9), (18, 17), (11, 25)], colour)
        else:
            c.rect(8, 14, 18, 20, colour)
            c.polygon([(9, 9), (2, 17), (9, 25)], colour)
    return draw
def date_sheet(c):
    """The date-format picture: a calendar sheet with a red top and one red day."""
    calendar_sheet(c, RED, (1, 3))


def holiday_sheet(c):
    """The holiday picture: a calendar sheet with a blue head and a red-ringed day."""
    calendar_sheet(c, BLUE)
    c.ring(19.5, 19.5, 4.5, 1.5, RED)


# The clock's digits: seven segments in dark blue on the mask colour, 20 x 28 for hours and
# minutes (digits 0-9 and the colon) and 13 x 18 for the seconds.
CLOCK_INK = (20, 50, 120)


def clock_character(size, segments="", colon=False):
    w, h = size
    t = max(2, w // 6)  # stroke
    x0, x1 = 2, w - 3
    y0, ym, y1 = 1, h // 2, h - 2
    boxes = {
        "a": (x0 + t, y0, x1 - t + 1, y0 + t),
        "b": (x1 - t + 1, y0 + t, x1 + 1, ym),
        "c": (x1 - t + 1, ym + 1, x1 + 1, y1 - t + 1),
        "d": (x0 + t, y1 - t + 1, x1 - t + 1, y1 + 1),
        "e": (x0, ym + 1, x0 + t, y1 - t + 1),
        "f": (x0, y0 + t, x0 + t, ym),
        "g": (x0 + t, ym - t // 2, x1 - t + 1, ym - t // 2 + t),
    }

    def draw(c):
        for s in segments:
            c.rect(*boxes[s], CLOCK_INK)
        if colon:
            cx = w // 2
            c.rect(cx - 2, h // 3 - 2, cx + 2, h // 3 + 2, CLOCK_INK)
            c.rect(cx - 2, 2 * h // 3 - 2, cx + 2, 2 * h // 3 + 2, CLOCK_INK)
    return draw


def clock_digits(size, with_colon):
    images = [clock_character(size, s) for s in DIGIT_SEGMENTS]
    if with_colon:
        images.append(clock_character(size, colon=True))
    return strip(images, size, PURPLE)


def time_entry_picture(c):
    """The time-entry picture: a clock face with a pencil."""
    c.disc(14, 14, 12, DARKBLUE)
    c.disc(14, 14, 10, WHITE)
    c.line(14, 14, 14, 7, 2, BLACK)
    c.line(14, 14, 19, 14, 2, BLACK)
    c.line(18, 29, 29, 18, 3, YELLOW)
    c.polygon([(16, 31), (17, 27), (20, 30)], BLACK)
def card_reader(c):
    """The card-reader picture: a grey reader with its slot and a blue card half swiped."""
    c.rect(3, 18, 29, 28, GREY)
    c.frame(3, 18, 29, 28, BLACK)
    c.rect(5, 19, 27, 20, BLACK)
    c.disc(25, 24, 1.5, GREEN)
    c.rect(8, 3, 24, 20, BLUE)
    c.frame(8, 3, 24, 20, DARKBLUE)
    c.rect(8, 6, 24, 8, BLACK)


def double_click(c):
    """The double-click picture: a mouse with its left button marked twice."""
    c.fill(lambda x, y: ((x - 16) / 9) ** 2 + ((y - 18) / 12) ** 2 <= 1, LIGHT)
    c.fill(lambda x, y: ((x - 16) / 9) ** 2 + ((y - 18) / 12) ** 2 <= 1 and x < 16 and y < 16, RED)
    c.line(16, 6, 16, 16, 1, BLACK)
    c.line(7, 16, 25, 16, 1, BLACK)
    c.line(3, 3, 7, 7, 1.5, RED)
    c.line(1, 9, 5, 10, 1.5, RED)


def rounding_clock(c):
    """The rounding picture: a clock face with its hands on a full quarter."""
    c.disc(16, 16, 14, DARKBLUE)
    c.disc(16, 16, 12, WHITE)
    for x, y in ((16, 6), (26, 16), (16, 26), (6, 16)):
        c.disc(x, y, 1, BLACK)
    c.line(16, 16, 16, 8, 2, BLACK)
    c.line(16, 16, 23, 16, 2, BLACK)

# The program's 32-pixel icons (look-table id 7): the person pictures of the booking window, 0 a
# man, 1 a woman, 6 several persons (no salutation); the other places hold the library icon of
# the same place.
# The 64 group symbols at 32 pixels: the list pictures doubled, so that a symbol chosen in the
# symbol choice is the picture the lists and combos show for its group.
ICONS32 = list(LIST_PICTURES)


def picture(size, background, draw):
    c = Canvas(size[0], size[1], background)
    draw(c)
    return c


def presence(salutation, present):
    """The check-in list's pictures, 32 x 32: a person (0 none, 1 a man, 2 a woman), coloured when
    present, grey when absent."""
    def draw(c):
        body = {0: BROWN, 1: BLUE, 2: RED}[salutation] if present else LIGHT
        head = (240, 200, 160) if present else GREY
        c.disc(16, 9, 6, head)
        if salutation == 2:
            c.polygon([(16, 15), (27, 31), (5, 31)], body)
        else:
            c.fill(lambda x, y: ((x - 16) / 11) ** 2 + ((y - 31) / 15) ** 2 <= 1, body)
        if present:
            c.disc(26, 26, 5, GREEN)
            c.line(23.5, 26, 25.5, 28.5, 1.5, WHITE)
            c.line(25.5, 28.5, 29, 23.5, 1.5, WHITE)
    return draw


PRESENCE = [presence(s, p) for p in (True, False) for s in (0, 1, 2)]


def toolbar_strip(icons):
    """A toolbar strip of 22 x 20 images on the toolbar mask colour, each a 16 x 16 icon centred."""
    def cell(icon):
        def draw(c):
            inner = Canvas(16, 16, MAGENTA)
            icon(inner)
            c.paste(inner, 3, 2)
        return draw
    return strip([cell(i) for i in icons], (22, 20), MAGENTA)


# Back, show, edit, check in, check out, check all out, options, output, information.
CHECKIN_BAR = [arrow(-1, 0), person, pen, arrow(1, 0), door, people, small_key, printer, info]


# Back, new employee, edit employee, new absence, edit absence, delete absence, new time entry,
# change time entry, delete time entry, output, information.
EMPLOYEE_BAR = [arrow(-1, 0), person, pen, flag, pen, trash, clock, pen, trash, printer, info]


BITMAPS = {
    "msgimages.bmp": message_images(),
    "checkbox.bmp": check_boxes(),
    "icons16.bmp": strip(ICONS, (16, 16), PURPLE),
    "programicons.bmp": strip(PROGRAM_ICONS, (16, 16), PURPLE),
    "listpictures.bmp": strip(LIST_PICTURES, (16, 16), PURPLE),
    "icons32.bmp": strip([doubled(i) for i in ICONS32], (32, 32), PURPLE),
    "groupheader.bmp": group_headers(),
    "menucheck.bmp": picture((16, 16), PURPLE, menu_check),
    "welcome.bmp": picture((32, 32), WHITE, welcome),
    "key.bmp": picture((32, 32), WHITE, key),
    "calbutton.bmp": bitmap_button(calendar, False),
    "calbuttondown.bmp": bitmap_button(calendar, True),
    "sumbutton.bmp": bitmap_button(sigma, False),
    "sumbuttondown.bmp": bitmap_button(sigma, True),
    "calcdigits.bmp": strip(DISPLAY_CHARACTERS, (12, 22), NAVY),
    "bararrows.bmp": bar_arrows(),
    "flags.bmp": strip(FLAGS, (16, 16), PURPLE),
    "language.bmp": picture((32, 32), WHITE, speech),
    "dateformat.bmp": picture((32, 32), WHITE, date_sheet),
    "kommen.bmp": picture((32, 32), WHITE, door_arrow(True)),
    "gehen.bmp": picture((32, 32), WHITE, door_arrow(False)),
    "holidays.bmp": picture((32, 32), WHITE, holiday_sheet),
    "clockdigits.bmp": clock_digits((20, 28), True),
    "clocksmall.bmp": clock_digits((13, 18), False),
    "timeentry.bmp": picture((32, 32), WHITE, time_entry_picture),
    "cardreader.bmp": picture((32, 32), WHITE, card_reader),
    "dblclick.bmp": picture((32, 32), WHITE, double_click),
    "rounding.bmp": picture((32, 32), WHITE, rounding_clock),
    "presence.bmp": strip(PRESENCE, (32, 32), PURPLE),
    "checkinbar.bmp": toolbar_strip(CHECKIN_BAR),
    "employeebar.bmp": toolbar_strip(EMPLOYEE_BAR),
    "outputprint.bmp": picture((32, 32), WHITE, doubled(printer)),
    "outputcsv.bmp": picture((32, 32), WHITE, doubled(listing)),
    "outputtimes.bmp": picture((16, 16), WHITE, clock),
    "outputabsences.bmp": picture((16, 16), WHITE, calendar),
    "fieldchooser.bmp": picture((32, 32), WHITE, doubled(grid)),
    "timeimport.bmp": picture((32, 32), WHITE, doubled(into_box(False))),
    "search.bmp": picture((32, 32), WHITE, search_glass),
    "smallclock.bmp": picture((16, 16), WHITE, clock),
}


def main():
    folder_ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    for name, canvas in BITMAPS.items():
        with open(os.path.join(folder_, name), "wb") as f:
            f.write(bmp_file(canvas))


if __name__ == "__main__":
    main()
