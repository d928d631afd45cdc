#pragma once

#include <string_view>
#include <vector>

namespace google::protobuf {
class Descriptor;
class EnumDescriptor;
class FieldDescriptor;
}  // namespace google::protobuf

namespace Quorvalin::Records {

/// The four shapes a record member takes; every member has exactly one.
enum class MemberShape {
    Required,  ///< a plain value, always written; a record member holds a record or none
    Optional,  ///< absent or a value (the empty text being a value); written only when present
    Default,   ///< a plain value that starts at its declared default (none for a record); written only
               ///< when it differs from it
    Repeated,  ///< a list, never none; one field per element, in list order
};

/// One member of a record type, as code that walks records by their schema needs it.
struct RecordMember {
    const google::protobuf::FieldDescriptor* field = nullptr;
    MemberShape shape = MemberShape::Optional;
    /// True for the members that have `XSpecified`, `ShouldSerializeX()` and `ResetX()`: the
    /// optional scalar, enumeration and text members with presence.
    bool HasPresence() const { return shape == MemberShape::Optional; }
};

/// Walks the configuration records (package `pb`) by their descriptors, so that code that handles
/// every record type (table adapters, text forms, the script binding) needs no generated header and
/// no code per type. Record and enumeration types come in the order of their files and declarations;
/// members in declaration order, which is the order of a record's properties and may differ from
/// tag order (the encoding's order).
///
/// Any thread: descriptors are immutable once linked in.
class RecordSchema {
public:
    /// Every record type.
    static std::vector<const google::protobuf::Descriptor*> Records();
    /// Every enumeration type.
    static std::vector<const google::protobuf::EnumDescriptor*> Enumerations();
    /// The record type `pb.<aName>`, or null.
    static const google::protobuf::Descriptor* FindRecord(std::string_view aName);
    /// The members of `aType`, in declaration order.
    static std::vector<RecordMember> Members(const google::protobuf::Descriptor& aType);
    static MemberShape ShapeOf(const google::protobuf::FieldDescriptor& aField);
};

}  // namespace Quorvalin::Records
