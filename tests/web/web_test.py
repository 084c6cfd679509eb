#!/usr/bin/python3
"""The web pages in headless Chromium, served from build/web on a loopback port.

The canvas is read back exactly (getImageData) and compared, pixel for pixel at its scale, with the
frames the scripted backend draws for the same keys (web_reference). Runs with Debian's python3,
under which python3-selenium imports.
"""
import argparse
import base64
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

ARGS = None
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Site:
    """python3's http.server on build/web, on a free loopback port."""

    def __init__(self, folder):
        self.port = free_port()
        self.process = subprocess.Popen(
            ["/usr/bin/python3", "-m", "http.server", str(self.port), "--bind", "127.0.0.1", "--directory", folder],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.url = "http://127.0.0.1:%d/" % self.port
        for _ in range(100):
            try:
                urllib.request.urlopen(self.url + "index.html", timeout=1).read()
                return
            except OSError:
                time.sleep(0.1)
        raise RuntimeError("the server on port %d did not answer" % self.port)

    def close(self):
        self.process.terminate()
        self.process.wait()


def game_id_of(puzzle):
    """The game ID of a puzzle file, as ineq export prints it."""
    return subprocess.run([ARGS.ineq, "export", puzzle], check=True, capture_output=True,
                          text=True).stdout.strip()


def reference_frames(program, keys, folder):
    """Runs the program on the scripted backend in folder; frame N is the one shown at key N."""
    for name in os.listdir(folder):
        if name.startswith("frame-"):
            os.remove(os.path.join(folder, name))
    subprocess.run([ARGS.reference, program, folder, keys], check=True, stdout=subprocess.DEVNULL)
    frames = []
    while os.path.exists(os.path.join(folder, "frame-%d.ppm" % len(frames))):
        with open(os.path.join(folder, "frame-%d.ppm" % len(frames)), "rb") as f:
            data = f.read()
        header = b"P6\n320 200\n255\n"
        assert data.startswith(header), "frame %d is no 320x200 PPM" % len(frames)
        frames.append(data[len(header):])
    return frames


def player_reference(keys, game_id, folder):
    """The player's frames on the scripted backend for the keys, and the messages it said."""
    for name in os.listdir(folder):
        if name.startswith("frame-"):
            os.remove(os.path.join(folder, name))
    shutil.rmtree(os.path.join(folder, "state"), ignore_errors=True)
    out = subprocess.run([ARGS.reference, "player", folder, keys, game_id], check=True, capture_output=True,
                         text=True).stdout
    frames = []
    while os.path.exists(os.path.join(folder, "frame-%d.ppm" % len(frames))):
        with open(os.path.join(folder, "frame-%d.ppm" % len(frames)), "rb") as f:
            frames.append(f.read()[len(b"P6\n320 200\n255\n"):])
    said = [line[len("said: "):] for line in out.splitlines() if line.startswith("said: ")]
    return frames, said


def without_clock(rgb):
    """A frame with the player's time line (text row 2 from column 22 on) blacked out: the page's clock
    runs, the scripted one does not."""
    data = bytearray(rgb)
    for y in range(8, 16):
        data[3 * (320 * y + 168):3 * (320 * y + 320)] = bytes(3 * 152)
    return bytes(data)


def canvas_frame(width, height, rgba):
    """The 320x200 frame a canvas drawn at a whole scale shows, as RGB, or None."""
    scale = width // 320
    if scale < 1 or width != 320 * scale or height != 200 * scale:
        return None
    out = bytearray()
    for y in range(200):
        row = (y * scale) * width * 4
        for x in range(320):
            out += rgba[row + 4 * x * scale:row + 4 * x * scale + 3]
    return bytes(out)


def frame_difference(width, height, rgba, rgb):
    """'' when the canvas is the 320x200 frame rgb scaled by a whole factor, else the first difference."""
    scale = width // 320
    if scale < 1 or width != 320 * scale or height != 200 * scale:
        return "the canvas is %dx%d, no whole scale of 320x200" % (width, height)
    for y in range(200):
        pixels = [rgb[3 * x:3 * x + 3] + b"\xff" for x in range(320 * y, 320 * (y + 1))]
        row = b"".join(p * scale for p in pixels)
        for dy in range(scale):
            start = ((y * scale + dy) * width) * 4
            seen = rgba[start:start + width * 4]
            if seen != row:
                x = next(i for i in range(width) if seen[4 * i:4 * i + 4] != row[4 * i:4 * i + 4])
                return "canvas pixel (%d, %d) is %s, expected %s (scale %d)" % (
                    x, y * scale + dy, seen[4 * x:4 * x + 4].hex(), row[4 * x:4 * x + 4].hex(), scale)
    return ""


class Browser:
    """Headless Chromium with a profile of its own, so the stored puzzles start empty."""

    def __init__(self, site, width=1200, height=1000):
        self.site = site
        self.profile = tempfile.mkdtemp(prefix="ineq-web-profile-")
        options = Options()
        options.binary_location = "/usr/bin/chromium"
        for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=%d,%d" % (width, height),
                    "--user-data-dir=" + self.profile):
            options.add_argument(arg)
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.sent = 0

    def close(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait_for(self, condition, what, seconds=20):
        end = time.time() + seconds
        while time.time() < end:
            if self.js("return typeof ineq !== 'undefined' && (" + condition + ");"):
                return
            time.sleep(0.05)
        raise AssertionError("timed out waiting for " + what + ": " + str(self.js(
            "return typeof ineq === 'undefined' ? 'no page' : [ineq.keysTaken, ineq.waiting, ineq.status,"
            " document.getElementById('note').textContent]")))

    def settled(self):
        """Waits until the program has taken every key sent and waits for the next, or has ended."""
        self.wait_for("ineq.keysTaken === %d && ineq.keys.length === 0 && (ineq.waiting || ineq.status !== null)"
                      % self.sent, "the program to take %d keys" % self.sent)

    def open(self, page):
        self.driver.get(self.site.url + page)
        self.sent = 0
        self.wait_for("ineq.presents > 0 && ineq.fs !== null", "the first frame of " + page)
        self.settled()

    def reload(self):
        self.driver.refresh()
        self.sent = 0
        self.wait_for("ineq.presents > 0 && ineq.fs !== null", "the first frame after the reload")
        self.settled()

    def type(self, key):
        """One key from the keyboard ('\\n' is Enter); returns when the program has dealt with it."""
        ActionChains(self.driver).send_keys(Keys.ENTER if key == "\n" else key).perform()
        self.sent += 1
        self.settled()

    def tap(self, key):
        """One key from the on-screen row."""
        self.driver.find_element(By.CSS_SELECTOR, "#touch-keys button[data-code='%d']" % ord(key)).click()
        self.sent += 1
        self.settled()

    def canvas(self):
        width, height, data = self.js("""
            const c = document.getElementById('screen');
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            let s = '';
            for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
            return [c.width, c.height, btoa(s)];""")
        return width, height, base64.b64decode(data)

    def shows(self, rgb):
        return frame_difference(*self.canvas(), rgb)

    def upload(self, path):
        """Hands the page's "Open a file from your disk" the file at path; returns the note it leaves."""
        self.js("document.getElementById('note').textContent = '';")
        self.driver.find_element(By.ID, "open-file").send_keys(path)
        self.wait_for("document.getElementById('note').textContent !== ''", "the note on " + os.path.basename(path))
        return self.js("return document.getElementById('note').textContent")

    def download(self, folder):
        """Presses Download with the browser saving into the empty folder; returns the name and bytes saved."""
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder})
        self.driver.find_element(By.ID, "download").click()
        end = time.time() + 30
        while time.time() < end:
            # Chromium writes a .crdownload file and renames it once the bytes are all there.
            done = [n for n in os.listdir(folder) if not n.endswith(".crdownload")]
            if done and len(os.listdir(folder)) == 1:
                with open(os.path.join(folder, done[0]), "rb") as f:
                    return done[0], f.read()
            time.sleep(0.1)
        raise AssertionError("no download in " + folder + ": " + str(os.listdir(folder)))

    def file(self, name):
        """A file of the page's puzzle folder, or None."""
        data = self.js("const p = '/puzzles/' + arguments[0];"
                       "return ineq.fs.analyzePath(p).exists ? btoa(String.fromCharCode(...ineq.fs.readFile(p))) : null;",
                       name)
        return None if data is None else base64.b64decode(data)


class WebPages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = Site(ARGS.site)

    @classmethod
    def tearDownClass(cls):
        cls.site.close()

    def setUp(self):
        self.browser = Browser(self.site)
        self.scratch = tempfile.mkdtemp(prefix="ineq-web-test-")

    def tearDown(self):
        self.browser.close()
        shutil.rmtree(self.scratch, ignore_errors=True)

    def folder(self, name):
        path = os.path.join(self.scratch, name)
        os.mkdir(path)
        return path

    def test_solver_opened_by_game_id_shows_the_scripted_frames(self):
        puzzle = os.path.join(SOURCE, "puzzles", "pairs.txt")
        game_id = game_id_of(puzzle)
        folder = self.folder("solver")
        shutil.copy(puzzle, folder)
        # The reference loads the file by name: its frames from key 6 on follow the loaded board.
        frames = reference_frames("solver", "pairs\nah ", folder)[6:]
        self.assertEqual(len(frames), 4)
        b = self.browser
        b.open("solver.html?touch#" + game_id)
        self.assertEqual(b.js("return document.getElementById('screen').width"), 960)
        self.assertEqual(b.shows(frames[0]), "", "the first board")
        b.type("a")
        self.assertEqual(b.shows(frames[1]), "", "after a")
        b.tap("h")
        self.assertEqual(b.shows(frames[2]), "", "after h from the on-screen key")
        b.type(" ")
        self.assertEqual(b.shows(frames[3]), "", "after space")
        self.assertNotEqual(frames[2], frames[3])
        # A narrower window takes the largest whole scale that fits, with the same picture.
        b.driver.set_window_size(800, 900)
        b.wait_for("document.getElementById('screen').width === 640", "the canvas at scale 2")
        self.assertEqual(b.shows(frames[3]), "", "at scale 2")
        if ARGS.screenshot:
            b.driver.save_screenshot(ARGS.screenshot)

    def test_editor_opened_by_game_id_edits_the_puzzle_as_loaded(self):
        puzzle = os.path.join(SOURCE, "puzzles", "mixed.txt")
        game_id = game_id_of(puzzle)
        folder = self.folder("editor-id")
        shutil.copy(puzzle, folder)
        # The reference answers the load question and names the file: 7 keys before the edits.
        frames = reference_frames("editor", "ymixed\nk1e", folder)[7:]
        b = self.browser
        b.open("editor.html#" + game_id)
        for n, key in enumerate("k1e"):
            self.assertEqual(b.shows(frames[n]), "", "at key %d" % n)
            b.type(key)
        self.assertEqual(b.shows(frames[3]), "", "at the save question")
        # A link changed on the open page starts the program again on the new puzzle.
        b.driver.get(self.site.url + "editor.html#" + game_id_of(os.path.join(SOURCE, "puzzles", "pairs.txt")))
        b.sent = 0
        b.wait_for("ineq.keysTaken === 0 && ineq.waiting && ineq.presents > 0", "the editor on the new link")
        shutil.copy(os.path.join(SOURCE, "puzzles", "pairs.txt"), folder)
        self.assertEqual(b.shows(reference_frames("editor", "ypairs\n", folder)[7]), "")

    def test_solver_beeps_the_800_hz_tone_and_waits_for_it(self):
        # Two 1s in the first row: the first step finds the contradiction.
        game_id = "5:1,1," + "0," * 23
        folder = self.folder("beep")
        subprocess.run([ARGS.ineq, "import", "--out", os.path.join(folder, "bad.txt"), game_id], check=True,
                       capture_output=True)
        frames = reference_frames("solver", "bad\n ", folder)[4:]
        b = self.browser
        b.open("solver.html#" + game_id)
        # Every tone the page starts, as the page's audio sees it.
        b.js("""
            window.tones = [];
            const Real = window.AudioContext;
            window.AudioContext = function () {
                const audio = new Real();
                const make = audio.createOscillator.bind(audio);
                audio.createOscillator = () => {
                    const tone = make(), seen = {};
                    tones.push(seen);
                    const start = tone.start.bind(tone), stop = tone.stop.bind(tone);
                    tone.start = at => { seen.type = tone.type; seen.hz = tone.frequency.value; seen.from = audio.currentTime; start(at); };
                    tone.stop = at => { seen.to = at; stop(at); };
                    return tone;
                };
                return audio;
            };""")
        began = time.time()
        b.type(" ")
        self.assertGreaterEqual(time.time() - began, 0.44)
        self.assertEqual(b.shows(frames[1]), "", "the message")
        tones = b.js("return tones")
        self.assertEqual(len(tones), 1)
        self.assertEqual((tones[0]["type"], tones[0]["hz"]), ("square", 800))
        self.assertAlmostEqual(tones[0]["to"] - tones[0]["from"], 0.44, delta=0.01)

    def test_solver_with_a_bad_game_id_names_it_and_asks_for_a_file(self):
        folder = self.folder("dialogue")
        first = reference_frames("solver", "", folder)[0]
        b = self.browser
        b.open("solver.html#5:1,2,3")
        self.assertIn("game ID", b.js("return document.getElementById('note').textContent"))
        self.assertEqual(b.shows(first), "")

    def test_editor_saves_a_typed_puzzle_that_a_reload_loads_back(self):
        folder = self.folder("editor")
        keys = "n1k1kk2mm3e" + "yweb1\n"
        typed = reference_frames("editor", keys, folder)
        self.assertEqual(len(typed), len(keys) + 1)
        with open(os.path.join(folder, "web1.txt"), "rb") as f:
            saved = f.read()
        loaded = reference_frames("editor", "yweb1\n", folder)
        b = self.browser
        b.open("editor.html")
        for n, key in enumerate(keys):
            self.assertEqual(b.shows(typed[n]), "", "at key %d" % n)
            b.type(key)
        self.assertEqual(b.js("return ineq.status"), 0)
        self.assertEqual(b.shows(typed[-1]), "", "at the end")
        b.reload()
        self.assertEqual(b.file("web1.txt"), saved)
        for n, key in enumerate("yweb1\n"):
            b.type(key)
        self.assertEqual(b.shows(loaded[-1]), "", "the board loaded back")

    def test_generator_saves_a_puzzle_that_stays_and_the_solver_loads(self):
        b = self.browser
        b.open("generator.html")
        for key in "ygen1\n":
            b.type(key)
        self.assertEqual(b.js("return ineq.status"), 0)
        made = b.file("gen1.txt")
        self.assertIsNotNone(made)
        path = os.path.join(self.folder("generator"), "gen1.txt")
        with open(path, "wb") as f:
            f.write(made)
        check = subprocess.run([ARGS.ineq, "check", path], capture_output=True, text=True)
        self.assertEqual(check.stdout.strip(), path + ": solved", check.stderr)
        # Another page of the site, after a reload, finds it and shows it as the desktop solver does.
        frames = reference_frames("solver", "gen1\n", os.path.dirname(path))
        b.open("solver.html")
        self.assertEqual(b.file("gen1.txt"), made)
        for key in "gen1\n":
            b.type(key)
        self.assertEqual(b.shows(frames[5]), "", "the generated puzzle in the solver")

    def test_a_file_from_disk_joins_the_folder_and_a_saved_one_downloads(self):
        b = self.browser
        b.open("solver.html")
        upload = os.path.join(self.folder("disk"), "mine.txt")
        shutil.copy(os.path.join(SOURCE, "puzzles", "chains.txt"), upload)
        b.driver.find_element(By.ID, "open-file").send_keys(upload)
        b.wait_for("ineq.fs.analyzePath('/puzzles/mine.txt').exists", "the opened file")
        with open(upload, "rb") as f:
            self.assertEqual(b.file("mine.txt"), f.read())
        # A name the dialogue cannot type is refused, and so is one already there.
        for name, why in (("muchtoolong.txt", "1 to 8 characters"), ("mine.txt", "already here")):
            other = os.path.join(self.folder("disk-" + name), name)
            shutil.copy(os.path.join(SOURCE, "puzzles", "easy1.txt"), other)
            b.driver.find_element(By.ID, "open-file").send_keys(other)
            b.wait_for("document.getElementById('note').textContent.includes(%r)" % why, "the refusal of " + name)
        with open(upload, "rb") as f:
            self.assertEqual(b.file("mine.txt"), f.read())
        self.assertIsNone(b.file("muchtoolong.txt"))
        # The download hands the browser the chosen file's bytes under its name.
        b.js("document.getElementById('saved').value = 'mine.txt';")
        with open(upload, "rb") as f:
            self.assertEqual(b.download(self.folder("downloads")), ("mine.txt", f.read()))
        # "Type its name" types it into the name dialogue.
        b.driver.find_element(By.ID, "type-name").click()
        b.sent += len("mine") + 1
        b.settled()
        folder = self.folder("typed")
        shutil.copy(upload, folder)
        self.assertEqual(b.shows(reference_frames("solver", "mine\n", folder)[5]), "")

    def test_a_file_whose_name_the_dialogue_cannot_type_is_refused(self):
        # Each name, typed when a program asks for a file, would not open the file it names: the page
        # sends no key for a character outside printable ASCII, and the dialogue reads only up to a
        # comma, drops leading blanks, takes a leading quote as quoting, and adds no second .txt.
        refused = (
            ("\u00e9.txt", '"\u00e9"'),
            ("\u0100\u0100.txt", '"\u0100"'),
            ("\U0001f600.txt", '"\U0001f600"'),
            ("a,b.txt", '"a,b" opens a.txt'),
            (" lead.txt", '" lead" opens lead.txt'),
            ('"q.txt', '""q" opens q.txt'),
            ("ab.txt.txt", '"ab.txt" opens ab.txt'),
            ("a\\b.txt", "bad filename"),
        )
        b = self.browser
        b.open("solver.html")
        folder = b.js("return ineq.fs.readdir('/puzzles')")
        for name, why in refused:
            with self.subTest(name=name):
                path = os.path.join(self.folder("refused-%d" % len(os.listdir(self.scratch))), name)
                shutil.copy(os.path.join(SOURCE, "puzzles", "easy1.txt"), path)
                note = b.upload(path)
                self.assertTrue(note.startswith(name + " is not opened: "), note)
                self.assertIn(why, note)
                self.assertIn("Rename the file", note)
        self.assertEqual(b.js("return ineq.fs.readdir('/puzzles')"), folder)
        # A blank and signs inside the name are typed as they stand: such a file is taken and opens.
        path = os.path.join(self.folder("taken"), "a b-1.txt")
        shutil.copy(os.path.join(SOURCE, "puzzles", "easy1.txt"), path)
        self.assertIn("is here now", b.upload(path))
        b.driver.find_element(By.ID, "type-name").click()
        b.sent += len("a b-1") + 1
        b.settled()
        self.assertEqual(b.shows(reference_frames("solver", "a b-1\n", os.path.dirname(path))[6]), "")

    def test_the_download_takes_the_puzzle_open_in_the_program(self):
        # page, keys, the file open after them: none of them the first saved file, chains.txt.
        cases = (
            ("solver.html", "pairs\n", "pairs.txt"),
            ("editor.html", "ymixed\n", "mixed.txt"),
            ("editor.html", "ymixed\nk1eyweb2\n", "web2.txt"),
            ("generator.html", "ygen2\n", "gen2.txt"),
            # Nothing open: the file chosen in the list, at first the first.
            ("solver.html#" + game_id_of(os.path.join(SOURCE, "puzzles", "pairs.txt")), "", "chains.txt"),
        )
        for n, (page, keys, expected) in enumerate(cases):
            with self.subTest(page=page, keys=keys):
                b = self.browser
                b.open(page)
                for key in keys:
                    b.type(key)
                self.assertEqual(b.download(self.folder("downloads-%d" % n)), (expected, b.file(expected)))

    def test_presses_on_the_canvas_and_the_new_keys_reach_the_program_and_change_nothing_in_the_solver(self):
        # The canvas drawn at scale 3 and stretched by the page to 4 CSS pixels a frame pixel, inside a
        # border and padding: a press goes through that scale and from that corner. Each point aimed at
        # is the middle of its frame pixel.
        self.browser.close()
        self.browser = b = Browser(self.site, width=1400, height=1000)
        folder = self.folder("input")
        first, typed = reference_frames("solver", "!", folder)[:2]
        b.open("solver.html")
        b.js("""
            const c = document.getElementById('screen');
            c.style.width = '1280px';
            c.style.height = '800px';
            c.style.border = '6px solid #555';
            c.style.padding = '2px 10px 4px 8px';
            window.pushed = [];
            const push = ineq.push.bind(ineq);
            ineq.push = code => { pushed.push(code); push(code); };""")
        self.assertEqual(b.js("return document.getElementById('screen').width"), 960)
        canvas = b.driver.find_element(By.ID, "screen")

        inside = (6 + 8, 6 + 2)  # the picture's corner in the canvas's box, which is 1310x818

        def offset(x, y):
            # From the centre of the canvas's box, in CSS pixels, as the pointer actions take it.
            return inside[0] + 4 * x + 2 - 655, inside[1] + 4 * y + 2 - 409

        ActionChains(b.driver).move_to_element_with_offset(canvas, *offset(10, 20)).click().perform()
        ActionChains(b.driver).move_to_element_with_offset(canvas, *offset(319, 199)).context_click().perform()
        ActionChains(b.driver).move_to_element_with_offset(canvas, *offset(0, 0)).click().perform()

        # Touches: a short one is a press when it lifts, one held long enough the secondary press
        # once it has been held so long; one the browser cancels is none. How long is long is set for
        # each, so that no delay of a busy machine turns one into the other.
        def touch(x, y, long):
            left, top = b.js("const r = document.getElementById('screen').getBoundingClientRect();"
                             "return [r.left, r.top];")
            point = {"x": left + inside[0] + 4 * x + 2, "y": top + inside[1] + 4 * y + 2}
            b.js("ineq.longTouchMs = arguments[0];", 200 if long else 600000)
            pushed = b.js("return pushed.length")
            b.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
            if long:
                b.wait_for("pushed.length > %d" % pushed, "the long touch's press")
            b.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

        touch(100, 50, False)
        touch(200, 150, True)
        b.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": 700, "y": 400}]})
        b.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchCancel", "touchPoints": []})
        # Last, as on this page the arrows still scroll it as well.
        for key in (Keys.ARROW_UP, Keys.ARROW_DOWN, Keys.ARROW_LEFT, Keys.ARROW_RIGHT, Keys.DELETE):
            ActionChains(b.driver).send_keys(key).perform()
        ActionChains(b.driver).key_down(Keys.SHIFT).send_keys("1").key_up(Keys.SHIFT).perform()

        pushed = b.js("return pushed")
        described = subprocess.run([ARGS.reference, "input"] + [str(code) for code in pushed], check=True,
                                   capture_output=True, text=True).stdout.splitlines()
        self.assertEqual(described, [
            "press 10,20", "press 319,199 secondary", "press 0,0", "press 100,50", "press 200,150 secondary",
            "up", "down", "left", "right", "delete", "char '1' shift '!'"])
        # The solver took every one; of them its name dialogue reads only the "!" typed.
        b.sent += len(pushed)
        b.settled()
        self.assertNotEqual(first, typed)
        self.assertEqual(b.shows(typed), "", "the dialogue after the events")

    def test_play_page_takes_clicks_and_keys_gives_hints_keeps_the_position_and_is_solved(self):
        puzzle = os.path.join(SOURCE, "puzzles", "pairs.txt")
        game_id = game_id_of(puzzle)
        solution = ("21453", "43215", "54321", "35142", "12534")
        folder = self.folder("play")
        b = self.browser
        b.open("play.html#" + game_id)
        self.assertEqual(b.js("return document.body.dataset.input"), "game")
        self.assertEqual(b.js("return document.getElementById('screen').width"), 960)

        # Keys work without a click first: the hint shows its pattern as the scripted player draws it,
        # and its words go to the live region.
        frames, said = player_reference("h", game_id, folder)
        self.assertEqual(self.frame_shown(), without_clock(frames[0]), "the first board")
        b.type("h")
        self.assertEqual(self.frame_shown(), without_clock(frames[1]), "the hint shown")
        self.assertEqual(self.live(), said[-1])
        self.assertNotIn("game", said[-1])
        # The page's Hint button applies it.
        b.driver.find_element(By.ID, "hint").click()
        b.sent += 1
        b.settled()
        self.assertEqual(self.live(), "applied: " + said[-1])

        # A touch selects a cell and a typed digit enters it; a click does the same.
        self.touch_cell(1, 0)
        b.type(solution[0][1])
        self.click_cell(0, 0)
        b.type(solution[0][0])
        frames, _ = player_reference("hhk1j2", game_id, folder)
        self.assertEqual(self.frame_shown(), without_clock(frames[-1]), "after the click, the touch and the digits")
        # Kept across a reload, once the program has stored it.
        self.wait_for_position("a1=2 b1=1")
        kept = self.frame_shown()
        b.reload()
        self.assertEqual(self.frame_shown()[:3 * 320 * 160], kept[:3 * 320 * 160], "the board after the reload")
        self.assertTrue(self.live().startswith("resumed: 2 digits entered"), self.live())

        # The rest clicked and typed, to "solved" in the live region.
        shown = self.frame_shown()
        for r in range(5):
            for c in range(5):
                if self.cell_is_empty(shown, c, r):
                    self.click_cell(c, r)
                    b.type(solution[r][c])
        self.assertRegex(self.live(), r"^solved in [0-9]+:[0-9][0-9] with 1 hint$")
        self.wait_for_position("e5=4")
        b.reload()
        self.assertTrue(self.live().startswith("resumed: solved in "), self.live())
        if ARGS.play_screenshot:
            # The README's picture: another puzzle, its marks filled from the rules, three hints
            # applied and the fourth on show.
            b.driver.get(self.site.url + "index.html")
            b.open("play.html#" + game_id_of(os.path.join(SOURCE, "puzzles", "colours.txt")))
            for key in "f" + "hh" * 3 + "h":
                b.type(key)
            b.driver.set_window_size(1000, 900)
            b.wait_for("document.getElementById('screen').width === 960", "the canvas at scale 3")
            b.driver.save_screenshot(ARGS.play_screenshot)

    def test_play_page_scales_by_whole_factors_and_never_below_two(self):
        b = self.browser
        b.open("play.html")
        for size, width in (((1400, 1100), 1280), ((1200, 1000), 960), ((500, 700), 640)):
            with self.subTest(size=size):
                b.driver.set_window_size(*size)
                b.wait_for("document.getElementById('screen').width === %d" % width, "the canvas %d wide" % width)
        # The other pages keep their scale of 3 at most.
        b.driver.set_window_size(1400, 1100)
        b.open("solver.html")
        self.assertEqual(b.js("return document.getElementById('screen').width"), 960)

    def frame_shown(self):
        frame = canvas_frame(*self.browser.canvas())
        self.assertIsNotNone(frame, "the canvas is no whole scale of the frame")
        return without_clock(frame)

    def live(self):
        return self.browser.js("return document.getElementById('live').textContent")

    def cell_point(self, c, r):
        """The page point of the middle of a cell's top edge, where no pencil place is."""
        left, top, width = self.browser.js(
            "const r = document.getElementById('screen').getBoundingClientRect(); return [r.left, r.top, r.width];")
        scale = width / 320
        return left + (8 + 32 * c + 12.5) * scale, top + (4 + 32 * r + 3.5) * scale

    def click_cell(self, c, r):
        x, y = self.cell_point(c, r)
        canvas = self.browser.driver.find_element(By.ID, "screen")
        box = self.browser.js("const r = document.getElementById('screen').getBoundingClientRect();"
                              "return [r.left + r.width / 2, r.top + r.height / 2];")
        ActionChains(self.browser.driver).move_to_element_with_offset(canvas, int(x - box[0]), int(y - box[1])).click().perform()
        self.browser.sent += 1
        self.browser.settled()

    def touch_cell(self, c, r):
        x, y = self.cell_point(c, r)
        b = self.browser
        b.js("ineq.longTouchMs = 600000;")
        b.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        b.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        b.sent += 1
        b.settled()

    @staticmethod
    def cell_is_empty(frame, c, r):
        """Whether a cell shows no large digit: the column of its left stroke is dark in its middle."""
        x0, y0 = 8 + 32 * c, 4 + 32 * r
        return all(frame[3 * (320 * y + x0 + 5):3 * (320 * y + x0 + 7)] == bytes(6) and
                   frame[3 * (320 * y + x0 + 17):3 * (320 * y + x0 + 19)] == bytes(6) for y in range(y0 + 9, y0 + 16))

    def wait_for_position(self, text):
        """Waits until the page has stored a position file that holds the text."""
        self.browser.wait_for("""(() => {
            const dir = '/state/ineq/positions';
            if (!ineq.fs.analyzePath(dir).exists) return false;
            const names = ineq.fs.readdir(dir).filter(n => n.endsWith('.position'));
            if (names.length !== 1) return false;
            const path = dir + '/' + names[0], st = ineq.fs.stat(path);
            return new TextDecoder().decode(ineq.fs.readFile(path)).includes(%r) &&
                ineq.storedListing.includes(path + '/' + st.mtime.getTime() + '/' + st.size + '\\n');
        })()""" % text, "the position with " + text + " stored")

    def test_a_page_waiting_for_a_key_uses_no_cpu(self):
        b = self.browser
        b.open("solver.html")
        b.driver.execute_cdp_cmd("Performance.enable", {})

        def busy():
            metrics = b.driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
            return next(m["value"] for m in metrics if m["name"] == "TaskDuration")

        before = busy()
        time.sleep(3)
        spent = busy() - before
        # Waiting costs about 0.01 s here; a loop that polled without waiting would spend 0.07 s or
        # more (with 0 ms timers), and one that never yielded would hang the page.
        self.assertLess(spent, 0.05, "%.3f s of work in 3 s of waiting" % spent)
        self.assertTrue(b.js("return ineq.waiting"))


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--site", required=True, help="the built site (build/web)")
    parser.add_argument("--reference", required=True, help="the web_reference program")
    parser.add_argument("--ineq", required=True, help="the ineq tool")
    parser.add_argument("--screenshot", help="where to save the solver page as the solver test leaves it (PNG)")
    parser.add_argument("--play-screenshot", help="where to save the play page with a hint on show (PNG)")
    ARGS, rest = parser.parse_known_args()
    ARGS.site, ARGS.reference, ARGS.ineq = (os.path.abspath(p) for p in (ARGS.site, ARGS.reference, ARGS.ineq))
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
