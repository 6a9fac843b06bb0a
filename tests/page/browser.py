"""Headless Chromium driven through WebDriver, started the same way by the
page's browser test and by its timing in bench/: Debian's chromium and
chromium-driver, found on PATH unless named, with a new empty profile and
nothing that talks to the network by itself."""

import argparse
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.support.ui import WebDriverWait

PROGRAM = "insertion-sort-explore"

# Every securitypolicyviolation, from before the page's own scripts run.
WATCH_POLICY = """
window.policyViolations = [];
document.addEventListener("securitypolicyviolation",
  (event) => window.policyViolations.push(event.violatedDirective + " " + event.blockedURI));
"""


def find(program, named=None):
    """The program named, or the one of that name on PATH."""
    path = named or shutil.which(program)
    if not path:
        raise SystemExit(f"cannot find {program}: install it or name it")
    return path


class Browser:
    """A headless Chromium with its own empty profile; use it in a with."""

    def __init__(self, chromium=None, chromedriver=None, width=1200, height=1000, env=None):
        """`env`: the environment of the driver and so of the browser, if
        not this process's (a test's FONTCONFIG_FILE, say)."""
        self.profile = tempfile.mkdtemp(prefix="page-test-profile-")
        options = webdriver.ChromeOptions()
        options.binary_location = find("chromium", chromium)
        for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", f"--user-data-dir={self.profile}",
                     f"--window-size={width},{height}"):
            options.add_argument(flag)
        # Chromium will not start as root with its sandbox on; nobody else
        # needs it turned off.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        service = Service(executable_path=find("chromedriver", chromedriver), env=env)
        try:
            self.driver = webdriver.Chrome(service=service, options=options)
        except Exception:
            shutil.rmtree(self.profile, ignore_errors=True)
            raise

    def __enter__(self):
        return self.driver

    def __exit__(self, *exc):
        self.close()

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)


class PageCase(unittest.TestCase):
    """A browser test of the page: its class sets `driver`. Each test starts
    with the console read empty, and leaves no error and no warning in it;
    `until` waits for what a key or a click does."""

    wait = 10  # seconds `until` waits unless told
    width, height = 1200, 1000  # the class's window (start())

    @classmethod
    def start(cls, settings, prefix):
        """The class's own folder (`folder`, a TemporaryDirectory named from
        `prefix`), browser (`browser` and its `driver`, a window of width x
        height) and axe-core's script (`axe`), from a test's settings
        (browser_test_settings); tearDownClass ends the first two."""
        cls.folder = tempfile.TemporaryDirectory(prefix=prefix)
        cls.browser = Browser(settings.chromium, settings.chromedriver, width=cls.width,
                              height=cls.height)
        cls.driver = cls.browser.driver
        with open(settings.axe, encoding="utf-8") as axe:
            cls.axe = axe.read()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.folder.cleanup()

    def setUp(self):
        # The window's own size, whatever an earlier test emulated.
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        self.driver.get_log("browser")  # nothing from an earlier test

    def tearDown(self):
        # Whatever a test did, the console holds no error and no warning.
        noise = [entry for entry in self.driver.get_log("browser")
                 if entry["level"] in ("SEVERE", "WARNING")]
        self.assertEqual([], noise)

    def until(self, condition, what, timeout=None):
        """Waits for `condition(driver)` to be truthy, and returns it: what a
        key or a click does is read once the page shows it, never straight
        after sending it, nor after a fixed time."""
        return WebDriverWait(self.driver, timeout or self.wait, poll_frequency=0.02).until(
            condition, what)

    def press(self, *keys):
        """Sends the keys, and waits until the page has had each: a listener
        on the window hears a keydown after the page's own, on the document."""
        seen = self.driver.execute_script(
            "if (window.keysSeen === undefined) {"
            "  window.keysSeen = 0;"
            "  window.addEventListener('keydown', () => { ++window.keysSeen; });"
            "}"
            "return window.keysSeen;")
        ActionChains(self.driver).send_keys(*keys).perform()
        self.until(lambda d: d.execute_script("return window.keysSeen") >= seen + len(keys),
                   f"the page to have {keys!r}")


def emulate_window(driver, width, height, mobile_below, zoom=1):
    """A window of width x height, zoomed as the browser's zoom does (the
    page then has width / zoom x height / zoom CSS pixels), taken for a
    phone's when narrower than `mobile_below`; it stays until
    Emulation.clearDeviceMetricsOverride."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": round(width / zoom), "height": round(height / zoom), "deviceScaleFactor": zoom,
        "mobile": width < mobile_below})


def refusal(explore, args):
    """How insertion-sort-explore (at `explore`) ends for these arguments:
    its exit status, and the first line of its standard error without the
    program's name in front (None when it wrote none)."""
    run = subprocess.run([explore] + args, capture_output=True, text=True)
    lines = run.stderr.splitlines()
    return run.returncode, lines[0].removeprefix(PROGRAM + ": ") if lines else None


def axe_violations(driver, axe_source):
    """What axe-core (its axe.min.js, as text) finds on the page open in
    `driver`: one line per violation, its rule and the elements it names."""
    driver.execute_script(axe_source)
    return driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "axe.run(document).then((r) => done(r.violations.map("
        "(v) => v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', '))));")


def add_page_alone_options(parser):
    """The options by which a test makes the page as a build without the
    WebAssembly module writes it (the build passes them: tests/CMakeLists.txt)."""
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--embed", required=True, help="explore/page/embed.cmake")
    parser.add_argument("--page-html", required=True, help="explore/page/page.html")
    parser.add_argument("--scripts", required=True, help="the page's modules without the "
                        "WebAssembly one, its entry point last, joined with '|', as the build "
                        "gives embed.cmake them")
    parser.add_argument("--styles", required=True, help="its styles, likewise")


def browser_test_settings(doc, screenshots):
    """The options every browser test of the page with its module takes (the
    program, axe-core, the browser, a folder for its pictures, which
    `screenshots` describes, and those of `add_page_alone_options`), read from
    the command line: the settings, and what is left for unittest."""
    parser = argparse.ArgumentParser(description=doc.split("\n\n")[0])
    parser.add_argument("--explore", required=True)
    parser.add_argument("--axe", required=True, help="axe.min.js of the pinned axe-core")
    parser.add_argument("--chromium")
    parser.add_argument("--chromedriver")
    parser.add_argument("--screenshots", help=screenshots)
    add_page_alone_options(parser)
    return parser.parse_known_args()


def page_without_module(settings, folder, data_page, name="without-module.html"):
    """The page as a build without the module writes it: embed.cmake run on
    the page's sources without MODULE, with the data of `data_page` (a page
    the program wrote) put where it says @PAGE_DATA@. Its path, in `folder`."""
    assets = os.path.join(folder, name + ".cpp")
    subprocess.run([settings.cmake, "-DHTML=" + settings.page_html, "-DSCRIPTS=" + settings.scripts,
                    "-DSTYLES=" + settings.styles, "-DOUT=" + assets, "-P", settings.embed],
                   check=True, capture_output=True)
    with open(assets, encoding="utf-8") as made:
        before, after = re.findall(r'R"page_text\((.*?)\)page_text"', made.read(), re.S)
    with open(data_page, encoding="utf-8") as written:
        data = re.search(r'<script type="application/json" id="sort-data">(.*?)</script>',
                         written.read(), re.S).group(1)
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as out:
        out.write(before + data + after)
    return path
