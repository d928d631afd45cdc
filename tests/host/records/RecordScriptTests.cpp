#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/stubs/logging.h>
#include <nlohmann/json.hpp>

#include "ScriptTestSupport.h"
#include "host/records/RecordCodec.h"
#include "host/records/RecordSchema.h"

namespace Engine::Testing {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using Quorvalin::Records::MemberShape;
using Quorvalin::Records::RecordCodec;
using Quorvalin::Records::RecordSchema;

[[maybe_unused]] testing::Environment* const kShutdown = testing::AddGlobalTestEnvironment(new ScriptEngineShutdown);

std::string Hex(std::string_view aBytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : aBytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

class RecordsFromScripts : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        Eval(R"JS(
global.pb = require('host').pb;
global.hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
global.bytes = (text) => new Uint8Array((text.match(/../g) || []).map((h) => parseInt(h, 16)));
global.fails = (fn) => { try { fn(); return 'no error'; } catch (e) { return String(e.message).split(',stack:')[0]; } };
)JS");
    }
};

struct Case {
    const char* script;
    const char* expected;
};

// The four member shapes and the presence operations of the optional members, as Part of every record.
TEST_F(RecordsFromScripts, MembersKeepTheirShapeAndPresence) {
    const Case cases[] = {
        // Required floats start at zero and are always written.
        {"const v = new pb.PbVector2(); [v.x, v.y, hex(v.Encode())].join()", "0,0,0d000000001500000000"},
        // Optional grid coordinates start absent, read as null and are written only when present.
        {"const v = new pb.PbVector2_Int(); [v.x, v.xSpecified, v.ShouldSerializex(), hex(v.Encode())].join('|')",
         "|false|false|"},
        {"const v = new pb.PbVector2_Int(); v.x = -1; [v.x, v.xSpecified, hex(v.Encode())].join()",
         "-1,true,08ffffffffffffffffff01"},
        // Specified = true assigns nothing; false clears, as Reset does.
        {"const v = new pb.PbVector3_Int(); v.xSpecified = true; const before = v.xSpecified; v.y = 4; "
         "v.ySpecified = false; v.z = 5; v.Resetz(); [before, v.y, v.z, hex(v.Encode())].join('|')",
         "false|||"},
        {"const v = new pb.PbVector3_Int(); v.x = 2; v.x = null; v.y = 3; v.y = undefined; hex(v.Encode())", ""},
        // The empty text is a value.
        {"const s = new pb.SkillBaseData(); s.Name = ''; [s.NameSpecified, hex(s.Encode())].join()", "true,0a00"},
        // A member with a declared default starts at it, and is written only when it differs.
        {"const t = new pb.SlgMapDecorationTemplate(); const start = JSON.stringify(t.Name); t.Name = ''; "
         "const same = hex(t.Encode()); t.Name = 'x'; [start, same, hex(t.Encode()), "
         "'NameSpecified' in t].join('|')",
         "\"\"||0a0178|false"},
        // A record member starts as none and is written once set, even empty.
        {"const s = new pb.SkillData(); const none = s.BaseData; s.ID = 7; const one = hex(s.Encode()); "
         "s.BaseData = new pb.SkillBaseData(); [none, one, hex(s.Encode()), 'BaseDataSpecified' in s].join('|')",
         "|0807|08071200|false"},
        // A list is never none, has no setter, and writes one field per element, unpacked.
        {"const b = new pb.SkillBaseData(); b.TriggerSkillArr.push(1, 300); const kept = b.TriggerSkillArr; "
         "b.TriggerSkillArr = [9]; [Array.isArray(kept), kept === b.TriggerSkillArr, hex(b.Encode())].join()",
         "true,true,c80201c802ac02"},
        // Enumerations are numbers with named constants.
        {"const g = new pb.GuardInfo(); g.EventType = pb.EGuardEventType.RUN_BEHAVIOR; "
         "[pb.EGuardEventType.STRONGHOLD_BATTLE, g.EventType, hex(g.Encode())].join()",
         "1,2,1802"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Eval(std::string("{") + c.script + "}"), c.expected);
    }
}

// Values cross as the host's numbers do, and each member takes only values of its own type.
TEST_F(RecordsFromScripts, ValuesCrossInTheirMembersTypes) {
    const Case cases[] = {
        // 64-bit members are bigints, negative ones in ten bytes; a whole number is accepted.
        {"const m = new pb.TKafkaMessage(); m.Timestamp = -2n; const a = hex(m.Encode()); m.Timestamp = 5; "
         "[a, typeof m.Timestamp, m.Timestamp].join()",
         "20feffffffffffffffff01,bigint,5"},
        {"const t = new pb.TAttribute(); const start = [t.Id, t.Value, hex(t.Encode())]; t.Value = 2n ** 64n - 1n; "
         "start.concat([hex(t.Encode())]).join()",
         "0,0,08001000,080010ffffffffffffffffff01"},
        // uint32 keeps its high bit; int32 of the same bits reads negative (the two grid node records).
        {"[pb.GridNodeInfo.Decode(bytes('108080808008')).GridFlag, pb.GridNode.Decode(bytes('108080808008')).GridFlag]"
         ".join()",
         "2147483648,-2147483648"},
        // Numbers wrap to the width of 32-bit members, as the host's other numbers do.
        {"const v = new pb.PbVector2_Int(); v.x = 2 ** 32 + 3; const g = new pb.GridNodeInfo(); g.Index = -1; "
         "[v.x, g.Index].join()",
         "3,4294967295"},
        // A float member holds the single-precision value it is written as.
        {"const v = new pb.PbVector2(); v.x = 0.1; [v.x === Math.fround(0.1), hex(v.Encode()).slice(0, 10)].join()",
         "true,0dcdcccc3d"},
        // Bytes are copied in and read as Uint8Array; an ArrayBuffer is accepted too.
        {"const c = new pb.TKafkaChangeCell(); const src = new Uint8Array([1, 2]); c.Value = src; src[0] = 9; "
         "const a = [c.Value instanceof Uint8Array, Array.from(c.Value).join(' ')]; c.Value = src.buffer; "
         "a.concat([hex(c.Encode())]).join()",
         "true,1 2,12020902"},
        // Texts are UTF-8 on the wire.
        {"const b = new pb.SkillBaseData(); b.Name = '\u540d'; const d = pb.SkillBaseData.Decode(b.Encode()); "
         "[hex(b.Encode()), d.Name === '\u540d'].join()",
         "0a03e5908d,true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Eval(std::string("{") + c.script + "}"), c.expected);
    }
    const Case errors[] = {
        {"fails(() => { new pb.PbVector2_Int().x = 'one'; })", "invalid arguments to x"},
        {"fails(() => { new pb.PbVector2().x = null; })", "invalid arguments to x: it always holds a value"},
        {"fails(() => { new pb.SkillBaseData().IsLasting = 1; })", "invalid arguments to IsLasting"},
        {"fails(() => { new pb.SkillData().BaseData = new pb.SkillHitData(); })", "invalid arguments to BaseData"},
        {"fails(() => { new pb.SkillData({ Id: 3 }); })", "pb.SkillData has no member Id"},
        {"fails(() => { new pb.SkillData().BaseData = 3; })", "invalid arguments to BaseData"},
        {"fails(() => { const g = Object.getOwnPropertyDescriptor(pb.PbVector2.prototype, 'x').get; g.call({}); })",
         "a member of pb.PbVector2 was used on something that is not one"},
        {"fails(() => pb.PbVector2())", "pb.PbVector2 must be called with new"},
        {"fails(() => pb.PbVector2.Decode('0d'))", "invalid arguments to Decode"},
        {"fails(() => { new pb.TAttribute().Value = 2n ** 64n; })", "bigint out of range"},
        {"fails(() => { new pb.TAttribute().Value = -1; })", "expected a whole number"},
    };
    for (const Case& c : errors) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Eval(std::string("{") + c.script + "}"), c.expected);
    }
}

// The encoding rules of every record hold for records made and read by scripts: undeclared
// enumeration values and bytes that are no record fail with a script error, unknown fields come back
// after the known ones, repeated occurrences of a record merge, and a record that holds itself is
// refused instead of overflowing the stack.
TEST_F(RecordsFromScripts, EncodingRulesHoldFromScripts) {
    const Case cases[] = {
        {"fails(() => pb.GuardInfo.Decode(bytes('1807')))",
         "pb.GuardInfo.EventType holds 7, which pb.EGuardEventType does not declare"},
        {"fails(() => pb.BuffData.Decode(bytes('a202022003')))",
         "pb.BuffModPropertyConfig.Type holds 3, which pb.EBattleAttrType does not declare"},
        {"const g = new pb.GuardInfo(); g.EventType = 7; fails(() => g.Encode())",
         "pb.GuardInfo.EventType holds 7, which pb.EGuardEventType does not declare"},
        {"const t = new pb.TaskTarget(); t.Type = 6; const a = fails(() => t.Encode()); t.Type = 5; "
         "[a, hex(t.Encode())].join('|')",
         "pb.TaskTarget.Type holds 6, which pb.ETaskTargetType does not declare|0805"},
        // A required enumeration member starts at 0, which this enumeration does not declare.
        {"const p = new pb.PointElement2({ Name: 'p', Position: { x: 1, y: 0 } }); const a = fails(() => p.Encode()); "
         "p.ElementType = pb.ESceneElementType.SPAWN_SPOT; [a, hex(p.Encode()).length > 0].join('|')",
         "pb.PointElement2.ElementType holds 0, which pb.ESceneElementType does not declare|true"},
        {"fails(() => new pb.PbRect().Encode())", "pb.PbRect.MinPoint is required but holds no record"},
        {"fails(() => pb.SkillData.Decode(bytes('0a05')))", "the bytes are no pb.SkillData record"},
        {"fails(() => pb.SkillData.Decode(bytes('07')))", "the bytes are no pb.SkillData record"},
        {"fails(() => pb.SkillBaseData.Decode(bytes('0a02c328')))",
         "pb.SkillBaseData.Name holds text that is not UTF-8"},
        // Unknown fields: a gap in the tags, a nested record's gap, and a known tag in another wire form.
        {"hex(pb.SkillBaseData.Decode(bytes('0a01617005')).Encode())", "0a01617005"},
        {"hex(pb.SkillBaseData.Decode(bytes('aa0303d80101')).Encode())", "aa0303d80101"},
        {"const s = pb.SkillData.Decode(bytes('08010d01000000')); [s.ID, hex(s.Encode())].join()", "1,08010d01000000"},
        {"const b = pb.SkillBaseData.Decode(bytes('7005')); b.Name = 'a'; hex(b.Encode())", "0a01617005"},
        {"hex(pb.SceneElementDefine.Decode(bytes('0a03616263')).Encode())", "0a03616263"},
        // Two occurrences of a record member merge: a coordinate only the first carried survives.
        {"const r = pb.PbRect.Decode(bytes('0a050d0000803f' + '0a0515000000c0' + '1200')); "
         "[r.MinPoint.x, r.MinPoint.y, r.MaxPoint.x].join()",
         "1,-2,0"},
        // A sub-record present with no fields stays apart from an absent one.
        {"const s = pb.SkillData.Decode(bytes('1200')); [s.BaseData instanceof pb.SkillBaseData, s.HitData, "
         "hex(s.Encode())].join()",
         "true,,1200"},
        // Nested records and list elements may be plain objects; list elements are checked on encoding.
        {"const a = new pb.LimitArea_Editor(); a.PointArr.push({ x: 1, y: 2 }, new pb.PbVector2()); hex(a.Encode())",
         "120a0d0000803f1500000040120a0d000000001500000000"},
        {"const b = new pb.SkillBaseData(); b.TriggerSkillArr.push(1, 'x'); fails(() => b.Encode())",
         "pb.SkillBaseData.TriggerSkillArr[1] holds no value of the member's type"},
        {"const n = new pb.BehaviorTreeData(); n.Child.push(n); fails(() => n.Encode()).split(':')[0]",
         "pb.BehaviorTreeData lies deeper than 100 records"},
        // A plain object that holds itself is refused as it is read: in the constructor, or on encoding.
        {"const o = {}; o.Child = [o]; fails(() => new pb.BehaviorTreeData(o)).split(':')[0]",
         "pb.BehaviorTreeData lies deeper than 100 records"},
        {"const o = {}; o.Child = [o]; const r = new pb.BehaviorRootData(); r.Child.push(o); "
         "fails(() => r.Encode()).split(':')[0]",
         "pb.BehaviorTreeData lies deeper than 100 records"},
        // Records are shared as script objects are: a change shows wherever the record sits.
        {"const s = new pb.SkillData(); s.BaseData = new pb.SkillBaseData(); s.BaseData.Name = 'x'; "
         "const p = s.BaseData; p.CastRange = 3; [s.BaseData === p, s.BaseData.Name, s.BaseData.CastRange, "
         "p instanceof pb.SkillBaseData].join()",
         "true,x,3,true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Eval(std::string("{") + c.script + "}"), c.expected);
    }
}

// Fills every member of a record through reflection and gives the same values as a plain object,
// in the forms scripts use: values differ from member to member, so a member bound to the wrong tag
// or converted in the wrong form shows.
class Filler {
public:
    nlohmann::json Fill(Message& aRecord, int aDepth) {
        nlohmann::json fields = nlohmann::json::object();
        const Descriptor& type = *aRecord.GetDescriptor();
        for (const auto& member : RecordSchema::Members(type)) {
            const FieldDescriptor& f = *member.field;
            // Records nest themselves (behaviour trees), so optional records stop at a depth.
            if (f.cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE && !f.is_required() && aDepth >= 2) continue;
            if (member.shape == MemberShape::Repeated) {
                fields[f.name()] = nlohmann::json::array({Set(aRecord, f, aDepth), Set(aRecord, f, aDepth)});
            } else {
                fields[f.name()] = Set(aRecord, f, aDepth);
            }
        }
        return fields;
    }

private:
    nlohmann::json Set(Message& aRecord, const FieldDescriptor& aField, int aDepth) {
        const uint32_t k = ++mNext;
        const auto& r = *aRecord.GetReflection();
        const bool add = aField.is_repeated();
        Message* m = &aRecord;
        const FieldDescriptor* f = &aField;
        switch (aField.cpp_type()) {
            case FieldDescriptor::CPPTYPE_INT32: {
                const int32_t v = k % 2 ? -static_cast<int32_t>(k * 1000003u) : static_cast<int32_t>(k * 7);
                add ? r.AddInt32(m, f, v) : r.SetInt32(m, f, v);
                return v;
            }
            case FieldDescriptor::CPPTYPE_INT64: {
                const int64_t v = -static_cast<int64_t>(k) * 4294967311LL;
                add ? r.AddInt64(m, f, v) : r.SetInt64(m, f, v);
                return v;
            }
            case FieldDescriptor::CPPTYPE_UINT32: {
                const uint32_t v = k * 2654435761u;
                add ? r.AddUInt32(m, f, v) : r.SetUInt32(m, f, v);
                return v;
            }
            case FieldDescriptor::CPPTYPE_UINT64: {
                const uint64_t v = static_cast<uint64_t>(k) << 36 | k;
                add ? r.AddUInt64(m, f, v) : r.SetUInt64(m, f, v);
                return v;
            }
            case FieldDescriptor::CPPTYPE_FLOAT: {
                const float v = static_cast<float>(k) + 0.25f;
                add ? r.AddFloat(m, f, v) : r.SetFloat(m, f, v);
                return v;
            }
            case FieldDescriptor::CPPTYPE_DOUBLE: {
                const double v = -static_cast<double>(k) / 8;
                add ? r.AddDouble(m, f, v) : r.SetDouble(m, f, v);
                return v;
            }
            case FieldDescriptor::CPPTYPE_BOOL: {
                const bool v = aField.has_default_value() || k % 2 == 0;
                add ? r.AddBool(m, f, v) : r.SetBool(m, f, v);
                return v;
            }
            case FieldDescriptor::CPPTYPE_ENUM: {
                const auto* e = aField.enum_type();
                const int v = e->value(static_cast<int>(k % static_cast<uint32_t>(e->value_count())))->number();
                add ? r.AddEnumValue(m, f, v) : r.SetEnumValue(m, f, v);
                return v;
            }
            case FieldDescriptor::CPPTYPE_STRING: {
                if (aField.type() == FieldDescriptor::TYPE_BYTES) {
                    const std::string v{'\0', '\xff', static_cast<char>(k)};
                    add ? r.AddString(m, f, v) : r.SetString(m, f, v);
                    return nlohmann::json::array({0, 255, k % 256});
                }
                const std::string v = "\"" + aField.name() + "\" \xe5\x90\x8d\n" + std::to_string(k);
                add ? r.AddString(m, f, v) : r.SetString(m, f, v);
                return v;
            }
            case FieldDescriptor::CPPTYPE_MESSAGE:
                return Fill(add ? *r.AddMessage(m, f) : *r.MutableMessage(m, f), aDepth + 1);
        }
        return nullptr;
    }

    uint32_t mNext = 0;
};

// Every record type is a class of `pb`: a record built from scripts with every member set gives the
// bytes of the same record built in C++, and decoding those bytes in a script and encoding them again
// gives them back.
TEST_F(RecordsFromScripts, EveryRecordFilledFromScriptsGivesTheSameBytes) {
    nlohmann::json plan = nlohmann::json::array();
    std::vector<std::string> expected;
    Filler filler;
    for (const Descriptor* type : RecordSchema::Records()) {
        auto record = RecordCodec::New(*type);
        plan.push_back({type->name(), filler.Fill(*record, 0)});
        expected.push_back(Hex(RecordCodec::Encode(*record)));
    }
    ASSERT_EQ(expected.size(), 291u);
    Eval("global.plan = " + plan.dump() + ";");
    const std::string result = Eval(R"JS(
const lines = [];
for (const [name, fields] of plan) {
  const built = hex(new pb[name](fields).Encode());
  const again = hex(pb[name].Decode(bytes(built)).Encode());
  lines.push(built === again ? built : built + ' then ' + again);
}
lines.join('\n')
)JS");
    std::vector<std::string> lines;
    for (size_t start = 0;;) {
        const size_t end = result.find('\n', start);
        lines.push_back(result.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << plan[i][0];
}

// Every cut and every single flipped bit of real payloads gives a script error of the decoder's own
// kinds or a record that can be written again, never a crash; texts that are no longer UTF-8 and
// enumeration values that are no longer declared are among them.
TEST_F(RecordsFromScripts, CutAndFlippedPayloadsGiveAnErrorOrARecord) {
    // Texts cut into malformed UTF-8 are reported by the decode, not by protobuf's own log.
    google::protobuf::LogSilencer quiet;
    const std::string result = Eval(R"JS(
const samples = [
  new pb.SkillData({ ID: -5, BaseData: { Name: '\u540d', ScenePos: [1.5], SkillSpecialData: { RageSkillSpine: 's' } },
                     HitData: { HitEffectData: [{}] } }),
  new pb.TaskData({ ID: 1, MainType: pb.ETaskMainType.SLG, AcceptArr: [{ Type: 2, Data: ['a', ''] }],
                    ExtraInfo: [{ Data: [{ Key: 'k', Type: pb.EBehaviorDataType.INVALID }] }] }),
  new pb.SceneConfInstance({ Id: 4, ConfName: 'c', ChunkInfo: { CoordinateOrigin: { x: 1, y: 0 },
                             UnitChunkInfo: { x: 0, y: 2 } }, CameraMoveArea: { MinPoint: {}, MaxPoint: {} },
                             PointElementArr: [{ ElementType: 1, Name: 'p', Position: {} }] }),
];
const kinds = [/^the bytes are no pb\.\w+ record$/, /^pb\.[\w.]+ holds -?\d+, which pb\.\w+ does not declare$/,
               /^pb\.[\w.]+ holds text that is not UTF-8$/, /^pb\.[\w.]+ is required but holds no record$/];
const odd = [];
const seen = new Set();
const attempt = (fn) => {
  try { return fn(); } catch (e) {
    const message = String(e.message).split(',stack:')[0];
    const kind = kinds.findIndex((k) => k.test(message));
    if (kind < 0) odd.push(message); else seen.add(kind);
    return null;
  }
};
let decoded = 0;
for (const record of samples) {
  const type = record.constructor;
  const good = new Uint8Array(record.Encode());
  const payloads = [];
  for (let n = 0; n < good.length; ++n) payloads.push(good.slice(0, n));
  for (let bit = 0; bit < good.length * 8; ++bit) {
    const flipped = good.slice();
    flipped[bit >> 3] ^= 1 << (bit & 7);
    payloads.push(flipped);
  }
  for (const payload of payloads) {
    const back = attempt(() => type.Decode(payload));
    if (back === null) continue;
    ++decoded;
    attempt(() => back.Encode());
  }
}
[decoded > 0, [...seen].sort().join(' '), odd.join('; ')].join('|')
)JS");
    EXPECT_EQ(result, "true|0 1 2 3|");
}

}  // namespace
}  // namespace Engine::Testing
