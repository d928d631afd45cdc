#include "host/records/RecordCodec.h"

#include "base/Error.h"

#include <gtest/gtest.h>

#include "adventure.pb.h"
#include "audio.pb.h"
#include "buff.pb.h"
#include "decoration.pb.h"
#include "scene2d.pb.h"
#include "scene3d.pb.h"
#include "shared.pb.h"
#include "skill.pb.h"
#include "task.pb.h"
#include "unit.pb.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/stubs/logging.h>
#include <google/protobuf/unknown_field_set.h>

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using Quorvalin::Records::RecordCodec;

std::string Hex(std::string_view aBytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : aBytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string Bytes(std::string_view aHex) {
    std::string out;
    for (size_t i = 0; i + 1 < aHex.size(); i += 2) {
        out.push_back(static_cast<char>(std::stoi(std::string(aHex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

std::unique_ptr<Message> Record(std::string_view aName) {
    const Descriptor* type = RecordCodec::Find(aName);
    if (type == nullptr) throw std::runtime_error("no record " + std::string(aName));
    return RecordCodec::New(*type);
}

// An enumeration member holds only declared values: each payload carries one that is not, at some
// depth, and the decode fails and leaves the record empty.
TEST(RecordCodec, UndeclaredEnumerationValueFailsTheDecode) {
    struct Case {
        const char* record;
        const char* payload;
    };
    const Case cases[] = {
        {"GuardInfo", "1807"},  // EventType 7; only 1 and 2 exist
        {"TemplateConf",
         "0801"
         "1800"},                                        // ArtResType 0; the enumeration has no 0
        {"TaskTarget", "0806"},                          // ETaskTargetType skips 6
        {"BehaviorKeyValue", "18ffffffffffffffffff01"},  // Type -1
        {"SceneConfInstance",
         "0801"
         "2a05"
         "08d501"
         "1200"},  // PointElementArr[0].ElementType 213
        {"BuffData",
         "a202"
         "02"
         "2003"},  // BuffModPropertyConfig.Type 3, nested
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        auto record = Record(c.record);
        EXPECT_THROW(RecordCodec::Decode(Bytes(c.payload), *record), Engine::Error);
        EXPECT_EQ(record->ByteSizeLong(), 0u);
    }
}

TEST(RecordCodec, UndeclaredEnumerationValueFailsTheEncode) {
    // A value that reflection could not store in the member sits under the member's tag.
    pb::GuardInfo guard;
    guard.mutable_unknown_fields()->AddVarint(pb::GuardInfo::kEventTypeFieldNumber, 7);
    EXPECT_THROW(RecordCodec::Encode(guard), Engine::Error);

    // An unset required enumeration member is 0, which ESceneElementType does not declare.
    pb::PointElement2 point;
    point.set_name("p");
    point.mutable_position();
    EXPECT_THROW(RecordCodec::Encode(point), Engine::Error);
    point.set_elementtype(pb::SPAWN_SPOT);
    EXPECT_NO_THROW(RecordCodec::Encode(point));

    // A declared value, 0 included where the enumeration declares it, is written.
    pb::BehaviorKeyValue value;
    value.set_type(pb::INVALID);
    EXPECT_EQ(Hex(RecordCodec::Encode(value)), "1800");
}

// The scalars with a declared default are written only when they differ from it, whether or not
// they were assigned; stock protobuf would write every assigned one.
TEST(RecordCodec, ScalarAtItsDeclaredDefaultIsNotWritten) {
    int checked = 0;
    for (const Descriptor* type : RecordCodec::All()) {
        for (int i = 0; i < type->field_count(); ++i) {
            const FieldDescriptor* field = type->field(i);
            if (!field->has_default_value() || field->is_repeated()) continue;
            SCOPED_TRACE(field->full_name());
            auto record = RecordCodec::New(*type);
            const auto* reflection = record->GetReflection();
            switch (field->cpp_type()) {
                case FieldDescriptor::CPPTYPE_UINT32:
                    reflection->SetUInt32(record.get(), field, 0);
                    break;
                case FieldDescriptor::CPPTYPE_BOOL:
                    reflection->SetBool(record.get(), field, false);
                    break;
                case FieldDescriptor::CPPTYPE_STRING:
                    reflection->SetString(record.get(), field, "");
                    break;
                default:
                    FAIL() << "a default of an unexpected type";
            }
            ASSERT_TRUE(reflection->HasField(*record, field));
            EXPECT_EQ(RecordCodec::Encode(*record), "");

            switch (field->cpp_type()) {
                case FieldDescriptor::CPPTYPE_UINT32:
                    reflection->SetUInt32(record.get(), field, 3000000000u);
                    break;
                case FieldDescriptor::CPPTYPE_BOOL:
                    reflection->SetBool(record.get(), field, true);
                    break;
                default:
                    reflection->SetString(record.get(), field, "x");
                    break;
            }
            const std::string bytes = RecordCodec::Encode(*record);
            ASSERT_FALSE(bytes.empty());
            EXPECT_EQ(static_cast<unsigned char>(bytes[0]) >> 3, field->number());
            auto back = RecordCodec::New(*type);
            RecordCodec::Decode(bytes, *back);
            EXPECT_EQ(back->SerializePartialAsString(), record->SerializePartialAsString());
            ++checked;
        }
    }
    EXPECT_EQ(checked, 11);
}

// Required scalars and texts are written even when unset, zero or empty; a required record that is
// none cannot be written.
TEST(RecordCodec, RequiredScalarsAreAlwaysWritten) {
    struct Case {
        const char* record;
        const char* encoding;
    };
    const Case cases[] = {
        {"PbVector2",
         "0d00000000"
         "1500000000"},
        {"AvatarVector3",
         "0800"
         "1000"
         "1800"},
        {"PatrolPathConf",
         "0a00"
         "1200"
         "1a00"
         "2000"
         "2d00000000"
         "3200"
         "3a00"},
        {"TriggerEvent",
         "110000000000000000"
         "190000000000000000"
         "2000"},
        {"TAttribute",
         "0800"
         "1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(Hex(RecordCodec::Encode(*Record(c.record))), c.encoding);
    }

    pb::PbRect rect;
    EXPECT_THROW(RecordCodec::Encode(rect), Engine::Error);
    rect.mutable_minpoint();
    rect.mutable_maxpoint()->set_x(1);
    EXPECT_EQ(Hex(RecordCodec::Encode(rect)),
              "0a0a"
              "0d00000000"
              "1500000000"
              "120a"
              "0d0000803f"
              "1500000000");
}

// Fields that the schema does not know, at the gaps in a record's tags, under tags beyond its last
// member, or with a wire type that its member does not take, come back unchanged after the known
// fields, in every nested record too.
TEST(RecordCodec, UnknownFieldsSurviveARoundTrip) {
    struct Case {
        const char* record;
        const char* payload;
    };
    const Case cases[] = {
        {"SkillBaseData",
         "0a0161"
         "7005"},  // tag 14, a gap
        {"SkillBaseData",
         "aa03"
         "03"
         "d80101"},  // SkillSpecialData with its gap, tag 27
        {"SceneElementDefine",
         "0a03616263"
         "11"
         "0102030405060708"},
        {"AnimData",
         "0a0161"
         "1000"
         "2000"
         "1d0000803f"
         "2a00"},                                // tags 3 and 5 of AnimData
        {"SlgMapDecorationTemplate", "1a0178"},  // tag 3
        {"BuffModHpConfig",
         "0801"
         "3063"},  // tag 6 of this modifier only
        {"SkillData",
         "0801"
         "0d01000000"},  // ID as fixed32: not the member's form
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        auto record = Record(c.record);
        RecordCodec::Decode(Bytes(c.payload), *record);
        EXPECT_EQ(Hex(RecordCodec::Encode(*record)), c.payload);
    }

    pb::SkillData skill;
    RecordCodec::Decode(Bytes("0801"
                              "0d01000000"),
                        skill);
    EXPECT_EQ(skill.id(), 1);
    pb::BuffModHpConfig hp;
    RecordCodec::Decode(Bytes("3063"), hp);
    EXPECT_FALSE(hp.has_data());
}

// Encodings of records with nested records, lists, texts, enumerations, required members, declared
// defaults and a kept unknown field, for the cut and flipped payloads below.
std::vector<std::pair<std::string, std::string>> SamplePayloads() {
    std::vector<std::pair<std::string, std::string>> out;

    pb::SkillData skill;
    skill.set_id(-5);
    pb::SkillBaseData* base = skill.mutable_basedata();
    base->set_name("\xe5\x90\x8d");
    base->add_scenepos(1.5f);
    base->add_scenepos(-2.0f);
    base->add_triggerskillarr(300);
    base->mutable_skillspecialdata()->set_rageskillspine("s");
    base->mutable_skillspecialdata()->add_rageskillspineadjust(0.5f);
    base->mutable_refpriority()->set_back(2);
    skill.mutable_hitdata()->add_hiteffectdata();
    skill.mutable_unknown_fields()->AddVarint(99, 7);
    out.emplace_back("SkillData", RecordCodec::Encode(skill));

    pb::BuffData buff;
    buff.set_id(12);
    buff.mutable_basedatamodel()->add_starteffect()->set_effect("e");
    pb::BuffModPropertyConfig* property = buff.mutable_buffmodpropertyconfig();
    property->set_type(pb::BATTLE_ATTR_TYPE_REDUECE);
    property->add_dataarr()->mutable_data()->set_percentparam(-1);
    out.emplace_back("BuffData", RecordCodec::Encode(buff));

    pb::TaskData task;
    task.set_id(1);
    task.set_maintype(pb::SLG);
    pb::TaskAccept* accept = task.add_acceptarr();
    accept->set_type(pb::ENTER_TRIGGER_DUNGEON);
    accept->add_data("a");
    accept->add_data("");
    task.mutable_completetarget()->set_index(3);
    task.add_extrainfo()->add_data()->set_type(pb::INVALID);
    out.emplace_back("TaskData", RecordCodec::Encode(task));

    pb::SceneConfInstance scene;
    scene.set_id(4);
    scene.set_confname("c");
    scene.mutable_chunkinfo()->mutable_coordinateorigin()->set_x(1);
    scene.mutable_chunkinfo()->mutable_unitchunkinfo()->set_y(2);
    scene.mutable_cameramovearea()->mutable_minpoint();
    scene.mutable_cameramovearea()->mutable_maxpoint()->set_x(3);
    pb::PointElement2* point = scene.add_pointelementarr();
    point->set_elementtype(pb::SPAWN_SPOT);
    point->set_name("p");
    point->mutable_position();
    out.emplace_back("SceneConfInstance", RecordCodec::Encode(scene));

    pb::SlgMapSceneConf decoration;
    decoration.set_id(3000000000u);
    decoration.set_scenename("n");
    decoration.add_decorationtemplatearr()->set_cancover(true);
    decoration.set_width(3);
    out.emplace_back("SlgMapSceneConf", RecordCodec::Encode(decoration));
    return out;
}

// Decodes `aBytes` as a hostile payload: an error leaves the record empty, and a record that it
// gives is written again without harm, the second writing equal to the first.
bool DecodesSafely(const std::string& aRecord, const std::string& aBytes) {
    auto record = Record(aRecord);
    try {
        RecordCodec::Decode(aBytes, *record);
    } catch (const Engine::Error&) {
        EXPECT_EQ(record->ByteSizeLong(), 0u);
        return false;
    }
    try {
        const std::string once = RecordCodec::Encode(*record);
        auto again = Record(aRecord);
        RecordCodec::Decode(once, *again);
        EXPECT_EQ(Hex(RecordCodec::Encode(*again)), Hex(once));
    } catch (const Engine::Error&) {
        // A record that lacks a required record, or a required enumeration member left at a 0
        // that it does not declare, cannot be written: an error, not a payload.
    }
    return true;
}

// Every cut and every single flipped bit of real payloads gives an error or a record, never a crash
// or a read past the end. A cut payload decodes exactly where it ends between two whole fields.
TEST(RecordCodec, CutAndFlippedPayloadsGiveAnErrorOrARecord) {
    // Texts cut into malformed UTF-8 are reported by the decode, not by protobuf's own log.
    google::protobuf::LogSilencer quiet;
    for (const auto& [name, bytes] : SamplePayloads()) {
        SCOPED_TRACE(name);
        google::protobuf::UnknownFieldSet fields;
        ASSERT_TRUE(fields.ParseFromString(bytes));
        int whole = 0;
        for (size_t length = 0; length < bytes.size(); ++length) {
            SCOPED_TRACE(length);
            whole += DecodesSafely(name, bytes.substr(0, length));
        }
        EXPECT_EQ(whole, fields.field_count());

        int refused = 0;
        for (size_t bit = 0; bit < bytes.size() * 8; ++bit) {
            SCOPED_TRACE(bit);
            std::string flipped = bytes;
            flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
            refused += !DecodesSafely(name, flipped);
        }
        EXPECT_GT(refused, 0);
    }
}

// `aDepth` behaviour-tree nodes, each the only child (tag 3) of the one before it.
std::string NestedNodes(int aDepth) {
    std::vector<size_t> sizes{0};
    auto varintSize = [](size_t aValue) {
        size_t n = 1;
        for (; aValue >= 0x80; aValue >>= 7) ++n;
        return n;
    };
    for (int i = 1; i < aDepth; ++i) sizes.push_back(1 + varintSize(sizes.back()) + sizes.back());
    std::string out;
    for (auto size = sizes.rbegin(); size + 1 != sizes.rend(); ++size) {
        out.push_back('\x1a');
        for (size_t v = *(size + 1);; v >>= 7) {
            out.push_back(static_cast<char>((v & 0x7f) | (v >= 0x80 ? 0x80 : 0)));
            if (v < 0x80) break;
        }
    }
    return out;
}

// Records nest themselves: a payload nested as deep as real trees go comes back unchanged, and one
// nested far deeper is refused without exhausting the stack.
TEST(RecordCodec, DeeplyNestedPayloadsAreBoundedNotRecursedWithoutEnd) {
    pb::BehaviorTreeData node;
    const std::string fifty = NestedNodes(50);
    RecordCodec::Decode(fifty, node);
    EXPECT_EQ(RecordCodec::Encode(node), fifty);
    EXPECT_EQ(node.child(0).child(0).child_size(), 1);

    EXPECT_THROW(RecordCodec::Decode(NestedNodes(20000), node), Engine::Error);
    EXPECT_EQ(node.ByteSizeLong(), 0u);
}

TEST(RecordCodec, BytesThatAreNoRecordFailTheDecode) {
    pb::SkillData skill;
    skill.set_id(3);
    for (const char* payload : {"08", "0a05",
                                "0a020801"
                                "12",
                                "07"}) {
        SCOPED_TRACE(payload);
        EXPECT_THROW(RecordCodec::Decode(Bytes(payload), skill), Engine::Error);
        EXPECT_FALSE(skill.has_id());
    }
}

}  // namespace
