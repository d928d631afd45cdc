/*
 * Checks the record codec against protoc, run as a separate program, and pins the size and make-up
 * of the schema. The first test fills one record of each type, sends it through the codec and
 * back, and gathers all of them in a wrapper message built at run time. The wrapper then goes to a
 * temporary folder as schema, text and bytes, which protoc encodes and decodes for comparison. The
 * second test counts members by shape. A change to the schema files therefore usually means
 * updating the expected counts in both tests.
 */
#include "TempFolder.h"
#include "host/records/RecordCodec.h"
#include "host/records/RecordSchema.h"

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/text_format.h>
#include <google/protobuf/util/message_differencer.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;
using Quorvalin::Records::RecordCodec;

// Deterministic member values that differ from member to member, so that a member written under
// the wrong tag or in the wrong form shows; negative and high-bit numbers test the varint forms.
class Filler {
public:
    // Walks the members in descriptor order and recurses through Set for nested records. The
    // caller starts at depth 0.
    void Fill(Message& aRecord, int aDepth) {
        const Reflection& reflection = *aRecord.GetReflection();
        const Descriptor& type = *aRecord.GetDescriptor();
        for (int i = 0; i < type.field_count(); ++i) {
            const FieldDescriptor* field = type.field(i);
            // Optional and repeated records are added at depths 0 to 2 only. Required ones are
            // followed at any depth, because the codec refuses to write a record that lacks one;
            // the recursion thus ends only while no record requires itself, directly or through
            // others.
            const bool nested = field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE;
            // Records nest themselves (behaviour trees), so optional records stop at a depth.
            if (nested && !field->is_required() && aDepth >= 3) continue;
            const int count = field->is_repeated() ? 2 : 1;
            // Each call takes a new number, so in most types the two elements differ and a swapped
            // or lost one shows.
            for (int n = 0; n < count; ++n) Set(aRecord, reflection, *field, aDepth);
        }
    }

private:
    void Set(Message& aRecord, const Reflection& aReflection, const FieldDescriptor& aField, int aDepth) {
        // Counts from 1, so the unsigned values below are not 0. That matters for members with a
        // declared default, which the codec leaves out when they equal it: the record read back
        // would then lack a member that this one has set.
        const uint32_t k = ++mNext;
        const bool many = aField.is_repeated();
        const FieldDescriptor* f = &aField;
        Message* m = &aRecord;
        switch (aField.cpp_type()) {
            case FieldDescriptor::CPPTYPE_INT32: {
                // Odd numbers give negatives, even ones small positives: 1 gives -1000003, 2 gives
                // 14. The product is taken unsigned, so it may wrap without undefined behaviour.
                const int32_t v = k % 2 ? -static_cast<int32_t>(k * 1000003u) : static_cast<int32_t>(k * 7);
                many ? aReflection.AddInt32(m, f, v) : aReflection.SetInt32(m, f, v);
                break;
            }
            case FieldDescriptor::CPPTYPE_INT64: {
                // The factor is 2^32 + 15, so even the first value does not fit in 32 bits and a
                // cut to the low half shows.
                const int64_t v = -static_cast<int64_t>(k) * 4294967311LL;
                many ? aReflection.AddInt64(m, f, v) : aReflection.SetInt64(m, f, v);
                break;
            }
            case FieldDescriptor::CPPTYPE_UINT32: {
                const uint32_t v = k * 2654435761u;
                // Wraps modulo 2^32 by intent of the unsigned type: 1 gives 2654435761, with the
                // top bit set, and 2 gives 1013904226. The factor is odd, so different numbers
                // give different values.
                many ? aReflection.AddUInt32(m, f, v) : aReflection.SetUInt32(m, f, v);
                break;
            }
            case FieldDescriptor::CPPTYPE_UINT64: {
                // Puts the number in both halves: 1 gives 2^40 + 1. Losing either half changes the
                // value.
                const uint64_t v = static_cast<uint64_t>(k) << 40 | k;
                many ? aReflection.AddUInt64(m, f, v) : aReflection.SetUInt64(m, f, v);
                break;
            }
            case FieldDescriptor::CPPTYPE_FLOAT: {
                const float v = static_cast<float>(k) + 0.25f;
                many ? aReflection.AddFloat(m, f, v) : aReflection.SetFloat(m, f, v);
                break;
            }
            case FieldDescriptor::CPPTYPE_DOUBLE: {
                const double v = -static_cast<double>(k) / 8;
                many ? aReflection.AddDouble(m, f, v) : aReflection.SetDouble(m, f, v);
                break;
            }
            case FieldDescriptor::CPPTYPE_BOOL: {
                // A false that is no declared default is written too.
                const bool v = aField.has_default_value() || k % 2 == 0;
                many ? aReflection.AddBool(m, f, v) : aReflection.SetBool(m, f, v);
                break;
            }
            case FieldDescriptor::CPPTYPE_ENUM: {
                const auto* e = aField.enum_type();
                // Picks by position and then takes that entry's number, since numbers may have
                // gaps and the codec refuses undeclared ones. With two entries, 5 picks position
                // 1.
                const int v = e->value(static_cast<int>(k % static_cast<uint32_t>(e->value_count())))->number();
                many ? aReflection.AddEnumValue(m, f, v) : aReflection.SetEnumValue(m, f, v);
                break;
            }
            case FieldDescriptor::CPPTYPE_STRING: {
                // The explicit length 2 keeps the leading zero byte, which would otherwise end the
                // literal. Text members get quotes, a line break and non-ASCII UTF-8 instead, so
                // the text form must escape and restore them.
                std::string v = aField.type() == FieldDescriptor::TYPE_BYTES
                                    ? std::string("\0\xff", 2) + std::to_string(k)
                                    : "\"" + aField.name() + "\" \xe5\x90\x8d\n" + std::to_string(k);
                many ? aReflection.AddString(m, f, std::move(v)) : aReflection.SetString(m, f, std::move(v));
                break;
            }
            case FieldDescriptor::CPPTYPE_MESSAGE:
                // The parent owns the nested record that reflection returns, so nothing is freed
                // here.
                Fill(many ? *aReflection.AddMessage(m, f) : *aReflection.MutableMessage(m, f), aDepth + 1);
                break;
        }
    }

    // Runs on across records and nesting levels; the values of a record depend on all records
    // filled before it.
    uint32_t mNext = 0;
};

// Gives an empty string when the file cannot be opened, which then fails the comparison in the
// test.
std::string ReadFile(const fs::path& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& aPath, std::string_view aBytes) {
    // The temporary stream closes at the end of this statement, so the file is complete before
    // protoc is started.
    std::ofstream(aPath, std::ios::binary).write(aBytes.data(), static_cast<std::streamsize>(aBytes.size()));
}

// Goes through the shell, which the redirections in the protoc commands need.
int RunCommand(const std::string& aCommand) { return std::system(aCommand.c_str()); }

// Every record, fully filled, is one member of a wrapper message that protoc compiles from the
// committed schema files; our bytes and protoc's bytes of the same text agree, and protoc reads
// our bytes back to the same records.
TEST(RecordSchema, EveryFilledRecordAgreesWithProtoc) {
    const std::vector<const Descriptor*> types = RecordCodec::All();
    int enums = 0;
    int members = 0;
    for (const Descriptor* type : types) members += type->field_count();
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(QV_RECORDS_DIR)) {
        if (entry.path().extension() != ".proto") continue;
        files.push_back(entry.path().filename().string());
        // Looks the file up among the schemas compiled into this program, by bare file name. Only
        // enumerations declared at file level are counted.
        enums += google::protobuf::DescriptorPool::generated_pool()->FindFileByName(files.back())->enum_type_count();
    }
    EXPECT_EQ(types.size(), 291u);
    EXPECT_EQ(enums, 16);
    EXPECT_EQ(members, 1674);

    google::protobuf::FileDescriptorProto wrapperFile;
    wrapperFile.set_name("every_record.proto");
    wrapperFile.set_package("check");
    for (const std::string& file : files) wrapperFile.add_dependency(file);
    auto* wrapperType = wrapperFile.add_message_type();
    wrapperType->set_name("EveryRecord");
    for (size_t i = 0; i < types.size(); ++i) {
        auto* field = wrapperType->add_field();
        field->set_name("r" + std::to_string(i + 1));
        // Tags start at 1, as 0 is not a valid one. Record i thus has member index i and tag i +
        // 1.
        field->set_number(static_cast<int>(i + 1));
        field->set_label(google::protobuf::FieldDescriptorProto::LABEL_OPTIONAL);
        field->set_type(google::protobuf::FieldDescriptorProto::TYPE_MESSAGE);
        // The leading dot makes the name absolute, so it is not searched for inside package
        // "check" first.
        field->set_type_name("." + types[i]->full_name());
    }
    // Built on top of the generated pool, so the imports resolve to the compiled-in descriptors.
    // CopyFrom below needs this: both sides must share one descriptor. Pool, factory and wrapper
    // are declared in this order so that they are destroyed in reverse, each before what it
    // depends on.
    google::protobuf::DescriptorPool pool(google::protobuf::DescriptorPool::generated_pool());
    const auto* wrapperDescriptor = pool.BuildFile(wrapperFile);
    ASSERT_NE(wrapperDescriptor, nullptr);
    google::protobuf::DynamicMessageFactory factory(&pool);
    factory.SetDelegateToGeneratedFactory(true);
    std::unique_ptr<Message> wrapper(factory.GetPrototype(wrapperDescriptor->message_type(0))->New());

    Filler filler;
    for (size_t i = 0; i < types.size(); ++i) {
        SCOPED_TRACE(types[i]->full_name());
        auto record = RecordCodec::New(*types[i]);
        filler.Fill(*record, 0);
        const std::string bytes = RecordCodec::Encode(*record);
        auto back = RecordCodec::New(*types[i]);
        RecordCodec::Decode(bytes, *back);
        EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*record, *back));
        const auto* field = wrapperDescriptor->message_type(0)->field(static_cast<int>(i));
        wrapper->GetReflection()->MutableMessage(wrapper.get(), field, &factory)->CopyFrom(*record);
    }

    // A folder of this test alone: test programs of other build folders may run at once.
    const Engine::Testing::TempFolder temp("qv-records-schema-");
    const fs::path& dir = temp.Path();
    // Writes the run-time descriptor out as schema source, imports included, for protoc to
    // compile.
    WriteFile(dir / "every_record.proto", wrapperDescriptor->DebugString());
    std::string text;
    ASSERT_TRUE(google::protobuf::TextFormat::PrintToString(*wrapper, &text));
    WriteFile(dir / "records.txt", text);
    const std::string ours = RecordCodec::Encode(*wrapper);
    WriteFile(dir / "records.bin", ours);

    // Two import folders: one for the committed schemas, one for the wrapper.
    const std::string protoc =
        std::string(QV_PROTOC) + " -I " + QV_RECORDS_DIR + " -I " + dir.string() + " every_record.proto";
    ASSERT_EQ(RunCommand(protoc + " --encode=check.EveryRecord < " + (dir / "records.txt").string() + " > " +
                         (dir / "theirs.bin").string()),
              0);
    // Equal bytes ask for more than equal records: order and number forms must match too. protoc
    // also writes scalars assigned their declared default, which the codec omits, so this holds
    // only because Filler avoids those values.
    EXPECT_TRUE(ReadFile(dir / "theirs.bin") == ours) << "protoc --encode gives other bytes";

    ASSERT_EQ(RunCommand(protoc + " --decode=check.EveryRecord < " + (dir / "records.bin").string() + " > " +
                         (dir / "theirs.txt").string()),
              0);
    std::unique_ptr<Message> decoded(wrapper->New());
    ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(ReadFile(dir / "theirs.txt"), decoded.get()));
    // Compares members, not text, so the layout of protoc's output does not matter.
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*wrapper, *decoded))
        << "protoc --decode reads other records";
}

// Every member has one of the four shapes, in the numbers the schema has them; a label or default
// written wrongly in a schema file moves a member from one count to another.
TEST(RecordSchema, MembersFallIntoTheFourShapes) {
    using Quorvalin::Records::MemberShape;
    using Quorvalin::Records::RecordSchema;
    int counts[4] = {};
    int scalarDefaults = 0;
    int presence = 0;
    for (const Descriptor* type : RecordSchema::Records()) {
        for (const auto& member : RecordSchema::Members(*type)) {
            // The shape's numeric value is the index, so the four shapes must stay numbered 0 to
            // 3.
            ++counts[static_cast<int>(member.shape)];
            presence += member.HasPresence();
            scalarDefaults +=
                member.shape == MemberShape::Default && member.field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE;
        }
    }
    // The four counts add up to the 1674 members of the first test: 158 + 999 + 232 + 285.
    EXPECT_EQ(counts[static_cast<int>(MemberShape::Required)], 158);
    EXPECT_EQ(counts[static_cast<int>(MemberShape::Optional)], 999);
    EXPECT_EQ(counts[static_cast<int>(MemberShape::Default)], 232);
    EXPECT_EQ(counts[static_cast<int>(MemberShape::Repeated)], 285);
    // The other 221 of the 232 members with the Default shape are nested records.
    EXPECT_EQ(scalarDefaults, 11);
    EXPECT_EQ(presence, 999);
    EXPECT_EQ(RecordSchema::Enumerations().size(), 16u);
    ASSERT_NE(RecordSchema::FindRecord("TAttribute"), nullptr);
    // Lookup takes the name without its package; an unknown name gives null.
    EXPECT_EQ(RecordSchema::FindRecord("TAttribute")->full_name(), "pb.TAttribute");
    EXPECT_EQ(RecordSchema::FindRecord("NoSuchRecord"), nullptr);
}

}  // namespace
