"""Chromium from the system, driven headless by selenium, and a static server for the page:
shared by the browser test (run_web_test) and the measuring script (scripts/measure-web)."""

import functools
import http.server
import os
import shutil
import sys
import threading
import time

try:
    from selenium import webdriver
    from selenium.common.exceptions import WebDriverException
    from selenium.webdriver.chrome.service import Service
except ImportError:
    print("python3-selenium is missing (scripts/setup installs it)")
    sys.exit(1)

CALL_SECONDS = 30


class Failure(Exception):
    pass


def browser_path():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


def start_browser(work):
    """The browser under selenium, or the reason it cannot start."""
    binary = os.environ.get("MARLOVINTA_CHROMIUM") or browser_path()
    driver_path = os.environ.get("MARLOVINTA_CHROMEDRIVER") or shutil.which("chromedriver")
    if not binary or not driver_path:
        return None, "no chromium and chromedriver on PATH (scripts/setup installs them)"
    options = webdriver.ChromeOptions()
    options.binary_location = binary
    for argument in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--user-data-dir=" + os.path.join(work, "profile"),
                     # The browser's own omnibox popups, pages of its user interface that a
                     # headless browser never shows, start in a renderer of their own, which
                     # wakes in bursts at fixed times whatever the tab shows.
                     "--disable-features=WebUIOmniboxPopup,WebUIOmniboxAimPopup",
                     "--window-size=1000,1100", "--autoplay-policy=no-user-gesture-required"):
        options.add_argument(argument)
    # Chromium refuses to start as root inside its sandbox; the players of the game are not root.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    try:
        driver = webdriver.Chrome(service=Service(driver_path), options=options)
    except WebDriverException as error:
        return None, str(error).strip().splitlines()[0]
    driver.set_page_load_timeout(CALL_SECONDS)
    driver.set_script_timeout(CALL_SECONDS)
    return driver, None


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def wait_for(what, condition, seconds):
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise Failure(f"{what} within {seconds}s")
        time.sleep(0.1)


