#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace google::protobuf {
class Descriptor;
class Message;
}  // namespace google::protobuf

namespace Quorvalin::Records {

/// Encodes and decodes the configuration records (package `pb`) by the records' own rules, where
/// they differ from a stock protobuf serialiser. It works from the descriptors alone, so it serves
/// every record type, and callers need none of the generated headers.
///
/// - Fields are written in ascending tag order, one field per element of a repeated member, then
///   the record's kept unknown fields, unchanged.
/// - An optional member with a declared default is written only when it differs from that default.
/// - A required scalar, text or enumeration member is always written; an unset one is written as
///   zero, false or the empty text.
/// - An enumeration member takes only the values its enumeration declares: an undeclared value, or
///   an unset required member whose enumeration has no 0, fails the encode, and a payload carrying
///   one fails the decode.
///
/// Main thread or any thread: the functions keep no state of their own.
class RecordCodec {
public:
    /// The record type `pb.<aName>` ("SkillData"), or null when there is none.
    static const google::protobuf::Descriptor* Find(std::string_view aName);
    /// Every record type, in the order of their files and declarations.
    static std::vector<const google::protobuf::Descriptor*> All();
    /// A new, empty record of `aType`.
    static std::unique_ptr<google::protobuf::Message> New(const google::protobuf::Descriptor& aType);

    /// The payload of `aRecord`. Throws Engine::Error, naming the member, for an undeclared
    /// enumeration value or a required record member that is none.
    static std::string Encode(const google::protobuf::Message& aRecord);
    /// Replaces the contents of `aRecord` with the record in `aBytes`. Missing required members are
    /// accepted. Throws Engine::Error for bytes that are no record or that carry an undeclared
    /// enumeration value; `aRecord` is then left empty.
    static void Decode(std::string_view aBytes, google::protobuf::Message& aRecord);
};

}  // namespace Quorvalin::Records
