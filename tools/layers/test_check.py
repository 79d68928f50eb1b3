#!/usr/bin/env python3
"""The include-graph check on small trees: what it lets pass and what it names."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check.py")


def run(files):
    """Writes the files (path -> text) into a fresh tree and checks it: (status, output)."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
        return done.returncode, done.stdout


class Check(unittest.TestCase):
    def test_downward_includes_pass_and_the_graph_is_printed(self):
        status, out = run({
            "engine/base/Log.h": "",
            "engine/core/Engine.h": '#include "engine/base/Log.h"\n',
            "core/App.cpp": '#include "engine/core/Engine.h"\n#include <string>\n',
            "texts/Text.cpp": '#include "core/App.h"\n#include "stories/Story.h"\n',
            "stories/Story.h": '#include <string>\n',
            "engine/render/Draw.cpp": '#include <SDL2/SDL.h>\n#include "engine/core/Engine.h"\n',
            "tests/AppTests.cpp": '#include "app/main.h"\n',
        })
        self.assertEqual(status, 0, out)
        self.assertIn("texts" + " " * 19 + " -> stories, core", out)
        self.assertIn("No upward include, no cycle between folders.", out)

    def test_upward_includes_are_named_with_their_lines(self):
        cases = [
            ({"core/App.cpp": '#include "texts/Text.h"\n', "texts/Text.h": ""}, "upward: core (framework) includes texts (model): core/App.cpp:1"),
            ({"engine/platform/Window.cpp": '\n#include "engine/render/Renderer.h"\n', "engine/render/Renderer.h": ""},
             "upward: engine/platform (engine core and platform) includes engine/render (engine render): engine/platform/Window.cpp:2"),
            ({"widgets/W.cpp": '#include "screens/Kit.h"\n', "screens/Kit.h": ""}, "upward: widgets (widgets) includes screens (screens)"),
        ]
        for files, expected in cases:
            status, out = run(files)
            self.assertEqual(status, 1, out)
            self.assertIn(expected, out)

    def test_a_cycle_inside_a_layer_is_named(self):
        status, out = run({
            "stories/Story.cpp": '#include "texts/Text.h"\n',
            "texts/Text.cpp": '#include "stories/Story.h"\n',
            "texts/Text.h": "", "stories/Story.h": "",
        })
        self.assertEqual(status, 1, out)
        self.assertIn("cycle between stories, texts: stories -> texts (stories/Story.cpp:1); texts -> stories (texts/Text.cpp:1)", out)

    def test_sources_outside_every_layer_are_named(self):
        status, out = run({"engine/sound/Mixer.cpp": "", "gadgets/Gadget.cpp": "", "tests/T.cpp": "", "build-x/G.cpp": ""})
        self.assertEqual(status, 1, out)
        self.assertIn("folder engine/sound holds sources but no layer lists it", out)
        self.assertIn("folder gadgets holds sources but no layer lists it", out)
        self.assertNotIn("folder tests", out)
        self.assertNotIn("build-x", out)

    def test_the_system_calls_no_engine_library_directly(self):
        status, out = run({
            "widgets/W.cpp": "#include <unicode/uchar.h>\n#include <SDL2/SDL.h>\n",
            "core/C.cpp": "#include <sqlite3.h>\n#include <AL/al.h>\n#include <string>\n",
            "engine/text/T.cpp": "#include <unicode/uchar.h>\n",
        })
        self.assertEqual(status, 1, out)
        for expected in ["widgets/W.cpp:1 includes <unicode/uchar.h>: only the engine calls ICU",
                         "widgets/W.cpp:2 includes <SDL2/SDL.h>: only the engine calls SDL",
                         "core/C.cpp:1 includes <sqlite3.h>: only the engine calls SQLite",
                         "core/C.cpp:2 includes <AL/al.h>: only the engine calls OpenAL"]:
            self.assertIn(expected, out)
        self.assertNotIn("engine/text/T.cpp", out)
        self.assertIn("4 problems in the include graph", out)


if __name__ == "__main__":
    unittest.main()
