#!/usr/bin/env python3
"""The generator on a small folder: a new public method appears in the bindings and the declarations
with no other edit, and a member that cannot cross fails with its file and line."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
BINDGEN = os.path.join(HERE, 'bindgen.py')

HEADER = '''#pragma once
#include <cstdint>
#include <string>
#include <map>
#include <vector>
#include "base/Markers.h"
#include "base/Object.h"
namespace Demo {
/// A lamp.
class Lamp : public Engine::Object {
public:
    /// Turns it on.
    void On(int aLevel = 3);
%s
};
}
'''


class FolderTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name
        self.folder = os.path.join(self.root, 'src', 'demo')
        os.makedirs(self.folder)
        self.header = os.path.join(self.folder, 'Lamp.h')
        self.out = os.path.join(self.root, 'gen')
        self.compdb = os.path.join(self.root, 'compile_commands.json')
        with open(self.compdb, 'w') as fh:
            json.dump([{'directory': self.root, 'file': os.path.join(self.folder, 'Lamp.cpp'),
                        'command': f'c++ -I{REPO}/src -std=c++20 -c Lamp.cpp'}], fh)
        with open(os.path.join(self.root, 'headers.txt'), 'w') as fh:
            fh.write(self.header + '\n')

    def tearDown(self):
        self.tmp.cleanup()

    def generate(self, extra):
        with open(self.header, 'w') as fh:
            fh.write(HEADER % extra)
        return subprocess.run([sys.executable, BINDGEN, 'folder', '--root', self.root, '--folder', 'demo',
                               '--headers', os.path.join(self.root, 'headers.txt'), '--out', self.out,
                               '--compdb', self.compdb], capture_output=True, text=True)

    def declarations(self):
        dts = os.path.join(self.root, 'host.d.ts')
        subprocess.run([sys.executable, BINDGEN, 'dts', '--out', dts, os.path.join(self.out, 'api.json')], check=True)
        with open(dts) as fh:
            return fh.read()

    def read(self, name):
        with open(os.path.join(self.out, name)) as fh:
            return fh.read()

    def test_a_new_public_method_shows_up_everywhere(self):
        self.assertEqual(self.generate('').returncode, 0)
        self.assertNotIn('Dim', self.read('bind.cpp'))
        result = self.generate('    /// Dims it, in percent.\n    float Dim(float aPercent) const { return aPercent; }')
        self.assertEqual(result.returncode, 0, result.stderr)
        bind = self.read('bind.cpp')
        self.assertIn('b.Method<&::Demo::Lamp::Dim>("Dim");', bind)
        # The default argument becomes a shorter overload that the compiler completes.
        self.assertIn('"On"', bind)
        text = self.declarations()
        self.assertIn('Dim(aPercent: number): number;', text)
        self.assertIn('/** Dims it, in percent. */', text)
        self.assertIn('On(aLevel?: number): void;', text)

    def test_a_member_that_cannot_cross_fails_with_file_and_line(self):
        result = self.generate('    void Raw(int* aValues);')
        self.assertEqual(result.returncode, 1)
        self.assertIn('Lamp.h:14: error: parameter aValues of Raw', result.stderr)

    def test_lists_an_object_owns_read_as_live_views_and_take_any_list(self):
        result = self.generate('    std::vector<uint8_t> bits;\n'
                               '    QV_PROPERTY std::vector<float>& Weights() { return mWeights; }\n'
                               '    QV_PROPERTY void Weights(const std::vector<float>& aWeights) { mWeights = aWeights; }\n'
                               '    struct Tally { std::vector<int> counts; };\n'
                               'private:\n    std::vector<float> mWeights;')
        self.assertEqual(result.returncode, 0, result.stderr)
        text = self.declarations()
        self.assertIn('get bits(): HostList<number>;', text)
        self.assertIn('set bits(aValue: ArrayLike<number> | ArrayBuffer);', text)
        self.assertIn('get Weights(): HostList<number>;', text)
        self.assertIn('set Weights(aValue: ArrayLike<number>);', text)
        # A record's list is copied with the record: an array to read, any list in a plain object.
        self.assertIn('counts: Array<number>;', text)
        self.assertIn('export interface Fields { counts: ArrayLike<number>; }', text)

    def test_texts_take_null_in_and_give_a_text_out(self):
        result = self.generate('    std::string label;\n'
                               '    QV_PROPERTY std::string Name() const { return mName; }\n'
                               '    QV_PROPERTY void Name(const std::string& aName) { mName = aName; }\n'
                               '    std::string Rename(const std::string& aName, std::string& aOld);\n'
                               '    void Tag(const std::map<std::string, int>& aTags);\n'
                               'private:\n    std::string mName;')
        self.assertEqual(result.returncode, 0, result.stderr)
        text = self.declarations()
        self.assertIn('get label(): string;', text)
        self.assertIn('set label(aValue: string | null);', text)
        self.assertIn('get Name(): string;', text)
        self.assertIn('set Name(aValue: string | null);', text)
        self.assertIn('Rename(aName: string | null, aOld: { value: string | null }): string;', text)
        self.assertIn('Tag(aTags: Map<string, number> | HostMap<string, number> | { [key: string]: number }): void;',
                      text)

    def test_an_override_of_an_interface_kept_from_scripts_is_bound_on_the_class(self):
        result = self.generate('};\n'
                               'class QV_NO_SCRIPT ISwitch {\npublic:\n    virtual ~ISwitch() = default;\n'
                               '    virtual void Flip() = 0;\n};\n'
                               'class Switch : public Engine::Object, public ISwitch {\npublic:\n'
                               '    void Flip() override {}\n    std::string ToString() const override;')
        self.assertEqual(result.returncode, 0, result.stderr)
        bind = self.read('bind.cpp')
        self.assertIn('b.Method<&::Demo::Switch::Flip>("Flip");', bind)
        self.assertNotIn('"ToString"', bind)  # bound with Engine.Object, which declares it
        self.assertNotIn('ISwitch', self.declarations())

    def test_private_and_marked_members_stay_out_of_scripts(self):
        result = self.generate('    QV_NO_SCRIPT void Secret(int* a);\nprivate:\n    int mLevel = 0;\n    void Hidden();')
        self.assertEqual(result.returncode, 0, result.stderr)
        bind = self.read('bind.cpp')
        self.assertNotIn('Secret', bind)
        self.assertNotIn('"Hidden"', bind)
        self.assertIn('b.HiddenField<&::Demo::Lamp::mLevel>("mLevel", Engine::Access::Private);', bind)

    def test_an_overload_kept_from_scripts_still_picks_the_bound_one_by_type(self):
        for hidden in ('    QV_NO_SCRIPT void Dim(int* aValues);', '    void Dim(double) = delete;',
                       'private:\n    void Dim(int* aValues);',
                       '    template <class T>\n    void Dim(T* aValues) {}'):
            result = self.generate('    void Dim(int aLevel);\n' + hidden)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertIn('b.Method<static_cast<void (::Demo::Lamp::*)(int)>(&::Demo::Lamp::Dim)>("Dim");',
                          self.read('bind.cpp'), hidden)


if __name__ == '__main__':
    unittest.main()
