"""vantrel.exe as a Windows user meets it, run under wine on the test's X server.

Driven from the Linux side, as a person would: the window found by its title,
xdotool's pointer and keys, ImageMagick's screenshots read pixel by pixel,
Linux's ffprobe on the output. The build folder and the wine prefix come
from the environment (VANTREL_WINDOWS_BUILD, WINEPREFIX):
scripts/test-windows.sh runs these through ctest, one at a time, since they
share the screen and the wine user's folders. Screenshots go to
<build>/screenshots. Every wait has a bound.
"""

import base64
import glob
import hashlib
import json
import os
import shutil
import subprocess
import tempfile
import time
import unittest

BUILD = os.environ.get("VANTREL_WINDOWS_BUILD", "")
# Wine's loader itself, which becomes the program's process: the window is
# found by that process id.
WINE = "/usr/lib/wine/wine64"
PREFIX = os.environ.get("WINEPREFIX", "")
SERVER_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "https_test_server.py")

# The window at its first size, scale 1: 1400 x 900, a margin of 24; the
# settings column is 380 wide at the right, the work column left of it.
WIDTH, HEIGHT = 1400, 900
SETTINGS_LEFT, SETTINGS_RIGHT = 24 + 952 + 20, 1400 - 24
WORK_LEFT, WORK_RIGHT = 48, 24 + 952 - 24
# The settings window: 600 x 620 at 24 from the left, centred; its cards
# between its margin of 20 and the scroll bar.
CARDS_LEFT, CARDS_RIGHT = 24 + 20, 24 + 600 - 20 - 14


def near(c, hex_colour, tolerance):
    return all(abs(c[i] - ((hex_colour >> (16 - 8 * i)) & 0xFF)) <= tolerance for i in range(3))


def is_violet(c):  # the accent #7C3AED, also lightened under the pointer
    return 0x70 <= c[0] <= 0xA0 and 0x30 <= c[1] <= 0x70 and c[2] >= 0xE0


def is_banner_red(c):  # #F87171, the warning's text and border
    return near(c, 0xF87171, 20)


def is_green(c):
    return near(c, 0x34D399, 20)


def is_blue(c):
    return near(c, 0x3B82F6, 20)


def is_card_fill(c):  # the settings window's and the first-run window's cards
    return near(c, 0x14161E, 1)


def is_column_card(c):  # the work and settings columns, #101117
    return near(c, 0x101117, 2)


def is_text_white(c):
    return min(c) > 0xE0


def windows_path(path):
    """A Linux path as wine's programs see it (Z: is the Linux root)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def user_folder():
    """The wine user's profile folder in the prefix."""
    users = [u for u in glob.glob(os.path.join(PREFIX, "drive_c", "users", "*")) if not u.endswith("Public")]
    return users[0]


class Screenshot:
    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return self.pixels[i], self.pixels[i + 1], self.pixels[i + 2]

    def find(self, box, match, step=1):
        """The bounding box (x0, y0, x1, y1) of the pixels in `box` that match."""
        x0, y0, x1, y1 = box
        found = None
        for y in range(max(y0, 0), min(y1, self.height), step):
            for x in range(max(x0, 0), min(x1, self.width), step):
                if match(self.at(x, y)):
                    if found is None:
                        found = [x, y, x, y]
                    found = [min(found[0], x), min(found[1], y), max(found[2], x), max(found[3], y)]
        return tuple(found) if found else None

    def runs_down(self, x, y0, y1, match, min_length=8):
        """The stretches [begin, end) of matching pixels down the column at x."""
        runs, start = [], None
        for y in range(y0, min(y1, self.height) + 1):
            inside = y < min(y1, self.height) and match(self.at(x, y))
            if inside and start is None:
                start = y
            if not inside and start is not None:
                if y - start >= min_length:
                    runs.append((start, y))
                start = None
        return runs

    def wide_rows(self, box, match, count):
        """The box of the rows in `box` with at least `count` matching pixels: a button's body."""
        x0, y0, x1, y1 = box
        rows = [y for y in range(y0, min(y1, self.height))
                if sum(1 for x in range(x0, min(x1, self.width)) if match(self.at(x, y))) >= count]
        if not rows:
            return None
        xs = [x for x in range(x0, min(x1, self.width)) if match(self.at(x, rows[len(rows) // 2]))]
        return xs[0], rows[0], xs[-1], rows[-1]


def centre(box):
    return (box[0] + box[2]) // 2, (box[1] + box[3]) // 2


class WindowUnderWine(unittest.TestCase):
    def setUp(self):
        self.assertTrue(BUILD and PREFIX and os.environ.get("DISPLAY"), "needs the build, a wine prefix and a display")
        self.program_path = os.path.join(BUILD, "vantrel.exe")
        self.media = tempfile.mkdtemp(prefix="vantrel-window-")
        self.addCleanup(shutil.rmtree, self.media, True)
        self.profile = user_folder()
        self.settings = os.path.join(self.profile, "AppData", "Roaming", "vantreldesktop")
        self.outputs = os.path.join(self.profile, "Downloads", "Vantrel")
        self.shots = os.path.join(BUILD, "screenshots")
        os.makedirs(self.shots, exist_ok=True)
        self.program = None
        self.errors = None
        self.window = None
        self.env = dict(os.environ)
        # Nothing leaves the machine unless a test serves it.
        self.env["VANTREL_UPDATE_URL"] = "https://127.0.0.1:9"
        self.env["VANTREL_REPORT_URL"] = "https://127.0.0.1:9"
        self.answer_consent(True)

    def tearDown(self):
        if self.program and self.program.poll() is None:
            self.program.kill()
            self.program.wait(30)
        if self.errors:
            self.errors.close()

    # --- the program and its window ---------------------------------------------------

    def answer_consent(self, answered):
        prefs = os.path.join(self.settings, "privacy_prefs.json")
        if answered:
            os.makedirs(self.settings, exist_ok=True)
            with open(prefs, "w") as out:
                json.dump({"consentPrompted": True, "shareGlobalStats": False, "shareCrashReports": False,
                           "updatedAt": None}, out)
        elif os.path.exists(prefs):
            os.remove(prefs)

    def start(self, *args):
        if self.errors:
            self.errors.close()
        self.errors = open(os.path.join(self.shots, self.id().split(".")[-1] + ".stderr"), "w+b")
        self.program = subprocess.Popen([WINE, self.program_path, *args], env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=self.errors)
        # Wine may replace a new window's X window once OpenGL is set up on
        # it: the window counts once the same one is found twice in a row
        # and its size can be read.
        deadline = time.monotonic() + 60
        geometry = {}
        seen = None
        while time.monotonic() < deadline and not geometry:
            found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.program.pid),
                                    "--name", "^Vantrel$"], capture_output=True, text=True)
            self.window = found.stdout.split()[0] if found.stdout.split() else None
            geometry = self.geometry() if self.window and self.window == seen else {}
            seen = self.window
            time.sleep(0.2)
        self.assertTrue(geometry, f"no window titled Vantrel within 60 s ({self.program_state()})")
        self.assertEqual((geometry["WIDTH"], geometry["HEIGHT"]), (WIDTH, HEIGHT))

    # Whether the program still runs, and the end of what it wrote to stderr.
    def program_state(self):
        status = self.program.poll()
        self.errors.seek(0)
        written = self.errors.read().decode(errors="replace")[-800:]
        state = "still running" if status is None else f"ended with status {status}"
        return f"{state}; its stderr ends: {written!r}" if written else state

    def geometry(self):
        shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.window], capture_output=True,
                               text=True, timeout=30).stdout
        return {k: int(v) for k, v in (line.split("=") for line in shell.split()) if k in ("WIDTH", "HEIGHT")}

    def screenshot(self):
        size = self.geometry()
        if not size:
            return None
        raw = subprocess.run(["import", "-window", self.window, "-depth", "8", "rgb:-"], capture_output=True,
                             timeout=60).stdout
        if len(raw) != size["WIDTH"] * size["HEIGHT"] * 3:
            return None
        return Screenshot(size["WIDTH"], size["HEIGHT"], raw)

    def save(self, shot, name):
        subprocess.run(["convert", "-size", f"{shot.width}x{shot.height}", "-depth", "8", "rgb:-",
                        os.path.join(self.shots, f"wine_{name}.png")], input=shot.pixels, timeout=60)

    def wait_for_screen(self, name, condition, timeout=60):
        """The first screenshot for which `condition` holds, saved as `name`."""
        deadline = time.monotonic() + timeout
        last = None
        while time.monotonic() < deadline:
            last = self.screenshot()
            if last and condition(last):
                self.save(last, name)
                return last
            time.sleep(0.3)
        if last:
            self.save(last, name + "_unexpected")
        return None

    def click(self, x, y):
        """Moves the pointer there as a hand would, pauses, and clicks once."""
        subprocess.run(["xdotool", "mousemove", "--window", self.window, str(x - 6), str(y)], timeout=30)
        time.sleep(0.2)
        subprocess.run(["xdotool", "mousemove", "--window", self.window, str(x), str(y)], timeout=30)
        time.sleep(0.4)
        subprocess.run(["xdotool", "click", "1"], timeout=30)

    def close_window(self):
        """Alt+F4, as on Windows; the program's exit status."""
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], timeout=30)
        subprocess.run(["xdotool", "key", "--window", self.window, "alt+F4"], timeout=30)
        return self.program.wait(60)

    # --- what the window shows -----------------------------------------------------------

    def compress_button(self, shot):
        """The enabled compress button: violet over at least 150 pixels of a row in the settings column."""
        return shot.wide_rows((SETTINGS_LEFT, 100, SETTINGS_RIGHT, HEIGHT), is_violet, 150)

    def make_clip(self, name, seconds=3):
        path = os.path.join(self.media, name)
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", f"color=c=red:s=320x240:r=25:d={seconds}",
                        "-f", "lavfi", "-i", f"sine=frequency=440:duration={seconds}", "-c:v", "libx264",
                        "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", path], check=True, timeout=120)
        return path

    def wait_for_output(self, stem, timeout=120):
        """The output named after the input `stem` (numbered as the program numbers it), once there."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = glob.glob(os.path.join(glob.escape(self.outputs), glob.escape(stem) + "*.mp4"))
            if found:
                return found[0]
            time.sleep(0.3)
        return None

    # --- the tests -------------------------------------------------------------------------

    def test_opens_a_file_warns_without_the_preview_and_compresses(self):
        clip = self.make_clip("Grüne Wiese 日本.mp4")
        self.start(windows_path(clip))

        # Header: the violet logo and the white product name at the top left.
        # Under it the preview warning (red), since no libmpv-2.dll exists
        # here, and the settings column with "Compress Now" once probed.
        banner = (24, 70, WIDTH - 24, 130)
        shown = self.wait_for_screen("opened", lambda s: s.find(banner, is_banner_red, 2) and self.compress_button(s))
        self.assertTrue(shown, "no preview warning or no enabled compress button")
        logo = shown.find((24, 20, 70, 70), is_violet)
        self.assertTrue(logo and logo[2] - logo[0] > 25, "no logo in the header")
        self.assertTrue(shown.find((logo[2] + 4, 24, 200, 70), is_text_white), "no name beside the logo")
        warning = shown.find(banner, is_banner_red)
        self.assertGreater(warning[2] - warning[0], 1000, "the warning spans the window")
        column = shown.find((SETTINGS_LEFT, 90, SETTINGS_RIGHT, HEIGHT - 24), is_column_card, 3)
        self.assertTrue(column and column[0] <= SETTINGS_LEFT + 6 and column[2] >= SETTINGS_RIGHT - 6,
                        "no settings column at the right")
        work = shown.find((WORK_LEFT - 24, 90, WORK_RIGHT + 24, HEIGHT - 24), is_column_card, 3)
        self.assertTrue(work and work[2] < SETTINGS_LEFT, "no work column left of the settings")

        button = self.compress_button(shown)
        self.click(button[0] + 20, centre(button)[1])
        result = self.wait_for_screen("result", lambda s: s.find((WORK_LEFT, 100, WORK_RIGHT, 260), is_green, 2))
        self.assertTrue(result, "no result view")
        output = self.wait_for_output("Grüne Wiese 日本")
        self.assertTrue(output, "no output in Downloads\\Vantrel")
        streams = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "stream=codec_type,codec_name,width,height",
                                  "-of", "compact=p=0:nk=1", output], capture_output=True, text=True, timeout=60).stdout
        self.assertIn("h264|video|320|240", streams)
        self.assertIn("audio", streams)
        self.assertEqual(self.close_window(), 0)

    def test_first_start_asks_for_consent_and_keeps_the_answer(self):
        self.answer_consent(False)
        self.start()
        # The first-run window, 520 x 390 in the middle, with "Save & Continue".
        first_run = (440, 255, 960, 645)
        save_row = (first_run[0] + 24, first_run[3] - 70, first_run[2] - 24, first_run[3] - 10)
        asked = self.wait_for_screen("first_run", lambda s: s.find(save_row, is_violet, 2))
        self.assertTrue(asked, "no first-run window")
        self.assertEqual(len(asked.runs_down(first_run[0] + 30, first_run[1], first_run[3], is_card_fill)), 2,
                         "two consent cards")
        self.assertLessEqual(asked.at(10, 10)[0], 8, "the backdrop darkens the main window")
        self.click(*centre(asked.find(save_row, is_violet)))
        self.assertTrue(self.wait_for_screen("after_first_run", lambda s: near(s.at(10, 10), 0x0B0C10, 2)),
                        "the first-run window stayed")
        with open(os.path.join(self.settings, "privacy_prefs.json")) as stored:
            prefs = json.load(stored)
        self.assertEqual((prefs["consentPrompted"], prefs["shareGlobalStats"], prefs["shareCrashReports"]),
                         (True, False, False))
        self.assertEqual(self.close_window(), 0)

    def test_an_update_is_downloaded_verified_and_its_installer_started(self):
        # A stand-in setup program that writes down how it was started.
        installer_name = "Vantrel-Setup-2.2.0.exe"
        with open(os.path.join(BUILD, "test_helpers", "recording_installer.exe"), "rb") as helper:
            installer = helper.read()
        digest = base64.b64encode(hashlib.sha512(installer).digest()).decode()
        server = tempfile.mkdtemp(prefix="vantrel-update-server-")
        self.addCleanup(shutil.rmtree, server, True)
        with open(os.path.join(server, "routes.json"), "w") as routes:
            json.dump({"/latest.yml": {"body": f"version: 2.2.0\npath: {installer_name}\nsha512: {digest}\n"},
                       f"/{installer_name}": {"body_b64": base64.b64encode(installer).decode()}}, routes)
        subprocess.Popen(["python3", SERVER_SCRIPT, "--dir", server, "--names", "IP:127.0.0.1,DNS:localhost"],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        ports = os.path.join(server, "ports")
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and not (os.path.exists(ports) and os.path.getsize(ports)):
            time.sleep(0.1)
        with open(ports) as announced:
            port = announced.read().split()[1]
        self.env["VANTREL_UPDATE_URL"] = f"https://localhost:{port}"
        self.env["VANTREL_CA_FILE"] = windows_path(os.path.join(server, "ca.pem"))
        updates = os.path.join(self.profile, "AppData", "Local", "Vantrel", "updates")
        for stale in glob.glob(os.path.join(updates, installer_name + "*")):
            os.remove(stale)

        self.start()
        # The check at start finds 2.2.0: the header's badge (blue).
        header = (700, 20, WIDTH - 24, 70)
        badge = self.wait_for_screen("update_badge", lambda s: s.find(header, is_blue, 2))
        self.assertTrue(badge, "no update badge in the header")

        # "⚙ Settings" at the right of the settings column's title row.
        column = badge.find((SETTINGS_LEFT, 90, SETTINGS_RIGHT, HEIGHT - 24), is_column_card, 3)
        self.click(SETTINGS_RIGHT - 20 - 30, column[1] + 14 + 10)
        cards = []

        def settings_shown(shot):
            cards[:] = shot.runs_down(CARDS_LEFT + 6, 0, shot.height, is_card_fill)
            return len(cards) >= 4

        self.assertTrue(self.wait_for_screen("settings_window", settings_shown), "no settings window")
        # The updates card, fourth: "Download v2.2.0" (violet) ends its first row.
        row = (CARDS_LEFT + 200, cards[3][0], CARDS_RIGHT, cards[3][0] + 34)
        offered = self.screenshot()
        download = offered.find(row, is_violet)
        self.assertTrue(download, "no download offered")
        self.click(*centre(download))
        ready = self.wait_for_screen("installer_ready", lambda s: s.find(row, is_green, 2), timeout=120)
        self.assertTrue(ready, "no verified installer")
        with open(os.path.join(updates, installer_name), "rb") as downloaded:
            self.assertEqual(downloaded.read(), installer)

        # "Restart & Install" starts it without arguments, and the program ends with status 0.
        self.click(*centre(ready.find(row, is_green)))
        self.assertEqual(self.program.wait(60), 0)
        record = os.path.join(updates, installer_name + ".started")
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and not os.path.exists(record):
            time.sleep(0.2)
        with open(record) as started:
            self.assertEqual(started.read(), "0\n")


if __name__ == "__main__":
    unittest.main()
