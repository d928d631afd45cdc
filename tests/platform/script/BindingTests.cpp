#include <chrono>
#include <thread>
#include "ScriptTestSupport.h"

#include "fixture/Gadget.h"

namespace Engine::Testing {
namespace {

class BindingTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        Eval("global.T = require('host').Quorvalin.Tests; global.host = require('host');");
    }
};

struct Case {
    const char* script;
    const char* expected;
};

// Each row is a script whose text result is compared; together they cover every shape of member.
const Case kCases[] = {
    // constructors, overloads and default arguments
    {"const g = new T.Gadget(); [g.name, g.size].join()", "gadget,1"},
    {"const g = new T.Gadget('x'); [g.name, g.size].join()", "x,7"},
    {"const g = new T.Gadget('x', 3); g.size", "3"},
    {"const g = new T.Gadget(); [g.Add(2, 3), g.Add('a', 'b')].join()", "5,ab"},
    {"const g = new T.Gadget(); [g.Sum(1), g.Sum(1, 2), g.Sum(1, 2, 3)].join()", "111,103,6"},
    {"T.Gadget.Where('here')", "here@1"},
    {"const g = new T.Gadget(); [g.Twice(4), g.Twice.length].join()", "8,1"},
    // statics, constants, fields and properties
    {"T.Gadget.Mul(1.5, 4)", "6"},
    {"T.Gadget.sCreated = 5; T.Gadget.sCreated", "5"},
    {"T.Gadget.kLimit", "99"},
    {"const g = new T.Gadget(); g.Volume = -3; const a = g.Volume; g.Volume = 2.5; [a, g.Volume, g.Hidden].join()",
     "0,2.5,42"},
    {"const g = new T.Gadget(); g.Hidden = 1; g.Hidden", "42"},
    {"const g = new T.Gadget(); g.big = 5; typeof g.big + ':' + g.big", "bigint:5"},
    {"const g = new T.Gadget(); g.big = 2n ** 62n; g.big === 2n ** 62n", "true"},
    // enumerations and nested types
    {"[T.Gadget.Mode.Busy, new T.Gadget().mode].join()", "3,0"},
    {"const s = new T.Gadget.Settings(); [s.level, s.label].join()", "1,none"},
    {"const g = new T.Gadget(); g.Apply({ level: 4, label: 'hi' }); const c = g.Current(); [c.level, c.label, c "
     "instanceof T.Gadget.Settings].join()",
     "4,hi,true"},
    // records copied by value; plain objects accepted; methods write back
    {"const g = new T.Gadget(); const w = g.where; w.x = 9; g.where.x", "0"},
    {"const g = new T.Gadget(); g.where = { x: 3, y: 4 }; g.where.Length()", "5"},
    {"const p = new T.Point(1, 2); p.Scale(3); [p.x, p.y].join()", "3,6"},
    {"const p = T.Point.Add({ x: 1, y: 2 }, new T.Point(10, 20)); [p.x, p.y, p instanceof T.Point].join()",
     "11,22,true"},
    // objects: one wrapper per object, null, references
    {"const g = new T.Gadget(); g.Self() === g && g.Me() === g", "true"},
    {"const g = new T.Gadget('a'); g.next = new T.Gadget('b'); g.next.name + (g.next === g.next)", "btrue"},
    {"const g = new T.Gadget(); [g.NameOrNone(null), g.NameOrNone(undefined), g.NameOrNone(new T.Gadget('z'))].join()",
     "none,none,z"},
    {"const g = new T.Gadget(); try { g.Name(null); 'no' } catch (e) { e.message }", "invalid arguments to Name"},
    {"const g = new T.Gadget(); g.Make('m').name", "m"},
    // null where a plain text is taken reads as the empty text, unless an overload takes the null itself
    {"const g = new T.Gadget(null); g.name = undefined; const a = g.name; g.name = null; [a === '', g.name === '', "
     "g.Add(null, 'b'), T.Gadget.Where(null), g.Make(null).name === ''].join()",
     "true,true,b,@1,true"},
    {"const g = new T.Gadget(); [g.Describe(null), g.Describe(undefined), g.Describe('t'), g.Describe(g)].join()",
     "no gadget,no gadget,text:t,gadget"},
    {"const g = new T.Gadget(); g.counts = { '': 1 }; const r = { value: 0 }; g.Apply({ level: 2, label: null }); "
     "[g.TryGet(null, r), r.value, g.Current().label === ''].join()",
     "true,1,true"},
    {"const g = new T.Gadget(); try { g.Add(null, 1); 'no' } catch (e) { e.message }", "invalid arguments to Add"},
    // inheritance, virtual dispatch, interfaces and template bases
    {"const z = new T.Gizmo(); [z instanceof T.Gadget, z.Kind(), T.Gadget.prototype.Kind.call(z), z.Extra()].join()",
     "true,gizmo,gizmo,5"},
    {"new T.Gizmo().Greet('you')", "hello you"},
    {"T.Counter.Instance === T.Counter.Instance && T.Counter.Instance.Next() + T.Counter.Instance.Next()", "3"},
    {"class Mine extends T.Gadget { Kind() { return 'mine'; } } const m = new Mine('q'); [m.name, m.Kind(), m "
     "instanceof T.Gadget].join()",
     "q,mine,true"},
    // out and ref parameters
    {"const g = new T.Gadget(); g.counts.set('k', 4); const r = { value: 0 }; [g.TryGet('k', r), r.value, "
     "g.TryGet('no', r)].join()",
     "true,4,false"},
    // lists and maps: results are copies, owned ones are live views
    {"const g = new T.Gadget(); const w = g.Words(); w.push('c'); [w.length, g.Words().length].join()", "3,2"},
    {"const g = new T.Gadget(); g.numbers.push(1, 2); g.Numbers()[1] = 5; [g.numbers.length, "
     "[...g.numbers].join('+')].join()",
     "2,1+5"},
    {"const g = new T.Gadget(); g.numbers = [4, 5, 6]; g.numbers.map(n => n * 2).join()", "8,10,12"},
    {"const g = new T.Gadget(); g.counts = new Map([['a', 1]]); g.counts.set('b', 2); const m = g.Counts(); [m "
     "instanceof Map, m.get('b'), g.counts.size, g.counts.has('a')].join()",
     "true,2,2,true"},
    {"const g = new T.Gadget(); g.counts = { z: 26 }; g.counts.get('z')", "26"},
    // a plain object gives what Object.entries gives: own enumerable keys, as text, through getters
    {"const g = new T.Gadget(); g.counts = { 10: 1, 2: 2, b: 3 }; [...g.Counts().keys()].join()", "10,2,b"},
    {"const g = new T.Gadget(); const o = Object.create({ inherited: 1 }); o.own = 2; Object.defineProperty(o, "
     "'hidden', { value: 3 }); o[Symbol('s')] = 4; g.counts = o; [...g.Counts().keys()].join()",
     "own"},
    {"const g = new T.Gadget(); g.counts = { get x() { return 7; } }; g.counts.get('x')", "7"},
    // whole-number keys read from the key's text, index keys or not: '007' is 7, 'x' is 0, 2^32 + 1 wraps to 1
    {"new T.Gadget().Entries({ 7: 1, '007': 2, '-3': 3, 4294967297: 4, x: 5, 2147483648: 6 })",
     "-2147483648:6,-3:3,0:5,1:4,7:2"},
    {"const a = new T.Gadget(); a.counts.set('q', 5); const b = new T.Gadget(); b.counts = a.counts; "
     "[b.counts.get('q'), b.counts.size].join()",
     "5,1"},
    // bytes
    {"const g = new T.Gadget(); const b = g.Bytes(new Uint8Array([1, 2, 3])); [b instanceof Uint8Array, "
     "Array.from(b).join('')].join()",
     "true,321"},
    {"const g = new T.Gadget(); const b = g.Buffer(new Uint8Array([9, 9]).buffer); [b instanceof ArrayBuffer, "
     "Array.from(new Uint8Array(b)).join('')].join()",
     "true,992"},
    // owned byte and float lists are live views as well; assigning a list replaces the host's
    {"const g = new T.Gadget(); g.bits = [1, 2, 3]; const v = g.bits; v[0] = 300; v.push(7); [v instanceof "
     "Uint8Array, g.bits.length, [...g.bits].join('+')].join()",
     "false,4,44+2+3+7"},
    {"const g = new T.Gadget(); g.weights = [0.5]; const w = g.weights; w[0] += 1; const was = w[0]; g.weights = "
     "new Float32Array([2, 3]); [was, w.length, [...w].join('+')].join()",
     "1.5,2,2+3"},
    {"const g = new T.Gadget(); const m = g.Mask; g.Mask = new Uint8Array([9, 8]).buffer; m[1] = 1; [g.MaskSize(), "
     "m[0], g.Mask[1]].join()",
     "2,9,1"},
    {"const a = new T.Gadget(); const b = new T.Gadget(); a.bits = [1, 2]; b.bits = a.bits; a.bits[0] = 7; a.bits = "
     "a.bits; [b.bits[0], a.bits[0], a.bits.length].join()",
     "1,7,2"},
    {"const g = new T.Gadget(); g.bits = [3, 1, 2]; [g.bits.slice().sort().join(''), g.bits.concat([4]).length, "
     "g.bits.indexOf(2), Array.from(g.Bytes(g.bits)).join('')].join()",
     "123,4,2,213"},
    {"const g = new T.Gadget(); const b = g.bits; g.Destroy(); try { b.length; 'no' } catch (e) { e.message }",
     "the owner of this HostList has been destroyed"},
    // a record's list handed out by reference is a copy: the record itself was copied for the call
    {"const p = new T.Point(1, 2); p.tags = [5]; const t = p.Tags(); t.push(6); [Array.isArray(t), t.length, "
     "p.tags.length].join()",
     "true,2,1"},
    // delegates and events
    {"const g = new T.Gadget(); g.CallBack(v => v * 3, 7)", "21"},
    {"const g = new T.Gadget(); const seen = []; const f = v => seen.push(v); g.Changed.add(f); g.Raise(1); "
     "g.Changed.remove(f); g.Raise(2); seen.join()",
     "1"},
    {"const g = new T.Gadget(); let n = 0; const f = () => n++; g.Changed.add(f); g.Changed.add(f); "
     "g.Changed.remove(f); g.Raise(0); n",
     "1"},
    {"const g = new T.Gadget(); const f = v => v; g.onValue = f; g.onValue === f", "true"},
    // type arguments
    {"const g = new T.Gadget(); g.TypeOf(T.Gizmo) === T.Gizmo && g.GetType() === T.Gadget && new T.Gizmo().GetType() "
     "=== T.Gizmo",
     "true"},
    // errors
    {"const g = new T.Gadget(); try { g.Throw('bad input'); } catch (e) { e.message.startsWith('bad input,stack:') }",
     "true"},
    {"const g = new T.Gadget(); try { g.Add(1); } catch (e) { e.message }", "invalid arguments to Add"},
    {"const g = new T.Gadget(); try { g.Add.call({}, 1, 2); } catch (e) { e.message }",
     "a host method was called on something that is not a host object"},
    {"const g = new T.Gadget(); g.Destroy(); try { g.size; 'no' } catch (e) { e.message }",
     "the Quorvalin.Tests.Gadget has been destroyed"},
    {"try { T.Gadget(); } catch (e) { e.message }", "Quorvalin.Tests.Gadget must be called with new"},
    {"try { new T.Counter.Instance.constructor.prototype.constructor.__proto__(); 'maybe' } catch (e) { 'threw' }",
     "threw"},
    {"Object.keys(host.Quorvalin.Tests).includes('Gadget')", "true"},
    // lists that claim more elements than the host will walk are refused, not walked
    {"const g = new T.Gadget(); try { g.numbers = new Array(2 ** 32 - 1); 'taken' } catch (e) { e.message }",
     "the list is too long to cross to the host"},
    {"const g = new T.Gadget(); try { g.numbers = { length: 2 ** 31 }; 'taken' } catch (e) { e.message }",
     "the list is too long to cross to the host"},
    {"const g = new T.Gadget(); try { g.Bytes({ length: 1e9 }); 'taken' } catch (e) { e.message }",
     "the list is too long to cross to the host"},
    {"const g = new T.Gadget(); try { g.numbers = { length: 1.5 }; 'taken' } catch (e) { e.message }",
     "expected a list with a length"},
    {"const g = new T.Gadget(); g.numbers = { length: 2, 0: 7, 1: 8 }; [...g.numbers].join()", "7,8"},
};

TEST_F(BindingTest, ScriptsSeeEveryKindOfMember) {
    for (const Case& c : kCases) {
        std::string result;
        try {
            result = Eval("{" + std::string(c.script) + "}");
        } catch (const std::exception& e) {
            result = std::string("threw: ") + e.what();
        }
        EXPECT_EQ(result, c.expected) << c.script;
    }
}

TEST_F(BindingTest, TasksSettlePromisesOnTheMainThread) {
    Eval(
        "global.out = []; const g = new T.Gadget();"
        "g.Later(21).then(v => out.push('v' + v));"
        "g.Fails().catch(e => out.push(e.message.split(',stack:')[0]));");
    // The workers finish in their own time: wait for them, up to a few seconds.
    for (int i = 0; i < 5000 && Eval("out.length") != "2"; ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(Eval("out.sort().join()"), "v42,worker failed");
}

}  // namespace
}  // namespace Engine::Testing
