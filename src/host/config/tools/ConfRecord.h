#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <google/protobuf/message.h>

#include "base/Markers.h"
#include "base/Reflect.h"
#include "base/TypeInfo.h"
#include "base/Variant.h"
#include "host/config/codec/ConfigUtils.h"
#include "host/config/sqlite/SQLiteRowData.h"
#include "host/config/tools/ConfFileInfo.h"

namespace Quorvalin::Tools {

/// One property of a record type, in the type's declaration order.
struct QV_NO_SCRIPT ConfProperty {
    std::string name;
    Framework::Config::ConfValueType valueType = Framework::Config::ConfValueType::None;
    const Engine::MemberInfo* member = nullptr;                // a registered record's field or property
    const google::protobuf::FieldDescriptor* field = nullptr;  // a protobuf record's member
};

/// A record type as the storage adapters walk it: a class of the type registry (a text payload
/// record such as Game::Config::Heros) or a protobuf record type of package pb. Nothing else about a
/// type is needed, so a new record type needs no code but its declaration.
struct QV_NO_SCRIPT ConfRecordType {
    const Engine::TypeInfo* type = nullptr;
    const google::protobuf::Descriptor* message = nullptr;

    bool Valid() const { return type || message; }
    /// The table's name: the type's own name.
    std::string Name() const;
    /// Instance fields and properties, or the protobuf members, in declaration order.
    std::vector<ConfProperty> Properties() const;
    /// The id property: the one whose name, lower-cased, is "id".
    std::optional<ConfProperty> IdProperty() const;

    template <class T>
    static ConfRecordType Of() {
        if constexpr (std::is_base_of_v<google::protobuf::Message, T>)
            return {nullptr, T::descriptor()};
        else
            return {Engine::TypeOf<T>(), nullptr};
    }
};

/// One record: a registered record's property values by name (a Variant map), or a protobuf record.
struct QV_NO_SCRIPT ConfRecord {
    Engine::Variant fields;
    std::shared_ptr<google::protobuf::Message> message;

    /// The value of a registered record's property, or null.
    const Engine::Variant* Find(const std::string& aName) const { return fields.Find(aName); }

    /// The record `aRecord` of T; a protobuf record is borrowed, not copied, so it must outlive this.
    template <class T>
    static ConfRecord Of(const T& aRecord) {
        ConfRecord record;
        if constexpr (std::is_base_of_v<google::protobuf::Message, T>) {
            record.message = std::shared_ptr<google::protobuf::Message>(std::shared_ptr<google::protobuf::Message>(),
                                                                        const_cast<T*>(&aRecord));
        } else {
            Engine::Variant::Map map;
            for (const auto& p : ConfRecordType::Of<T>().Properties())
                if (p.member && p.member->get) map.emplace_back(p.name, p.member->get(&aRecord));
            record.fields = std::move(map);
        }
        return record;
    }
    /// A T with this record's values, over T's initial values.
    template <class T>
    T To() const {
        T out{};
        if constexpr (std::is_base_of_v<google::protobuf::Message, T>) {
            if (message) out.CopyFrom(*message);
        } else {
            Engine::RecordFromVariant(Engine::TypeOf<T>(), &out, fields);
        }
        return out;
    }
};

/// What both adapters share: the table definition and the id.
class QV_NO_SCRIPT ConfTable {
public:
    /// The table of a record type: each index property (name lower-cased, UNIQUE where asked), the id
    /// column (PRIMARY KEY, AUTOINCREMENT where asked), then "quorvalin". 1, logged, for an index property
    /// whose value type the struct row cannot describe.
    static int Definition(const ConfRecordType& aType, const ConfFileInfo& aConfFileInfo,
                          Framework::SQLiteTableStruct& aConfStruct);
    /// The config type name of a property's value ("int", "float", "string" and their arrays), or none.
    static std::optional<std::string> ConfigTypeOf(const ConfProperty& aProperty);
    /// The record's id: its property Id, id or ID as a 32-bit integer; -1 when there is none or it is unset.
    static int IdOf(const ConfRecordType& aType, const ConfRecord& aRecord);
    /// The text of a scalar property (an index cell); nullopt when it is unset or not a scalar.
    static std::optional<std::string> TextOf(const ConfRecord& aRecord, const ConfProperty& aProperty);
    /// The version stamp: seconds since 1970 UTC, rounded to the nearest second, a half to the even one.
    static std::string VersionStamp();
};

}  // namespace Quorvalin::Tools
