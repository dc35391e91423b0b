#!/usr/bin/env python3
"""Writes skinfiles/<name>.skinres: one Qt style sheet per skin the skin dialog offers.

Every skin is a palette of its own (window, input, text, accent, button, border and header colours),
drawn in one of three shapes: "glossy" buttons with a highlight band, "soft" gradients or "flat"
fills. Run it from the project root after changing a palette:

    python3 scripts/make-skins.py
"""
import colorsys
import pathlib
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "skinfiles"
# The check marks the sheets draw into ticked indicators, compiled into the program as resources.
MARKS = ROOT / "foundation" / "ui" / "skinmarks"


def rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hexc(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(v))) for v in c)


def shade(h, f):
    """f > 1 lightens toward white, f < 1 darkens toward black."""
    r, g, b = rgb(h)
    if f >= 1:
        t = f - 1
        return hexc((r + (255 - r) * t, g + (255 - g) * t, b + (255 - b) * t))
    return hexc((r * f, g * f, b * f))


def mix(a, b, t):
    ca, cb = rgb(a), rgb(b)
    return hexc(tuple(x + (y - x) * t for x, y in zip(ca, cb)))


def luminance(h):
    r, g, b = (v / 255 for v in rgb(h))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def readable_on(h):
    return "#1a1a1a" if luminance(h) > 0.55 else "#ffffff"


# name: window, text, base, accent, button, border, shape, and optional overrides.
SKINS = {
    "Black": dict(window="#2b2b2b", text="#e6e6e6", base="#1e1e1e", accent="#6f9fd8", button="#3d3d3d",
                  border="#5a5a5a", shape="glossy"),
    "Blue": dict(window="#dfe8f6", text="#15428b", base="#ffffff", accent="#3d7ad6", button="#c7daf2",
                 border="#99bbe8", shape="glossy"),
    "Blueprint": dict(window="#1f4e8c", text="#eaf2ff", base="#285c9e", accent="#ffffff", button="#2d66ad",
                      border="#9cc3ff", shape="flat", border_style="dashed", radius=0),
    "Caramel": dict(window="#f3e3c7", text="#5a3b1a", base="#fffaf0", accent="#c8873a", button="#e8c99a",
                    border="#c9a36b", shape="soft", radius=5),
    "Coffee": dict(window="#e6d8c3", text="#3e2a1a", base="#f8f1e6", accent="#8b5a2b", button="#cdb498",
                   border="#a88b6a", shape="soft", header="#6f4a2a"),
    "DarkRoom": dict(window="#3a3a3f", text="#dcdcdc", base="#2c2c30", accent="#e0a030", button="#4a4a50",
                     border="#5e5e66", shape="flat"),
    "DarkSide": dict(window="#2e3440", text="#d8dee9", base="#242933", accent="#88c0d0", button="#3b4252",
                     border="#4c566a", shape="flat", radius=4),
    "DevExpressDarkStyle": dict(window="#333337", text="#f1f1f1", base="#252526", accent="#e88d2a",
                                button="#3f3f46", border="#55555c", shape="flat", radius=2),
    "DevExpressStyle": dict(window="#f0f0f0", text="#202020", base="#ffffff", accent="#e88d2a", button="#e6e6e6",
                            border="#bdbdbd", shape="flat", radius=2),
    "Foggy": dict(window="#e7e9ec", text="#3c4650", base="#f7f8f9", accent="#7d8fa3", button="#d7dbe0",
                  border="#b9c0c8", shape="soft", radius=6),
    "GlassOceans": dict(window="#d6ecf2", text="#0f4a5c", base="#f3fbfd", accent="#1b98b7", button="#b5dfea",
                        border="#7fc3d6", shape="glossy", radius=6),
    "HighContrast": dict(window="#000000", text="#ffffff", base="#000000", accent="#ffff00", button="#000000",
                         border="#ffffff", shape="flat", border_width=2, radius=0, header="#000000"),
    "iMaginary": dict(window="#eef1f6", text="#2a3440", base="#ffffff", accent="#5b8ad6", button="#dde4ee",
                      border="#aab8cc", shape="glossy"),
    "Lilian": dict(window="#efe6f4", text="#4a2f5c", base="#fcf8fe", accent="#9b6bbf", button="#e0cdec",
                   border="#c3a6d6", shape="soft", radius=6),
    "LiquidSky": dict(window="#dcebfb", text="#1d4470", base="#f7fbff", accent="#3b8fe0", button="#bcd9f6",
                      border="#88b6e6", shape="glossy", radius=8),
    "LondonLiquidSky": dict(window="#e2e8ef", text="#2a3a4d", base="#fafcfe", accent="#4f7fb5", button="#ccd7e3",
                            border="#9bb0c7", shape="glossy", radius=8),
    "McSkin": dict(window="#e9ecef", text="#222222", base="#ffffff", accent="#6d8fb7", button="#e3e3e3",
                   border="#a3a3a3", shape="glossy", radius=10),
    "Metropolis": dict(window="#ffffff", text="#333333", base="#ffffff", accent="#2b78c5", button="#efefef",
                       border="#c8c8c8", shape="flat", radius=0),
    "MetropolisDark": dict(window="#2d2d30", text="#eaeaea", base="#1f1f21", accent="#3d8fd8", button="#3a3a3d",
                           border="#505054", shape="flat", radius=0),
    "MoneyTwins": dict(window="#e3ebe3", text="#25402a", base="#fbfdfb", accent="#3f8f4f", button="#cddfcf",
                       border="#9ebfa3", shape="glossy"),
    "Office2007Black": dict(window="#c9ccd1", text="#1e1e1e", base="#ffffff", accent="#ffb937", button="#4c5057",
                            button_text="#ffffff", border="#2f3236", shape="glossy", header="#3a3d42"),
    "Office2007Blue": dict(window="#bfdbff", text="#15428b", base="#ffffff", accent="#ffb937", button="#d6e8ff",
                           border="#8db2e3", shape="glossy"),
    "Office2007Green": dict(window="#d8ecd0", text="#2f5a1f", base="#ffffff", accent="#ffb937", button="#e2f1da",
                            border="#9cc98a", shape="glossy"),
    "Office2007Pink": dict(window="#f7d9e6", text="#7a2048", base="#ffffff", accent="#ffb937", button="#fbe5ef",
                           border="#e3a3bf", shape="glossy"),
    "Office2007Silver": dict(window="#e3e6ea", text="#3b3b3b", base="#ffffff", accent="#ffb937", button="#eef0f3",
                             border="#b6bcc6", shape="glossy"),
    "Office2010Black": dict(window="#6a6a6a", text="#ffffff", base="#f4f4f4", base_text="#1a1a1a",
                            accent="#f5c343", button="#8a8a8a", border="#404040", shape="glossy", header="#3c3c3c"),
    "Office2010Blue": dict(window="#cfddee", text="#1e395b", base="#ffffff", accent="#f5c343", button="#e4ecf7",
                           border="#a5bfe1", shape="glossy"),
    "Office2010Silver": dict(window="#e9edf1", text="#3b3b3b", base="#ffffff", accent="#f5c343", button="#f3f5f8",
                             border="#b9c1cc", shape="glossy"),
    "Office2013DarkGray": dict(window="#c6c6c6", text="#262626", base="#ffffff", accent="#2b579a",
                               button="#dedede", border="#ababab", shape="flat", radius=0),
    "Office2013LightGray": dict(window="#f3f3f3", text="#262626", base="#ffffff", accent="#2b579a",
                                button="#e6e6e6", border="#c6c6c6", shape="flat", radius=0),
    "Office2013White": dict(window="#ffffff", text="#262626", base="#ffffff", accent="#2b579a", button="#f7f7f7",
                            border="#d4d4d4", shape="flat", radius=0),
    "Office2016Colorful": dict(window="#e6e6e6", text="#262626", base="#ffffff", accent="#2b579a",
                               button="#f3f3f3", border="#c3c3c3", shape="flat", radius=0, header="#2b579a"),
    "Office2016Dark": dict(window="#3c3c3c", text="#eeeeee", base="#2b2b2b", accent="#5b9bd5", button="#505050",
                           border="#666666", shape="flat", radius=0),
    "Pumpkin": dict(window="#fbe3c8", text="#5a2a00", base="#fff8f0", accent="#e86a10", button="#f7c48c",
                    border="#e0954a", shape="soft", radius=8, header="#3a2a1a"),
    "Seven": dict(window="#dfe9f5", text="#1e1e1e", base="#ffffff", accent="#3399ff", button="#ececec",
                  border="#8e8f8f", shape="glossy", radius=3),
    "SevenClassic": dict(window="#f0f0f0", text="#000000", base="#ffffff", accent="#3399ff", button="#e5e5e5",
                         border="#acacac", shape="glossy", radius=2),
    "Sharp": dict(window="#2f3b4a", text="#e7eef6", base="#233040", accent="#4fb3ff", button="#3b4a5c",
                  border="#51637a", shape="flat", radius=0),
    "SharpPlus": dict(window="#384657", text="#eef3f8", base="#2a3646", accent="#ff9f1c", button="#465669",
                      border="#5c6f86", shape="flat", radius=0),
    "Silver": dict(window="#e8e8e8", text="#333333", base="#ffffff", accent="#7a8a99", button="#e6e6e6",
                   border="#a9a9a9", shape="glossy"),
    "SpringTime": dict(window="#e9f5dc", text="#2f5216", base="#fbfff6", accent="#6cb83a", button="#d3ecbb",
                       border="#a7d37f", shape="soft", radius=8, header="#f3a6c0", header_text="#4a1f30"),
    "Stardust": dict(window="#d9dbe4", text="#2b2e4a", base="#f6f7fb", accent="#6b5ca5", button="#c7cadb",
                     border="#9da2bf", shape="glossy"),
    "Summer2008": dict(window="#fdf3c4", text="#5c4a00", base="#fffdf2", accent="#f0a800", button="#fbe58a",
                       border="#e2c24e", shape="soft", radius=6),
    "TheAsphaltWorld": dict(window="#5a5f66", text="#ffffff", base="#eeeeee", base_text="#222222",
                            accent="#ffcc33", button="#6d737b", border="#3f4348", shape="flat", radius=3),
    "Valentine": dict(window="#fbe0e6", text="#7a1030", base="#fff8fa", accent="#e03a64", button="#f7c1cf",
                      border="#e68aa3", shape="soft", radius=10),
    "VisualStudio2013Blue": dict(window="#cfd6e5", text="#1e1e1e", base="#ffffff", accent="#007acc",
                                 button="#e7eaf2", border="#8e9bbc", shape="flat", radius=0, header="#364e6f"),
    "VisualStudio2013Dark": dict(window="#2d2d30", text="#f1f1f1", base="#252526", accent="#007acc",
                                 button="#3f3f46", border="#434346", shape="flat", radius=0),
    "VisualStudio2013Light": dict(window="#eeeef2", text="#1e1e1e", base="#ffffff", accent="#007acc",
                                  button="#f5f5f5", border="#cccedb", shape="flat", radius=0),
    "VS2010": dict(window="#293955", text="#ffffff", base="#ffffff", base_text="#1e1e1e", accent="#ffe8a6",
                   button="#e9ecee", button_text="#1e1e1e", border="#8b9dc3", shape="glossy", radius=2),
    "Whiteprint": dict(window="#fbfbfb", text="#1f4e8c", base="#ffffff", accent="#1f4e8c", button="#ffffff",
                       border="#1f4e8c", shape="flat", border_style="dashed", radius=0),
    "Xmas2008Blue": dict(window="#d4e4f7", text="#163d6b", base="#fafdff", accent="#c8102e", button="#bcd3f0",
                         border="#7ea6d9", shape="glossy", header="#c8102e"),
}


def button_fill(p, state):
    b = p["button"]
    if state == "hover":
        b = mix(b, p["accent"], 0.18)
    elif state == "pressed":
        b = shade(b, 0.88)
    if p["shape"] == "glossy":
        return ("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %s, stop:0.48 %s, stop:0.52 %s, stop:1 %s)"
                % (shade(b, 1.55), shade(b, 1.15), b, shade(b, 0.94)))
    if p["shape"] == "soft":
        return "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %s, stop:1 %s)" % (shade(b, 1.3), b)
    return b


def sheet(name, p):
    p = dict(p)
    p.setdefault("base_text", p["text"])
    p.setdefault("button_text", p["text"])
    p.setdefault("border_style", "solid")
    p.setdefault("border_width", 1)
    p.setdefault("radius", 4)
    p.setdefault("header", p["button"])
    p.setdefault("header_text", readable_on(p["header"]) if "header" in SKINS[name] else p["button_text"])
    p["accent_text"] = readable_on(p["accent"])
    dark = luminance(p["window"]) < 0.35
    p["disabled"] = mix(p["text"], p["window"], 0.55)
    p["alt_base"] = shade(p["base"], 1.6) if dark else mix(p["base"], p["accent"], 0.06)
    if luminance(p["base"]) < 0.2:
        p["alt_base"] = shade(p["base"], 1.08) if p["base"] != "#000000" else "#141414"
    p["frame"] = "%dpx %s %s" % (p["border_width"], p["border_style"], p["border"])
    p["focus"] = "%dpx %s %s" % (p["border_width"], p["border_style"], p["accent"])
    p["edit_radius"] = min(p["radius"], 4)
    p["btn"] = button_fill(p, "normal")
    p["btn_hover"] = button_fill(p, "hover")
    p["btn_pressed"] = button_fill(p, "pressed")
    # The empty box must stand out from the input colour it is filled with.
    p["indicator_border"] = p["border"] if abs(luminance(p["border"]) - luminance(p["base"])) > 0.25 else p["base_text"]
    p["mark"] = "light" if p["accent_text"] == "#ffffff" else "dark"
    p["title"] = p["accent"] if luminance(p["accent"]) < 0.8 or dark else p["text"]
    p["name"] = name
    tone = "dark" if dark else "light"
    return f"""/* Vendrel skin "{name}": {tone} palette, {p['shape']} buttons. Generated by scripts/make-skins.py. */
QDialog, QMessageBox {{
    background-color: {p['window']};
    color: {p['text']};
}}
QDialog QLabel, QMessageBox QLabel, QDialog QCheckBox, QDialog QRadioButton {{
    color: {p['text']};
    background: transparent;
}}
QDialog QCheckBox:disabled, QDialog QLabel:disabled {{
    color: {p['disabled']};
}}
QCheckBox::indicator, QGroupBox::indicator, QTableView::indicator, QTreeView::indicator, QListView::indicator,
QMenu::indicator:non-exclusive {{
    width: 13px;
    height: 13px;
    border: 1px solid {p['indicator_border']};
    border-radius: 2px;
    background-color: {p['base']};
}}
QCheckBox::indicator:hover, QGroupBox::indicator:hover {{
    border: 1px solid {p['accent']};
}}
QCheckBox::indicator:checked, QGroupBox::indicator:checked, QTableView::indicator:checked,
QTreeView::indicator:checked, QListView::indicator:checked, QMenu::indicator:non-exclusive:checked {{
    background-color: {p['accent']};
    border: 1px solid {p['accent']};
    image: url(:/skinmarks/check-{p['mark']}.png);
}}
QCheckBox::indicator:indeterminate, QTreeView::indicator:indeterminate {{
    background-color: {p['accent']};
    border: 1px solid {p['accent']};
    image: url(:/skinmarks/partial-{p['mark']}.png);
}}
QCheckBox::indicator:disabled, QGroupBox::indicator:disabled {{
    background-color: {p['window']};
    border: 1px solid {p['disabled']};
}}
QRadioButton::indicator {{
    width: 13px;
    height: 13px;
    border: 1px solid {p['indicator_border']};
    border-radius: 7px;
    background-color: {p['base']};
}}
QRadioButton::indicator:checked {{
    background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, stop:0 {p['accent']},
                                stop:0.45 {p['accent']}, stop:0.55 {p['base']}, stop:1 {p['base']});
}}
QPushButton {{
    color: {p['button_text']};
    background: {p['btn']};
    border: {p['frame']};
    border-radius: {p['radius']}px;
    padding: 4px 14px;
    min-height: 20px;
}}
QPushButton:hover {{
    background: {p['btn_hover']};
    border: {p['focus']};
}}
QPushButton:pressed, QPushButton:checked {{
    background: {p['btn_pressed']};
}}
QPushButton:focus {{
    border: {p['focus']};
}}
QPushButton:disabled {{
    color: {p['disabled']};
}}
QDialog QToolButton {{
    color: {p['button_text']};
    background: {p['btn']};
    border: {p['frame']};
    border-radius: {p['edit_radius']}px;
    padding: 2px 6px;
}}
QDialog QToolButton:hover {{
    background: {p['btn_hover']};
}}
QDialog QToolButton:checked, QDialog QToolButton:pressed {{
    background: {p['btn_pressed']};
    border: {p['focus']};
}}
QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox, QDoubleSpinBox, QDateEdit, QDateTimeEdit, QTimeEdit, QComboBox {{
    color: {p['base_text']};
    background-color: {p['base']};
    border: {p['frame']};
    border-radius: {p['edit_radius']}px;
    padding: 2px 4px;
    selection-background-color: {p['accent']};
    selection-color: {p['accent_text']};
}}
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus, QDateEdit:focus,
QDateTimeEdit:focus, QTimeEdit:focus, QComboBox:focus {{
    border: {p['focus']};
}}
QLineEdit:disabled, QComboBox:disabled, QSpinBox:disabled, QDoubleSpinBox:disabled, QDateEdit:disabled {{
    color: {p['disabled']};
}}
QComboBox QAbstractItemView {{
    color: {p['base_text']};
    background-color: {p['base']};
    border: 1px solid {p['border']};
    selection-background-color: {p['accent']};
    selection-color: {p['accent_text']};
}}
QTableView, QTreeView, QListView, QTableWidget, QTreeWidget, QListWidget {{
    color: {p['base_text']};
    background-color: {p['base']};
    alternate-background-color: {p['alt_base']};
    gridline-color: {mix(p['border'], p['base'], 0.45)};
    border: 1px solid {p['border']};
    selection-background-color: {p['accent']};
    selection-color: {p['accent_text']};
}}
QHeaderView::section {{
    color: {p['header_text']};
    background: {p['header']};
    border: none;
    border-right: 1px solid {p['border']};
    border-bottom: 1px solid {p['border']};
    padding: 3px 6px;
}}
QTableCornerButton::section {{
    background: {p['header']};
    border: none;
    border-right: 1px solid {p['border']};
    border-bottom: 1px solid {p['border']};
}}
QGroupBox {{
    color: {p['text']};
    border: {p['frame']};
    border-radius: {p['radius']}px;
    margin-top: 12px;
    padding-top: 6px;
}}
QGroupBox::title {{
    subcontrol-origin: margin;
    subcontrol-position: top left;
    left: 10px;
    padding: 0 4px;
    color: {p['title']};
}}
QTabWidget::pane {{
    border: {p['frame']};
    background-color: {p['window']};
    top: -1px;
}}
QTabBar::tab {{
    color: {p['button_text']};
    background: {p['btn']};
    border: {p['frame']};
    border-top-left-radius: {p['edit_radius']}px;
    border-top-right-radius: {p['edit_radius']}px;
    padding: 4px 14px;
    margin-right: 2px;
}}
QTabBar::tab:selected {{
    color: {p['text']};
    background: {p['window']};
    border-bottom-color: {p['window']};
}}
QTabBar::tab:hover:!selected {{
    background: {p['btn_hover']};
}}
QMenu {{
    color: {p['base_text']};
    background-color: {p['base']};
    border: 1px solid {p['border']};
    padding: 3px;
}}
QMenu::item {{
    padding: 5px 24px 5px 20px;
    border-radius: {p['edit_radius']}px;
}}
QMenu::item:selected {{
    color: {p['accent_text']};
    background-color: {p['accent']};
}}
QMenu::item:disabled {{
    color: {p['disabled']};
}}
QMenu::item:disabled:selected {{
    color: {p['disabled']};
    background-color: transparent;
}}
QMenu::separator {{
    height: 1px;
    background: {p['border']};
    margin: 3px 6px;
}}
QToolTip {{
    color: {p['base_text']};
    background-color: {p['base']};
    border: 1px solid {p['accent']};
    padding: 2px 4px;
}}
QProgressBar {{
    color: {p['base_text']};
    background-color: {p['base']};
    border: {p['frame']};
    border-radius: {p['edit_radius']}px;
    text-align: center;
}}
QProgressBar::chunk {{
    background-color: {p['accent']};
}}
"""


def png(path, size, coverage, colour):
    """Writes an RGBA PNG of the given colour whose alpha is coverage(x, y) in 0..1."""
    r, g, b = rgb(colour)
    raw = b""
    for y in range(size):
        raw += b"\0" + b"".join(struct.pack("BBBB", r, g, b, round(255 * coverage(x, y))) for x in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
                     + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def stroke(points, width, size, samples=4):
    """Coverage of a polyline of the given width, sampled samples x samples per pixel."""
    def dist(px, py, a, b):
        (ax, ay), (bx, by) = a, b
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
        return ((px - ax - t * dx) ** 2 + (py - ay - t * dy) ** 2) ** 0.5

    def coverage(x, y):
        hit = 0
        for i in range(samples):
            for j in range(samples):
                px, py = x + (i + 0.5) / samples, y + (j + 0.5) / samples
                if any(dist(px, py, points[k], points[k + 1]) <= width / 2 for k in range(len(points) - 1)):
                    hit += 1
        return hit / (samples * samples)
    return coverage


def marks():
    MARKS.mkdir(exist_ok=True)
    size = 13
    check = stroke([(2.6, 6.8), (5.2, 9.4), (10.4, 3.4)], 2.0, size)
    partial = stroke([(3.0, 6.5), (10.0, 6.5)], 2.0, size)
    for tone, colour in (("dark", "#1a1a1a"), ("light", "#ffffff")):
        png(MARKS / f"check-{tone}.png", size, check, colour)
        png(MARKS / f"partial-{tone}.png", size, partial, colour)


def main():
    marks()
    OUT.mkdir(exist_ok=True)
    for name, palette in SKINS.items():
        (OUT / f"{name}.skinres").write_text(sheet(name, palette), encoding="utf-8")
    print(f"{len(SKINS)} skins written to {OUT}")


if __name__ == "__main__":
    main()
