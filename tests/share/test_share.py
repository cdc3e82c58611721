"""Rounds delivered to a real SMB share, as a computer room delivers them.

Each case starts Debian's Samba on the loopback with a share of its own and
mounts it through FUSE (smb_share.py); the pupils' drills are round_writer
processes writing into the mount. Skipped where FUSE, the loopback, root or
Samba is missing.
"""

import json
import os
import subprocess
import time

import pytest

from smb_share import ShareUnavailable, SmbShare, skip_reason


@pytest.fixture
def share_of(tmp_path):
    shares = []

    def start(mode):
        why = skip_reason()
        if why:
            pytest.skip(why)
        try:
            s = SmbShare(str(tmp_path / f"share{len(shares)}"), mode=mode).__enter__()
        except ShareUnavailable as e:
            pytest.skip(f"no SMB share here: {e}")
        shares.append(s)
        return s
    yield start
    for s in shares:
        s.__exit__(None, None, None)


def drills(writer, folder, homes, pupils, together_in=4.0):
    """One round_writer a pupil, each with a home of its own, all giving their
    last answer at the same moment; what each printed."""
    at = int((time.time() + together_in) * 1000)
    procs = []
    for home, pupil in zip(homes, pupils):
        os.makedirs(home, exist_ok=True)
        procs.append(subprocess.Popen([writer, folder, home, pupil, str(at)], stdout=subprocess.PIPE,
                                      stderr=subprocess.PIPE, text=True))
    out = []
    for p in procs:
        text, errors = p.communicate(timeout=120)
        assert p.returncode == 0, text + errors
        out.append(text.split("\n")[:2])  # the round's file name; «delivered» or «kept here»
    return out


def wait_until_writable(folder, timeout=60):
    """Until the client takes a file in folder again (smbnetfs reconnects in its own time)."""
    probe = os.path.join(folder, ".probe.part")
    end = time.monotonic() + timeout
    while True:
        try:
            os.close(os.open(probe, os.O_CREAT | os.O_WRONLY))
            os.remove(probe)
            return
        except OSError:
            if time.monotonic() > end:
                raise
            time.sleep(0.5)


def rounds_on_server(share):
    """The share's files as the server keeps them: name -> the round read back."""
    found = {}
    for name in os.listdir(share.folder):
        with open(os.path.join(share.folder, name), encoding="utf-8") as f:
            found[name] = json.load(f)
    return found


def check_whole(found, pupils):
    assert sorted(r["pupil"]["name"] for r in found.values()) == sorted(pupils)
    for name, r in found.items():
        assert name.endswith(".json") and not name.startswith("."), name
        assert r["finished"] is True, name
        assert (r["totals"]["right"], r["totals"]["wrong"]) == (10, 1), name
        assert len(r["tasks"]) == 10, name


def test_thirty_drills_finishing_at_once_leave_thirty_whole_files(share_of, writer, tmp_path):
    share = share_of(0o777)
    # Some pupils of one name: their files part by the random part of the name.
    pupils = ["Иванов Пётр"] * 5 + [f"Ученик {n}" for n in range(25)]
    homes = [str(tmp_path / "pc" / str(n)) for n in range(len(pupils))]
    out = drills(writer, share.mounted, homes, pupils)
    assert [o[1] for o in out] == ["delivered"] * len(pupils), out
    found = rounds_on_server(share)
    assert len(found) == 30, sorted(found)
    assert sorted(found) == sorted(o[0] for o in out)
    check_whole(found, pupils)
    for home in homes:
        assert not os.path.exists(os.path.join(home, "outbox")) or not os.listdir(os.path.join(home, "outbox"))


def test_a_drop_box_that_pupils_cannot_read_still_receives_every_round(share_of, writer, tmp_path):
    share = share_of(0o1733)  # anyone may create files; no one but its owner may list it
    with pytest.raises(PermissionError):
        os.listdir(share.mounted)
    pupils = [f"Ученица {n}" for n in range(6)]
    homes = [str(tmp_path / "pc" / str(n)) for n in range(len(pupils))]
    out = drills(writer, share.mounted, homes, pupils, together_in=2.0)
    assert [o[1] for o in out] == ["delivered"] * len(pupils), out
    found = rounds_on_server(share)
    assert sorted(found) == sorted(o[0] for o in out)
    check_whole(found, pupils)


def test_rounds_written_while_the_network_is_down_arrive_once_it_is_back(share_of, writer, tmp_path):
    share = share_of(0o777)
    home = str(tmp_path / "pc")
    share.stop_server()
    (name, said), = drills(writer, share.mounted, [home], ["Петрова Оля"], together_in=0)
    assert said == "kept here"
    outbox = os.path.join(home, "outbox")
    assert sorted(os.listdir(outbox)) == [name, name + ".to"]
    with open(os.path.join(outbox, name), "rb") as f:
        kept = f.read()
    share.start_server()
    wait_until_writable(share.mounted)
    # The next round on that computer sends the waiting one first.
    (second, said), = drills(writer, share.mounted, [home], ["Петрова Оля"], together_in=0)
    assert said == "delivered"
    assert sorted(os.listdir(share.folder)) == sorted([name, second])
    with open(os.path.join(share.folder, name), "rb") as f:
        assert f.read() == kept, "byte for byte"
    assert os.listdir(outbox) == []
