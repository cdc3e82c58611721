"""A real SMB share on this machine, for tests that need one.

    from smb_share import SmbShare, skip_reason

    with SmbShare(workdir, mode=0o1733) as share:
        share.folder      # the share's folder on disk, as the server keeps it (removed at the end)
        share.mounted     # the same folder as a client sees it, through SMB
        share.stop_server(); share.start_server()   # the network down, and back
        share.pause_server(); share.resume_server() # a server that stalls (SIGSTOP), and goes on
        ...

Debian's Samba (smbd) serves `folder` as a guest share on the loopback
(127.0.0.1, port 445: smbnetfs's client library knows no other port; one
share at a time on a machine, so a second waits for the first, through a
lock file in the temporary folder), and smbnetfs mounts it through FUSE; a program writing into `mounted` talks
SMB to smbd. smbd writes as the guest account (nobody), so the folder's mode
is what a pupil's rights are: 0o1733 is a drop box that takes new files but
shows nobody what is in it.

skip_reason() says why no share can be had here (no root, no /dev/fuse, no
loopback, no smbd or smbnetfs), or None; SmbShare raises ShareUnavailable
for the same. Needs Debian's samba, smbclient and smbnetfs, and root.
Standard library only.
"""

import fcntl
import os
import tempfile
import shutil
import signal
import socket
import subprocess
import time

SHARE = "klass"
WORKGROUP = "SCHOOL"


class ShareUnavailable(Exception):
    pass


def _loopback(address):
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
            s.bind((address, 0))
        return True
    except OSError:
        return False


def skip_reason():
    """Why a share cannot be had on this machine, or None."""
    if os.geteuid() != 0:
        return "a FUSE mount and smbd's port 445 need root"
    if not os.path.exists("/dev/fuse"):
        return "no /dev/fuse: FUSE is not available here"
    for tool in ("smbd", "smbnetfs"):
        if not shutil.which(tool) and not os.path.exists("/usr/sbin/" + tool):
            return tool + " is not installed (bash scripts/deps.sh test)"
    if not _loopback("127.0.0.1"):
        return "no loopback network"
    return None


LOCK = os.path.join(tempfile.gettempdir(), "fraction-drill-smb-445.lock")


def _port_taken(address):
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.settimeout(0.2)
        return s.connect_ex((address, 445)) == 0


def _wait(what, probe, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if probe():
            return
        time.sleep(0.1)
    raise ShareUnavailable(what + " did not come up in %d s" % timeout)


class SmbShare:
    def __init__(self, workdir, mode=0o777):
        self.workdir = os.path.abspath(workdir)
        self.mode = mode
        self.folder = None  # made at start, where the guest can reach it
        self.mountpoint = os.path.join(self.workdir, "mnt")
        self.address = "127.0.0.1"
        self._lock = None
        self.mounted = None
        self._smbd = None
        self._smbnetfs = None
        self._paused = False
        self.log = os.path.join(self.workdir, "smbd.log")

    def __enter__(self):
        why = skip_reason()
        if why:
            raise ShareUnavailable(why)
        try:
            self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _start(self):
        state = os.path.join(self.workdir, "samba")
        # smbd opens the files as the guest (nobody), who must be able to pass
        # through every folder above the share: workdir may be private (pytest's is).
        self._top = tempfile.mkdtemp(prefix="fd-smb-share-")
        os.chmod(self._top, 0o755)
        self.folder = os.path.join(self._top, SHARE)
        for d in (self.folder, self.mountpoint, state):
            os.makedirs(d, exist_ok=True)
        os.chmod(self.folder, self.mode)
        self._lock = open(LOCK, "w")
        deadline = time.monotonic() + 600
        while True:
            try:
                fcntl.flock(self._lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                break
            except BlockingIOError:
                if time.monotonic() > deadline:
                    raise ShareUnavailable("another test's share has held port 445 for ten minutes")
                time.sleep(0.5)
        if _port_taken(self.address):
            raise ShareUnavailable("port 445 on the loopback is taken by another server")
        conf = os.path.join(self.workdir, "smb.conf")
        with open(conf, "w") as f:
            f.write(
                "[global]\n"
                "server role = standalone server\n"
                "workgroup = %(wg)s\n"
                "map to guest = Bad User\n"
                "bind interfaces only = yes\n"
                "interfaces = lo\n"
                "smb ports = 445\n"
                "disable netbios = yes\n"
                "load printers = no\n"
                "pid directory = %(s)s\nlock directory = %(s)s\nstate directory = %(s)s\n"
                "cache directory = %(s)s\nprivate dir = %(s)s\nlog file = %(log)s\n"
                "[%(share)s]\n"
                "path = %(path)s\n"
                "read only = no\n"
                "guest ok = yes\n"
                # A name looked up in a folder the guest cannot read must not need a listing.
                "case sensitive = yes\n"
                # smbnetfs makes a file and then opens it again, as the guest, whom
                # its own file's owner entry does not name: it needs the others' write.
                "create mask = 0666\nforce create mode = 0666\n" % {"wg": WORKGROUP, "addr": self.address, "s": state, "log": self.log,
                                          "share": SHARE, "path": self.folder})
        self._conf = conf
        self.start_server()

        home = os.path.join(self.workdir, "client-home")
        os.makedirs(os.path.join(home, ".smb"), exist_ok=True)
        smbnetfs_conf = os.path.join(home, ".smb", "smbnetfs.conf")
        with open(smbnetfs_conf, "w") as f:
            f.write('auth "guest" ""\nhost %s WORKGROUP=%s visible=true\n' % (self.address, WORKGROUP))
        os.chmod(smbnetfs_conf, 0o600)  # smbnetfs ignores its directives otherwise
        open(os.path.join(home, ".smb", "smb.conf"), "w").close()
        env = dict(os.environ, HOME=home)
        self._smbnetfs = subprocess.Popen(
            ["smbnetfs", self.mountpoint, "-f", "-o", "allow_other"], env=env,
            stdout=open(os.path.join(self.workdir, "smbnetfs.log"), "w"), stderr=subprocess.STDOUT,
            start_new_session=True)
        self.mounted = os.path.join(self.mountpoint, self.address, SHARE)

        def mounted():
            if self._smbnetfs.poll() is not None:
                raise ShareUnavailable("smbnetfs ended at start; see smbnetfs.log")
            # A drop box is not listed: the share's folder is asked for by its name.
            return os.path.ismount(self.mountpoint) and os.path.exists(self.mounted)
        _wait("the smbnetfs mount", mounted, 30)

    def start_server(self):
        """smbd up (again): the network is back."""
        # A session of its own: at its end smbd signals its whole process group.
        self._smbd = subprocess.Popen(
            ["smbd", "-F", "--no-process-group", "-s", self._conf, "--debug-stdout"],
            stdout=open(self.log + ".out", "a"), stderr=subprocess.STDOUT, start_new_session=True)

        def listening():
            if self._smbd.poll() is not None:
                raise ShareUnavailable("smbd ended at start; see " + self.log + ".out")
            with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
                s.settimeout(0.2)
                return s.connect_ex((self.address, 445)) == 0
        _wait("smbd", listening, 20)

    def stop_server(self):
        """smbd gone, the mount still there: the network is down, as a pupil's computer sees it."""
        if self._smbd is not None:
            self._stop(self._smbd)
            self._smbd = None

    def pause_server(self):
        """Every smbd process of this server stopped (SIGSTOP): connections stay open and
        nothing answers, as a school's server that stalls in a lesson. __exit__ goes on
        with it (SIGCONT) whatever happened meanwhile."""
        if self._smbd is not None and self._smbd.poll() is None:
            # smbd runs in a session of its own, with the processes it forks for each client.
            os.killpg(self._smbd.pid, signal.SIGSTOP)
            self._paused = True

    def resume_server(self):
        """The stopped server goes on (SIGCONT)."""
        if self._smbd is not None and self._paused:
            try:
                os.killpg(self._smbd.pid, signal.SIGCONT)
            except ProcessLookupError:
                pass
            self._paused = False

    def __exit__(self, *exc):
        self.resume_server()  # a stopped smbd takes no SIGTERM
        if self._smbnetfs is not None:
            if os.path.ismount(self.mountpoint) and subprocess.call(["umount", self.mountpoint]) != 0:
                subprocess.call(["umount", "-l", self.mountpoint])
            self._stop(self._smbnetfs)
            self._smbnetfs = None
        if self._smbd is not None:
            self._stop(self._smbd)
            self._smbd = None
        if self._lock is not None:
            self._lock.close()  # and with it the lock
            self._lock = None
        if getattr(self, "_top", None):
            shutil.rmtree(self._top, ignore_errors=True)
            self._top = None
        return False

    @staticmethod
    def _stop(process):
        if process.poll() is None:
            try:
                os.killpg(process.pid, signal.SIGCONT)  # a stopped one would hold SIGTERM unanswered
            except ProcessLookupError:
                pass
            os.killpg(process.pid, signal.SIGTERM)  # smbd and the helpers it started
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
