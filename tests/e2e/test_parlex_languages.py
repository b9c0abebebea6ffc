"""Every shipped language through PARLEX: a line confirmed as it was, saved
and compiled, gives back the shipped source byte for byte and the compiled
pair that the build made."""

import os
import shutil
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from parlex_session import (  # noqa: E402
    CTRL_END, CTRL_HOME, ParlexTest, build_dir)

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LANGUAGES = ['SYSOP', 'ENGLISH', 'FRENCH', 'GERMAN', 'SPANISH', 'ITALIAN', 'RUSSIAN', 'JETHRO']


def first_text(source):
    for line in source.split(b'\r\n'):
        if line and not line.startswith(b';'):
            return line[line.index(b'"') + 1:].decode('cp437')


class ShippedLanguages(ParlexTest):
    def test_save_and_compile_give_back_the_shipped_files(self):
        for name in LANGUAGES:
            with self.subTest(name):
                shutil.copy(os.path.join(REPO, 'languages', name + '.lng'), self.dir)
                source = self.read(name + '.lng')
                with self.start(name + '.lng') as d:
                    s = d.sysop
                    self.wait_editing(d)
                    s.send(CTRL_END)
                    s.wait_for('L69 ', row=18)
                    s.send(CTRL_HOME)
                    s.wait_for('L1 ', row=6)
                    # changed, back to itself
                    self.assertEqual(self.save(d, first_text(source)[0]), 0)
                self.assertEqual(self.read(name + '.lng'), source)
                for extension in ('.cpl', '.idx'):
                    with open(os.path.join(build_dir(), 'languages', name + extension), 'rb') as f:
                        self.assertEqual(self.read(name + extension), f.read(), extension)


if __name__ == '__main__':
    unittest.main()
