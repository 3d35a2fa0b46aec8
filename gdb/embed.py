#!/usr/bin/env python3
"""Writes gdb/header_snippet.txt, the block of container/stack_vector that embeds
stack_vector_printers.py in .debug_gdb_scripts, from that file.

  embed.py                  rewrite header_snippet.txt
  embed.py --header FILE    also replace the block in FILE (the container's header)
  embed.py --check          fail unless header_snippet.txt is what this would write
"""
import argparse
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
SCRIPT = HERE / 'stack_vector_printers.py'
SNIPPET = HERE / 'header_snippet.txt'
FIRST_LINE = '// gdb support: gdb/stack_vector_printers.py, embedded'
LAST_LINE = '#endif  // STACK_VECTOR_GDB_SCRIPT'

HEAD = FIRST_LINE + ''' in the program for gdb to load by itself
// where `auto-load safe-path` allows (gdb/embed.py writes this block; edit the .py instead).
// The section is mergeable, so a program holds one copy however many files include this one.
// Define STACK_VECTOR_GDB_SCRIPT as 0 to leave it out.
#ifndef STACK_VECTOR_GDB_SCRIPT
#define STACK_VECTOR_GDB_SCRIPT 1
#endif
#if STACK_VECTOR_GDB_SCRIPT != 0 && defined(__ELF__)
// clang-format off
asm(R"gdb(.pushsection ".debug_gdb_scripts", "MS", @progbits, 1
.byte 4
'''
TAIL = '''.byte 0
.popsection
)gdb");
// clang-format on
''' + LAST_LINE + '\n'


def ascii_line(text):
    # An assembler string: only the backslash and the double quote need escaping. With every
    # double quote escaped, no line can end the C++ raw string early.
    return '.ascii "%s\\n"\n' % text.replace('\\', '\\\\').replace('"', '\\"')


def snippet():
    text = SCRIPT.read_text(encoding='ascii')
    # The asm string holds one NUL-terminated entry: a NUL, a character the assembler would
    # need escaped (tab, non-ASCII) or a missing last newline would break the byte-for-byte copy.
    if not text.endswith('\n') or any(not ' ' <= c <= '~' for c in text.replace('\n', '')):
        sys.exit('%s: printable ASCII lines only, each ending in a newline' % SCRIPT)
    lines = [SCRIPT.name] + text.splitlines()
    return HEAD + ''.join(ascii_line(line) for line in lines) + TAIL


def replace_block(header, block):
    text = header.read_text()
    start = text.find(FIRST_LINE)
    end = text.find(LAST_LINE, start)
    if start < 0 or end < 0:
        sys.exit('%s: no block from "%s" to "%s"' % (header, FIRST_LINE, LAST_LINE))
    header.write_text(text[:start] + block + text[end + len(LAST_LINE) + 1:])


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--check', action='store_true')
    parser.add_argument('--header', type=pathlib.Path)
    args = parser.parse_args()
    block = snippet()
    if args.check:
        if SNIPPET.read_text() != block:
            sys.exit('%s is not %s: run gdb/embed.py --header container/stack_vector'
                     % (SNIPPET, SCRIPT.name))
        return
    SNIPPET.write_text(block)
    if args.header:
        replace_block(args.header, block)


if __name__ == '__main__':
    main()
