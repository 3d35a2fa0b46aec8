# libstack-vector-dev's printers and xmethods in every gdb session: Debian's gdb runs each *.py
# in /etc/gdb/gdbinit.d at start, and the package installs this file there as stack-vector.py.
# It sources the package's copy of the script, found from where this file lies, so that a
# package unpacked elsewhere loads its own copy. Once the package is removed but not purged,
# this file stays and the script is gone: then it does nothing.
import os.path

import gdb


def _load_stack_vector_printers():
    script = os.path.normpath(os.path.join(os.path.dirname(__file__), '../../../usr/share/'
                                           'stack_vector/gdb/stack_vector_printers.py'))
    if os.path.exists(script):
        gdb.execute('source ' + script)


_load_stack_vector_printers()
del _load_stack_vector_printers
