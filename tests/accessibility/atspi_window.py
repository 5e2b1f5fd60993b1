#!/usr/bin/python3
"""The window as a screen reader meets it, over the real accessibility bus.

Starts the reference service on a small catalogue and the client against it, then reads the
client through AT-SPI as Orca would: the status text after start-up and after a failure (with
the change event a screen reader speaks), the results table and its headers, a link's address,
the advertisement panel's page, and that nothing that can take the focus goes without a name.

Usage: atspi_window.py QELVO SERVICE GENERATE   (inside atspi-session.sh)
"""
import os
import re
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

# Generous: the web engine starts slowly on a loaded machine.
TIMEOUT = 60.0


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def wait_for(what, probe, timeout=TIMEOUT):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = probe()
        if value:
            return value
        time.sleep(0.2)
    fail("timed out waiting for " + what)


def children(node):
    try:
        return [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return []


def walk(node, skip_roles=("table cell", "menu item", "list item")):
    """Every object under node, cells and menu items left out (they are many and unfocusable
    as objects of their own)."""
    yield node
    for child in children(node):
        if child is None:
            continue
        if child.getRoleName() in skip_roles:
            continue
        yield from walk(child, skip_roles)


def find(root, predicate):
    for node in walk(root, skip_roles=()):
        try:
            if predicate(node):
                return node
        except Exception:
            continue
    return None


def describe(node):
    return "[%s] %r" % (node.getRoleName(), node.name)


def main():
    qelvo, service, generate = sys.argv[1:4]
    work = tempfile.mkdtemp(prefix="qelvo-atspi-")
    print("work folder " + work, flush=True)
    database = os.path.join(work, "catalogue.sqlite")
    subprocess.run([generate, "--database", database, "--records", "200"], check=True,
                   stdout=subprocess.DEVNULL)
    server = subprocess.Popen([service, "--database", database, "--port", "0"],
                              stderr=subprocess.PIPE, text=True)
    line = server.stderr.readline()
    match = re.search(r"http://[^ ]+:(\d+)/", line)
    if not match:
        fail("the service did not say where it listens: " + line)
    base = "http://127.0.0.1:%s/" % match.group(1)

    env = dict(os.environ, LANGUAGE="zh_CN", LANG="zh_CN.UTF-8", XDG_CONFIG_HOME=work)
    client = subprocess.Popen([qelvo, "--base-url", base + "qelvo/",
                               "--ad-url", base + "gg/mini/domain1123.asp",
                               "--board-url", base], env=env,
                              stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "client.log"), "w"))
    try:
        check(client, server)
    finally:
        client.kill()
        if server.poll() is None:
            server.kill()
    print("PASS", flush=True)


def check(client, server):
    desktop = pyatspi.Registry.getDesktop(0)
    app = wait_for("the client on the bus", lambda: next(
        (a for a in children(desktop) if a is not None and a.name == "Qelvo"), None))
    frame = wait_for("the window", lambda: next(
        (f for f in children(app) if f.getRoleName() == "frame" and f.name == "Qelvo3.0"), None))

    # The status is read by its text: the total of the catalogue once page 1 is shown.
    status = wait_for("the status label", lambda: find(
        frame, lambda n: n.getRoleName() == "label" and n.description == "状态"))
    wait_for("the start-up status", lambda: status.name == "Qelvo共有 200 个资源")

    # The results with their column headers.
    results = find(frame, lambda n: n.name == "搜索结果")
    if results is None:
        fail("no results list named 搜索结果")
    if results.getRoleName() != "table":
        fail("the results are a %s, not a table" % results.getRoleName())
    table = results.queryTable()
    headers = [table.getColumnHeader(column).name for column in range(table.nColumns)]
    if headers != ["分类", "标题", "备注", "更新时间"]:
        fail("the table's column headers are %r" % headers)
    if table.nRows != 20:
        fail("the table has %d rows, not the page's 20" % table.nRows)
    # A row pressed lists its links, named after the row's record, each read with its address.
    table.getAccessibleAt(0, 1).queryAction().doAction(0)
    title = table.getAccessibleAt(0, 1).name
    links = wait_for("the links of the row", lambda: find(
        frame, lambda n: n.getRoleName() == "list" and n.name == "下载地址：" + title))
    first = wait_for("the links of the row", lambda: next(iter(children(links)), None))
    if not re.match(r"(https?|ftp|magnet|ed2k):", first.description or ""):
        fail("the link %r has no address as its description: %r" % (first.name, first.description))

    # The field chooser says what it is for; its entry is its value.
    chooser = find(frame, lambda n: n.getRoleName() == "combo box")
    if chooser is None or chooser.name != "搜索范围":
        fail("the field chooser is not named 搜索范围: %r" % (chooser and chooser.name))

    # The advertisement panel's page, readable through the web engine.
    ad = find(frame, lambda n: n.name == "广告")
    if ad is None:
        fail("no panel named 广告")
    wait_for("the advertisement page's content", lambda: find(
        ad, lambda n: n.getRoleName() == "heading" and "Qelvo" in (n.name or "")))

    # Nothing that can take the focus without a name.
    unnamed = [describe(n) for n in walk(frame)
               if n.getState().contains(pyatspi.STATE_FOCUSABLE)
               and n.getState().contains(pyatspi.STATE_SHOWING) and not n.name]
    if unnamed:
        fail("focusable objects without a name: %r" % unnamed)

    # Only what is on show is read: the window alone (no offscreen window of the web engine),
    # and below it no hidden control or closed panel. A combo box's list and the menus are
    # popups, read as Qt gives them.
    windows = [describe(w) for w in children(app) if w is not None]
    if windows != ["[frame] 'Qelvo3.0'"]:
        fail("the application lists more than its window: %r" % windows)
    hidden = [describe(n) for n in walk(frame, skip_roles=(
        "table cell", "list item", "menu bar", "combo box", "document web"))
        if not n.getState().contains(pyatspi.STATE_SHOWING)]
    if hidden:
        fail("hidden objects in the tree: %r" % hidden)

    # The board, opened from its menu item, is read; its paging links are told apart from the
    # results' buttons of the same caption.
    board_item = find(frame, lambda n: n.getRoleName() == "menu item" and n.name == "在线留言")
    board_item.queryAction().doAction(0)
    board = wait_for("the message board on show", lambda: find(
        frame, lambda n: n.getRoleName() == "filler" and n.name == "留言板"
        and n.getState().contains(pyatspi.STATE_SHOWING)))
    board_next = wait_for("the board's next-page link", lambda: find(
        board, lambda n: n.getRoleName() == "link" and "下一页" in (n.name or "")))
    if board_next.name == "下一页":
        fail("the board's next-page link is named like the results' button")

    # A failure is spoken: the status's name changes, with the event a screen reader follows.
    spoken = []

    def heard(event):
        if event.source == status:
            spoken.append(event.source.name)

    pyatspi.Registry.registerEventListener(heard, "object:property-change:accessible-name")
    server.kill()
    server.wait()
    next_button = find(frame, lambda n: n.getRoleName() == "push button" and n.name == "下一页")
    # Page 2 was fetched ahead while page 1 was read, and shows without the service; page 3
    # cannot be had any more.
    first_page = status.name
    next_button.queryAction().doAction(0)
    wait_for("page 2 from the copy fetched ahead", lambda: status.name != first_page)
    next_button.queryAction().doAction(0)
    end = time.monotonic() + TIMEOUT
    while time.monotonic() < end and not any("F5" in text for text in spoken):
        # Events reach the listener while the main loop runs.
        GLib.MainContext.default().iteration(False)
        time.sleep(0.05)
    pyatspi.Registry.deregisterEventListener(heard, "object:property-change:accessible-name")
    if not any("F5" in text for text in spoken):
        fail("no name change of the status after a failure; heard %r, status %r"
             % (spoken, status.name))
    if "F5" not in status.name:
        fail("the status does not say the failure: %r" % status.name)


if __name__ == "__main__":
    main()
