#!/usr/bin/env python3
"""Writes the pictures of the employee sheet and the absence dialog (32 x 32 on white) beside the
resource script, with the drawing helpers of make_bitmaps.py:
python3 res/pictures/make_sheet_bitmaps.py"""
import os

from make_bitmaps import (BLACK, BLUE, DARKBLUE, GREEN, GREY, LIGHT, PAPER, RED, WHITE,
                          YELLOW, bmp_file, calendar_sheet, picture)

SKIN = (240, 200, 160)


def address(c):
    """A card with a person on its left and address lines on its right."""
    c.rect(2, 6, 30, 27, PAPER)
    c.frame(2, 6, 30, 27, GREY)
    c.disc(10, 13, 3.5, SKIN)
    c.fill(lambda x, y: ((x - 10) / 6) ** 2 + ((y - 24) / 6) ** 2 <= 1 and y < 26, BLUE)
    for y in (11, 15, 19, 23):
        c.rect(18, y, 27, y + 2, DARKBLUE)


def contact(c):
    """A telephone handset beside an envelope."""
    c.rect(12, 12, 30, 26, PAPER)
    c.frame(12, 12, 30, 26, GREY)
    c.line(12, 12, 21, 20, 1.5, GREY)
    c.line(30, 12, 21, 20, 1.5, GREY)
    c.fill(lambda x, y: 6 ** 2 <= (x - 11) ** 2 + (y - 14) ** 2 <= 10 ** 2 and x < 9, BLACK)
    c.fill(lambda x, y: ((x - 9) / 4) ** 2 + ((y - 5) / 2.5) ** 2 <= 1, BLACK)
    c.fill(lambda x, y: ((x - 9) / 4) ** 2 + ((y - 23) / 2.5) ** 2 <= 1, BLACK)


def groups(c):
    """Three persons side by side."""
    for cx, colour in ((8, GREEN), (24, RED), (16, BLUE)):
        c.disc(cx, 10, 4, SKIN)
        c.fill(lambda x, y, cx=cx: ((x - cx) / 7) ** 2 + ((y - 26) / 10) ** 2 <= 1 and y < 30, colour)


def extra_fields(c):
    """A form of three fields, each with a label."""
    c.rect(3, 2, 29, 30, PAPER)
    c.frame(3, 2, 29, 30, GREY)
    for y in (6, 14, 22):
        c.rect(6, y + 1, 11, y + 3, DARKBLUE)
        c.frame(13, y, 26, y + 5, GREY)


def magnet_card(c):
    """A card with its magnetic stripe."""
    c.rect(2, 7, 30, 26, BLUE)
    c.frame(2, 7, 30, 26, DARKBLUE)
    c.rect(2, 11, 30, 15, BLACK)
    c.rect(5, 19, 16, 21, WHITE)


def work_week(c):
    """A calendar sheet with its working days ticked green."""
    calendar_sheet(c, GREEN)
    for col in range(5):
        c.rect(6 + col * 4, 14, 9 + col * 4, 17, GREEN)


def memo(c):
    """A note with lines and a pencil."""
    c.rect(4, 3, 24, 29, (255, 250, 200))
    c.frame(4, 3, 24, 29, GREY)
    for y in (8, 12, 16, 20, 24):
        c.rect(7, y, 21, y + 1, LIGHT)
    c.line(16, 26, 28, 10, 3, YELLOW)
    c.polygon([(14, 30), (15, 25), (18, 28)], BLACK)


def vacation(c):
    """A yellow sun over the sea."""
    c.disc(16, 13, 7, YELLOW)
    for ax, ay, bx, by in ((16, 1, 16, 4), (4, 13, 7, 13), (25, 13, 28, 13), (7, 4, 9, 6), (25, 4, 23, 6)):
        c.line(ax, ay, bx, by, 1.5, YELLOW)
    c.rect(1, 22, 31, 30, BLUE)
    c.line(3, 25, 10, 25, 1, WHITE)
    c.line(18, 27, 27, 27, 1, WHITE)


def absence(c):
    """A thermometer before a calendar sheet: a day off sick."""
    calendar_sheet(c, RED)
    c.rect(22, 4, 26, 24, WHITE)
    c.frame(22, 4, 26, 24, BLACK)
    c.rect(23, 12, 25, 24, RED)
    c.disc(24, 26, 4, RED)


BITMAPS = {
    "address.bmp": address,
    "contact.bmp": contact,
    "groups.bmp": groups,
    "extrafields.bmp": extra_fields,
    "magnetcard.bmp": magnet_card,
    "workweek.bmp": work_week,
    "memo.bmp": memo,
    "vacation.bmp": vacation,
    "absence.bmp": absence,
}


def main():
    folder = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    for name, draw in BITMAPS.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(bmp_file(picture((32, 32), WHITE, draw)))


if __name__ == "__main__":
    main()
