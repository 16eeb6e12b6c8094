"""An independent model of the two settings records ('w' and 'g') and of their
archive byte form: the field tables as data, a writer of every record version,
a reader that follows the reading rules step by step, and the text dump that
document_archive_tool prints and accepts."""

import struct

# Field kinds, as the dump writes them.
INT, TEXT, TLIST, PLIST, SBOX, RFMT, ROVR = "i", "s", "l", "p", "b", "r", "o"

# Stored column: an int is the first archive version that holds the field
# (0: every version); MARK is the 'w' marker block, LZP the second project
# entry, None not stored at all.
MARK, LZP = "M", "L"

W_VERSION = 30010
G_VERSION = 323
WOM = b"...WOM..."


class Field:
    __slots__ = ("key", "kind", "default", "stored")

    def __init__(self, key, kind, default, stored):
        self.key, self.kind, self.default, self.stored = key, kind, default, stored

    def places(self):
        return self.stored if isinstance(self.stored, tuple) else (self.stored,)

    def archive_version(self):
        """The version from which the main archive holds the field, or None."""
        for place in self.places():
            if isinstance(place, int):
                return place
        return None


def span(first, last):
    return range(first, last + 1, 4)


def _table(rows):
    table = {}
    for keys, kind, default, stored in rows:
        if isinstance(keys, int):
            keys = (keys,)
        for key in keys:
            assert key not in table, key
            table[key] = Field(key, kind, default, stored)
    return dict(sorted(table.items()))


# ---------------------------------------------------------------- 'w' record

W_FIELDS = _table([
    (0, TEXT, b"", 0),
    (4, TEXT, b"", 30001),
    (8, TLIST, (), 0),
    (36, TLIST, (), 0),
    (64, TLIST, (), 0),
    (92, TLIST, (), 30001),
    (120, INT, 1, 0),
    (124, INT, 1, 30002),
    (128, INT, 1, (MARK, 0)),
    (132, INT, 0, 30000),
    (136, PLIST, (), 30001),
    (164, INT, 0, None),
    (168, TEXT, b"", 30003),
    (172, TEXT, b"", 30004),
    (176, TEXT, b"", MARK),
    (180, INT, 1, MARK),
    (184, INT, 3, MARK),
    (188, INT, 0, 30006),
    (192, INT, 0, 30002),
    (196, INT, 1, MARK),
    (200, INT, 0, (MARK, 30008)),
    ((204, 208), INT, 1, MARK),
    (212, INT, 0, 30001),
    (216, INT, 1, 30001),
    (220, INT, 20, 30001),
    (224, INT, 3, 30001),
    (228, INT, 1, 30001),
    ((232, 236), INT, 0, 30001),
    (240, INT, 0, 30003),
    (244, INT, 0, 30004),
    (248, INT, 1, 30004),
    (252, INT, 1, 30006),
    (256, TEXT, b"htm; html; asp; jsp; php; shtm; shtml; ehtml; cfm; stm; "
                b"php3; php4; aspx; nsf; ", 30004),
    (260, TLIST, (), 30004),
    ((288, 292), INT, 1, 30004),
    (296, INT, 0, 30004),
    (300, TEXT, b"", 30006),
    ((304, 308), INT, 0, 30003),
    (312, INT, 2, 30005),
    (316, INT, -1, None),
    (320, INT, 1, MARK),
    (324, INT, 8, 30007),
    (328, INT, 0, None),
    (span(332, 340), TEXT, b"", 30009),
    (344, TEXT, b"", 30009),
    (348, INT, 21, 30009),
    ((352, 356), TEXT, b"", 30009),
    ((360, 364), INT, 0, 30009),
    (368, TEXT, b"", 30009),
    (372, INT, 1, 30009),
    ((376, 380), INT, 0, 30009),
    (384, TLIST, (), None),
    (412, TEXT, b"txt; ", 30010),
    ((416, 444, 472), TLIST, (), None),
    (500, TLIST, (b"PHPSESSID",), None),
    (528, INT, 0, None),
    ((532, 560), TLIST, (), None),
    (588, TLIST, (), None),
    (616, INT, 0, None),
])

# ---------------------------------------------------------------- 'g' record

INDEX_PAGES = tuple(
    (stem + ext).encode()
    for stem in ("index", "default")
    for ext in (".htm", ".html", ".shtm", ".shtml", ".asp", ".php", ".php3", ".php4", ".cfm"))

SEARCH_PAIRS = (
    (b"Link to previous results", b"&lt;&lt;&nbsp;Previous"),
    (b"Link to next results", b"Next&nbsp;&gt;&gt;"),
    (b"Total result count", b"Total results"),
    (b"Currently displayed result numbers", b"Displaying results"),
    (b"Search submit button", b"Search"),
    (b"No results.", b"No document matches your query."),
)

XSL_SKELETON = b"\r\n".join([
    b'<?xml version="1.0" encoding="UTF-8"?>',
    b'<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">',
    b'<xsl:output method="html" version="4.0"/>',
    b"",
    b"<!-- insert your XSL transformations here -->",
    b"",
    b"</xsl:stylesheet>",
])

SEARCH_STYLE = (b"<style type='text/css'>\n<!--\n.b_normal {font-size:12px;color:#003063;"
                b"font-family:Verdana,Arial,Helvetica}\n-->\n</style>")
OVERVIEW_STYLE = (b"<style type='text/css'>\n<!--\ndd{margin-left:17px}\n.o_normal {font-size:12px;"
                  b"color:#003063;font-family:Verdana,Arial,Helvetica}\n.b{font-weight:bold}-->\n</style>")


def _sb(kind, t1=b"", t2=b""):
    return (kind, t1, t2, b"")


def _rf(kind, t1=b"", t2=b""):
    # type, three texts, extra text, three ints
    return (kind, t1, t2, b"", b"", 0, 0, 0)


def _ro(kind, t1=b"", t2=b""):
    return (kind, t1, t2)


SEARCH_BOX_ITEMS = (
    _sb(3, SEARCH_STYLE), _sb(5, b"Search: "), _sb(7, b"20"), _sb(8, b"Go"), _sb(1),
    _sb(20, b"all words, any words, exact phrase", b"1"),
)
RESULT_FORMAT_ITEMS = (
    _rf(4, b"<dl><dt>"), _rf(13), _rf(4, b". "), _rf(9, b"(URLEx)"), _rf(4, b"<dd>"),
    _rf(8, b"8", b"15"), _rf(1), _rf(10), _rf(4, b"</dl><p>"),
)
RESULT_OVERVIEW_ITEMS = (
    _ro(3, OVERVIEW_STYLE), _ro(3, b"<span class='o_normal'>"), _ro(4, b"Displaying results: "),
    _ro(10), _ro(4, b" - "), _ro(11), _ro(4, b"&nbsp;&nbsp;&nbsp;"), _ro(4, b"Total results: "),
    _ro(12), _ro(3, b"</span>"), _ro(1), _ro(6), _ro(3, b"<span class='o_normal'>"),
    _ro(4, b"Result page: "), _ro(7, b"&lt;&lt;&nbsp;Previous"), _ro(17, b"(N)", b"5"),
    _ro(8, b"Next&nbsp;&gt;&gt;"), _ro(3, b"</span>"),
)

FONTS = (b"Verdana", b"Arial", b"Helvetica")
BLOCKS = 20


def _block_rows():
    rows = []
    for i in range(BLOCKS):
        rows += [
            (4 * i, INT, 1, 0),
            (80 + 28 * i, TLIST, FONTS, 0),
            (640 + 4 * i, INT, 0, 0),
            (720 + 4 * i, INT, 0, 0),
            (800 + 12 * i, TEXT, b"#003063", 0),
            ((804 + 12 * i, 808 + 12 * i), TEXT, b"", 0),
            (1040 + 12 * i, INT, 1, 0),
            ((1044 + 12 * i, 1048 + 12 * i), INT, 0, 0),
            (1280 + 4 * i, TEXT, b"12px", 0),
            (1360 + 4 * i, INT, 1, 0),
            (1440 + 4 * i, TEXT, b"White", 0),
            (1520 + 4 * i, INT, 1, 0),
            (3224 + 4 * i, TEXT, b"", None),
        ]
    return rows


G_FIELDS = _table(_block_rows() + [
    (1600, INT, 0, 0),
    (1604, TEXT, b"", 0),
    (1608, TEXT, b"#FFFFFF", 0),
    (1612, TEXT, b"", 305),
    (1616, INT, 0, 305),
    (1620, INT, 0, 306),
    (1624, TEXT, b"Blue", 0),
    (1628, INT, 0, 301),
    (1632, INT, 1, 0),
    (1636, INT, 3, 0),
    (1640, INT, 1, 0),
    (1648, INT, 0, 301),
    (1652, INT, 0, 0),
    (span(1656, 1664), INT, 1, 0),
    (1668, INT, 0, 305),
    (1672, INT, 0, 305),
    (1676, INT, 0, 303),
    (1680, INT, 1, 0),
    (1684, INT, 1, None),
    ((1688, 1692), TEXT, b"", 0),
    (1696, TEXT, b"", 305),
    (1700, INT, 0, 0),
    (1704, TEXT, b"", 0),
    ((1708, 1712), INT, 1, 0),
    (1716, TEXT, b"20", 0),
    (1720, INT, 1, 0),
    (1724, TLIST, INDEX_PAGES, 0),
    (1752, TEXT, b"", 0),
    ((1756, 1760, 1764), TEXT, b"", 309),
    (1768, INT, 0, 309),
    (1772, INT, 1, 301),
    (1776, INT, 0, 302),
    (1780, INT, 1, 303),
    (1784, INT, 2, 303),
    (1788, TEXT, b"exp5.gif", 0),
    (1792, TEXT, b"col5.gif", 0),
    (1796, TEXT, b"closed3.gif", 0),
    (1800, TEXT, b"open3.gif", 0),
    (1804, TEXT, b"file4.gif", 0),
    (1808, TEXT, b"empty.gif", 0),
    (span(1812, 1828), TEXT, b"", 0),
    (1832, INT, 9, 0),
    (span(1836, 1844), INT, 2, 0),
    (1848, TEXT, b"sitemap.html", 0),
    (1852, TEXT, b"Site Map", 0),
    (span(1856, 1864), INT, 0, 0),
    (1868, INT, 0, 309),
    ((1872, 1876), TEXT, b"", 309),
    ((1880, 1884), INT, 0, 309),
    (1888, TEXT, b"", 309),
    ((1892, 1896), INT, 0, 310),
    (1900, TEXT, b"Expand All", 310),
    (1904, TEXT, b"Collapse All", 310),
    ((1908, 1912), INT, 0, 310),
    (1916, INT, 2, 0),
    (1920, INT, 100, 309),
    ((1924, 1928), INT, 0, 0),
    (1932, INT, 0, 305),
    (1936, INT, 110, 0),
    (1940, INT, 3, 0),
    (1944, INT, 0, 0),
    (1948, INT, 1, 0),
    (1952, INT, 0, 301),
    (1956, INT, 0, 0),
    (1960, TEXT, b"Black", 300),
    (1964, INT, 2, 303),
    (1968, INT, 1, 304),
    (1972, INT, 1000, 305),
    (1976, INT, 1, 301),
    (1980, INT, 20, 301),
    (1984, INT, 0, 303),
    (1988, INT, 1, 303),
    ((1992, 1996), INT, 0, 303),
    (2000, TEXT, b"", 308),
    (2004, INT, 0, 308),
    (2008, INT, 5, 309),
    ((2012, 2016), INT, 1, 309),
    (2020, INT, 0, 309),
    (2024, INT, 13, 309),
    (2028, INT, 0, 309),
    (2032, INT, 600, 309),
    (2036, INT, 400, 309),
    (2040, INT, 133, 309),
    (2044, INT, 200, 309),
    (2048, INT, 2, 309),
    (2052, INT, 1, 309),
    (2056, INT, 0, 309),
    (2060, INT, 0xFF0000, 309),
    (2064, INT, 0xFFFFFF, 309),
    (2068, INT, 3, 309),
    (2072, INT, 24, 309),
    ((2076, 2080), INT, 36, 309),
    (2084, INT, 24, 309),
    ((2088, 2092), INT, 70, 309),
    (2096, INT, 20, 309),
    ((2100, 2104), INT, 0, 310),
    (2108, INT, 2, 310),
    (2112, TEXT, b"", 310),
    (2116, INT, 0, 310),
    (2120, INT, 9, 310),
    ((2124, 2128), TEXT, b"", 310),
    (2132, INT, 0, 310),
    (2136, INT, 2, 310),
    (2140, TEXT, b"", 310),
    (2144, INT, 0, 310),
    (2148, INT, 2, 310),
    (2152, TEXT, b"", 310),
    (2156, TEXT, b"#FFFFFF", 310),
    (2160, INT, 0, 310),
    (2164, TEXT, b"", 310),
    (2168, INT, 200, 310),
    (2172, INT, 300, 310),
    (2176, INT, 3, 310),
    (2180, INT, 16, 310),
    ((2184, 2188), INT, 1, 310),
    (2192, TEXT, b"Root", 310),
    (2196, INT, 10, 310),
    (2200, TEXT, b"#FFFFFF", 310),
    (2204, INT, 0, 310),
    (2208, TEXT, b"", 310),
    (2212, INT, 600, 310),
    (2216, INT, 220, 310),
    (2220, INT, 200, 310),
    (2224, INT, 3, 0),
    (2228, INT, 0, 0),
    (2232, INT, 100, 0),
    (2236, INT, 0, 0),
    (2240, INT, 1, 0),
    (2244, INT, 2, 301),
    (2248, INT, 1, 301),
    (2252, INT, 0, 301),
    (2256, INT, 0, 306),
    (2260, TEXT, XSL_SKELETON, 306),
    (2264, TEXT, b"", 306),
    (2268, INT, 10, 0),
    (2272, INT, 150, 0),
    (2276, INT, 1, 0),
    (2280, INT, 2, 0),
    (2284, INT, 20, 0),
    (2288, INT, 2, 0),
    (2292, INT, 3, 0),
    (2296, INT, 1, 0),
    (2300, INT, 0, 0),
    (2304, INT, 1, 0),
    (2308, INT, 0, 0),
    (2312, INT, 1, 0),
    (2316, TEXT, b"/", 303),
    (2320, TEXT, b"Top", 303),
    (2324, INT, 0, 306),
    (2328, INT, 0, 309),
    (2332, TEXT, b"", 306),
    (2336, INT, 0, 306),
    (2340, TEXT, b"", 306),
    (span(2344, 2360), INT, 0, 306),
    (2364, INT, 100, 306),
    (2368, INT, 2, 306),
    (2392, INT, 1, 306),
    (span(2396, 2408), TEXT, b"", 306),
    (2412, INT, 400, 306),
    (2416, INT, 500, 306),
    ((2420, 2424), INT, 0, 306),
    (2428, PLIST, SEARCH_PAIRS, 306),
    (2456, INT, 1, 306),
    (2460, PLIST, (), 307),
    (2488, TEXT, b"Navigate\\---------------", 304),
    (2492, TEXT, b"NavList", 304),
    ((2496, 2500), INT, 0, 302),
    (2504, INT, 0, 0),
    (2508, INT, 0, 303),
    (2512, INT, 1, 309),
    (2516, INT, 0, 309),
    (2520, TEXT, b"", 309),
    (2524, TEXT, b"300", 0),
    (2528, TEXT, b"*", 0),
    (2532, TEXT, b"content", 303),
    (2536, TEXT, b"empty.htm", 304),
    (2540, INT, 0, 303),
    (span(2544, 2556), TEXT, b"", 303),
    (2560, TEXT, b"21", 303),
    (2564, PLIST, (), 303),
    (2592, INT, 0, None),
    (2596, TEXT, b"exp5.gif", None),
    (2600, TEXT, b"col5.gif", None),
    (2604, TEXT, b"closed3.gif", None),
    (2608, TEXT, b"open3.gif", None),
    (2612, TEXT, b"file4.gif", None),
    (2616, TEXT, b"", 306),
    (2620, INT, 0, 306),
    (2624, TEXT, b"", 306),
    (2628, INT, 0, 311),
    (2632, INT, 1, 311),
    (2636, TEXT, b"Black", 311),
    (2640, INT, 100, 309),
    (2644, TEXT, b"", None),
    (2648, INT, 1, 312),
    (2652, INT, 0, 312),
    (2656, TEXT, b"Synchronize", 312),
    (2660, INT, 1, 312),
    (2664, INT, 0, None),
    (2668, TEXT, b"yellow", 313),
    (span(2672, 2680), INT, 1, 314),
    # Written with the other switches of version 314, though it guards a text
    # of version 303; a file of 303 to 313 leaves it at its default.
    (2684, INT, 1, 314),
    (2688, INT, 0, None),
    (2692, INT, 0, 315),
    (2696, INT, 1, 315),
    (2700, TEXT, b"tree", 315),
    (2704, TEXT, b"content", 315),
    (2708, TEXT, b"", 315),
    (2712, TEXT, b"", 318),
    (2716, INT, -1, 315),
    (2720, INT, -1, 318),
    (2724, TEXT, b"", 315),
    (2728, TEXT, b"", 318),
    (2732, INT, 0, 315),
    (2736, INT, 0, 318),
    ((2740, 2748), TEXT, b"Verdana,Arial,Helvetica", None),
    ((2744, 2752), INT, 0, None),
    (span(2756, 2768), INT, 0, 315),
    (2772, INT, 3, 315),
    (2776, TEXT, b"black", 315),
    (2780, INT, 6, 315),
    (2784, TEXT, b"#7b68ee", 315),
    ((2788, 2792), INT, 0, 315),
    (2796, INT, 1, 315),
    ((2800, 2804), INT, 0, 315),
    (2808, INT, 100, 315),
    (2812, TEXT, b"", 315),
    (2816, INT, 1, 316),
    (2820, TEXT, b"", 317),
    (2824, SBOX, SEARCH_BOX_ITEMS, 318),
    (2932, RFMT, RESULT_FORMAT_ITEMS, 319),
    (2960, TEXT, b"", 319),
    (2964, INT, 0, 320),
    (2968, INT, 1, 321),
    (2972, INT, 0, 322),
    (2976, INT, 100, 322),
    (2980, TEXT, b"", LZP),
    (2984, INT, 0, LZP),
    ((2988, 2992), TEXT, b"", LZP),
    ((2996, 3000, 3032, 3036, 3040, 3044, 3048), INT, 0, LZP),
    (3052, ROVR, RESULT_OVERVIEW_ITEMS, None),
    (3092, INT, 0, LZP),
    (3096, TEXT, b"", LZP),
    (3100, INT, -1, LZP),
    (3104, INT, 20, LZP),
    (span(3108, 3116), TEXT, b"", LZP),
    (3140, INT, 0, LZP),
    (3144, INT, 8, LZP),
    (3148, INT, 0, LZP),
    (3152, INT, 1, 306),
    (span(3156, 3164), INT, 3, 306),
    (3168, INT, 0, 307),
    (3192, INT, 0, LZP),
    (3196, TEXT, b"", LZP),
    (3200, TEXT, b"", None),
    (3204, INT, 0, LZP),
    (3208, INT, 50, LZP),
    (3212, INT, 10, LZP),
    (3216, INT, 0, LZP),
    (3304, TEXT, b"", LZP),
    (3308, INT, 0, LZP),
    (3312, INT, 10, LZP),
    ((3316, 3320), INT, 1, LZP),
    (3324, INT, 0, LZP),
    (3328, INT, 11, LZP),
    (3332, INT, 0, LZP),
    (3336, INT, 2, LZP),
    (3344, INT, 1, None),
    ((3360, 3364), INT, 0, LZP),
])

FIELDS = {"w": W_FIELDS, "g": G_FIELDS}

# ---------------------------------------------------------------- layouts
# Each step is a list of operations. Field operations name the form the bytes
# take ("u" u32, "s" text, "l" text list, "p" pair list, "b" search-box items,
# "r" result-format items); the rest are fixed parts of the form.


def u(*keys):
    return [("u", k) for k in keys]


def s(*keys):
    return [("s", k) for k in keys]


def lst(key):
    return [("l", key)]


def pairs(key):
    return [("p", key)]


EMPTY = [("empty",)]

W_MARKER = ([("const_text", WOM), ("const_u32", 0)] + u(320) + s(176)
            + u(180, 184, 196, 128, 200, 204, 208))

# (first version, operations) of the versioned part, in writing order.
W_GROUPS = [
    (30000, u(132)),
    (30002, u(192, 124)),
    (30003, u(240, 304, 308) + s(168)),
    (30004, s(172) + u(244) + lst(260) + u(288, 248, 292) + s(256) + u(296)),
    (30005, u(312)),
    (30006, u(188, 252) + s(300)),
    (30007, u(324)),
    (30008, u(200)),
    (30009, s(332, 336, 340) + [("cond", 344, 372)] + u(348) + s(352, 356) + u(360, 364)
     + s(368) + u(372, 376, 380)),
    (30010, s(412)),
]
W_TAIL = u(216, 220, 224, 228, 232, 236, 212) + lst(92) + s(4) + pairs(136)   # from 30001
W_LISTS = lst(36) + lst(64) + u(120, 128)                                     # after list 8


def g_block(i):
    return ([("clear", 80 + 28 * i)] + u(4 * i) + lst(80 + 28 * i)
            + u(640 + 4 * i, 720 + 4 * i, 1040 + 12 * i, 1044 + 12 * i, 1048 + 12 * i)
            + s(800 + 12 * i, 804 + 12 * i, 808 + 12 * i) + u(1360 + 4 * i)
            + s(1280 + 4 * i, 1440 + 4 * i) + u(1520 + 4 * i))


G_HEAD = (
    [op for i in range(BLOCKS) for op in g_block(i)]
    + u(1856, 1860, 1864, 1916, 1924, 1936, 1940, 1944, 1948, 1956, 2224, 2232, 2228, 2504)
    + EMPTY + s(2524, 2528, 1608, 1624) + u(1632, 1636, 1600) + s(1604)
    + u(1652, 1656, 1660, 1708, 1712) + s(1716) + u(1664, 1680) + s(1688, 1692) + u(1700)
    + s(1704) + lst(1724) + u(1720)
    + s(1788, 1812, 1792, 1816, 1796, 1820, 1800, 1824, 1804, 1828, 1808)
    + u(1832, 1840, 1836, 1844) + s(1848, 1852)
    + u(1928, 2236, 2240, 1640, 2268, 2272, 2276, 2280, 2284, 2288, 2292, 2296, 2300, 2304,
        2308, 2312)
    + [("zeros", 32), ("version",)] + s(1752))

G_STEPS = [
    (300, s(1960)),
    (301, u(2244, 2252, 1648, 1772, 1976, 1980, 1628, 1952, 2248)),
    (302, u(2500, 2496, 1776)),
    (303, u(2540) + s(2544, 2548, 2552) + [("cond", 2556, 2684)] + s(2560) + u(1992)
     + s(2316, 2320) + pairs(2564) + s(2532)
     + u(1676, 1780, 1984, 1988, 1996, 2508, 1964, 1784) + [("zeros", 64)]),
    (304, s(2488, 2492) + u(1968) + s(2536)),
    (305, u(1972, 1668, 1932) + s(1612) + u(1616, 1672) + s(1696)),
    (306, u(1620) + s(2616) + u(2620) + s(2624) + u(2256) + s(2260, 2264) + u(2324) + s(2332)
     + u(2344, 2348, 2352, 2356, 2360, 2364, 2368, 3152, 3156, 3160, 3164, 2392)
     + [("packed", 2396, 2400)] + s(2404, 2408) + u(2412, 2416, 2420, 2424) + pairs(2428)
     + u(2336) + s(2340) + u(2456)),
    (307, u(3168) + pairs(2460)),
    (308, s(2000) + u(2004)),
    (309, u(1868, 2008, 2012, 2016, 2020, 2024, 2032, 2036, 2044, 2040, 2048, 2052, 2056, 2060,
            2064, 2068, 2072, 2076, 2088, 2096, 2028, 2080, 2084, 2092, 2640)
     + s(1756, 1760, 1764) + u(1768, 2512, 2516) + s(2520) + u(2328) + s(1872, 1876)
     + u(1880, 1884) + s(1888) + u(1920)),
    (310, u(1892, 1896) + s(1900, 1904) + u(1908, 1912, 2104, 2108) + s(2112) + u(2116, 2120)
     + s(2124, 2128) + u(2132, 2136) + s(2140) + u(2144, 2148) + s(2152, 2156) + u(2160)
     + s(2164) + u(2168, 2172, 2188) + s(2192) + u(2196) + s(2200) + u(2204) + s(2208)
     + u(2212, 2216, 2220, 2100, 2176, 2180, 2184)),
    (311, u(2628) + s(2636) + u(2632)),
    (312, u(2648, 2652) + s(2656) + u(2660)),
    (313, s(2668)),
    (314, u(2672, 2676, 2680, 2684)),
    (315, u(2692, 2696) + s(2700, 2704, 2708) + u(2716) + s(2724)
     + u(2732, 2756, 2760, 2764, 2768, 2772) + s(2776) + u(2780) + s(2784)
     + u(2788, 2792, 2796, 2800, 2804, 2808) + s(2812)),
    (316, u(2816)),
    (317, s(2820)),
    (318, u(2720) + s(2728) + u(2736) + s(2712) + [("b", 2824)]),
    (319, [("r", 2932)] + s(2960)),
    (320, u(2964)),
    (321, u(2968)),
    (322, u(2972, 2976)),
]

OP_KINDS = {"u": INT, "s": TEXT, "l": TLIST, "p": PLIST, "b": SBOX, "r": RFMT}


def layout_fields(ops):
    """The keys an operation list stores, with the form each takes."""
    out = []
    for op in ops:
        if op[0] in OP_KINDS:
            out.append((op[1], OP_KINDS[op[0]]))
        elif op[0] == "cond":
            out.append((op[1], TEXT))
        elif op[0] == "packed":
            out += [(op[1], TEXT), (op[2], TEXT)]
    return out


# ---------------------------------------------------------------- records

def defaults(which):
    return {key: (list(f.default) if isinstance(f.default, tuple) else f.default)
            for key, f in FIELDS[which].items()}


def copy_record(rec):
    return {k: (list(v) if isinstance(v, list) else v) for k, v in rec.items()}


def to_signed(v):
    return v - (1 << 32) if v & 0x80000000 else v


def marker_mode(rec):
    return rec[320] in (1, 2, 3)


# ---------------------------------------------------------------- bytes

def prefix(length):
    """Length prefix of an archive string."""
    if length < 0xFF:
        return bytes([length])
    if length < 0xFFFE:
        return b"\xff" + struct.pack("<H", length)
    return b"\xff\xff\xff" + struct.pack("<I", length)


def text_bytes(value):
    return prefix(len(value)) + value


def unicode_text_bytes(value):
    """A text in the Unicode-tagged form that readers accept."""
    units = value.encode("utf-16-le")
    return b"\xff\xfe\xff" + prefix(len(units) // 2) + units


class Writer:
    def __init__(self):
        self.out = bytearray()
        self.positions = {}   # operation -> offset where its bytes start

    def u32(self, v):
        self.out += struct.pack("<I", v & 0xFFFFFFFF)

    def text(self, v):
        self.out += text_bytes(v)

    def ops(self, ops, rec, version):
        for op in ops:
            self.positions.setdefault(op, len(self.out))
            getattr(self, "op_" + op[0])(rec, version, *op[1:])

    def op_u(self, rec, version, key):
        self.u32(rec[key])

    def op_s(self, rec, version, key):
        self.text(rec[key])

    def op_l(self, rec, version, key):
        self.u32(len(rec[key]))
        for entry in rec[key]:
            self.text(entry)

    def op_p(self, rec, version, key):
        self.u32(len(rec[key]))
        for first, second in rec[key]:
            self.text(first)
            self.text(second)

    def op_b(self, rec, version, key):
        self.u32(len(rec[key]))
        for kind, t1, t2, t3 in rec[key]:
            self.u32(kind)
            for t in (t1, t2, t3):
                self.text(t)

    def op_r(self, rec, version, key):
        self.u32(len(rec[key]))
        for kind, t1, t2, t3, extra, i1, i2, i3 in rec[key]:
            self.u32(3)
            self.u32(kind)
            for t in (t1, t2, t3, extra):
                self.text(t)
            for i in (i1, i2, i3):
                self.u32(i)

    def op_empty(self, rec, version):
        self.text(b"")

    def op_const_text(self, rec, version, value):
        self.text(value)

    def op_const_u32(self, rec, version, value):
        self.u32(value)

    def op_zeros(self, rec, version, count):
        self.out += bytes(count)

    def op_version(self, rec, version):
        self.u32(version)

    def op_clear(self, rec, version, key):
        pass

    def op_cond(self, rec, version, key, guard):
        self.text(rec[key] if rec[guard] != 0 else b"")

    def op_packed(self, rec, version, first, second):
        self.text(rec[first] + b";" + (rec[second] or b" "))


def _write_w(w, rec, version):
    if marker_mode(rec):
        w.ops(W_MARKER, rec, version)
    w.ops(s(0), rec, version)
    if version < 30000:
        w.ops(lst(8), rec, version)
    else:
        w.ops([("version",)], rec, version)
        for first, ops in W_GROUPS:
            if version >= first:
                w.ops(ops, rec, version)
        if version >= 30001:
            w.ops(W_TAIL, rec, version)
        w.ops(lst(8), rec, version)
    w.ops(W_LISTS, rec, version)


def g_reads_body(version):
    return 300 <= version < 1000


def _write_g(w, rec, version):
    w.ops(G_HEAD, rec, version)
    if g_reads_body(version):
        for first, ops in G_STEPS:
            if version >= first:
                w.ops(ops, rec, version)


def write_with_positions(which, rec, version=None):
    """The record as a writer of `version` (the newest when None) stores it,
    and where each operation's bytes start. A 'w' version below 30000 gives
    the form without a version number; a 'g' version outside 300 to 999
    gives only the part that every version has."""
    w = Writer()
    if which == "w":
        _write_w(w, rec, W_VERSION if version is None else version)
    else:
        _write_g(w, rec, G_VERSION if version is None else version)
    return bytes(w.out), w.positions


def write(which, rec, version=None):
    return write_with_positions(which, rec, version)[0]


class Unconvertible(Exception):
    pass


UNDEFINED_1252 = (0x81, 0x8D, 0x8F, 0x90, 0x9D)


class Truncated(Exception):
    pass


def is_space(byte):
    return byte in b" \t\n\v\f\r"


class Reader:
    """Reads into `rec` as it goes, so a truncated input leaves the fields
    read so far changed and the rest as they were."""

    def __init__(self, data, rec, codec="cp1252"):
        self.data, self.pos, self.rec, self.codec = data, 0, rec, codec
        self.version = None

    def take(self, n):
        if n > len(self.data) - self.pos:
            raise Truncated("end of data at byte %d" % self.pos)
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def int(self):
        return to_signed(self.u32())

    def length(self, allow_tag=True):
        first = self.take(1)[0]
        if first < 0xFF:
            return first, False
        word = struct.unpack("<H", self.take(2))[0]
        if word == 0xFFFE and allow_tag:
            return self.length(allow_tag=False)[0], True
        if word < 0xFFFF:
            return word, False
        return self.u32(), False

    def text(self):
        n, wide = self.length()
        if not wide:
            return self.take(n)
        chars = self.take(2 * n).decode("utf-16-le", errors="replace")
        out = b""
        for char in chars:
            try:
                out += char.encode(self.codec)
            except UnicodeEncodeError:
                if self.codec == "cp1252" and ord(char) in UNDEFINED_1252:
                    out += bytes([ord(char)])  # the five undefined bytes stand for themselves
                else:
                    # A "?" in its place would lose the character: the read stops.
                    raise Unconvertible("U+%04X at byte %d has no form in %s" % (ord(char), self.pos, self.codec))
        return out

    def ops(self, ops):
        for op in ops:
            getattr(self, "op_" + op[0])(*op[1:])

    def op_u(self, key):
        value = self.int()
        fix = READ_FIXES.get(key)
        self.rec[key] = fix(value) if fix else value

    def op_s(self, key):
        self.rec[key] = self.text()

    # Every list is emptied before its count is read; entries are appended
    # as each is read whole.
    def op_l(self, key):
        entries = self.rec[key] = []
        for _ in range(self.u32()):
            entries.append(self.text())

    def op_p(self, key):
        entries = self.rec[key] = []
        for _ in range(self.u32()):
            first = self.text()
            entries.append((first, self.text()))

    def count(self):
        n = self.int()
        return n if n > 0 else 0

    def op_b(self, key):
        items = self.rec[key] = []
        for _ in range(self.count()):
            kind = self.int()
            texts = tuple(self.text() for _ in range(3))
            items.append((kind,) + texts)

    def op_r(self, key):
        items = self.rec[key] = []
        for _ in range(self.count()):
            self.u32()  # item version
            kind = self.int()
            texts = tuple(self.text() for _ in range(4))
            ints = tuple(self.int() for _ in range(3))
            items.append((kind,) + texts + ints)

    def op_empty(self):
        self.text()

    def op_zeros(self, count):
        self.take(count)

    def op_version(self):
        self.version = self.u32()

    def op_clear(self, key):
        self.rec[key] = []

    def op_cond(self, key, guard):
        self.rec[key] = self.text()

    def op_packed(self, first, second):
        packed = self.text()
        self.rec[first] = self.rec[second] = b""
        p = packed.find(b";")
        if p > 0:
            self.rec[first] = packed[:p]
        if p >= 0 and len(packed) > p + 1:
            self.rec[second] = packed[p + 1:]
        if not self.rec[second]:
            self.rec[second] = self.rec[first]
        else:
            i = 0
            while i < len(self.rec[second]) and is_space(self.rec[second][i]):
                i += 1
            self.rec[second] = self.rec[second][i:]


def _fix_1720(v):
    return 1 if v in (2, 9) else v


def _fix_2640(v):
    return v if 100 <= v <= 102 else 100


# Reading the 'g' record corrects these two fields as soon as they are read.
READ_FIXES = {1720: _fix_1720, 2640: _fix_2640}


class ReadResult:
    def __init__(self, rec, consumed, error):
        self.rec, self.consumed, self.error = rec, consumed, error


def _read_w(r):
    rec = r.rec
    first = r.text()
    if first.lower() == WOM.lower():
        r.u32()
        r.op_u(320)
        r.op_s(176)
        r.ops(u(180, 184, 196, 128, 200, 204, 208))
        r.op_s(0)
    else:
        rec[320] = 0
        rec[0] = first
    rec[8] = []
    v = r.u32()
    if v < 30000:
        count = v
    else:
        r.op_u(132)
        if v >= 30001:
            for first_version, ops in W_GROUPS[1:]:
                if v < first_version:
                    break
                r.ops(ops)
            r.ops(W_TAIL)
        count = r.u32()
    for _ in range(count):
        rec[8].append(r.text())
    r.ops(W_LISTS)


def _read_g(r):
    r.ops(G_HEAD)
    if not g_reads_body(r.version):
        return
    for first_version, ops in G_STEPS:
        if r.version < first_version:
            break
        r.ops(ops)


def read(which, data, rec=None):
    """Reads a record from the start of `data` into a copy of `rec` (the
    defaults when None); the result tells how far it got."""
    rec = copy_record(rec if rec is not None else defaults(which))
    r = Reader(data, rec)
    try:
        (_read_w if which == "w" else _read_g)(r)
    except (Truncated, Unconvertible) as e:
        return ReadResult(rec, None, str(e))
    return ReadResult(rec, r.pos, None)


# ---------------------------------------------------------------- dumps

def _hex(v):
    return v.hex() if v else "-"


def _unhex(token):
    return b"" if token == "-" else bytes.fromhex(token)


def format_value(kind, v):
    if kind == INT:
        return [str(v)]
    if kind == TEXT:
        return [_hex(v)]
    tokens = [str(len(v))]
    for entry in v:
        if kind == TLIST:
            tokens.append(_hex(entry))
        else:
            tokens += [str(x) if isinstance(x, int) else _hex(x) for x in entry]
    return tokens


# Shape of one entry of each list kind: "i" an int, "s" a text.
ENTRY_SHAPES = {TLIST: "s", PLIST: "ss", SBOX: "isss", RFMT: "issssiii", ROVR: "iss"}


def parse_value(kind, tokens):
    if kind == INT:
        (token,) = tokens
        return int(token)
    if kind == TEXT:
        (token,) = tokens
        return _unhex(token)
    shape = ENTRY_SHAPES[kind]
    count = int(tokens[0])
    rest = tokens[1:]
    if len(rest) != count * len(shape):
        raise ValueError("%s list of %d entries has %d tokens" % (kind, count, len(rest)))
    entries = []
    for n in range(count):
        part = rest[n * len(shape):(n + 1) * len(shape)]
        entry = tuple(int(t) if c == "i" else _unhex(t) for c, t in zip(shape, part))
        entries.append(entry[0] if kind == TLIST else entry)
    return entries


def format_dump(which, rec, keys=None):
    table = FIELDS[which]
    lines = []
    for key in sorted(keys if keys is not None else table):
        kind = table[key].kind
        lines.append(" ".join([str(key), kind] + format_value(kind, rec[key])))
    return "\n".join(lines) + "\n"


def parse_dump(text):
    """{key: (kind, value)} of a dump, in the order printed; also returns the
    lines that are not field lines."""
    fields, other = {}, []
    for line in text.splitlines():
        tokens = line.split(" ")
        if len(tokens) >= 3 and tokens[0].isdigit():
            key, kind = int(tokens[0]), tokens[1]
            if key in fields:
                raise ValueError("key %d printed twice" % key)
            fields[key] = (kind, parse_value(kind, tokens[2:]))
        else:
            other.append(line)
    return fields, other


def typed(which, rec):
    """The record in the parse_dump form, for comparing with a dump."""
    table = FIELDS[which]
    return {key: (table[key].kind, rec[key]) for key in table}
