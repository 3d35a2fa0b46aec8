#!/usr/bin/env python3
"""Runs gdb on a build of printer_demo.cpp and compares its output with the transcript in
printer_demo.expected, whose lines that start with '+' are the commands: under
`set trace-commands on`, gdb echoes each command behind a '+'.

  check_printers.py --gdb GDB --objcopy OBJCOPY DEMO
      DEMO built with STACK_VECTOR_EMBED_GDB_SCRIPT: gdb auto-loads the copy in it
  check_printers.py --gdb GDB --objcopy OBJCOPY --init FILE DEMO
      DEMO built without: gdb runs FILE (the script, or the package's loader in gdbinit.d)
      before it reads the program, as it runs /etc/gdb/gdbinit.d's files

Either way gdb must print no warning.
"""
import argparse
import difflib
import pathlib
import re
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
SCRIPT = HERE / 'stack_vector_printers.py'
EXPECTED = HERE / 'printer_demo.expected'

# Before the transcript: stop where every container is built, and give the MI varobj that
# the transcript lists (its own line names the type, which differs between compilers).
SETUP = ['break inspect', 'run', 'interpreter-exec mi "-enable-pretty-printing"',
         'interpreter-exec mi "-var-create v * strings"', 'set trace-commands on']


def embedded_scripts(objcopy, demo):
    with tempfile.TemporaryDirectory() as scratch:
        out = pathlib.Path(scratch, 'section')
        run = subprocess.run([objcopy, '--dump-section', '.debug_gdb_scripts=%s' % out, demo,
                              pathlib.Path(scratch, 'copy')], stderr=subprocess.PIPE, text=True,
                             check=False)
        if run.returncode != 0 and 'not found' not in run.stderr:  # llvm-objcopy's word for it
            sys.exit(run.stderr)
        return out.read_bytes() if out.exists() else None  # a missing section is a warning


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--gdb', required=True)
    parser.add_argument('--objcopy', required=True)
    parser.add_argument('--init', type=pathlib.Path)
    parser.add_argument('demo', type=pathlib.Path)
    args = parser.parse_args()

    # The embedded copy, once (the section merges every file's), byte for byte this file; and
    # none in a program that only includes the header.
    section = embedded_scripts(args.objcopy, args.demo)
    entry = b'\x04' + SCRIPT.name.encode() + b'\n' + SCRIPT.read_bytes() + b'\0'
    if args.init and section is not None:
        sys.exit('%s: .debug_gdb_scripts without STACK_VECTOR_EMBED_GDB_SCRIPT' % args.demo)
    if not args.init and section != entry:
        sys.exit('%s: .debug_gdb_scripts does not hold %s as it is' % (args.demo, SCRIPT))

    expected = EXPECTED.read_text().splitlines()
    commands = [line[1:] for line in expected if line.startswith('+')]
    command_line = [args.gdb, '-batch', '-nx', '-iex', 'set debuginfod enabled off']
    if args.init:
        command_line += ['-ix', args.init]
    else:
        command_line += ['-iex', 'add-auto-load-safe-path %s' % args.demo.resolve()]
    for command in SETUP + commands:
        command_line += ['-ex', command]
    run = subprocess.run(command_line + [args.demo], stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, text=True, timeout=60, check=False)
    lines = run.stdout.splitlines()
    first = next((i for i, line in enumerate(lines) if line.startswith('+')), len(lines))
    # Heap addresses differ from build to build; a null pointer stays as it is.
    actual = [re.sub(r'0x0*[1-9a-f][0-9a-f]*', '<address>', line).rstrip()
              for line in lines[first:]]
    warnings = [line for line in lines[:first] if 'warning' in line.lower()]
    if actual != expected or warnings:
        sys.stdout.writelines(difflib.unified_diff(
            [line + '\n' for line in expected], [line + '\n' for line in actual],
            str(EXPECTED), 'gdb on %s' % args.demo))
        if first:
            print('before the transcript:', *lines[:first], sep='\n  ')
        sys.exit(1)


if __name__ == '__main__':
    main()
