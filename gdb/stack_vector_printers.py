# gdb support for sv::StackVector and sv::inplace_vector: a printer that shows the live
# elements only, and xmethods for v[i], size(), empty(), front(), back() and data(),
# which work where the compiler emitted no code for those members. gdb loads it at start
# where libstack-vector-dev is installed, from a program that embeds it, or by `source`
# (gdb/README.md). Loading it again replaces what it registered.
import re

import gdb
import gdb.printing
import gdb.xmethod

# The inline namespace after sv:: encodes the build mode; any is accepted.
_NAME = re.compile(r'^sv::(?:\w+::)*(StackVector|inplace_vector)<')


def _object(value):
    # xmethods receive the this pointer, and a printed value may be a reference.
    if value.type.code == gdb.TYPE_CODE_PTR:
        return value.dereference()
    if value.type.code in (gdb.TYPE_CODE_REF, gdb.TYPE_CODE_RVALUE_REF):
        return value.referenced_value()
    return value


def _container_name(type_):
    match = _NAME.match(type_.strip_typedefs().unqualified().tag or '')
    return 'sv::' + match.group(1) if match else None


def _members(value, found):
    # The two data members live in whichever base class the element type selects.
    for field in value.type.strip_typedefs().fields():
        if field.is_base_class:
            _members(value[field], found)
        elif field.name in ('elements', 'count'):
            found[field.name] = value[field]
    return found


def _size_type():
    try:
        return gdb.lookup_type('std::size_t')
    except gdb.error:
        return gdb.lookup_type('unsigned long')


class _Live:
    """The live elements of one container; no slot past the count is ever read."""

    def __init__(self, value):
        value = _object(value)
        self.name = _container_name(value.type)
        self.type = value.type.strip_typedefs()
        members = _members(value, {})
        if 'elements' not in members:  # capacity 0 is an empty type
            self.capacity = self.count = 0
            self.first = None
            return
        slots = members['elements']
        if slots.type.strip_typedefs().code == gdb.TYPE_CODE_UNION:
            slots = slots['slot']
        self.capacity = slots.type.strip_typedefs().range()[1] + 1
        self.count = int(members['count'])
        self.first = slots[0].address  # an address only: the slot is not read

    def valid(self):
        return self.count <= self.capacity

    def data(self):
        if self.first is None:
            return gdb.Value(0).cast(self.type.template_argument(0).pointer())
        return self.first

    def element(self, index):
        if not self.valid():
            raise gdb.GdbError('%s of length %d exceeds its capacity %d'
                               % (self.name, self.count, self.capacity))
        if not 0 <= index < self.count:
            raise gdb.GdbError('%s index %d out of range: its length is %d'
                               % (self.name, index, self.count))
        return (self.first + index).dereference()

    def end(self, method):
        if self.count == 0:
            raise gdb.GdbError('%s() of an empty %s' % (method, self.name))
        return self.element(0 if method == 'front' else self.count - 1)


class StackVectorPrinter:
    def __init__(self, value):
        self._live = _Live(value)

    def to_string(self):
        live = self._live
        text = '%s of length %d, capacity %d' % (live.name, live.count, live.capacity)
        return text if live.valid() else text + ' (invalid: longer than its capacity)'

    def children(self):
        # A generator: gdb reads no more elements than `set print elements` shows.
        live = self._live
        for index in range(live.count if live.valid() else 0):
            yield '[%d]' % index, (live.first + index).dereference()

    def display_hint(self):
        return 'array'


def _printer():
    printer = gdb.printing.RegexpCollectionPrettyPrinter('stack_vector')
    printer.add_printer('StackVector', _NAME.pattern, StackVectorPrinter)
    return printer


def _element_type(container_type):
    return container_type.template_argument(0)


# Each method: its argument types, its result type from the container's, its body.
_METHODS = {
    'operator[]': (lambda: [_size_type()], _element_type,
                   lambda live, index: live.element(int(index))),
    'size': (list, lambda _: _size_type(),
             lambda live: gdb.Value(live.count).cast(_size_type())),
    'empty': (list, lambda _: gdb.lookup_type('bool'),
              lambda live: gdb.Value(live.count == 0)),
    'front': (list, _element_type, lambda live: live.end('front')),
    'back': (list, _element_type, lambda live: live.end('back')),
    'data': (list, lambda t: _element_type(t).pointer(), lambda live: live.data()),
}


class _Worker(gdb.xmethod.XMethodWorker):
    def __init__(self, method):
        self._arg_types, self._result_type, self._body = _METHODS[method]

    def get_arg_types(self):
        return self._arg_types()

    def get_result_type(self, obj, *args):
        return self._result_type(_object(obj).type.strip_typedefs())

    def __call__(self, obj, *args):
        return self._body(_Live(obj), *args)


class _Matcher(gdb.xmethod.XMethodMatcher):
    def __init__(self):
        super().__init__('stack_vector')
        self.methods = [gdb.xmethod.XMethod(name) for name in _METHODS]

    def match(self, class_type, method_name):
        if _container_name(class_type) is None:
            return None
        for method in self.methods:
            if method.name == method_name and method.enabled:
                return _Worker(method_name)
        return None


# While gdb auto-loads this from a program, that program is the current objfile;
# sourced by hand, there is none, and both register for every program.
gdb.printing.register_pretty_printer(gdb.current_objfile(), _printer(), replace=True)
gdb.xmethod.register_xmethod_matcher(gdb.current_objfile(), _Matcher(), replace=True)
