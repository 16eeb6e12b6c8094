"""HTML of the image-drawn top-level bar against golden files written by hand.

Cases are imagebar_cases/NAME.in and NAME.out, in the form of the writers
cases; "@OUT@" in a description names a fresh folder for the images. The
tool's stand-in plug-in gives item i the rectangle 40i,0,40i+39,24.
"""
import html.parser
import os
import re
import subprocess
import tempfile
import unittest

from test_writers_golden import HERE, parse_case

TOOL = os.environ.get("IMAGEBAR_TOOL")


def render(command, text):
    with tempfile.TemporaryDirectory() as out:
        done = subprocess.run([TOOL, "-", command], input=text.replace("@OUT@", out).encode(),
                              cwd=HERE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    if done.returncode != 0:
        raise AssertionError(f"tool exited {done.returncode}: {done.stderr.decode()}")
    return done.stdout


@unittest.skipUnless(TOOL, "IMAGEBAR_TOOL is not set")
class ImageBarGolden(unittest.TestCase):
    def test_cases(self):
        cases = sorted((HERE / "imagebar_cases").glob("*.in"))
        self.assertTrue(cases)
        for case in cases:
            with self.subTest(case=case.stem):
                args, text, _ = parse_case(case)
                want = case.with_suffix(".out").read_bytes()
                self.assertEqual(want.decode("latin-1"), render(args[0], text).decode("latin-1"))


    def base(self, *lines):
        return (HERE / "base_imagebar.txt").read_text() + "".join(l + "\n" for l in lines)

    def test_arrow_goes_to_the_folders_of_a_horizontal_bar(self):
        for orientation, arrows in ((0, 1), (1, 0)):
            with self.subTest(orientation=orientation):
                calls = render("calls", self.base("g 1988 1", "g 2800 0", f"g 1944 {orientation}"))
                found = re.findall(rb"AddMenuItemImage \S+ \[(.*)\] (\d+)", calls)
                if arrows:
                    self.assertEqual(1, len(found), calls)
                    self.assertRegex(found[0][0], rb"graphics[/\\]exp2dsm\.gif$")
                    self.assertEqual(b"1", found[0][1])
                else:
                    self.assertEqual([], found)

    def test_links_are_escaped_in_attributes(self):
        link = 'a"b&c<d>.htm'
        for mode in ("1", "2"):
            with self.subTest(method=mode):
                out = render("render", self.base(f"g 2660 {mode}", f"item Odd | link={link}"))
                hrefs = []

                class Links(html.parser.HTMLParser):
                    def handle_starttag(self, tag, attrs):
                        if tag in ("a", "area"):
                            hrefs.append(dict(attrs)["href"])

                Links().feed(out.decode())
                self.assertEqual(["index.htm", "products.htm", "contact.htm", link], hrefs)


if __name__ == "__main__":
    unittest.main()
