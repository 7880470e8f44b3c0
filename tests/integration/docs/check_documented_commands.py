#!/usr/bin/env python3
"""Checks every command line the README and the docs give a user or an operator against the
project as built, so that a moved file or a renamed flag cannot break one silently.

    check_documented_commands.py SOURCE_DIR BUILD_DIR

A command is any code span or line of a shell code block that starts with one of the
project's programs or scripts, or with cmake, ctest, cpack or node. For each it checks:
  - a path into the source tree (scripts/, bench/, tools/, ...) names an existing file;
  - a path into a build tree names a preset that exists, and in this tree an existing file;
  - `--preset NAME` names a preset of that kind, `--component NAME` an installed component;
  - every `--flag` is one the program itself lists (its --help, or the script's own text),
    and a bgtool or bgtrain command names one of its commands.
A span that is only flags (`--size WxH`) must name flags of the program its section is
about, or of any of the project's programs. Prints each finding; exits 1 when there is one.
"""

import json
import pathlib
import re
import shlex
import subprocess
import sys

DOCUMENTS = ["README.md", "docs/*.md", "bench/**/*.md", "tools/**/*.md"]
SOURCE_ROOTS = ("scripts/", "bench/", "tools/", "tests/", "src/", "server/", "docs/",
                "assets/", "packaging/", "cmake/", ".ci/")
PLACEHOLDER = re.compile(r"[<>*]|\.\.\.|…")
# Words put before a command that do not change which program it runs.
PREFIXES = {"sudo", "time", "nohup", "exec", "env"}
PREFIXES_WITH_VALUE = {"taskset": 1, "nice": 1, "xvfb-run": 0}
FLAG = re.compile(r"^--[a-z][a-z0-9-]*")


class Project:
    def __init__(self, source, build):
        self.source = source
        self.build = build
        presets = json.loads((source / "CMakePresets.json").read_text())
        self.presets = {kind: {p["name"] for p in presets.get(kind, [])}
                        for kind in ("configurePresets", "buildPresets", "testPresets")}
        install = (source / "cmake" / "Install.cmake").read_text()
        self.components = set(re.findall(r"COMPONENT\s+([A-Za-z0-9_-]+)", install))
        self.programs = {}
        for line in (build / "programs.env").read_text().splitlines():
            name, _, path = line.partition("=")
            self.programs[name] = path
        self._help = {}

    def help_text(self, program):
        """What the program says about its own options: its --help, or the script's text."""
        if program not in self._help:
            if program in self.programs:
                words = ["help"] if program in ("bgtool", "bgtrain") else ["--help"]
                done = subprocess.run([self.programs[program], *words], capture_output=True,
                                      text=True, timeout=60, check=False)
                self._help[program] = done.stdout + done.stderr
            else:
                self._help[program] = (self.source / program).read_text(errors="replace")
        return self._help[program]

    def every_help_text(self):
        return "\n".join(self.help_text(p) for p in self.programs)


def documents(source):
    seen = set()
    for pattern in DOCUMENTS:
        for path in sorted(source.glob(pattern)):
            if path not in seen and "node_modules" not in path.parts:
                seen.add(path)
                yield path


def snippets(text):
    """(line number, heading, code) for each code span and each shell block line. A span
    may run over the lines of its paragraph."""
    heading = ""
    in_block = None
    paragraph = []  # (line number, line)

    def spans():
        joined = " ".join(line for _, line in paragraph)
        starts = []
        offset = 0
        for number, line in paragraph:
            starts.append((offset, number))
            offset += len(line) + 1
        for match in re.finditer(r"`([^`]+)`", joined):
            number = max(n for o, n in starts if o <= match.start())
            yield number, heading, match.group(1)

    for number, line in enumerate(text.splitlines(), 1):
        fence = re.match(r"^\s*```(\w*)", line)
        if fence or not line.strip() or line.startswith("#") or line.startswith("|"):
            yield from spans()
            paragraph = []
        if fence:
            in_block = None if in_block is not None else fence.group(1)
            continue
        if in_block is not None:
            if in_block in ("", "sh", "bash", "shell", "console"):
                yield number, heading, line.split(" # ")[0].strip()
            continue
        if line.startswith("#"):
            heading = line.lstrip("#").strip()
        elif line.startswith("|"):
            paragraph = [(number, line)]
            yield from spans()
            paragraph = []
        elif line.strip():
            paragraph.append((number, line))
    yield from spans()


def simple_commands(code):
    """The code split at shell separators into word lists; nothing when it is not shell."""
    try:
        lexer = shlex.shlex(code, posix=True, punctuation_chars="();&|")
        lexer.whitespace_split = True
        words = list(lexer)
    except ValueError:
        return []
    commands, current = [], []
    for word in words:
        if word and set(word) <= set("();&|"):
            if current:
                commands.append(current)
            current = []
        else:
            current.append(word)
    if current:
        commands.append(current)
    return commands


def strip_prefixes(words):
    words = list(words)
    while words:
        if re.match(r"^[A-Za-z_][A-Za-z0-9_]*=", words[0]) or words[0] in PREFIXES:
            words.pop(0)
        elif words[0] in PREFIXES_WITH_VALUE:
            skip = PREFIXES_WITH_VALUE[words.pop(0)]
            while words and words[0].startswith("-"):
                flag = words.pop(0)
                if skip and "=" not in flag and words:
                    words.pop(0)
        else:
            break
    return words


class Checker:
    def __init__(self, project):
        self.project = project
        self.findings = []
        self.checked = 0

    def find(self, where, message):
        self.findings.append(f"{where}: {message}")

    def check_path(self, where, word):
        """A path into the source or a build tree; returns the program it names, if any."""
        if PLACEHOLDER.search(word) or word.endswith("/"):
            return None
        build = re.match(r"^build/([A-Za-z0-9_-]+)(/.*)?$", word)
        if build:
            preset = build.group(1)
            if preset not in self.project.presets["configurePresets"]:
                self.find(where, f"{word}: no preset '{preset}'")
            elif self.project.build.name == preset and build.group(2):
                if not (self.project.build / build.group(2).lstrip("/")).exists():
                    self.find(where, f"{word} is not in the {preset} tree")
            for name, path in self.project.programs.items():
                if path.endswith("/" + word) or path == str(self.project.source / word):
                    return name
            return None
        if word.startswith(SOURCE_ROOTS):
            path = self.project.source / word
            if not path.exists():
                self.find(where, f"{word} does not exist")
                return None
            if path.is_file() and not word.endswith((".md", ".json", ".csv", ".svg")):
                return word
        return None

    def check_flags(self, where, program, words):
        text = self.project.help_text(program)
        for word in words:
            flag = FLAG.match(word)
            if flag and not re.search(re.escape(flag.group(0)) + r"(?![a-z0-9-])", text):
                self.find(where, f"{program} has no option {flag.group(0)}")

    def check_presets(self, where, words):
        kind = "configurePresets"
        if words[0] == "ctest":
            kind = "testPresets"
        elif "--build" in words:
            kind = "buildPresets"
        for flag, value in zip(words, words[1:]):
            if flag == "--preset" and value not in self.project.presets[kind]:
                self.find(where, f"no {kind[:-7]} preset '{value}'")
            if flag == "--component" and value not in self.project.components:
                self.find(where, f"no install component '{value}'")
            if flag == "--install":
                self.check_path(where, value)

    def check_command(self, where, heading, words):
        words = strip_prefixes(words)
        if not words:
            return
        head = words[0]
        program = None
        if head in ("cmake", "ctest"):
            self.checked += 1
            self.check_presets(where, words)
            return
        if head == "cpack":
            self.checked += 1
            if not (self.project.build / "CPackConfig.cmake").exists():
                self.find(where, "cpack: the build writes no CPackConfig.cmake")
            return
        if head == "node" and len(words) > 1:
            self.checked += 1
            for word in words[1:]:
                self.check_path(where, word)
            return
        if head in self.project.programs:
            program = head
        elif "/" in head:
            self.checked += 1
            program = self.check_path(where, head)
        elif FLAG.match(head):
            self.checked += 1
            owner = next((p for p in self.project.programs if re.search(
                rf"(^|[\s:`]){re.escape(p)}($|[\s:`])", heading)), None)
            if owner:
                self.check_flags(where, owner, words)
            else:
                text = self.project.every_help_text()
                for word in words:
                    flag = FLAG.match(word)
                    if flag and not re.search(re.escape(flag.group(0)) + r"(?![a-z0-9-])", text):
                        self.find(where, f"no program has the option {flag.group(0)}")
            return
        if program is None:
            return
        if "/" not in head:
            self.checked += 1
        for word in words[1:]:
            if "/" in word and not word.startswith(("-", "http", "/", "~")):
                self.check_path(where, word)
        self.check_flags(where, program, words[1:])
        if program in ("bgtool", "bgtrain") and len(words) > 1 and not PLACEHOLDER.search(
                words[1]) and not words[1].startswith("-"):
            if not re.search(rf"\b{program} {re.escape(words[1])}\b",
                             self.project.help_text(program)):
                self.find(where, f"{program} has no command '{words[1]}'")


def main():
    source = pathlib.Path(sys.argv[1]).resolve()
    build = pathlib.Path(sys.argv[2]).resolve()
    checker = Checker(Project(source, build))
    for path in documents(source):
        text = path.read_text()
        for number, heading, code in snippets(text):
            where = f"{path.relative_to(source)}:{number}"
            for words in simple_commands(code):
                checker.check_command(where, heading, words)
    for finding in checker.findings:
        print(finding)
    print(f"{checker.checked} documented commands checked, {len(checker.findings)} findings")
    return 1 if checker.findings else 0


if __name__ == "__main__":
    sys.exit(main())
