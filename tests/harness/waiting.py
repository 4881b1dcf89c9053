"""What the Python tests share: a failure that ends the test with its message, and the one wait
they all use, which ends as soon as its condition holds."""

import time


class Failure(Exception):
    """Ends the test; its message says what was wrong."""


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, condition, timeout=20, meanwhile=None, interval=0.05):
    """Waits at most timeout seconds for condition() to give something true, and gives it; raises
    Failure otherwise. what names it, or tells it when called. meanwhile() runs before each look,
    to deliver the events that the condition depends on; interval is the pause between looks."""
    deadline = time.monotonic() + timeout
    while True:
        if meanwhile:
            meanwhile()
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"no {what() if callable(what) else what} within {timeout} s")
        time.sleep(interval)
