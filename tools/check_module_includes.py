#!/usr/bin/env python3
"""Refuses an include of a module the including module does not depend on.

Every module shares one include root, so the compiler alone would accept any include. The build
runs this once per module with the manifest it writes from the module declarations (the same
lists that feed target_link_libraries); a module may include its own headers and those of the
modules it declares, nothing else.

The manifest is JSON: {"root": <folder the includes are relative to>,
"modules": {<name>: {"dirs": [...], "files": [...], "deps": [...]}}}; a path belongs to the
module whose dir is its longest prefix, or that lists it among its files.
"""
import argparse
import json
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx")


class Modules:
    def __init__(self, manifest_path):
        with open(manifest_path, encoding="utf-8") as f:
            manifest = json.load(f)
        root = manifest["root"]
        if not os.path.isabs(root):
            root = os.path.join(os.path.dirname(os.path.abspath(manifest_path)), root)
        self.root = os.path.normpath(root)
        self.modules = manifest["modules"]
        self.by_dir = sorted(
            ((d.strip("/"), name) for name, m in self.modules.items() for d in m.get("dirs", [])),
            key=lambda entry: -len(entry[0]))
        self.by_file = {f: name for name, m in self.modules.items() for f in m.get("files", [])}
        for name, m in self.modules.items():
            for dep in m.get("deps", []):
                if dep not in self.modules:
                    raise SystemExit(f"module {name} depends on {dep}, which is not a module")

    def owner(self, rel):
        """The module a path relative to the root belongs to, or None."""
        if rel in self.by_file:
            return self.by_file[rel]
        for d, name in self.by_dir:
            if rel.startswith(d + "/"):
                return name
        return None

    def files_of(self, name):
        m = self.modules[name]
        found = [f for f in m.get("files", [])]
        for d in m.get("dirs", []):
            for folder, _, names in os.walk(os.path.join(self.root, d)):
                for n in names:
                    rel = os.path.relpath(os.path.join(folder, n), self.root).replace(os.sep, "/")
                    if n.endswith(SOURCE_SUFFIXES) and self.owner(rel) == name:
                        found.append(rel)
        return sorted(found)

    def resolve(self, including_rel, included):
        """The included file relative to the root when it is one of the root's files."""
        here = os.path.dirname(os.path.join(self.root, including_rel))
        for base in (here, self.root):
            candidate = os.path.normpath(os.path.join(base, included))
            if os.path.isfile(candidate) and candidate.startswith(self.root + os.sep):
                return os.path.relpath(candidate, self.root).replace(os.sep, "/")
        return None

    def refusals(self, name):
        allowed = {name, *self.modules[name].get("deps", [])}
        out = []
        for rel in self.files_of(name):
            with open(os.path.join(self.root, rel), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = self.resolve(rel, match.group(1))
                    owner = target and self.owner(target)
                    if owner and owner not in allowed:
                        shown = f"{os.path.basename(self.root)}/{rel}"
                        out.append(f"{shown}:{number}: error: includes \"{match.group(1)}\" of module "
                                   f"{owner}, but module {name} does not depend on {owner}")
        return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--manifest", required=True)
    parser.add_argument("--module", action="append", required=True, help="a module to check (repeatable)")
    parser.add_argument("--stamp", help="touched when every include is allowed")
    args = parser.parse_args()

    modules = Modules(args.manifest)
    refused = []
    for name in args.module:
        if name not in modules.modules:
            raise SystemExit(f"{name} is not a module of {args.manifest}")
        refused += modules.refusals(name)
    if refused:
        print("\n".join(refused), file=sys.stderr)
        print("Include only headers of the module's own declared dependencies (tv_module ... DEPENDS).",
              file=sys.stderr)
        return 1
    if args.stamp:
        with open(args.stamp, "w", encoding="utf-8"):
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
