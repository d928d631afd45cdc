#!/usr/bin/env python3
"""The binding generator: one source of truth for the type registry, the script bindings and host.d.ts.

  bindgen.py folder --root R --folder F --headers LIST --out DIR --compdb FILE [--include-root DIR]
      reads the folder's headers with libclang and writes DIR/bind.cpp (registration of every type:
      names and member pointers; C++ templates deduce the rest) and DIR/api.json (declarations).
  bindgen.py dts --out host.d.ts [--fragment FILE.d.ts]... API.json...
      merges the folders' declarations into one host.d.ts.

Public means bound. QV_NO_SCRIPT keeps a member or class out; QV_PROPERTY joins a getter and a setter
overloaded on one name into a property. A public member whose type cannot cross to the scripts fails
the run with its file and line.
"""
import argparse
import json
import os
import re
import shlex
import sys

import clang.cindex as ci

CK = ci.CursorKind
TK = ci.TypeKind

INT_KINDS = {TK.CHAR_S, TK.SCHAR, TK.CHAR_U, TK.UCHAR, TK.SHORT, TK.USHORT, TK.INT, TK.UINT, TK.LONG,
             TK.ULONG, TK.LONGLONG, TK.ULONGLONG, TK.CHAR16, TK.CHAR32, TK.WCHAR}
FLOAT_KINDS = {TK.FLOAT, TK.DOUBLE, TK.LONGDOUBLE}
SKIP_NAMESPACES = {'std', '__gnu_cxx', '__cxx11', 'detail', 'Detail', 'Script'}


class Errors:
    def __init__(self):
        self.items = []

    def add(self, cursor, message):
        loc = cursor.location
        path = loc.file.name if loc.file else '?'
        self.items.append(f'{path}:{loc.line}: error: {message}')


ERRORS = Errors()


# ---- names ------------------------------------------------------------------------------------

def annotations(cursor):
    return {c.spelling for c in cursor.get_children() if c.kind == CK.ANNOTATE_ATTR}


def namespaces_of(cursor):
    parts = []
    p = cursor.semantic_parent
    while p is not None and p.kind != CK.TRANSLATION_UNIT:
        if p.kind == CK.NAMESPACE and p.spelling and p.spelling not in ('__cxx11',):
            parts.append(p.spelling)
        p = p.semantic_parent
    return list(reversed(parts))


def outer_classes(cursor):
    parts = []
    p = cursor.semantic_parent
    while p is not None and p.kind in (CK.CLASS_DECL, CK.STRUCT_DECL, CK.CLASS_TEMPLATE):
        parts.append(p.spelling)
        p = p.semantic_parent
    return list(reversed(parts))


def cpp_name(cursor):
    """Fully qualified C++ name of a declaration, with a leading '::'."""
    parts = []
    c = cursor
    while c is not None and c.kind != CK.TRANSLATION_UNIT:
        if c.spelling and not (c.kind == CK.NAMESPACE and c.spelling.startswith('__')):
            parts.append(c.spelling)
        c = c.semantic_parent
    return '::' + '::'.join(reversed(parts))


def script_namespace(cursor):
    return '.'.join(namespaces_of(cursor))


def script_full_name(cursor):
    return '.'.join(namespaces_of(cursor) + outer_classes(cursor) + [cursor.spelling])


def canonical(t):
    """A C++ spelling of a type that compiles anywhere: the canonical type, fully qualified."""
    s = t.get_canonical().spelling
    return s


def doc_of(cursor):
    raw = cursor.raw_comment
    if not raw:
        return ''
    lines = []
    for line in raw.splitlines():
        line = line.strip()
        line = re.sub(r'^(///<?|//!<?|/\*\*<?|/\*!|\*/|\*)', '', line).strip()
        if line.endswith('*/'):
            line = line[:-2].rstrip()
        lines.append(line)
    while lines and not lines[0]:
        lines.pop(0)
    while lines and not lines[-1]:
        lines.pop()
    return '\n'.join(lines)


# ---- what a type is ---------------------------------------------------------------------------

def strip(t):
    """The type without references, typedefs and cv-qualifiers."""
    t = t.get_canonical()
    if t.kind in (TK.LVALUEREFERENCE, TK.RVALUEREFERENCE):
        t = t.get_pointee().get_canonical()
    return t


def decl_name(t):
    d = t.get_canonical().get_declaration()
    return cpp_name(d) if d.kind != CK.NO_DECL_FOUND else ''


def template_args(t):
    t = t.get_canonical()
    return [t.get_template_argument_type(i) for i in range(max(0, t.get_num_template_arguments()))]


def bases_of(decl):
    return [c for c in decl.get_children() if c.kind == CK.CXX_BASE_SPECIFIER]


def base_decl(base):
    d = base.type.get_canonical().get_declaration()
    if d.kind == CK.NO_DECL_FOUND:
        d = base.referenced
    return d


def template_of(base):
    """The class template that a base specifier instantiates, or None."""
    for c in base.get_children():
        if c.kind == CK.TEMPLATE_REF:
            return c.referenced
    return None


def derives_object(decl, depth=0):
    if decl is None or depth > 20:
        return False
    if cpp_name(decl) == '::Engine::Object':
        return True
    for b in bases_of(decl):
        if derives_object(base_decl(b), depth + 1):
            return True
        template = template_of(b)
        if template is not None and derives_object(template, depth + 1):
            return True
    return False


def has_pure_virtual(decl):
    return any(c.kind == CK.CXX_METHOD and c.is_pure_virtual_method() for c in decl.get_children())


def is_polymorphic(decl, depth=0):
    if depth > 20:
        return False
    if any(c.kind in (CK.CXX_METHOD, CK.DESTRUCTOR) and c.is_virtual_method() for c in decl.get_children()):
        return True
    return any(is_polymorphic(base_decl(b), depth + 1) for b in bases_of(decl))


def virtuals_of_bases(decl, depth=0):
    """Names of the virtual methods that the bases declare: (of bases scripts see, of bases kept from them)."""
    seen, hidden = set(), set()
    if depth > 20:
        return seen, hidden
    for b in bases_of(decl):
        bd = base_decl(b)
        names = {c.spelling for c in bd.get_children() if c.kind == CK.CXX_METHOD and c.is_virtual_method()}
        (hidden if 'qv:no-script' in annotations(bd) else seen).update(names)
        more_seen, more_hidden = virtuals_of_bases(bd, depth + 1)
        seen |= more_seen
        hidden |= more_hidden
    return seen, hidden


def is_project_decl(decl, root):
    f = decl.location.file
    return f is not None and os.path.abspath(f.name).startswith(root + os.sep)


class TypeView:
    """How one C++ type crosses to the scripts: its declaration text, or why it cannot."""

    def __init__(self, ts=None, reason=None, skip=False):
        self.ts = ts
        self.reason = reason
        self.skip = skip

    @property
    def ok(self):
        return self.ts is not None


class Classifier:
    def __init__(self, root):
        self.root = root
        self.aliases = {}  # canonical delegate spelling -> TS alias name

    def class_ts(self, decl):
        name = script_full_name(decl)
        args = template_args(decl.type)
        if args:
            name = re.sub(r'<.*', '', name) + '$' + '$'.join(self.simple_name(a) for a in args)
        return name

    def simple_name(self, t):
        d = t.get_canonical().get_declaration()
        return d.spelling if d.kind != CK.NO_DECL_FOUND else re.sub(r'\W', '_', t.spelling)

    def view(self, t, ctx):
        """ctx: 'param', 'result', 'field' or 'owned' (a non-const reference result)."""
        declared = t
        t = t.get_canonical()
        if t.kind == TK.LVALUEREFERENCE:
            pointee = t.get_pointee().get_canonical()
            if ctx == 'param' and not pointee.is_const_qualified() and not self.is_object(pointee) \
                    and decl_name(pointee) != '::Engine::TypeInfo':
                inner = self.view(pointee, 'param')
                if not inner.ok:
                    return inner
                return TypeView('{ value: ' + inner.ts + ' }')
            if ctx == 'result' and not pointee.is_const_qualified():
                name = decl_name(pointee)
                if name in ('::std::vector', '::std::map', '::std::unordered_map'):
                    return self.view(pointee, 'owned')
            return self.view(pointee, ctx if ctx != 'result' else 'result')
        if t.kind == TK.RVALUEREFERENCE:
            return self.view(t.get_pointee(), ctx)
        k = t.kind
        if k == TK.VOID:
            return TypeView('void') if ctx == 'result' else TypeView(reason='void')
        if k == TK.BOOL:
            return TypeView('boolean')
        if k in INT_KINDS:
            if t.get_size() == 8:
                return TypeView('bigint | number' if ctx == 'param' else 'bigint')
            return TypeView('number')
        if k in FLOAT_KINDS:
            return TypeView('number')
        if k == TK.ENUM:
            d = t.get_declaration()
            if not is_project_decl(d, self.root):
                return TypeView(reason=f'enumeration {t.spelling} is not ours')
            return TypeView(script_full_name(d))
        if k == TK.POINTER:
            p = t.get_pointee().get_canonical()
            if p.kind in (TK.CHAR_S, TK.CHAR_U, TK.SCHAR) and ctx == 'result':
                return TypeView('string | null')
            if self.is_object(p):
                return TypeView(self.class_ts(p.get_declaration()) + ' | null')
            if decl_name(p) == '::Engine::TypeInfo':
                return TypeView('HostClass | null')
            return TypeView(reason=f'pointer {declared.spelling}')
        if k == TK.RECORD:
            return self.record_view(declared, t, ctx)
        return TypeView(reason=f'type {declared.spelling}')

    def is_object(self, t):
        t = t.get_canonical()
        if t.kind != TK.RECORD:
            return False
        d = t.get_declaration()
        return derives_object(d) or (is_project_decl(d, self.root) and is_polymorphic(d))

    def record_view(self, declared, t, ctx):
        name = decl_name(t)
        args = template_args(t)
        d = t.get_declaration()
        if name == '::std::basic_string':
            # The binding reads null as the empty text; a text the host gives is never null.
            return TypeView('string | null' if ctx == 'param' else 'string')
        if name == '::std::basic_string_view':
            return TypeView('string')
        if name == '::std::source_location':
            return TypeView(skip=True)
        if name == '::std::optional':
            if args and decl_name(args[0]) == '::std::basic_string':
                return TypeView('string | null')
            if args and decl_name(args[0]) == '::Engine::ScriptBuffer':
                return TypeView(('ArrayBuffer' if ctx != 'param' else 'ArrayBuffer | Uint8Array') + ' | null')
            if args and decl_name(args[0]) == '::std::vector':
                inner = self.view(args[0], 'result' if ctx == 'owned' else ctx)
                return TypeView(f'{inner.ts} | null') if inner.ok else inner
            return TypeView(reason=f'optional of {args[0].spelling if args else "?"}')
        if name in ('::std::shared_ptr', '::std::weak_ptr'):
            if args and self.is_object(args[0]):
                return TypeView(self.class_ts(args[0].get_canonical().get_declaration()) + ' | null')
            return TypeView(reason=f'{declared.spelling}: only objects are shared')
        if name == '::std::vector':
            elem = args[0].get_canonical() if args else None
            if elem is not None and elem.kind in (TK.UCHAR, TK.CHAR_U) or (elem is not None and decl_name(elem) == '' and elem.spelling == 'unsigned char'):
                if ctx == 'owned':
                    return TypeView('HostList<number>')
                return TypeView('Uint8Array' if ctx != 'param' else 'ArrayLike<number> | ArrayBuffer')
            inner = self.view(elem, ctx if ctx != 'owned' else 'result') if elem is not None else TypeView(reason='?')
            if not inner.ok:
                return inner
            if ctx == 'owned':
                return TypeView(f'HostList<{inner.ts}>')
            return TypeView(f'Array<{inner.ts}>' if ctx != 'param' else f'ArrayLike<{inner.ts}>')
        if name in ('::std::map', '::std::unordered_map'):
            key = self.view(args[0], 'param' if ctx == 'param' else 'result')
            if key.ok and key.ts == 'string | null':
                key = TypeView('string')  # a map is keyed by texts, null among them or not
            value = self.view(args[1], 'param' if ctx == 'param' else 'result')
            if not key.ok:
                return key
            if not value.ok:
                return value
            if ctx == 'owned':
                return TypeView(f'HostMap<{key.ts}, {value.ts}>')
            return TypeView(f'Map<{key.ts}, {value.ts}>' if ctx != 'param' else
                            f'Map<{key.ts}, {value.ts}> | HostMap<{key.ts}, {value.ts}> | {{ [key: string]: {value.ts} }}')
        if name == '::Engine::Delegate':
            fn = self.function_ts(args[0]) if args else TypeView(reason='delegate')
            if not fn.ok:
                return fn
            alias = self.aliases.get(canonical(t))
            ts = alias or fn.ts
            return TypeView(f'{ts} | null' if ctx == 'param' else f'{ts} | null')
        if name == '::Engine::Event':
            params = []
            for i, a in enumerate(args):
                v = self.view(a, 'result')
                if not v.ok:
                    return v
                params.append(f'arg{i}: {v.ts}')
            return TypeView(f'HostEvent<({", ".join(params)}) => void>')
        if name == '::Engine::Task':
            inner = self.view(args[0], 'result') if args else TypeView('void')
            if not inner.ok:
                return inner
            return TypeView(f'Promise<{inner.ts}>')
        if name == '::Engine::TypeInfo':
            return TypeView('HostClass')
        if name == '::Engine::ScriptBuffer':
            return TypeView('ArrayBuffer' if ctx != 'param' else 'ArrayBuffer | Uint8Array')
        if self.is_object(t):
            return TypeView(self.class_ts(d))
        if is_project_decl(d, self.root) and d.kind in (CK.STRUCT_DECL, CK.CLASS_DECL):
            ts = script_full_name(d)
            return TypeView(f'Fields<{ts}>' if ctx == 'param' else ts)
        return TypeView(reason=f'type {declared.spelling}')

    def function_ts(self, fn):
        fn = fn.get_canonical()
        if fn.kind != TK.FUNCTIONPROTO:
            return TypeView(reason=f'delegate signature {fn.spelling}')
        params = []
        for i, a in enumerate(fn.argument_types()):
            v = self.view(a, 'result')
            if not v.ok:
                return v
            params.append(f'arg{i}: {v.ts}')
        r = self.view(fn.get_result(), 'result')
        if not r.ok:
            return r
        return TypeView(f'(({", ".join(params)}) => {r.ts})')


# ---- reading a folder -------------------------------------------------------------------------

def has_default(parm):
    tokens = [t.spelling for t in parm.get_tokens()]
    return '=' in tokens


def access(cursor):
    a = cursor.access_specifier
    if a == ci.AccessSpecifier.PUBLIC:
        return 'Public'
    if a == ci.AccessSpecifier.PROTECTED:
        return 'Protected'
    return 'Private'


class Generator:
    def __init__(self, root, headers, classifier):
        self.root = root
        self.headers = set(os.path.abspath(h) for h in headers)
        self.cls = classifier
        self.types = []        # registrations, in order
        self.seen = set()
        self.helpers = []      # helper functions for default arguments and constants
        self.api = []          # declarations for host.d.ts
        self.instantiations = {}

    def ours(self, cursor):
        f = cursor.location.file
        return f is not None and os.path.abspath(f.name) in self.headers

    def walk(self, cursor):
        for c in cursor.get_children():
            if c.kind == CK.NAMESPACE:
                if c.spelling in SKIP_NAMESPACES:
                    continue
                self.walk(c)
            elif not self.ours(c):
                continue
            elif c.kind in (CK.CLASS_DECL, CK.STRUCT_DECL) and c.is_definition():
                self.add_class(c, None)
            elif c.kind == CK.ENUM_DECL and c.is_definition():
                self.add_enum(c, None)
            elif c.kind in (CK.TYPE_ALIAS_DECL, CK.TYPEDEF_DECL):
                self.add_alias(c)

    def collect_aliases(self, cursor):
        """Delegate aliases anywhere in the translation unit, so members can name them."""
        for c in cursor.get_children():
            if c.kind == CK.NAMESPACE and c.spelling not in SKIP_NAMESPACES:
                self.collect_aliases(c)
            elif c.kind in (CK.TYPE_ALIAS_DECL, CK.TYPEDEF_DECL) and is_project_decl(c, self.root):
                t = c.underlying_typedef_type.get_canonical()
                if decl_name(t) == '::Engine::Delegate':
                    self.cls.aliases[canonical(t)] = script_full_name(c)

    def add_alias(self, c):
        if 'qv:no-script' in annotations(c):
            return
        t = c.underlying_typedef_type.get_canonical()
        if decl_name(t) != '::Engine::Delegate':
            return
        args = template_args(t)
        fn = self.cls.function_ts(args[0]) if args else TypeView(reason='?')
        if not fn.ok:
            return
        full = script_full_name(c)
        self.cls.aliases[canonical(t)] = full
        self.api.append({'kind': 'alias', 'namespace': script_namespace(c), 'name': c.spelling,
                         'ts': fn.ts[1:-1] if fn.ts.startswith('((') else fn.ts, 'doc': doc_of(c)})

    def add_enum(self, c, outer):
        full = script_full_name(c)
        if full in self.seen or 'qv:no-script' in annotations(c) or not c.spelling:
            return
        self.seen.add(full)
        name = cpp_name(c)
        values = [(e.spelling, e.enum_value, doc_of(e)) for e in c.get_children() if e.kind == CK.ENUM_CONSTANT_DECL]
        lines = [f'    Engine::Script::TypeBuilder<{name}> b(p);']
        if outer is not None:
            lines.append(f'    b.DeclaredIn<{cpp_name(outer)}>();')
        for v, _, _ in values:
            lines.append(f'    b.EnumValue("{v}", static_cast<int64_t>({name}::{v}));')
        lines.append('    b.Finish();')
        self.types.append((name, script_namespace(c), c.spelling, full, 'Enum', lines))
        self.api.append({'kind': 'enum', 'namespace': script_namespace(c), 'outer': outer_classes(c),
                         'name': c.spelling, 'doc': doc_of(c),
                         'values': [{'name': v, 'value': n, 'doc': d} for v, n, d in values]})

    def kind_of(self, c):
        if derives_object(c):
            return 'Class'
        if has_pure_virtual(c):
            return 'Interface'
        members = list(c.get_children())
        instance = [m for m in members if (m.kind == CK.FIELD_DECL) or
                    (m.kind == CK.CXX_METHOD and not m.is_static_method())]
        ctors = [m for m in members if m.kind == CK.CONSTRUCTOR]
        if not instance and (not ctors or all(m.is_deleted_method() for m in ctors)):
            return 'Static'
        return 'Value'

    def add_class(self, c, outer, template_base=None):
        full = script_full_name(c)
        if 'qv:no-script' in annotations(c) or not c.spelling or full in self.seen:
            return
        if template_args(c.type):
            return  # an explicit specialization of a template: bound only where used as a base
        self.seen.add(full)
        kind = self.kind_of(c)
        name = cpp_name(c)
        ns = script_namespace(c)
        lines = [f'    Engine::Script::TypeBuilder<{name}> b(p);']
        decl = {'kind': 'class', 'typeKind': kind, 'namespace': ns, 'outer': outer_classes(c), 'name': c.spelling,
                'doc': doc_of(c), 'base': None, 'implements': [], 'members': [], 'ctors': []}
        if outer is not None:
            lines.append(f'    b.DeclaredIn<{cpp_name(outer)}>();')
        self.add_bases(c, lines, decl)
        if c.is_abstract_record():
            lines.append('    b.Abstract();')
        self.add_members(c, name, c, lines, decl, kind, subst={})
        lines.append('    b.Finish();')
        self.types.append((name, ns, c.spelling, full, kind, lines))
        self.api.append(decl)
        for child in c.get_children():
            if child.access_specifier != ci.AccessSpecifier.PUBLIC:
                continue
            if child.kind in (CK.CLASS_DECL, CK.STRUCT_DECL) and child.is_definition():
                self.add_class(child, c)
            elif child.kind == CK.ENUM_DECL and child.is_definition():
                self.add_enum(child, c)

    def add_bases(self, c, lines, decl):
        for base in bases_of(c):
            if base.access_specifier != ci.AccessSpecifier.PUBLIC:
                continue
            bt = base.type.get_canonical()
            bd = base_decl(base)
            bname = canonical(base.type)
            if template_args(bt) and is_project_decl(bd, self.root):
                self.add_instantiation(base, bt)
            project_template = template_args(bt) and is_project_decl(bd, self.root)
            if derives_object(bd) or (project_template and not has_pure_virtual(bd)):
                if decl['base'] is None:
                    lines.append(f'    b.Base<{bname}>();')
                    decl['base'] = self.cls.class_ts(bd)
            elif is_polymorphic(bd) and is_project_decl(bd, self.root) and 'qv:no-script' not in annotations(bd):
                # An interface kept from the scripts is not listed: they have no name for it.
                lines.append(f'    b.Interface<{bname}>();')
                decl['implements'].append(self.cls.class_ts(bd))

    def add_instantiation(self, base, bt):
        """A class template used as a base, such as Singleton<App>: registered under its arguments."""
        spelled = canonical(bt)
        if spelled in self.instantiations:
            return
        specialization = bt.get_declaration()
        template = specialization
        ref = [c for c in base.get_children() if c.kind == CK.TEMPLATE_REF]
        if ref:
            template = ref[0].referenced
        params = [c.spelling for c in template.get_children() if c.kind == CK.TEMPLATE_TYPE_PARAMETER]
        args = [canonical(a) for a in template_args(bt)]
        subst = dict(zip(params, args))
        ts_name = self.cls.class_ts(specialization)
        self.instantiations[spelled] = ts_name
        short = template.spelling + '<' + ','.join(
            a.get_canonical().get_declaration().spelling for a in template_args(bt)) + '>'
        full = '.'.join(p for p in (script_namespace(template), short) if p)
        lines = [f'    Engine::Script::TypeBuilder<{spelled}> b(p);']
        decl = {'kind': 'class', 'typeKind': 'Class', 'namespace': script_namespace(template), 'outer': [],
                'name': ts_name.split('.')[-1], 'doc': doc_of(template), 'base': None, 'implements': [],
                'members': [], 'ctors': [], 'instantiation': True}
        self.add_bases(template, lines, decl)
        self.add_members(template, spelled, template, lines, decl, 'Class', subst, instantiation=True)
        lines.append('    b.Finish();')
        self.types.append((spelled, script_namespace(template), short, full, 'Class', lines))
        self.api.append(decl)

    # ---- members ----

    def sig_of(self, m, cls, subst, count=None):
        """The member pointer type of method `m` taking its first `count` parameters."""
        params = list(m.get_arguments())
        ret = self.spell(m.result_type, subst)
        args = ', '.join(self.spell(p.type, subst) for p in params)
        if m.is_static_method():
            return f'{ret} (*)({args})'
        quals = ' const' if m.is_const_method() else ''
        if re.search(r'\bnoexcept\b(?!\(false\))', m.type.spelling):
            quals += ' noexcept'
        return f'{ret} ({cls}::*)({args}){quals}'

    def spell(self, t, subst):
        s = canonical(t)
        for k, v in subst.items():
            s = re.sub(r'\b' + re.escape(k) + r'\b', v, s)
        if t.get_canonical().kind == TK.UNEXPOSED or 'type-parameter' in s:
            s = t.spelling
            for k, v in subst.items():
                s = re.sub(r'\b' + re.escape(k) + r'\b', v, s)
        return s

    def view(self, t, ctx, subst):
        if subst and (t.get_canonical().kind == TK.UNEXPOSED or 'type-parameter' in canonical(t)
                      or t.spelling in subst):
            # A template parameter: the argument's declaration decides.
            return TypeView(self.subst_ts(t.spelling, subst))
        return self.cls.view(t, ctx)

    def subst_ts(self, spelling, subst):
        base = re.sub(r'[&*\s]|const', '', spelling)
        arg = subst.get(base, base)
        return arg.split('::')[-1] if '::' not in arg else '.'.join(p for p in arg.split('::') if p)

    def add_members(self, c, cls, where, lines, decl, kind, subst, instantiation=False):
        methods = {}
        props = {}
        children = list(c.get_children())
        ctors = [m for m in children if m.kind == CK.CONSTRUCTOR and m.access_specifier == ci.AccessSpecifier.PUBLIC
                 and not m.is_deleted_method() and not m.is_copy_constructor() and not m.is_move_constructor()
                 and 'qv:no-script' not in annotations(m)]
        if not instantiation:
            self.add_ctors(c, cls, ctors, lines, decl, kind)
        # An override is bound with the base that declares it, unless only a base kept from the
        # scripts does: then the class is where scripts find it.
        seen_virtuals, hidden_virtuals = virtuals_of_bases(c) if not instantiation else (set(), set())
        for m in children:
            if m.kind == CK.CXX_METHOD:
                if m.access_specifier != ci.AccessSpecifier.PUBLIC or m.is_deleted_method():
                    continue
                if m.spelling.startswith('operator') or 'qv:no-script' in annotations(m):
                    continue
                if any(ch.kind == CK.CXX_OVERRIDE_ATTR for ch in m.get_children()) and not (
                        m.spelling in hidden_virtuals and m.spelling not in seen_virtuals):
                    continue
                if 'qv:property' in annotations(m):
                    props.setdefault(m.spelling, []).append(m)
                else:
                    methods.setdefault((m.spelling, m.is_static_method()), []).append(m)
            elif m.kind == CK.FIELD_DECL:
                self.add_field(m, cls, lines, decl, subst, static=False)
            elif m.kind == CK.VAR_DECL:
                self.add_field(m, cls, lines, decl, subst, static=True)
        # A member pointer is spelled without a cast only when nothing else shares the name: an overload
        # kept from scripts (private, deleted, QV_NO_SCRIPT, a template) still makes the name ambiguous.
        declared = {}
        for m in children:
            if m.kind in (CK.CXX_METHOD, CK.FUNCTION_TEMPLATE, CK.USING_DECLARATION):
                declared[m.spelling] = declared.get(m.spelling, 0) + 1
        for (mname, static), overloads in methods.items():
            self.add_method(mname, static, overloads, cls, lines, decl, subst, declared.get(mname, 0) > 1)
        for pname, accessors in props.items():
            self.add_property(pname, accessors, cls, lines, decl, subst)
        if kind in ('Class',) and not c.is_abstract_record():
            has_default = any(m.is_default_constructor() for m in ctors) or not [
                m for m in children if m.kind == CK.CONSTRUCTOR]
            if has_default and not instantiation:
                lines.append('    b.Creatable();')

    def add_ctors(self, c, cls, ctors, lines, decl, kind):
        if kind in ('Static', 'Interface') or c.is_abstract_record():
            return
        sigs = []
        if not [m for m in c.get_children() if m.kind == CK.CONSTRUCTOR]:
            sigs.append('Engine::Script::Ctor<>')
            decl['ctors'].append({'params': [], 'doc': ''})
        for m in ctors:
            params = list(m.get_arguments())
            views = []
            for p in params:
                v = self.cls.view(p.type, 'param')
                if v.skip:
                    break
                if not v.ok:
                    ERRORS.add(p, f'parameter {p.spelling} of {c.spelling}: {v.reason} cannot cross to scripts')
                    return
                views.append((p, v))
            first_default = next((i for i, (p, _) in enumerate(views) if has_default(p)), len(views))
            for n in range(len(views), first_default - 1, -1):
                sigs.append('Engine::Script::Ctor<' + ', '.join(canonical(p.type) for p, _ in views[:n]) + '>')
            decl['ctors'].append({'params': [{'name': p.spelling, 'ts': v.ts, 'optional': i >= first_default}
                                             for i, (p, v) in enumerate(views)], 'doc': doc_of(m)})
        if sigs:
            lines.append(f'    b.Constructors<{", ".join(sigs)}>();')

    def add_method(self, mname, static, overloads, cls, lines, decl, subst, shared_name=False):
        pointers = []
        for m in overloads:
            params = list(m.get_arguments())
            views = []
            skip_from = len(params)
            for i, p in enumerate(params):
                v = self.view(p.type, 'param', subst)
                if v.skip:
                    skip_from = i
                    break
                if not v.ok:
                    ERRORS.add(p, f'parameter {p.spelling} of {mname}: {v.reason} cannot cross to scripts')
                    return
                views.append((p, v))
            r = self.view(m.result_type, 'result', subst)
            if not r.ok:
                ERRORS.add(m, f'result of {mname}: {r.reason} cannot cross to scripts')
                return
            first_default = next((i for i, (p, _) in enumerate(views) if has_default(p)), len(views))
            full_arity = len(params)
            single = (len(overloads) == 1 and not shared_name and skip_from == full_arity
                      and first_default == full_arity)
            if single:
                pointers.append(f'&{cls}::{mname}')
            else:
                if skip_from == full_arity:
                    pointers.append(f'static_cast<{self.sig_of(m, cls, subst)}>(&{cls}::{mname})')
                for n in range(min(skip_from, full_arity) - (1 if skip_from == full_arity else 0),
                               first_default - 1, -1):
                    pointers.append(self.default_helper(m, cls, n, subst))
            decl['members'].append({
                'kind': 'method', 'name': mname, 'static': static, 'doc': doc_of(m), 'returns': r.ts,
                'params': [{'name': p.spelling or f'arg{i}', 'ts': v.ts, 'optional': i >= first_default}
                           for i, (p, v) in enumerate(views)]})
        if pointers:
            lines.append(f'    b.Method<{", ".join(pointers)}>("{mname}");')

    def default_helper(self, m, cls, n, subst):
        index = len(self.helpers)
        name = f'Call{index}_{m.spelling}'
        params = list(m.get_arguments())[:n]
        ret = self.spell(m.result_type, subst)
        decls = ', '.join(f'{self.spell(p.type, subst)} a{i}' for i, p in enumerate(params))
        passes = ', '.join(f'std::forward<decltype(a{i})>(a{i})' for i, p in enumerate(params))
        if m.is_static_method():
            self.helpers.append(f'static {ret} {name}({decls}) {{ return {cls}::{m.spelling}({passes}); }}')
        else:
            self_type = f'const {cls}' if m.is_const_method() else cls
            sep = ', ' if decls else ''
            self.helpers.append(f'static {ret} {name}(Engine::Script::This<{self_type}> aThis{sep}{decls}) '
                                f'{{ return aThis.self.{m.spelling}({passes}); }}')
        return f'&{name}'

    def add_property(self, pname, accessors, cls, lines, decl, subst):
        getter = next((m for m in accessors if len(list(m.get_arguments())) == 0), None)
        setter = next((m for m in accessors if len(list(m.get_arguments())) == 1), None)
        if getter is None:
            ERRORS.add(accessors[0], f'property {pname} has no getter')
            return
        r = self.view(getter.result_type, 'result', subst)
        if not r.ok:
            ERRORS.add(getter, f'property {pname}: {r.reason} cannot cross to scripts')
            return
        parts = [f'static_cast<{self.sig_of(getter, cls, subst)}>(&{cls}::{pname})']
        if setter is not None:
            v = self.view(list(setter.get_arguments())[0].type, 'param', subst)
            if not v.ok:
                ERRORS.add(setter, f'property {pname}: {v.reason} cannot cross to scripts')
                return
            parts.append(f'static_cast<{self.sig_of(setter, cls, subst)}>(&{cls}::{pname})')
        lines.append(f'    b.Property<{", ".join(parts)}>("{pname}");')
        member = {'kind': 'property', 'name': pname, 'static': getter.is_static_method(),
                  'readonly': setter is None, 'ts': r.ts, 'doc': doc_of(getter)}
        if setter is not None and (is_live_view(r.ts) or v.ts == 'string | null'):
            member['tsSet'] = v.ts
        decl['members'].append(member)

    def add_field(self, m, cls, lines, decl, subst, static):
        if m.kind == CK.FIELD_DECL and m.is_bitfield():
            return
        t = m.type.get_canonical()
        if t.kind in (TK.LVALUEREFERENCE, TK.RVALUEREFERENCE):
            return
        public = m.access_specifier == ci.AccessSpecifier.PUBLIC and 'qv:no-script' not in annotations(m)
        if not public and not static and m.is_mutable_field():
            return  # a cache of the object's own state: clones, templates and the heap dump leave it out
        const_static = static and (t.is_const_qualified() or any(tok.spelling == 'constexpr' for tok in m.get_tokens()))
        if not public:
            if not static:
                lines.append(f'    b.HiddenField<&{cls}::{m.spelling}>("{m.spelling}", Engine::Access::{access(m)});')
            return
        v = self.view(m.type, 'field', subst)
        event = decl_name(t) == '::Engine::Event'
        if not v.ok:
            ERRORS.add(m, f'field {m.spelling}: {v.reason} cannot cross to scripts')
            return
        if const_static:
            index = len(self.helpers)
            getter = f'Constant{index}_{m.spelling}'
            self.helpers.append(f'static {self.spell(m.type, subst).replace("const ", "")} {getter}() '
                                f'{{ return {cls}::{m.spelling}; }}')
            lines.append(f'    b.Property<&{getter}>("{m.spelling}");')
        else:
            lines.append(f'    b.Field<&{cls}::{m.spelling}>("{m.spelling}");')
        # An object's own lists and maps are live views; a record's are copied with it.
        container = not static and decl_name(t) in ('::std::vector', '::std::map', '::std::unordered_map')
        owned = container and decl['typeKind'] != 'Value'
        ts = self.cls.view(m.type, 'owned').ts if owned and self.cls.view(m.type, 'owned').ok else v.ts
        readonly = const_static or event or t.is_const_qualified()
        member = {'kind': 'event' if event else 'field', 'name': m.spelling, 'static': static,
                  'readonly': readonly, 'ts': ts, 'doc': doc_of(m)}
        if (owned or decl_name(t) == '::std::basic_string') and not readonly:
            member['tsSet'] = self.cls.view(m.type, 'param').ts
        if container and not owned:
            member['tsIn'] = self.cls.view(m.type, 'param').ts  # what a plain object may hold in its place
        decl['members'].append(member)

    # ---- output ----

    def bind_cpp(self, includes, library):
        out = ['// Generated by tools/bindgen from the headers of this folder. Do not edit.',
               '#include "base/TypeLibrary.h"', '#include "platform/script/Binder.h"', '']
        out += [f'#include "{inc}"' for inc in includes]
        out += ['', 'namespace {', '']
        out += self.helpers
        out.append('')
        for i, (name, ns, short, full, kind, lines) in enumerate(self.types):
            out.append(f'void Build{i}(Engine::TypeInfo::Parts& p) {{')
            out += lines
            out.append('}')
            out.append(f'const Engine::TypeInfo* const gType{i} = Engine::Script::Register<{name}>('
                       f'"{ns}", "{short}", "{full}", Engine::TypeKind::{kind}, &Build{i});')
            out.append('')
        if self.types:
            # Every type of this folder names the folder as its library.
            names = ', '.join(f'gType{i}' for i in range(len(self.types)))
            out.append(f'const bool gLibrary = Engine::TypeLibrary::Set({{{names}}}, "{library}");')
            out.append('')
        out.append('}  // namespace')
        return '\n'.join(out) + '\n'


def compile_flags(compdb_path, root, folder):
    with open(compdb_path) as fh:
        entries = json.load(fh)
    prefix = os.path.abspath(os.path.join(root, 'src', folder)) + os.sep
    chosen = None
    for e in entries:
        if os.path.abspath(e['file']).startswith(prefix):
            chosen = e
            break
    if chosen is None and entries:
        chosen = entries[0]
    flags = []
    if chosen:
        args = chosen.get('arguments') or shlex.split(chosen['command'])
        i = 0
        while i < len(args):
            a = args[i]
            if a in ('-I', '-isystem', '-D', '-include'):
                flags += [a, args[i + 1]]
                i += 2
                continue
            if a.startswith(('-I', '-D', '-isystem', '-std=')):
                flags.append(a)
            i += 1
    return flags


def folder_command(ns):
    root = os.path.abspath(ns.root)
    with open(ns.headers) as fh:
        headers = [h.strip() for h in fh if h.strip()]
    include_root = os.path.abspath(ns.include_root or os.path.join(root, 'src'))
    flags = compile_flags(ns.compdb, root, ns.folder) if os.path.exists(ns.compdb) else []
    flags = [f for f in flags if not f.startswith('-std=')]
    flags += ['-x', 'c++', '-std=c++20', '-DQV_BINDGEN', '-I' + include_root, '-I' + os.path.join(root, 'src'),
              '-Wno-unknown-attributes', '-Wno-ignored-attributes']
    resource = '/usr/lib/llvm-19/lib/clang/19/include'
    if os.path.isdir(resource):
        flags += ['-isystem', resource]
    includes = sorted(os.path.relpath(h, include_root) for h in headers)
    umbrella = ''.join(f'#include "{inc}"\n' for inc in includes)
    index = ci.Index.create()
    tu = index.parse('qv_umbrella.cpp', args=flags, unsaved_files=[('qv_umbrella.cpp', umbrella)],
                     options=ci.TranslationUnit.PARSE_SKIP_FUNCTION_BODIES)
    fatal = [d for d in tu.diagnostics if d.severity >= ci.Diagnostic.Error]
    if fatal:
        for d in fatal[:20]:
            print(f'{d.location.file}:{d.location.line}: error: {d.spelling}', file=sys.stderr)
        return 1
    gen = Generator(root, headers, Classifier(root))
    gen.collect_aliases(tu.cursor)
    gen.walk(tu.cursor)
    if ERRORS.items:
        print('\n'.join(ERRORS.items), file=sys.stderr)
        return 1
    os.makedirs(ns.out, exist_ok=True)
    # A folder's library is named by its path in the tree: "host/devtools", or "tests/..." for fixtures.
    library = os.path.normpath(os.path.relpath(os.path.join(root, 'src', ns.folder), root))
    if library.startswith('src' + os.sep):
        library = library[len('src' + os.sep):]
    write_if_changed(os.path.join(ns.out, 'bind.cpp'), gen.bind_cpp(includes, library.replace(os.sep, '/')))
    write_if_changed(os.path.join(ns.out, 'api.json'), json.dumps(gen.api, indent=1) + '\n')
    return 0


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path) as fh:
            if fh.read() == text:
                os.utime(path)
                return
    with open(path, 'w') as fh:
        fh.write(text)


# ---- host.d.ts ----------------------------------------------------------------------------------

PRELUDE = '''// Generated by tools/bindgen from the host's headers. Do not edit.

/** The global object of the script environment. */
declare var global: typeof globalThis & { [name: string]: any };
/** Writes to the host's log: debug, info (log), warn and error. */
declare const console: {
  log(...values: unknown[]): void; info(...values: unknown[]): void; debug(...values: unknown[]): void;
  warn(...values: unknown[]): void; error(...values: unknown[]): void;
};
/** Loads a CommonJS module by path ("Game/Game" reads Game/Game.js); relative paths work. */
declare function require(name: string): any;
declare var module: { exports: any; id: string; filename: string; loaded: boolean };
declare var exports: any;

declare module 'host' {
  /** A class of the host, given where a type argument is expected. */
  export type HostClass = abstract new (...args: any[]) => any;
  /** A host event: handlers are added and removed by function identity. */
  export interface HostEvent<F> { add(handler: F): void; remove(handler: F): void; }
  /** A live view of a list that a host object owns. */
  export interface HostList<T> extends Iterable<T> { readonly length: number; [index: number]: T; push(...items: T[]): number; }
  /** A live view of a map that a host object owns. */
  export interface HostMap<K, V> extends Iterable<[K, V]> {
    readonly size: number; get(key: K): V | undefined; set(key: K, value: V): this; has(key: K): boolean;
    entries(): IterableIterator<[K, V]>; keys(): IterableIterator<K>; values(): IterableIterator<V>;
    forEach(fn: (value: V, key: K, map: HostMap<K, V>) => void, self?: any): void;
  }
'''


def is_live_view(ts):
    return ts.startswith('HostList<') or ts.startswith('HostMap<')


def jsdoc(doc, indent):
    if not doc:
        return []
    lines = doc.split('\n')
    if len(lines) == 1:
        return [f'{indent}/** {lines[0]} */']
    return [f'{indent}/**'] + [f'{indent} * {l}'.rstrip() for l in lines] + [f'{indent} */']


TS_RESERVED = {'delete', 'new', 'function', 'default', 'in', 'var', 'class', 'enum', 'export', 'import', 'super',
               'this', 'typeof', 'void', 'with', 'yield', 'return', 'switch', 'case', 'break', 'continue', 'do',
               'else', 'for', 'if', 'while', 'try', 'catch', 'finally', 'throw', 'const', 'let', 'extends',
               'instanceof', 'debugger', 'null', 'true', 'false'}


def param_list(params):
    out = []
    for i, p in enumerate(params):
        name = p['name'] if p['name'] and p['name'] not in TS_RESERVED else f'arg{i}'
        out.append(f'{name}{"?" if p["optional"] else ""}: {p["ts"]}')
    return ', '.join(out)


def class_lines(d, indent):
    lines = jsdoc(d.get('doc', ''), indent)
    heads = ''
    if d.get('base'):
        heads += f' extends {d["base"]}'
    # Interfaces merge into the class's declaration below: their members sit on its prototype.
    if d['typeKind'] == 'Interface':
        lines.append(f'{indent}export interface {d["name"]}{" extends " + ", ".join(d["implements"]) if d["implements"] else ""} {{')
    else:
        abstract = 'abstract ' if d['typeKind'] in ('Static',) else ''
        lines.append(f'{indent}export {abstract}class {d["name"]}{heads} {{')
    inner = indent + '  '
    if d['typeKind'] != 'Interface':
        if d['ctors']:
            for c in d['ctors']:
                lines += jsdoc(c['doc'], inner)
                lines.append(f'{inner}constructor({param_list(c["params"])});')
        else:
            lines.append(f'{inner}protected constructor();')
    for m in d['members']:
        lines += jsdoc(m.get('doc', ''), inner)
        static = 'static ' if m.get('static') and d['typeKind'] != 'Interface' else ''
        if m['kind'] == 'method':
            lines.append(f'{inner}{static}{m["name"]}({param_list(m["params"])}): {m["returns"]};')
        elif m.get('tsSet') and m['tsSet'] != m['ts']:
            # A live view reads as the view and is replaced by any list (or map) of the same items.
            lines.append(f'{inner}{static}get {m["name"]}(): {m["ts"]};')
            lines.append(f'{inner}{static}set {m["name"]}(aValue: {m["tsSet"]});')
        else:
            ro = 'readonly ' if m.get('readonly') else ''
            lines.append(f'{inner}{static}{ro}{m["name"]}: {m["ts"]};')
    lines.append(f'{indent}}}')
    if d['typeKind'] != 'Interface' and d.get('implements'):
        lines.append(f'{indent}export interface {d["name"]} extends {", ".join(d["implements"])} {{}}')
    return lines


def dts_command(ns):
    decls = []
    for path in ns.api:
        with open(path) as fh:
            decls += json.load(fh)
    # namespace path -> lines; nested types go into a namespace named after their outer class
    groups = {}
    for d in decls:
        path = [p for p in d['namespace'].split('.') if p] + d.get('outer', [])
        groups.setdefault(tuple(path), []).append(d)
    # A record's data fields, as a plain object: accepted wherever the record is.
    for d in decls:
        if d['kind'] == 'class' and d['typeKind'] == 'Value':
            fields = [m for m in d['members'] if m['kind'] == 'field' and not m.get('static')]
            path = [p for p in d['namespace'].split('.') if p] + d.get('outer', []) + [d['name']]
            groups.setdefault(tuple(path), []).append({'kind': 'fields', 'fields': fields, 'doc': ''})
    out = [PRELUDE]
    for path in sorted(groups):
        indent = '  '
        if path:
            out.append(f'  export namespace {".".join(path)} {{')
            indent = '    '
        for d in groups[path]:
            if d['kind'] == 'enum':
                out += jsdoc(d.get('doc', ''), indent)
                out.append(f'{indent}export enum {d["name"]} {{')
                for v in d['values']:
                    out += jsdoc(v.get('doc', ''), indent + '  ')
                    out.append(f'{indent}  {v["name"]} = {v["value"]},')
                out.append(f'{indent}}}')
            elif d['kind'] == 'fields':
                out.append(f'{indent}/** The data fields of a {path[-1]}: a plain object with them is accepted. */')
                body = ' '.join(f'{m["name"]}: {m.get("tsIn", m["ts"])};' for m in d['fields'])
                out.append(f'{indent}export interface Fields {{ {body} }}')
            elif d['kind'] == 'alias':
                out += jsdoc(d.get('doc', ''), indent)
                out.append(f'{indent}export type {d["name"]} = {d["ts"]};')
            else:
                out += class_lines(d, indent)
        if path:
            out.append('  }')
    out.append('}')
    # Hand-kept declarations of what no header binds (the native library's script modules).
    for path in ns.fragment or []:
        with open(path) as fh:
            out += ['', fh.read().rstrip('\n')]
    text = re.sub(r'Fields<([\w.$]+)>', r'\1.Fields', '\n'.join(out)) + '\n'
    write_if_changed(ns.out, text)
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest='command', required=True)
    f = sub.add_parser('folder')
    f.add_argument('--root', required=True)
    f.add_argument('--folder', required=True)
    f.add_argument('--headers', required=True)
    f.add_argument('--out', required=True)
    f.add_argument('--compdb', required=True)
    f.add_argument('--include-root')
    d = sub.add_parser('dts')
    d.add_argument('--out', required=True)
    d.add_argument('--fragment', action='append', help='a .d.ts file appended as it is')
    d.add_argument('api', nargs='*')
    ns = parser.parse_args()
    if ns.command == 'folder':
        return folder_command(ns)
    return dts_command(ns)


if __name__ == '__main__':
    sys.exit(main())
