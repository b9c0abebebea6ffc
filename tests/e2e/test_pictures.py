"""scripts/pictures.py renders the README's pictures from real runs: each
is a well-formed SVG of the screen it names, as an independent terminal saw
it, the committed ones are what it renders today, and the README shows
every one of them."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SVG = '{http://www.w3.org/2000/svg}'

SHOWS = {
    'title': 'Never forget a date again!',
    'menu': 'Change language',
    'entry': 'Call Grandma to wish her a happy new year',
    'review': 'this reminder?',
    'language': 'Deutsch',
    'parlex': 'Help Screen',
}


class Pictures(unittest.TestCase):
    def test_rendered_from_the_real_screens(self):
        out = tempfile.mkdtemp(prefix='norvx-pictures-out-')
        self.addCleanup(shutil.rmtree, out, True)
        subprocess.run(['/usr/bin/python3', os.path.join(ROOT, 'scripts', 'pictures.py'), out],
                       check=True, stdout=subprocess.DEVNULL, timeout=120)
        self.assertEqual(sorted(os.listdir(out)), sorted(n + '.svg' for n in SHOWS))
        for name, text in SHOWS.items():
            with self.subTest(name):
                root = ET.parse(os.path.join(out, name + '.svg')).getroot()
                self.assertEqual(root.get('width'), str(80 * 9))
                shown = ' '.join(t.text or '' for t in root.iter(SVG + 'text'))
                self.assertIn(text, shown)
                # Colours come from the cells: more than one on every screen.
                self.assertGreater(len({t.get('fill') for t in root.iter(SVG + 'text')}), 1)
                # The same run always draws the same picture, so the README's
                # are today's screens.
                with open(os.path.join(out, name + '.svg')) as f, \
                        open(os.path.join(ROOT, 'docs', 'pictures', name + '.svg')) as g:
                    self.assertTrue(f.read() == g.read(),
                                    'docs/pictures/%s.svg is not today\'s screen: '
                                    'run scripts/pictures.sh' % name)

    def test_the_readme_shows_each_committed_picture(self):
        with open(os.path.join(ROOT, 'README.md')) as f:
            readme = f.read()
        shown = set(re.findall(r'docs/pictures/(\w+)\.svg', readme))
        self.assertEqual(shown, set(SHOWS))
        for name in shown:
            self.assertTrue(os.path.isfile(os.path.join(ROOT, 'docs', 'pictures', name + '.svg')))


if __name__ == '__main__':
    unittest.main()
