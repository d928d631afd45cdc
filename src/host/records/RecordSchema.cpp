/*
 * Looks up the schema files named at build time in protobuf's generated descriptor pool and walks
 * them for record and enumeration types, classing each field into one shape. Both type listings
 * read the file list again on each call and fail when a listed file is missing from the pool. A
 * lookup by name asks the pool directly, so it is not bound to that list.
 */
#include "host/records/RecordSchema.h"

#include "base/Error.h"

#include <google/protobuf/descriptor.h>

#include <string>

namespace Quorvalin::Records {

namespace {

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::EnumDescriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

// The build lists the schema files, comma-separated.
constexpr std::string_view kRecordFiles = QV_RECORD_FILES;

std::vector<const FileDescriptor*> RecordFiles() {
    std::vector<const FileDescriptor*> files;
    std::string_view rest = kRecordFiles;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string name(rest.substr(0, comma));
        // "a,b" yields "a" and then "b": without a comma the rest becomes empty and the loop ends.
        // A trailing comma adds no empty name.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const FileDescriptor* file = DescriptorPool::generated_pool()->FindFileByName(name);
        if (file == nullptr) throw Engine::Error("the record file " + name + " is not linked in");
        files.push_back(file);
    }
    return files;
}

}  // namespace

std::vector<const Descriptor*> RecordSchema::Records() {
    std::vector<const Descriptor*> types;
    for (const FileDescriptor* file : RecordFiles()) {
        for (int i = 0; i < file->message_type_count(); ++i) types.push_back(file->message_type(i));
    }
    return types;
}

std::vector<const EnumDescriptor*> RecordSchema::Enumerations() {
    std::vector<const EnumDescriptor*> types;
    for (const FileDescriptor* file : RecordFiles()) {
        for (int i = 0; i < file->enum_type_count(); ++i) types.push_back(file->enum_type(i));
    }
    return types;
}

const Descriptor* RecordSchema::FindRecord(std::string_view aName) {
    std::string full = "pb.";
    full += aName;
    return DescriptorPool::generated_pool()->FindMessageTypeByName(full);
}

MemberShape RecordSchema::ShapeOf(const FieldDescriptor& aField) {
    // Repeated is tested first because a list of records also has the message type and would
    // otherwise pass for Default.
    if (aField.is_repeated()) return MemberShape::Repeated;
    if (aField.is_required()) return MemberShape::Required;
    // A record member starts as none and is written only when set: its declared default is none.
    if (aField.cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE || aField.has_default_value())
        return MemberShape::Default;
    return MemberShape::Optional;
}

std::vector<RecordMember> RecordSchema::Members(const Descriptor& aType) {
    std::vector<RecordMember> members;
    members.reserve(static_cast<size_t>(aType.field_count()));
    // Pushing in field order makes a member's position equal to its field's index(), which the
    // script binding uses to find members.
    for (int i = 0; i < aType.field_count(); ++i) members.push_back({aType.field(i), ShapeOf(*aType.field(i))});
    return members;
}

}  // namespace Quorvalin::Records
