#!/usr/bin/env python3
"""The quoted output in the README and the docs/ pages, checked against the real output or rewritten from it.

usage: doc_blocks.py --check|--update [--build BUILD] [FILE.md ...]

Without files: README.md, CONTRIBUTING.md and every page under docs/ and examples/.

A block is tested when the line before its opening fence is one of

  <!-- tested -->          a shell transcript: every line "$ COMMAND" is run
                           (a command may go on over lines ending in "\\" and
                           over a here-document), and the lines after it up to
                           the next "$ " line are its standard output
  <!-- tested: PROGRAM --> the block is fed to PROGRAM (python3, bash) on its
                           standard input; the next fenced block, marked
                           <!-- output -->, holds what it prints

A block is fenced (```) or indented by four spaces after one blank line.
The commands of a transcript run in one shell, one after the other, in a
scratch folder in which examples/ and docs/ are the
source tree's, so the paths of the text work and the files a command writes
(compute's output datafiles) stay out of the tree; qvrtool and the module
come from the build tree (BUILD/tools first on the PATH, PYTHONPATH
BUILD/python), with LC_ALL=C.UTF-8.

--check prints every difference and exits 1 when there is one; --update
writes the real output into the blocks. Timings are never quoted in tested
blocks: they vary from run to run (the performance figures come from the
benchmarks, scripts/update_docs.sh --bench).
"""
import argparse
import difflib
import os
import pathlib
import re
import subprocess
import sys
import tempfile

SOURCE = pathlib.Path(__file__).resolve().parents[1]
MARK = re.compile(r"^<!-- tested(?::\s*(?P<program>[^>]+?))?\s*-->$")
OUTPUT_MARK = "<!-- output -->"
HEREDOC = re.compile(r"<<-?\s*'?\"?(?P<word>[A-Za-z_]+)'?\"?")


class Block:
    """A fenced block (first content line, closing fence), or an indented one (its lines, which
    keep their four spaces of indent when rewritten)."""

    def __init__(self, lines, start):
        self.indent = "" if lines[start].startswith("```") else "    "
        if self.indent:
            self.first = self.end = start
            while self.end < len(lines) and (lines[self.end].startswith("    ") or (
                    lines[self.end].strip() == "" and self.end + 1 < len(lines)
                    and lines[self.end + 1].startswith("    "))):
                self.end += 1
            return
        self.first = start + 1
        self.end = self.first
        while self.end < len(lines) and not lines[self.end].startswith("```"):
            self.end += 1
        if self.end == len(lines):
            raise SystemExit(f"a fenced block opened at line {start + 1} is not closed")

    def content(self, lines):
        return [line[len(self.indent):] for line in lines[self.first:self.end]]

    def lines(self, content):
        return [self.indent + line if line else line for line in content]


def opens_block(lines, k):
    """The line of the block a marker at line k stands before (a fence, or an indented block after
    one blank line), or None."""
    if k + 1 < len(lines) and lines[k + 1].startswith("```"):
        return k + 1
    if k + 2 < len(lines) and lines[k + 1].strip() == "" and lines[k + 2].startswith("    "):
        return k + 2
    return None


def run(command, folder, stdin=None):
    result = subprocess.run(["bash", "-c", command] if stdin is None else command.split(), input=stdin,
                            cwd=folder, capture_output=True, text=True, env=ENVIRONMENT, timeout=600)
    if result.stderr and result.returncode not in (0, 3, 4, 5):
        print(f"  ({command.splitlines()[0]}: exit {result.returncode}: {result.stderr.strip()})")
    return result.stdout.splitlines()


SEPARATOR = "@@qvr-docs: end of command@@"


def transcript(content, folder):
    """The block with every command's output replaced by the real one. The commands of a block run
    one after the other in one shell, so a variable, a file or $? of one is there for the next."""
    kept, commands, k = [], [], 0
    while k < len(content):
        line = content[k]
        if not line.startswith("$ "):
            k += 1  # the old output of the command before
            continue
        command = [line]
        k += 1
        while command[-1].endswith("\\") and k < len(content):
            command.append(content[k])
            k += 1
        heredoc = HEREDOC.search(command[0])
        if heredoc:
            while k < len(content):
                command.append(content[k])
                k += 1
                if command[-1].strip() == heredoc.group("word"):
                    break
        kept.append(command)
        commands.append("\n".join([command[0][2:]] + command[1:]))
    script = "".join(f"{c}\n__status=$?\necho '{SEPARATOR}'\n(exit $__status)\n" for c in commands)
    outputs = "\n".join(run(script, folder)).split(SEPARATOR)
    real = []
    for command, output in zip(kept, outputs):
        real.extend(command)
        real.extend(output.strip("\n").split("\n") if output.strip("\n") else [])
    return real


def process(path, folder, update):
    lines = path.read_text(encoding="utf-8").splitlines()
    differences = 0
    k = 0
    replaced = []  # (first, end, new content), applied from the end
    while k < len(lines):
        mark = MARK.match(lines[k])
        start = opens_block(lines, k) if mark else None
        if start is None:
            k += 1
            continue
        block = Block(lines, start)
        if mark.group("program"):
            out = block.end + 1 if not block.indent else block.end
            while out < len(lines) and lines[out].strip() == "":
                out += 1
            target_start = opens_block(lines, out) if out < len(lines) and lines[out] == OUTPUT_MARK else None
            if target_start is None:
                raise SystemExit(f"{path}:{k + 1}: a program block needs an <!-- output --> block after it")
            target = Block(lines, target_start)
            stdin = "\n".join(block.content(lines)) + "\n"
            new = run(mark.group("program"), folder, stdin=stdin)
        else:
            target = block
            new = transcript(block.content(lines), folder)
        old = target.content(lines)
        if new != old:
            differences += 1
            print(f"{path.relative_to(SOURCE)}:{target.first + 1}: the quoted output differs from the real one")
            sys.stdout.writelines(line + "\n" for line in
                                  difflib.unified_diff(old, new, "quoted", "real", lineterm="", n=1))
            replaced.append((target.first, target.end, target.lines(new)))
        k = target.end + 1
    if update and replaced:
        for first, end, new in reversed(replaced):
            lines[first:end] = new
        path.write_text("\n".join(lines) + "\n", encoding="utf-8")
        print(f"{path.relative_to(SOURCE)}: {len(replaced)} blocks rewritten")
    return differences


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    mode = parser.add_mutually_exclusive_group(required=True)
    mode.add_argument("--check", action="store_true")
    mode.add_argument("--update", action="store_true")
    parser.add_argument("--build", default=str(SOURCE / "build"))
    parser.add_argument("files", nargs="*", type=pathlib.Path)
    args = parser.parse_args()
    build = pathlib.Path(args.build).resolve()
    global ENVIRONMENT
    ENVIRONMENT = dict(os.environ, PATH=f"{build / 'tools'}:/usr/bin:/bin:{os.environ.get('PATH', '')}",
                       PYTHONPATH=str(build / "python"), LC_ALL="C.UTF-8", PYTHONDONTWRITEBYTECODE="1",
                       MPLBACKEND="Agg")
    files = args.files or [SOURCE / "README.md", SOURCE / "CONTRIBUTING.md"] + sorted(
        (SOURCE / "docs").rglob("*.md")) + sorted((SOURCE / "examples").rglob("*.md"))
    differences = 0
    with tempfile.TemporaryDirectory(prefix="qvr-docs-") as folder:
        for name in ("examples", "docs"):
            os.symlink(SOURCE / name, pathlib.Path(folder) / name)
        for path in files:
            if not path.exists():
                continue
            differences += process(path.resolve(), folder, args.update)
    if differences and not args.update:
        print(f"{differences} quoted blocks differ: run scripts/update_docs.sh when the new figures are right")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
