// Writes the scripts' declarations of the configuration records (namespace `pb` of module 'host')
// from a descriptor set that protoc made with source information, so that the schema files' own
// comments become the declarations' doc comments.
//
//   quorvalin-record-dts DESCRIPTOR_SET OUT.d.ts

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/descriptor_database.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "host/records/RecordSchema.h"

namespace {

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::EnumDescriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;
using google::protobuf::SourceLocation;
using Quorvalin::Records::MemberShape;
using Quorvalin::Records::RecordSchema;

// The leading comment of a declaration as a doc comment, or nothing.
template <class D>
void Doc(std::ostream& aOut, const D& aDeclaration, const std::string& aIndent) {
    // Without source information for the declaration the text is empty and nothing is written. D
    // can be any descriptor that offers GetSourceLocation: a record, field, enumeration or
    // enumeration value.
    SourceLocation where;
    std::string text = aDeclaration.GetSourceLocation(&where) ? where.leading_comments : std::string();
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const size_t start = line.find_first_not_of(' ');
        if (start != std::string::npos) lines.push_back(line.substr(start));
    }
    if (lines.empty()) return;
    if (lines.size() == 1) {
        aOut << aIndent << "/** " << lines[0] << " */\n";
        return;
    }
    aOut << aIndent << "/**\n";
    for (const std::string& line : lines) aOut << aIndent << " * " << line << "\n";
    aOut << aIndent << " */\n";
}

// The type scripts read, and the wider type they may assign.
struct TsTypes {
    // Where the two are equal, WriteMember writes a plain property; where they differ, a getter
    // and setter.
    std::string read;
    std::string write;
};

TsTypes ElementTypes(const FieldDescriptor& aField) {
    switch (aField.cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
        case FieldDescriptor::CPPTYPE_UINT32:
        case FieldDescriptor::CPPTYPE_FLOAT:
        case FieldDescriptor::CPPTYPE_DOUBLE:
            return {"number", "number"};
        case FieldDescriptor::CPPTYPE_INT64:
        case FieldDescriptor::CPPTYPE_UINT64:
            // A script number is exact only up to 2^53, so 64-bit values are read as bigint; a
            // plain number is still accepted when assigning.
            return {"bigint", "bigint | number"};
        case FieldDescriptor::CPPTYPE_BOOL:
            return {"boolean", "boolean"};
        case FieldDescriptor::CPPTYPE_ENUM:
            return {aField.enum_type()->name(), aField.enum_type()->name()};
        case FieldDescriptor::CPPTYPE_STRING:
            // Protobuf gives bytes fields the same C++ type as strings, so only the declared type
            // tells them apart.
            if (aField.type() == FieldDescriptor::TYPE_BYTES) return {"Uint8Array", "Uint8Array | ArrayBuffer"};
            return {"string", "string"};
        case FieldDescriptor::CPPTYPE_MESSAGE: {
            const std::string& name = aField.message_type()->name();
            // A nested record may be assigned as an instance or as a plain object of its members:
            // "Item | Item.Fields" for a type Item.
            return {name, name + " | " + name + ".Fields"};
        }
    }
    // Each C++ type has a case that returns above; this only gives the function a value on every
    // path.
    return {"unknown", "unknown"};
}

// Each shape adjusts the types that ElementTypes gives for a single value. An optional int32 `hp`
// ends up with a getter of "number | null" and a setter that also takes undefined.
void WriteMember(std::ostream& aOut, const Quorvalin::Records::RecordMember& aMember) {
    const FieldDescriptor& f = *aMember.field;
    const std::string in = "      ";
    TsTypes types = ElementTypes(f);
    const std::string& name = f.name();
    switch (aMember.shape) {
        case MemberShape::Repeated:
            Doc(aOut, f, in);
            // Only the reference is readonly: scripts change the list's contents but cannot
            // replace the list. Returning here also leaves out the presence members.
            aOut << in << "readonly " << name << ": " << types.read << "[];\n";
            return;
        case MemberShape::Optional:
            types.read += " | null";
            types.write += " | null | undefined";
            break;
        case MemberShape::Required:
        case MemberShape::Default:
            // A record member can be none even when it is required, so it reads null; scalar
            // members of these shapes keep their plain type.
            if (f.cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
                types.read += " | null";
                types.write += " | null | undefined";
            }
            break;
    }
    Doc(aOut, f, in);
    if (types.read == types.write) {
        aOut << in << name << ": " << types.read << ";\n";
    } else {
        aOut << in << "get " << name << "(): " << types.read << ";\n";
        aOut << in << "set " << name << "(value: " << types.write << ");\n";
    }
    // The three extra members match the ones the namespace comment in main describes, and are
    // declared just for members with presence.
    if (!aMember.HasPresence()) return;
    aOut << in << name << "Specified: boolean;\n";
    aOut << in << "ShouldSerialize" << name << "(): boolean;\n";
    aOut << in << "Reset" << name << "(): void;\n";
}

// Writes a class and then a namespace of the same name. TypeScript merges the two, which is what
// makes `Name.Fields` a valid type in the constructor and in other records' setters.
void WriteRecord(std::ostream& aOut, const Descriptor& aType) {
    const std::string& name = aType.name();
    const auto members = RecordSchema::Members(aType);
    Doc(aOut, aType, "    ");
    aOut << "    export class " << name << " {\n";
    aOut << "      /** A new record: lists empty, the rest at their start values; `fields` assigns the members it "
            "names. "
            "*/\n";
    aOut << "      constructor(fields?: " << name << ".Fields);\n";
    for (const auto& member : members) WriteMember(aOut, member);
    aOut << "      /** The record's payload. Throws when an enumeration member holds a value that it does not declare, "
            "or a required record member is none. */\n";
    aOut << "      Encode(): ArrayBuffer;\n";
    aOut << "      /** The record in `bytes`. Throws for bytes that are no " << name
         << ", or that carry an undeclared enumeration value or a text that is not UTF-8. */\n";
    aOut << "      static Decode(bytes: ArrayBuffer | Uint8Array): " << name << ";\n";
    aOut << "    }\n";
    aOut << "    export namespace " << name << " {\n";
    aOut << "      /** Members by name, as the constructor and record members take them. */\n";
    aOut << "      export interface Fields {";
    for (const auto& member : members) {
        TsTypes types = ElementTypes(*member.field);
        // Every member is optional here, required ones too, because the constructor gives those
        // left out their start values.
        aOut << " " << member.field->name() << "?: ";
        if (member.shape == MemberShape::Repeated) {
            // The element may be a union such as "bigint | number". Array<...> keeps it whole,
            // whereas "bigint | number[]" would mean something else.
            aOut << "Array<" << types.write << ">;";
        } else {
            // Matches the null that WriteMember's setters accept, so the same values work in the
            // constructor as in an assignment.
            const bool nullable =
                member.shape == MemberShape::Optional || member.field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE;
            aOut << types.write << (nullable ? " | null;" : ";");
        }
    }
    aOut << " }\n    }\n";
}

void WriteEnum(std::ostream& aOut, const EnumDescriptor& aEnum) {
    Doc(aOut, aEnum, "    ");
    aOut << "    export enum " << aEnum.name() << " {\n";
    for (int i = 0; i < aEnum.value_count(); ++i) {
        Doc(aOut, *aEnum.value(i), "      ");
        // Writes the declared number rather than the index `i`, since enumeration numbers may have
        // gaps, be negative or stand in any order.
        aOut << "      " << aEnum.value(i)->name() << " = " << aEnum.value(i)->number() << ",\n";
    }
    aOut << "    }\n";
}

}  // namespace

int main(int aArgc, char** aArgv) {
    // Exit code 2 means wrong usage; failures to read, build or write return 1.
    if (aArgc != 3) {
        std::cerr << "usage: quorvalin-record-dts DESCRIPTOR_SET OUT.d.ts\n";
        return 2;
    }
    google::protobuf::FileDescriptorSet set;
    {
        std::ifstream in(aArgv[1], std::ios::binary);
        if (!in || !set.ParseFromIstream(&in)) {
            std::cerr << "quorvalin-record-dts: cannot read the descriptor set " << aArgv[1] << "\n";
            return 1;
        }
    }
    // The database lets the pool build a file together with its imports on demand, so the order of
    // files in the set does not matter. It is declared before the pool because the pool keeps a
    // pointer to it and must be destroyed first.
    google::protobuf::SimpleDescriptorDatabase database;
    for (const auto& file : set.file()) database.Add(file);
    DescriptorPool pool(&database);

    // The whole text is gathered in memory and the output file is opened only at the end, so a
    // schema that fails to build leaves an earlier output as it was.
    std::ostringstream out;
    out << "// The configuration records, written from their schema at build time.\n\n";
    out << "declare module 'host' {\n";
    out << "  /**\n"
           "   * The configuration records: one class per record type and their enumerations. A record\n"
           "   * holds its members itself: nested records and lists are shared as script objects are.\n"
           "   * Optional members read null while absent; lists are never null. An optional member X\n"
           "   * with presence also has XSpecified (true when X has a value; setting it false clears X,\n"
           "   * setting it true does nothing), ShouldSerializeX() (whether encoding writes X) and ResetX().\n"
           "   */\n";
    out << "  export namespace pb {\n";
    for (const auto& proto : set.file()) {
        // The lookup is what builds the file; it gives null when the file is invalid or one of its
        // imports is not in the set.
        const FileDescriptor* file = pool.FindFileByName(proto.name());
        if (file == nullptr) {
            std::cerr << "quorvalin-record-dts: the schema file " << proto.name() << " does not build\n";
            return 1;
        }
        // Takes the top-level types of each file, enumerations before records. All files share the
        // one namespace, which is why types can refer to each other by simple name.
        for (int i = 0; i < file->enum_type_count(); ++i) WriteEnum(out, *file->enum_type(i));
        for (int i = 0; i < file->message_type_count(); ++i) WriteRecord(out, *file->message_type(i));
    }
    out << "  }\n}\n";

    std::ofstream file(aArgv[2], std::ios::binary | std::ios::trunc);
    file << out.str();
    if (!file) {
        std::cerr << "quorvalin-record-dts: cannot write " << aArgv[2] << "\n";
        return 1;
    }
    return 0;
}
