#include "host/config/tools/ConfRecord.h"

#include <chrono>
#include <cmath>

#include <google/protobuf/descriptor.h>

#include "host/core/log/Log.h"

namespace Quorvalin::Tools {
namespace {

using Framework::Log;
using Framework::Config::ConfigUtils;
using Framework::Config::ConfValueType;
using google::protobuf::FieldDescriptor;

std::string Lower(std::string aText) {
    for (char& c : aText)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return aText;
}

bool Named(const std::vector<std::string>& aList, const std::string& aName) {
    return ConfigUtils::Contains(&aList, aName);
}

/// The value type of a protobuf member as the index columns see it.
ConfValueType ValueTypeOf(const FieldDescriptor& aField) {
    if (aField.is_repeated()) return ConfValueType::None;
    switch (aField.cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
        case FieldDescriptor::CPPTYPE_INT64:
        case FieldDescriptor::CPPTYPE_UINT32:
        case FieldDescriptor::CPPTYPE_UINT64:
            return ConfValueType::Int;
        case FieldDescriptor::CPPTYPE_FLOAT:
        case FieldDescriptor::CPPTYPE_DOUBLE:
            return ConfValueType::Float;
        case FieldDescriptor::CPPTYPE_STRING:
            return aField.type() == FieldDescriptor::TYPE_STRING ? ConfValueType::String : ConfValueType::None;
        default:
            return ConfValueType::None;
    }
}

}  // namespace

std::string ConfRecordType::Name() const {
    if (type) return type->Name();
    if (message) return message->name();
    return {};
}

std::vector<ConfProperty> ConfRecordType::Properties() const {
    std::vector<ConfProperty> properties;
    if (type) {
        std::vector<const Engine::TypeInfo*> chain;
        for (const Engine::TypeInfo* t = type; t; t = t->BaseType()) chain.insert(chain.begin(), t);
        for (const Engine::TypeInfo* t : chain) {
            for (const auto& m : t->Members()) {
                if (m.isStatic || m.access != Engine::Access::Public) continue;
                if (m.kind != Engine::MemberKind::Field && m.kind != Engine::MemberKind::Property) continue;
                properties.push_back({m.name, ConfigUtils::TypeOfShape(m.shape), &m, nullptr});
            }
        }
    } else if (message) {
        for (int i = 0; i < message->field_count(); ++i) {
            const FieldDescriptor* f = message->field(i);
            properties.push_back({f->name(), ValueTypeOf(*f), nullptr, f});
        }
    }
    return properties;
}

std::optional<ConfProperty> ConfRecordType::IdProperty() const {
    for (auto& p : Properties())
        if (Lower(p.name) == "id") return p;
    return std::nullopt;
}

int ConfTable::Definition(const ConfRecordType& aType, const ConfFileInfo& aConfFileInfo,
                          Framework::SQLiteTableStruct& aConfStruct) {
    aConfStruct = {aType.Name(), {}};
    for (const auto& p : aType.Properties()) {
        if (Named(aConfFileInfo.IndexColumnNameArray, p.name)) {
            auto configType = ConfigTypeOf(p);
            if (!configType || ConfigUtils::HostTypeDimensionality(p.valueType) != 0) {
                Log::Warn("Table {0}: index column {1} holds no single int, float or string", aType.Name(), p.name);
                return 1;
            }
            Framework::SQLiteTableField field{Lower(p.name), *configType, {}};
            if (Named(aConfFileInfo.UniqueIndexArray, p.name))
                field.FieldPropertyList.push_back(Framework::ESQLiteFiledProperty::UNIQUE);
            aConfStruct.TableFieldList.push_back(std::move(field));
        } else if (Lower(p.name) == "id") {
            Framework::SQLiteTableField field{"id", "int", {Framework::ESQLiteFiledProperty::PRIMARY_KEY}};
            if (aConfFileInfo.PrimaryKeyAutoInc == 1)
                field.FieldPropertyList.push_back(Framework::ESQLiteFiledProperty::AUTOINCREMENT);
            aConfStruct.TableFieldList.push_back(std::move(field));
        }
    }
    aConfStruct.TableFieldList.push_back({"quorvalin", "", {}});
    return 0;
}

std::optional<std::string> ConfTable::ConfigTypeOf(const ConfProperty& aProperty) {
    return ConfigUtils::HostTypeToConfig(aProperty.valueType);
}

int ConfTable::IdOf(const ConfRecordType& aType, const ConfRecord& aRecord) {
    for (const char* name : {"Id", "id", "ID"}) {
        if (aType.type) {
            const Engine::Variant* value = aRecord.Find(name);
            if (!value) continue;
            if (!value->IsNumber()) return -1;
            return static_cast<int32_t>(value->AsInt());
        }
        if (aType.message && aRecord.message) {
            const FieldDescriptor* f = aType.message->FindFieldByName(name);
            if (!f || f->is_repeated()) continue;
            const auto* reflection = aRecord.message->GetReflection();
            if (f->has_presence() && !reflection->HasField(*aRecord.message, f)) return -1;
            switch (f->cpp_type()) {
                case FieldDescriptor::CPPTYPE_INT32:
                    return reflection->GetInt32(*aRecord.message, f);
                case FieldDescriptor::CPPTYPE_INT64:
                    return static_cast<int32_t>(reflection->GetInt64(*aRecord.message, f));
                case FieldDescriptor::CPPTYPE_UINT32:
                    return static_cast<int32_t>(reflection->GetUInt32(*aRecord.message, f));
                case FieldDescriptor::CPPTYPE_UINT64:
                    return static_cast<int32_t>(reflection->GetUInt64(*aRecord.message, f));
                default:
                    return -1;
            }
        }
    }
    return -1;
}

std::optional<std::string> ConfTable::TextOf(const ConfRecord& aRecord, const ConfProperty& aProperty) {
    if (aProperty.member) {
        const Engine::Variant* value = aRecord.Find(aProperty.name);
        if (!value || value->IsNull() || ConfigUtils::HostTypeDimensionality(aProperty.valueType) != 0)
            return std::nullopt;
        return ConfigUtils::ValueToString(*value);
    }
    if (!aProperty.field || !aRecord.message || aProperty.field->is_repeated()) return std::nullopt;
    const auto& m = *aRecord.message;
    const auto* r = m.GetReflection();
    const FieldDescriptor* f = aProperty.field;
    if (f->has_presence() && !r->HasField(m, f)) return std::nullopt;
    switch (f->cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            return std::to_string(r->GetInt32(m, f));
        case FieldDescriptor::CPPTYPE_INT64:
            return std::to_string(r->GetInt64(m, f));
        case FieldDescriptor::CPPTYPE_UINT32:
            return std::to_string(r->GetUInt32(m, f));
        case FieldDescriptor::CPPTYPE_UINT64:
            return std::to_string(r->GetUInt64(m, f));
        case FieldDescriptor::CPPTYPE_FLOAT:
            return ConfigUtils::ValueToString(static_cast<double>(r->GetFloat(m, f)));
        case FieldDescriptor::CPPTYPE_DOUBLE:
            return ConfigUtils::ValueToString(r->GetDouble(m, f));
        case FieldDescriptor::CPPTYPE_STRING:
            return r->GetString(m, f);
        default:
            return std::nullopt;
    }
}

std::string ConfTable::VersionStamp() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const double seconds = std::chrono::duration<double>(now).count();
    // nearbyint rounds in the default mode: to nearest, a half to the even neighbour.
    return std::to_string(static_cast<int64_t>(std::nearbyint(seconds)));
}

}  // namespace Quorvalin::Tools
