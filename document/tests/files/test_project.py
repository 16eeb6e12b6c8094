"""Project file bytes: what the tool saves the model reads back as the
project described, item records byte for byte; what the model writes the
tool loads alike and saves again unchanged; cut and damaged files are
refused."""

from filetool import (NOT_A_PROJECT, Loaded, ToolTestCase, description, needs_tool,
                      new_project_records, random_areas, random_text, random_tree, read_bytes,
                      rng_for, shapes, unsigned_area)
import container_model as cm
import project_model as pm
import records_model as rm

u32 = pm.u32
text = pm.text

# Fields that no settings repair touches: a description sets them and the
# file must carry them unchanged.
PLAIN_W = (0, 8, 132, 136, 168, 172)
PLAIN_G = (1832, 1848, 1852, 1856, 2260, 2428, 2488, 2492, 2824, 2932)
LZP_KEYS = tuple(key for kind, key in pm.LZP_FIELDS if kind != b"c")

# Fields the load's settings update derives from others; a load shows them
# changed, so comparisons leave them out. Of the last three the update's
# value stays only when "settings.LZP" does not give them.
DERIVED_W = {384}
DERIVED_G = {4, 12, 1052, 1056, 1060, 1076, 1080, 1084, 1524, 1532, 1600, 1720, 1928, 2532,
             2548, 2700, 2740, 2744, 2748, 2752, 2760}
DERIVED_UNLESS_LZP = {2980, 3096, 3100}


def random_value(rng, key, which="g"):
    kind = rm.FIELDS[which][key].kind
    if kind == rm.INT:
        return rng.choice([0, 1, -1, rng.randint(-2 ** 31, 2 ** 31 - 1)])
    if kind == rm.TEXT:
        return random_text(rng, empty=0.2)
    shape = rm.ENTRY_SHAPES[kind]
    entries = []
    for _ in range(rng.randint(0, 3)):
        entry = tuple(rng.randint(-9, 9999) if c == "i" else random_text(rng, 0.2) for c in shape)
        entries.append(entry[0] if kind == rm.TLIST else entry)
    return entries


def random_settings(rng):
    w, g = new_project_records()
    for key in PLAIN_W:
        w[key] = random_value(rng, key, "w")
    for key in PLAIN_G + LZP_KEYS:
        g[key] = random_value(rng, key)
    return w, g


def members(test, data):
    """The project file's two members, checked to be in the saved order."""
    entries = cm.read(data, b"in.ses")
    test.assertEqual([name for name, _ in entries], [pm.LZP, pm.QB])
    return dict(entries)


def project_file(qb, lzp=None, extra=()):
    entries = ([(pm.LZP, lzp)] if lzp is not None else []) + [(pm.QB, qb)] + list(extra)
    return cm.build(entries)


@needs_tool
class ProjectToolTest(ToolTestCase):

    def save(self, text):
        out = self.tool.path("out.lzp")
        self.ok(self.tool.run("save", self.tool.file("project.txt", text.encode()), out), "save")
        return read_bytes(out)

    def load(self, data):
        run = self.ok(self.tool.run("load", self.tool.file("in.lzp", data)), "load")
        return Loaded(run.stdout)

    def resave(self, data):
        out = self.tool.path("again.lzp")
        self.ok(self.tool.run("resave", self.tool.file("in.lzp", data), out), "resave")
        return read_bytes(out)

    def qb_items(self, qb):
        """The bytes of "settings.qb" after the two records."""
        w = rm.read("w", qb)
        g = rm.read("g", qb[w.consumed:])
        self.assertIsNone(w.error or g.error)
        return w.rec, g.rec, qb[w.consumed + g.consumed:]

    def assertLoadedLike(self, loaded, items, areas, w, g, lzp_keys=LZP_KEYS, msg=""):
        self.assertEqual(shapes(loaded.items), shapes(items), msg)
        self.assertEqual([unsigned_area(a) for a in loaded.areas],
                         [unsigned_area(a) for a in sorted(areas)], msg)
        skip_g = DERIVED_G | (DERIVED_UNLESS_LZP - set(lzp_keys))
        for which, got, want, skip in (("w", loaded.w, w, DERIVED_W), ("g", loaded.g, g, skip_g)):
            self.assertEqual(sorted(got), sorted(rm.FIELDS[which]), msg)
            diffs = ["%s %d: got %.60r, expected %.60r" % (which, k, got[k], want[k])
                     for k in sorted(want) if k not in skip and got[k] != want[k]]
            self.assertFalse(diffs, "%s\n  %s" % (msg, "\n  ".join(diffs[:12])))


class SavedBytesTest(ProjectToolTest):

    def test_empty_project(self):
        qb = members(self, self.save(""))[pm.QB]
        _, _, rest = self.qb_items(qb)
        # legacy block, folder list, end of the top level, closing word
        self.assertEqual(rest, u32(0) * 4)
        self.assertEqual(self.load(self.save("")).items, [])

    def test_item_markers(self):
        a = pm.Item(b"A", {b"URL": b"a.htm", b"TextColor": b"red", b"Frame": b"main"})
        b = pm.Item(b"B", {b"StatusText": b"st"}, [pm.Item(b"")])
        c = pm.Item(b"C", {b"RightIcon": b"r.gif", b"PopupWidth": b"90"})
        a.children = [b]
        _, _, rest = self.qb_items(members(self, self.save(description([a, c])))[pm.QB])

        def record(caption, six, frame, left, right, has_children, url):
            return (u32(0x1001) + b"".join(text(t) for t in six) + text(caption) + text(frame)
                    + text(left) + text(right) + u32(1) + u32(0) + text(b"") + u32(has_children)
                    + text(url) + u32(2) + text(b""))

        # TextColor, BgColor, PopupBgColor, PopupWidth, StatusText, TextStyle
        record_a = record(b"A", (b"red", b"", b"", b"", b"", b""), b"main", b"", b"", 1, b"a.htm")
        # B's only child is a placeholder: has-children 1 and no child level
        record_b = record(b"B", (b"", b"", b"", b"", b"st", b""), b"", b"", b"", 1, b"")
        record_c = record(b"C", (b"", b"", b"", b"90", b"", b""), b"", b"", b"r.gif", 0, b"")
        self.assertEqual(rest, u32(0) + u32(0)
                         + u32(2) + record_a + u32(2) + record_b + u32(0)
                         + u32(1) + record_c + u32(0) + u32(0))

    def test_described_projects(self):
        rng = rng_for("described")
        for n in range(10):
            items, areas = random_tree(rng), random_areas(rng)
            w, g = random_settings(rng)
            placeholders = n % 2 == 1
            desc = description(items, areas, w, g, PLAIN_W, PLAIN_G + LZP_KEYS, placeholders)
            with self.subTest(case=n):
                data = self.save(desc)
                parts = members(self, data)
                # "settings.LZP" is written before the save's settings repair
                self.assertEqual(parts[pm.LZP], pm.lzp_bytes(g, areas))
                w_file, g_file, rest = self.qb_items(parts[pm.QB])
                tree = pm.add_placeholders(items) if placeholders else items
                self.assertEqual(rest, pm.items_bytes(tree))
                for which, got, want, keys in (("w", w_file, w, PLAIN_W), ("g", g_file, g, PLAIN_G)):
                    self.assertEqual({k: got[k] for k in keys}, {k: want[k] for k in keys}, which)
                # the model's reader sees the project described
                _, _, read_items, used = pm.read_qb(parts[pm.QB])
                self.assertEqual(used, len(parts[pm.QB]))
                self.assertEqual(shapes(read_items), shapes(pm.stored(items)))
                lzp = pm.read_lzp(parts[pm.LZP])
                self.assertEqual(lzp.areas, areas)
                self.assertEqual(lzp.fields, {k: g[k] for k in LZP_KEYS})
                # and so does the tool, and its next save is the same file
                loaded = self.load(data)
                self.assertEqual(shapes(loaded.items), shapes(pm.stored(items)))
                self.assertEqual({k: loaded.g[k] for k in PLAIN_G + LZP_KEYS},
                                 {k: g[k] for k in PLAIN_G + LZP_KEYS})
                # a load gives every level its placeholder, which only
                # changes the has-children words; with them a save is stable
                again = members(self, self.resave(data))
                self.assertEqual(again[pm.LZP], parts[pm.LZP])
                self.assertEqual(again[pm.QB], parts[pm.QB][:-len(rest)]
                                 + pm.items_bytes(pm.add_placeholders(pm.stored(items))))
                if placeholders:
                    self.assertEqual(self.resave(data), data)

    def test_sample(self):
        out = self.tool.path("sample.lzp")
        self.ok(self.tool.run("save-sample", out))
        data = read_bytes(out)
        self.assertEqual(self.resave(data), data)
        loaded = self.load(data)
        outline = [(i.text, sorted(i.props), [(c.text, sorted(c.props),
                                               [(d.text, sorted(d.props)) for d in c.children])
                                              for c in i.children]) for i in loaded.items]
        self.assertEqual(outline, [
            (b"Sample folder 1", [], [(b"Item", [b"URL"], []),
                                      (b"Subfolder", [b"URL"],
                                       [(b"Item opened in a new window", [b"Frame", b"URL"])])]),
            (b"Sample folder 2", [b"URL"], [(b"Item", [b"URL"], [])]),
        ])
        self.assertEqual(loaded.items[0].children[1].children[0].props[b"Frame"], b"_blank")
        _, _, rest = self.qb_items(members(self, data)[pm.QB])
        self.assertEqual(rest, pm.items_bytes(pm.add_placeholders(loaded.items)))


def reader_cases():
    """(label, items bytes) in the forms older writers and other kinds of
    items take."""
    Raw = pm.Raw
    styled = {b"TextColor": b"tc", b"BgColor": b"bg", b"PopupBgColor": b"pb",
              b"PopupWidth": b"120", b"StatusText": b"st", b"TextStyle": b"ts"}
    links = {b"URL": b"u.htm", b"Frame": b"f", b"LeftIcon": b"l.gif", b"RightIcon": b"r.gif"}
    folders = [(b"docs", [b"x", b"y"]), (b"img/", []), (b"old\\", [b"z"]), (b"", [])]

    def file_item(name, index, kind=0):
        return Raw(b"file " + name, styled, kind=kind, file_name=name, tail=(index, 7, 9))

    cases = [
        ("styled and plain kind words", pm.raw_items_bytes([
            Raw(b"styled", {**styled, b"URL": b"a"}),
            Raw(b"plain", {**styled, **links}, kind=0x0001),
            Raw(b"other kind", links, kind=0x1005)])),
        ("file items", pm.raw_items_bytes(
            [file_item(b"a.htm", 0), file_item(b"b.htm", 1), file_item(b"/c.htm", 1),
             file_item(b"d.htm", 2), file_item(b"\\e.htm", 2), file_item(b"f.htm", 3),
             file_item(b"g.htm", 4), file_item(b"h.htm", 0xFFFFFFFF),
             file_item(b"styled.htm", 0, kind=0x1000)], folders=folders)),
        ("file item without folders", pm.raw_items_bytes([file_item(b"a.htm", 0)])),
        ("legacy groups", pm.raw_items_bytes(
            [Raw(b"after", links)],
            legacy=[(5, b"g1", b"x", [(b"a", b"b", 3), (b"c", b"d", 4)]), (0xFFFFFFFF, b"", b"", [])])),
        ("tail flags", pm.raw_items_bytes([
            Raw(b"no extra", links, flags=0), Raw(b"extra", links, flags=2, extra=b"dropped"),
            Raw(b"high bits", links, flags=0xFFFFFFF0)])),
        ("nested records", pm.raw_items_bytes([
            Raw(b"outer", links, flags=0, nested=Raw(b"inner", styled, flags=2, extra=b"e",
                                                     nested=Raw(b"innermost", {}, nested_marker=77),
                                                     nested_marker=1),
                children=[Raw(b"child", links)]),
            Raw(b"next", {})])),
        ("markers", pm.raw_items_bytes([
            Raw(b"first marked 1", {}, marker=1, children=[Raw(b"c1", {})]),
            Raw(b"marked 2 after a child level", {}, marker=2),
            Raw(b"marked 1", {}, marker=1, children=[Raw(b"c2", {})])])),
        ("reserved and has-children words ignored", pm.raw_items_bytes([
            Raw(b"r", links, reserved=(0xFFFFFFFF, 5), has_children=0, children=[Raw(b"k", {})]),
            Raw(b"s", links, has_children=77)])),
        ("empty captions read as they are", pm.raw_items_bytes([
            Raw(b"", links, children=[Raw(b"under an empty caption", {})]), Raw(b"x", {})])),
        # a caption in the tagged UTF-16 form, turned into code page 1252 (one
        # it cannot hold stops the read: test_strings in the archive tests)
        ("UTF-16 caption", pm.raw_items_bytes([Raw(b"@@wide@@", links)]).replace(
            text(b"@@wide@@"), rm.unicode_text_bytes("caf\u00e9 \u20ac"))),
    ]
    return cases


def chain(depth, nested):
    """`depth` items, each below the one before, as child levels or as
    nested records."""
    if nested:
        raw = None
        for n in range(depth, 0, -1):
            raw = pm.Raw(b"d%d" % n, {}, flags=0, nested=raw)
        return pm.raw_items_bytes([raw])
    raw = None
    for n in range(depth, 0, -1):
        raw = pm.Raw(b"d%d" % n, {}, children=[raw] if raw else ())
    return pm.raw_items_bytes([raw])


class ModelFilesTest(ProjectToolTest):

    def qb(self, w, g, items_bytes):
        return rm.write("w", w) + rm.write("g", g) + items_bytes

    def test_random_projects(self):
        rng = rng_for("model files")
        for n in range(8):
            w, g = random_settings(rng)
            items, areas = pm.stored(random_tree(rng)), random_areas(rng)
            lzp = pm.lzp_bytes(g, areas)
            data = project_file(self.qb(w, g, pm.items_bytes(items)), lzp)
            with self.subTest(case=n):
                self.assertLoadedLike(self.load(data), items, areas, w, g)
                again = self.resave(data)
                parts = members(self, again)
                self.assertEqual(parts[pm.LZP], lzp)
                self.assertEqual(self.qb_items(parts[pm.QB])[2],
                                 pm.items_bytes(pm.add_placeholders(items)))
                self.assertEqual(self.resave(again), again)

    def test_record_forms(self):
        w, g = new_project_records()
        for label, items_bytes in reader_cases():
            with self.subTest(label):
                items, used = pm.read_items_bytes(items_bytes)
                self.assertEqual(used, len(items_bytes), "the model reads the whole section")
                data = project_file(self.qb(w, g, items_bytes), pm.lzp_bytes(g))
                self.assertLoadedLike(self.load(data), items, [], w, g, msg=label)

    def test_older_records(self):
        # a load starts from a new project: what an older record lacks keeps
        # the new project's value
        rng = rng_for("older records")
        new_w, new_g = new_project_records()
        w, g = random_settings(rng)
        for w_version, g_version in ((30005, 305), (29999, 310), (30010, 299)):
            with self.subTest(w=w_version, g=g_version):
                qb = (rm.write("w", w, w_version) + rm.write("g", g, g_version)
                      + pm.items_bytes([pm.Item(b"x")]))
                w_read = rm.read("w", qb, new_w)
                g_read = rm.read("g", qb[w_read.consumed:], new_g)
                self.assertIsNone(w_read.error or g_read.error)
                g_expected = dict(g_read.rec)
                g_expected.update({key: g[key] for key in LZP_KEYS})
                self.assertLoadedLike(self.load(project_file(qb, pm.lzp_bytes(g))),
                                      [pm.Item(b"x")], [], w_read.rec, g_expected)

    def test_nesting_limit(self):
        w, g = new_project_records()
        for nested in (False, True):
            for depth in (pm.MAX_DEPTH, pm.MAX_DEPTH + 1):
                with self.subTest(nested=nested, depth=depth):
                    data = project_file(self.qb(w, g, chain(depth, nested)), pm.lzp_bytes(g))
                    run = self.tool.run("load", self.tool.file("deep.lzp", data))
                    if depth <= pm.MAX_DEPTH:
                        self.ok(run)
                        items = Loaded(run.stdout).items
                        for _ in range(depth - 1):
                            self.assertEqual(len(items), 1)
                            items = items[0].children
                        self.assertEqual([i.text for i in items], [b"d%d" % depth])
                    else:
                        self.assertEqual(run.status, 2, run)
                        self.assertEqual(run.stdout, "")

    def test_areas(self):
        w, g = random_settings(rng_for("areas"))
        qb = self.qb(w, g, pm.items_bytes([pm.Item(b"x")]))

        def area(key, pairs=(), ids=()):
            return (key, (1, 2, 3), (b"", b"a", b""), (4, 5), bytes(range(16)), pairs, ids)

        limit = pm.AREA_LIMIT
        cases = [
            ("no areas, named list", pm.lzp_bytes(g, [], areas_name=b"named")),
            ("negative numbers", pm.lzp_bytes(g, [(-7, (0xFFFFFFFF, 1, 2), (b"",) * 3, (3, 4),
                                                   b"\xff" * 16, ((b"p", b"q"),), (-1, 0, 2))])),
        ]
        for count in (limit, limit + 1):
            cases += [
                ("%d areas" % count, pm.lzp_bytes(g, [area(k) for k in range(count)])),
                ("%d pairs" % count, pm.lzp_bytes(g, [area(1, tuple((b"%d" % n, b"")
                                                                    for n in range(count)))])),
                ("%d ids" % count, pm.lzp_bytes(g, [area(1), area(2, ids=tuple(range(count)))])),
            ]
        new_g = new_project_records()[1]
        for label, lzp in cases:
            with self.subTest(label):
                expected = pm.read_lzp(lzp)
                self.assertEqual(expected.accepted, str(limit + 1) not in label)
                g_expected = rm.copy_record(g)
                for key in LZP_KEYS:
                    # fields the file does not give keep what a new project holds
                    g_expected[key] = expected.fields.get(key, new_g[key])
                self.assertLoadedLike(self.load(project_file(qb, lzp)), [pm.Item(b"x")],
                                      expected.areas, w, g_expected, list(expected.fields),
                                      msg=label)


class DamagedProjectTest(ProjectToolTest):

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        rng = rng_for("damaged")
        cls.w, cls.g = random_settings(rng)
        cls.items = pm.stored(random_tree(rng, depth=3, width=3)) + [pm.Item(b"last")]
        cls.areas = random_areas(rng) + [(999999, (1, 2, 3), (b"a", b"b", b"c"), (4, 5),
                                          bytes(range(16)), ((b"k", b"v"),), (1, 2))]
        cls.qb = (rm.write("w", cls.w) + rm.write("g", cls.g) + pm.items_bytes(cls.items))
        cls.lzp = pm.lzp_bytes(cls.g, cls.areas)

    def load_all(self, files):
        return self.tool.run_all([("load", self.tool.file("in.lzp", data)) for data in files])

    def test_cut_project_files(self):
        data = project_file(self.qb, self.lzp)
        cuts = sorted(set(range(0, 40)) | set(range(0, len(data), len(data) // 80 + 1)))
        for cut, run in zip(cuts, self.load_all([data[:n] for n in cuts])):
            with self.subTest(cut=cut):
                self.assertEqual(run.status, 1, run)
                self.assertIn(NOT_A_PROJECT, run.stderr)
                self.assertEqual(run.stdout, "")

    def test_not_projects(self):
        good_qb = self.qb
        cases = [
            ("empty file", b""),
            ("not a container", b"PK\x03\x04" + bytes(40)),
            ("no settings.qb", cm.build([(pm.LZP, self.lzp)])),
            ("settings.qb named in other letters", cm.build([(b"SETTINGS.QB", good_qb)])),
            ("an entry named like the unpacked copy", project_file(good_qb, self.lzp,
                                                                   [(b"IN.SES", b"x")])),
            ("an entry that leaves the folder", project_file(good_qb, self.lzp,
                                                             [(b"../escape", b"x")])),
            ("a count past the entries", cm.MAGIC + u32(3) + project_file(good_qb)[cm.HEADER:]),
        ]
        for (label, data), run in zip(cases, self.load_all([d for _, d in cases])):
            with self.subTest(label):
                self.assertEqual(run.status, 1, run)
                self.assertIn(NOT_A_PROJECT, run.stderr)
                self.assertEqual(run.stdout, "")

    def test_cut_settings(self):
        qb = self.qb
        cuts = sorted(set(range(0, len(qb), len(qb) // 90 + 1))
                      | set(range(len(qb) - 60, len(qb))))
        runs = self.load_all([project_file(qb[:n], self.lzp) for n in cuts])
        for cut, run in zip(cuts, runs):
            with self.subTest(cut=cut):
                self.assertEqual(run.status, 2, run)
                self.assertEqual(run.stdout, "")
        # bytes after the closing word are not looked at
        self.ok(self.tool.run("load", self.tool.file("tail.lzp",
                                                     project_file(qb + b"junk", self.lzp))))

    def test_malformed_strings(self):
        w, g = new_project_records()
        head = rm.write("w", w) + rm.write("g", g)
        record = pm.record_bytes(pm.Item(b"caption"))
        bad = [
            ("caption longer than the data", u32(0) * 2 + u32(2)
             + record.replace(text(b"caption"), b"\xff\xff\xff" + u32(0x7FFFFFFF) + b"caption")),
            ("legacy text longer than the data", u32(1) + b"\xfe" + b"x" * 10),
            ("folder name longer than the data", u32(0) + u32(1) + b"\xff\x00\x10" + b"x" * 20),
        ]
        for label, items_bytes in bad:
            with self.subTest(label):
                with self.assertRaises(pm.Malformed):
                    pm.read_items_bytes(items_bytes)
                run = self.tool.run("load", self.tool.file("bad.lzp",
                                                           project_file(head + items_bytes)))
                self.assertEqual(run.status, 2, run)
                self.assertEqual(run.stdout, "")

    def test_cut_lzp(self):
        lzp = self.lzp
        cuts = sorted(set(range(0, len(lzp), max(1, len(lzp) // 60)))
                      | set(range(len(lzp) - 120, len(lzp) + 1)))
        files = [project_file(self.qb, lzp[:n]) for n in cuts]
        files.append(project_file(self.qb))   # no "settings.LZP" at all
        new_w, new_g = new_project_records()
        for cut, run in zip(cuts + [None], self.load_all(files)):
            with self.subTest(cut=cut):
                try:
                    expected = pm.read_lzp(lzp[:cut]) if cut is not None else pm.LzpRead()
                except pm.Malformed:
                    self.assertEqual(run.status, 2, run)
                    self.assertEqual(run.stdout, "")
                    continue
                self.assertEqual(run.status, 0, run)
                g = rm.copy_record(self.g)
                for key in LZP_KEYS:
                    g[key] = expected.fields.get(key, new_g[key])
                self.assertLoadedLike(Loaded(run.stdout), self.items, expected.areas, self.w, g,
                                      list(expected.fields))
