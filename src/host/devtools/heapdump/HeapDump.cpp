#include "host/devtools/heapdump/HeapDump.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <chrono>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/Error.h"
#include "base/Object.h"
#include "base/TypeInfo.h"
#include "base/TypeLibrary.h"
#include "base/Variant.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/SceneObject.h"

namespace Quorvalin::Tools {

using Engine::EngineLog;
using Engine::MemberInfo;
using Engine::ShapeKind;
using Engine::TypeInfo;
using Engine::TypeKind;
using Engine::TypeShape;
using Engine::Variant;

namespace {

/// Pointer size of the target.
constexpr int64_t P = 8;
/// Identifiers longer than this name their parent by number instead of repeating its path, so a
/// long chain writes text in proportion to its length.
constexpr size_t kIdentifierLimit = 256;
/// The library that stands for the game's assembly: the one of the application component.
const std::string kGameAssembly = "host/app";

int64_t RoundUp(int64_t aValue) { return (aValue + P - 1) / P * P; }

bool IsPrimitive(const TypeShape* aShape) {
    if (!aShape) return false;
    switch (aShape->kind) {
        case ShapeKind::Bool:
        case ShapeKind::Int:
        case ShapeKind::UInt:
        case ShapeKind::Float:
            return true;
        default:
            return false;
    }
}
bool IsEnum(const TypeShape* aShape) { return aShape && aShape->kind == ShapeKind::Enum; }
bool IsValue(const TypeShape* aShape) { return aShape && aShape->kind == ShapeKind::Value && !aShape->pointer; }
/// A reference that does not own what it names: never followed.
bool IsPointer(const TypeShape* aShape) { return aShape && aShape->weak; }
int64_t PrimitiveSize(const TypeShape* aShape) { return aShape && aShape->size > 0 ? aShape->size : 8; }

bool IsGeneric(const TypeInfo& aType) { return aType.Name().find('<') != std::string::npos; }
/// A folder's library stands for an assembly; a type made from a schema at run time has none and
/// counts under its namespace.
std::string AssemblyOf(const TypeInfo& aType) {
    if (const std::string_view library = Engine::TypeLibrary::Of(aType); !library.empty()) return std::string(library);
    return aType.Namespace().empty() ? "global" : aType.Namespace();
}

/// Appends UTF-8 text with every byte that does not belong to a well-formed sequence dropped.
void AppendUtf8(std::string& aOut, std::string_view aText) {
    for (size_t i = 0; i < aText.size();) {
        // ASCII runs are copied whole, eight bytes tested at a time.
        size_t ascii = i;
        for (uint64_t word; ascii + 8 <= aText.size(); ascii += 8) {
            std::memcpy(&word, aText.data() + ascii, 8);
            if (word & 0x8080808080808080ull) break;
        }
        while (ascii < aText.size() && static_cast<unsigned char>(aText[ascii]) < 0x80) ++ascii;
        aOut.append(aText.data() + i, ascii - i);
        i = ascii;
        if (i == aText.size()) break;
        const auto c = static_cast<unsigned char>(aText[i]);
        const int length = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = length > 0 && i + length <= aText.size();
        for (int k = 1; ok && k < length; ++k) ok = (static_cast<unsigned char>(aText[i + k]) >> 6) == 2;
        if (ok && length == 3) {
            const auto c1 = static_cast<unsigned char>(aText[i + 1]);
            ok = !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0);  // no overlong form, no surrogate
        }
        if (ok && length == 2) ok = c >= 0xC2;
        if (ok && length == 4) {
            const auto c1 = static_cast<unsigned char>(aText[i + 1]);
            ok = c <= 0xF4 && !(c == 0xF0 && c1 < 0x90) && !(c == 0xF4 && c1 >= 0x90);
        }
        if (ok)
            aOut.append(aText.data() + i, static_cast<size_t>(length)), i += static_cast<size_t>(length);
        else
            ++i;
    }
}

void AppendInt(std::string& aOut, int64_t aValue) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, aValue);
    aOut.append(text, result.ptr);
}

/// Length in UTF-16 units of UTF-8 text.
int64_t Utf16Length(const std::string& aText) {
    int64_t units = 0;
    for (const char ch : aText) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >> 6) != 2) units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

std::string Megabytes(int64_t aBytes) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, static_cast<double>(aBytes) / 1048576.0);
    return std::string(text, result.ptr);
}

std::string LocalStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y.%m.%d-%H.%M.%S", &local);
    return text;
}

std::string ErrorText(const std::exception& aError) {
    std::string text = aError.what();
    if (const auto* error = dynamic_cast<const Engine::Error*>(&aError)) text += " " + error->StackTrace();
    return text;
}

/// Instance fields of a type: its own, whatever their access, then the non-private ones of each base.
std::vector<const MemberInfo*> InstanceFields(const TypeInfo& aType) {
    std::vector<const MemberInfo*> fields;
    for (const auto& m : aType.Members())
        if (m.kind == Engine::MemberKind::Field && !m.isStatic) fields.push_back(&m);
    for (const TypeInfo* base = aType.BaseType(); base; base = base->BaseType())
        for (const auto& m : base->Members())
            if (m.kind == Engine::MemberKind::Field && !m.isStatic && m.access != Engine::Access::Private)
                fields.push_back(&m);
    return fields;
}

std::vector<const MemberInfo*> StaticFields(const TypeInfo& aType) {
    std::vector<const MemberInfo*> fields;
    for (const auto& m : aType.Members())
        if (m.kind == Engine::MemberKind::Field && m.isStatic) fields.push_back(&m);
    return fields;
}

// ---- Type layouts ----

struct TypeData {
    int64_t Size = 0;
    bool IsComponent = false;  // an engine component, whose detail is its scene path
    std::optional<std::vector<const MemberInfo*>> DynamicSizedFields;
    bool HasDynamic() const { return DynamicSizedFields.has_value(); }
};

/// Every state of one dump. Only LastObjects lives from one dump to the next.
struct DumpState {
    // Layouts of a type as a whole object and as the base part of a derived type.
    std::unordered_map<const TypeInfo*, TypeData> seenTypeData;
    std::unordered_map<const TypeInfo*, TypeData> seenTypeDataNested;
    std::unordered_map<const TypeInfo*, std::optional<int64_t>> staticSizes;
    std::vector<const TypeInfo*> genericTypes;  // in the order first met
    std::unordered_set<const TypeInfo*> genericSeen;

    std::optional<int64_t> StaticSize(const TypeShape* aShape);
    const TypeData& Get(const TypeInfo& aType) { return Layout(aType, false); }
    const TypeData& GetNested(const TypeInfo& aType) { return Layout(aType, true); }

private:
    const TypeData& Layout(const TypeInfo& aType, bool aNested);
};

std::optional<int64_t> DumpState::StaticSize(const TypeShape* aShape) {
    if (!aShape || aShape->pointer) return std::nullopt;
    if (IsPrimitive(aShape) || IsEnum(aShape)) return PrimitiveSize(aShape);
    if (aShape->kind != ShapeKind::Value || !aShape->type) return std::nullopt;
    const TypeInfo* type = aShape->type();
    if (!type) return std::nullopt;
    if (auto found = staticSizes.find(type); found != staticSizes.end()) return found->second;
    staticSizes[type] = std::nullopt;  // a record that holds itself is not statically sized
    int64_t size = 0;
    for (const MemberInfo* field : InstanceFields(*type)) {
        const auto fieldSize = StaticSize(field->shape);
        if (!fieldSize) return std::nullopt;
        size += *fieldSize;
    }
    staticSizes[type] = size;
    return size;
}

const TypeData& DumpState::Layout(const TypeInfo& aType, bool aNested) {
    auto& cache = aNested ? seenTypeDataNested : seenTypeData;
    if (auto found = cache.find(&aType); found != cache.end()) return found->second;
    TypeData data;
    static const TypeInfo* component = Engine::TypeOf<Engine::Component>();
    data.IsComponent = component && aType.IsSubclassOf(*component);
    if (IsGeneric(aType) && genericSeen.insert(&aType).second) genericTypes.push_back(&aType);
    static const TypeInfo* root = Engine::TypeOf<Engine::Object>();
    if (const TypeInfo* base = aType.BaseType(); base && base != root) {
        const TypeData& nested = GetNested(*base);
        data.Size += nested.Size;
        data.DynamicSizedFields = nested.DynamicSizedFields;
    }
    if (aType.Kind() == TypeKind::Enum) {
        data.Size = static_cast<int64_t>(aType.Size());
    } else {
        const bool wholeClass = aType.Kind() == TypeKind::Class && !aNested;
        if (wholeClass) data.Size = 2 * P;
        for (const auto& m : aType.Members()) {
            if (m.kind != Engine::MemberKind::Field || m.isStatic) continue;
            if (const auto size = StaticSize(m.shape)) {
                data.Size += *size;
                continue;
            }
            if (!IsValue(m.shape) && !IsPrimitive(m.shape) && !IsEnum(m.shape)) data.Size += P;
            if (!IsPointer(m.shape)) {
                if (!data.DynamicSizedFields) data.DynamicSizedFields.emplace();
                data.DynamicSizedFields->push_back(&m);
            }
        }
        if (wholeClass) data.Size = RoundUp(std::max(3 * P, data.Size));
    }
    return cache.emplace(&aType, std::move(data)).first->second;
}

// ---- Report objects ----

struct StructOrClass {
    int64_t Size = 0;
    const TypeInfo* ParsedType = nullptr;
    int InstanceID = 0;
    int64_t ArraySize = 0;
    std::string_view Identifier;  // kept in the dump's identifier blocks
    std::string Detail;
    int ObjIndex = 0;
};

/// The report's lines, each formatted in one reused buffer and written whole.
class ReportLines {
public:
    explicit ReportLines(std::ofstream& aOut) : mOut(aOut) {}

    /// "[index]identifier [detail] size"
    void Object(const StructOrClass& aObject) {
        Start(aObject.ObjIndex, aObject.Identifier);
        mLine += " [";
        AppendUtf8(mLine, aObject.Detail);
        mLine += "] ";
        AppendInt(mLine, aObject.Size);
        End();
    }
    /// "[index]name size same"
    void Same(const StructOrClass& aObject, const std::string& aName) {
        Start(aObject.ObjIndex, aName);
        mLine += ' ';
        AppendInt(mLine, aObject.Size);
        mLine += " same";
        End();
    }
    /// "[index]identifier ignore"
    void Ignore(const StructOrClass& aObject) {
        Start(aObject.ObjIndex, aObject.Identifier);
        mLine += " ignore";
        End();
    }

private:
    void Start(int aIndex, std::string_view aName) {
        mLine.clear();
        mLine += '[';
        AppendInt(mLine, aIndex);
        mLine += ']';
        AppendUtf8(mLine, aName);
    }
    void End() {
        mLine += '\n';
        mOut.write(mLine.data(), static_cast<std::streamsize>(mLine.size()));
    }

    std::ofstream& mOut;
    std::string mLine;
};

/// What a dump still has to look at below one report object.
struct Pending {
    std::string name;
    Variant value;
    const TypeShape* shape = nullptr;
    bool record = false;  // a record element of an array, made into an object of its own
};

/// One report object being walked; its pending items are [next, end) of the walker's item stack.
struct Frame {
    StructOrClass* object = nullptr;
    size_t first = 0;
    size_t next = 0;
    size_t end = 0;
    bool writeLine = true;
};

/// Keys are equal only when they are the same object: hashed by address, never by value.
struct ReferenceEqualsComparer {
    size_t operator()(const void* aKey) const {
        // Addresses are aligned and close together: the multiply spreads their middle bits to the top.
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(aKey) >> 3) * 0x9E3779B97F4A7C15ull);
    }
};

/// The seen map: report objects by the identity of their key, open-addressed. The keys lie apart
/// from the objects, so that the look-up that misses, as most do, reads one small array: a dump of
/// many objects neither allocates a node per object nor chases one per look-up.
class IdentityMap {
public:
    void reserve(size_t aCount) {
        if (aCount * 2 > mKeys.size()) Rehash(std::bit_ceil(std::max<size_t>(aCount * 2, 64)));
    }
    StructOrClass* find(const void* aKey) const {
        if (mKeys.empty()) return nullptr;
        for (size_t at = Home(aKey);; at = (at + 1) & (mKeys.size() - 1)) {
            if (mKeys[at] == aKey) return mObjects[at];
            if (!mKeys[at]) return nullptr;
        }
    }
    /// Enters or replaces the object of a non-null key.
    void set(const void* aKey, StructOrClass* aObject) {
        reserve(mCount + 1);
        size_t at = Home(aKey);
        while (mKeys[at] && mKeys[at] != aKey) at = (at + 1) & (mKeys.size() - 1);
        if (!mKeys[at]) ++mCount;
        mKeys[at] = aKey;
        mObjects[at] = aObject;
    }

private:
    size_t Home(const void* aKey) const {
        return ReferenceEqualsComparer()(aKey) >> (64 - std::countr_zero(mKeys.size()));
    }
    void Rehash(size_t aSize) {
        std::vector<const void*> keys = std::exchange(mKeys, std::vector<const void*>(aSize));
        std::vector<StructOrClass*> objects = std::exchange(mObjects, std::vector<StructOrClass*>(aSize));
        mCount = 0;
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i]) set(keys[i], objects[i]);
    }

    std::vector<const void*> mKeys;  // a power of two in size, at most half full; null where free
    std::vector<StructOrClass*> mObjects;
    size_t mCount = 0;
};

/// The identifiers of one dump, end to end in large blocks: one allocation per block rather than
/// one per object, and all of them given back at once.
class IdentifierBlocks {
public:
    std::string_view Keep(std::string_view aText) {
        if (aText.size() > static_cast<size_t>(mEnd - mNext)) {
            const size_t size = std::max(kBlock, aText.size());
            mBlocks.push_back(std::make_unique_for_overwrite<char[]>(size));
            mNext = mBlocks.back().get();
            mEnd = mNext + size;
        }
        char* at = mNext;
        std::memcpy(at, aText.data(), aText.size());
        mNext += aText.size();
        return {at, aText.size()};
    }

private:
    static constexpr size_t kBlock = 1 << 20;
    std::vector<std::unique_ptr<char[]>> mBlocks;
    char* mNext = nullptr;
    char* mEnd = nullptr;
};

struct Entry {
    const void* key = nullptr;  // null for copies, which are new every time
    StructOrClass* object = nullptr;
    bool isType = false;
};

std::vector<std::weak_ptr<Engine::Object>> LastObjects;
std::set<const TypeInfo*> LastTypes;
std::string gLastReportPath;

class Walker {
public:
    /// `aExpected` objects are made room for: the count of the previous dump.
    Walker(ReportLines& aWriter, bool aWithDetail, size_t aExpected) : reportWriter(aWriter), withDetail(aWithDetail) {
        SeenObjects.reserve(aExpected);
        entries.reserve(aExpected);
        keepAlive.reserve(aExpected);
    }

    StructOrClass* StaticRoot(const TypeInfo& aType, const std::string& aAssemblyFolder);
    StructOrClass* EngineRoot(const std::shared_ptr<Engine::Object>& aObject);
    bool Seen(const void* aKey) const { return SeenObjects.find(aKey) != nullptr; }
    const std::vector<Entry>& Entries() const { return entries; }
    DumpState& Types() { return types; }

private:
    StructOrClass& NewObject(const void* aKey, const TypeInfo* aType, std::string aIdentifier);
    bool Ignored(StructOrClass& aObject);
    void Run(Frame aRoot);
    void ParseItem(Frame& aFrame, Pending& aItem, std::vector<Frame>& aStack);
    /// True, with a "same" line, when the object already has a report object.
    bool CheckExist(const void* aKey, const std::string& aName);
    /// Reads one field into the frame's pending items; a field that cannot be read is logged and skipped.
    void ParseField(Frame& aFrame, const MemberInfo& aField, const void* aInstance, const Variant* aRecord);
    void AddFields(Frame& aFrame, const std::vector<const MemberInfo*>& aFields, const void* aInstance,
                   const Variant* aRecord);
    std::optional<Frame> Reached(Pending& aItem, const TypeData* aLayout);
    std::string ChildName(const StructOrClass& aParent, const std::string& aField) const;
    void WriteReport(const StructOrClass& aObject);

    ReportLines& reportWriter;
    bool withDetail;
    int NextObjIndex = 1;
    DumpState types;
    IdentityMap SeenObjects;
    IdentifierBlocks identifiers;
    std::deque<StructOrClass> objects;
    std::vector<Entry> entries;
    std::vector<std::shared_ptr<Engine::Object>> keepAlive;  // keys stay the objects they name
    // The items of every frame on the walk's stack, each frame's above its parent's.
    std::vector<Pending> mItems;

    Frame NewFrame(StructOrClass& aObject) { return {&aObject, mItems.size(), mItems.size(), mItems.size(), true}; }
    void Push(Frame& aFrame, Pending aItem) {
        mItems.push_back(std::move(aItem));
        aFrame.end = mItems.size();
    }
};

std::string Walker::ChildName(const StructOrClass& aParent, const std::string& aField) const {
    std::string name;
    // Room for the type name that a reached object appends.
    name.reserve(std::min(aParent.Identifier.size(), kIdentifierLimit) + aField.size() + 40);
    if (aParent.Identifier.size() <= kIdentifierLimit) {
        name += aParent.Identifier;
    } else {
        name += '[';
        name += std::to_string(aParent.ObjIndex);
        name += ']';
    }
    name += '.';
    name += aField;
    return name;
}

/// The name of a reached object: the name it was reached under and its type's short name.
std::string Typed(std::string aName, const std::string& aType) {
    aName += '[';
    aName += aType;
    aName += ']';
    return aName;
}

StructOrClass& Walker::NewObject(const void* aKey, const TypeInfo* aType, std::string aIdentifier) {
    StructOrClass& object = objects.emplace_back();
    object.ObjIndex = NextObjIndex++;
    object.ParsedType = aType;
    object.Identifier = identifiers.Keep(aIdentifier);
    if (aKey) SeenObjects.set(aKey, &object);
    entries.push_back({aKey, &object});
    return object;
}

bool Walker::Ignored(StructOrClass& aObject) {
    static const TypeInfo* self = Engine::TypeOf<HeapDump>();
    if (!self || aObject.ParsedType != self) return false;
    reportWriter.Ignore(aObject);
    return true;
}

void Walker::WriteReport(const StructOrClass& aObject) { reportWriter.Object(aObject); }

bool Walker::CheckExist(const void* aKey, const std::string& aName) {
    const StructOrClass* found = SeenObjects.find(aKey);
    if (!found) return false;
    reportWriter.Same(*found, aName);
    return true;
}

void Walker::ParseField(Frame& aFrame, const MemberInfo& aField, const void* aInstance, const Variant* aRecord) {
    if (IsPointer(aField.shape)) return;
    Pending item{ChildName(*aFrame.object, aField.name), {}, aField.shape, false};
    if (aRecord) {
        const Variant* value = aRecord->GetKind() == Variant::Kind::Map ? aRecord->Find(aField.name) : nullptr;
        if (!value) return;
        item.value = *value;
    } else {
        if (!aField.get) return;  // a member with no value form: nothing to follow
        try {
            item.value = aField.get(aInstance);
        } catch (const std::exception& e) {
            EngineLog::Info("GetField failed " + std::string(aFrame.object->Identifier) + "." + aField.name + " " +
                            e.what() + " " + ErrorText(e));
            return;
        }
    }
    Push(aFrame, std::move(item));
}

void Walker::AddFields(Frame& aFrame, const std::vector<const MemberInfo*>& aFields, const void* aInstance,
                       const Variant* aRecord) {
    for (const MemberInfo* field : aFields) ParseField(aFrame, *field, aInstance, aRecord);
}

StructOrClass* Walker::StaticRoot(const TypeInfo& aType, const std::string& aAssemblyFolder) {
    StructOrClass& object = NewObject(&aType, &aType, "[" + aAssemblyFolder + "][" + aType.FullName() + "]");
    entries.back().isType = true;
    if (withDetail) object.Detail = "static";
    if (Ignored(object)) return &object;
    Frame frame = NewFrame(object);
    for (const TypeInfo* level = &aType; level; level = level->BaseType())
        AddFields(frame, StaticFields(*level), nullptr, nullptr);
    Run(frame);
    return &object;
}

StructOrClass* Walker::EngineRoot(const std::shared_ptr<Engine::Object>& aObject) {
    std::string name;
    if (auto* component = dynamic_cast<Engine::Component*>(aObject.get())) {
        if (auto owner = component->Owner()) name = owner->Name();
    } else if (auto* sceneObject = dynamic_cast<Engine::SceneObject*>(aObject.get())) {
        name = sceneObject->Name();
    }
    const TypeInfo& type = aObject->GetType();
    StructOrClass& object =
        NewObject(aObject.get(), &type, "[UObj_" + name + "_" + std::to_string(aObject->GetInstanceID()) + "]");
    object.InstanceID = aObject->GetInstanceID();
    if (withDetail) object.Detail = "UObj_" + aObject->ToString();
    if (Ignored(object)) return &object;
    object.Size = types.Get(type).Size;
    Frame frame = NewFrame(object);
    keepAlive.push_back(aObject);
    for (const TypeInfo* level = &type; level; level = level->BaseType())
        AddFields(frame, InstanceFields(*level), aObject.get(), nullptr);
    Run(frame);
    return &object;
}

/// Short names of element types in array names.
std::string ShapeName(const TypeShape* aShape) {
    if (!aShape) return "Object";
    if (aShape->type)
        if (const TypeInfo* type = aShape->type()) return type->Name();
    switch (aShape->kind) {
        case ShapeKind::Bool:
            return "Boolean";
        case ShapeKind::Int:
            return aShape->size == 8 ? "Int64" : "Int32";
        case ShapeKind::UInt:
            return aShape->size == 8 ? "UInt64" : "UInt32";
        case ShapeKind::Float:
            return aShape->size == 8 ? "Double" : "Single";
        case ShapeKind::String:
            return "String";
        case ShapeKind::Bytes:
            return "Byte[]";
        case ShapeKind::List:
            return ShapeName(aShape->element) + "[]";
        case ShapeKind::Map:
            return "Map";
        default:
            return "Object";
    }
}

void Walker::Run(Frame aRoot) {
    // Depth first with a stack of its own: a chain of any length walks in constant native stack.
    std::vector<Frame> stack;
    stack.push_back(aRoot);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.end) {
            Pending item = std::move(mItems[top.next++]);
            ParseItem(top, item, stack);
            continue;
        }
        const Frame done = stack.back();
        stack.pop_back();
        mItems.resize(done.first);
        if (done.writeLine) WriteReport(*done.object);
        if (!stack.empty()) stack.back().object->Size += done.object->Size;
    }
}

void Walker::ParseItem(Frame& aFrame, Pending& aItem, std::vector<Frame>& aStack) {
    const Variant& value = aItem.value;
    switch (value.GetKind()) {
        case Variant::Kind::Null:
            return;
        case Variant::Kind::Bool:
        case Variant::Kind::Int:
        case Variant::Kind::Double:
            aFrame.object->Size += PrimitiveSize(aItem.shape);
            return;
        case Variant::Kind::String:
            aFrame.object->Size += RoundUp(3 * P + 2 + 2 * Utf16Length(value.AsString()));
            return;
        case Variant::Kind::Object:
            if (CheckExist(value.AsObject().get(), aItem.name)) return;
            break;
        case Variant::Kind::Map:
            if (IsValue(aItem.shape)) {
                const TypeInfo* type = aItem.shape->type ? aItem.shape->type() : nullptr;
                if (!type) return;
                const TypeData& layout = types.Get(*type);
                if (!layout.HasDynamic() && !aItem.record) {
                    aFrame.object->Size += layout.Size;
                    return;
                }
            }
            break;
        case Variant::Kind::List:
            break;
    }
    if (auto frame = Reached(aItem, nullptr)) aStack.push_back(*frame);
}

std::optional<Frame> Walker::Reached(Pending& aItem, const TypeData*) {
    const Variant& value = aItem.value;
    if (value.GetKind() == Variant::Kind::Object) {
        const auto& object = value.AsObject();
        const TypeInfo& type = object->GetType();
        keepAlive.push_back(object);
        StructOrClass& report = NewObject(object.get(), &type, Typed(std::move(aItem.name), type.Name()));
        if (Ignored(report)) return std::nullopt;
        const TypeData& layout = types.Get(type);
        if (withDetail && layout.IsComponent)
            if (auto* component = dynamic_cast<Engine::Component*>(object.get())) {
                if (auto owner = component->Owner(); owner && !component->IsDestroyed()) {
                    std::string path;
                    for (Engine::SceneObject* at = owner.get(); at; at = at->Parent()) path = "/" + at->Name() + path;
                    report.Detail = path;
                } else {
                    const std::string name(
                        report.Identifier.substr(0, report.Identifier.size() - type.Name().size() - 2));
                    EngineLog::Info("invalid component " + object->ToString() + " " + name);
                }
            }
        report.Size = layout.Size;
        Frame frame = NewFrame(report);
        if (layout.HasDynamic()) AddFields(frame, *layout.DynamicSizedFields, object.get(), nullptr);
        return frame;
    }
    if (value.GetKind() == Variant::Kind::Map && IsValue(aItem.shape)) {
        const TypeInfo& type = *aItem.shape->type();
        StructOrClass& report = NewObject(nullptr, &type, Typed(std::move(aItem.name), type.Name()));
        const TypeData& layout = types.Get(type);
        report.Size = layout.Size;
        Frame frame = NewFrame(report);
        if (layout.HasDynamic()) AddFields(frame, *layout.DynamicSizedFields, nullptr, &value);
        return frame;
    }
    const TypeShape* element = aItem.shape ? aItem.shape->element : nullptr;
    StructOrClass& report = NewObject(nullptr, nullptr, Typed(aItem.name, ShapeName(aItem.shape)));
    Frame frame = NewFrame(report);
    if (value.GetKind() == Variant::Kind::Map) {
        // A dictionary: an array of references to its keys and values.
        const auto& map = value.AsMap();
        report.ArraySize = static_cast<int64_t>(map.size());
        report.Size = 4 * P + 2 * report.ArraySize * P;
        for (const auto& [key, item] : map) Push(frame, {aItem.name + "[" + key + "]", item, element, false});
        return frame;
    }
    const auto& list = value.AsList();
    report.ArraySize = static_cast<int64_t>(list.size());
    const bool valueElements = IsPrimitive(element) || IsEnum(element) || IsValue(element);
    if (valueElements) {
        report.Size = 3 * P;
        const auto fixed = types.StaticSize(element);
        const TypeInfo* elementType = IsValue(element) && element->type ? element->type() : nullptr;
        if (fixed || !elementType || !types.Get(*elementType).HasDynamic()) {
            // Elements of a fixed layout: counted here, with no line of the array's own.
            report.Size += report.ArraySize * (fixed         ? *fixed
                                               : elementType ? types.Get(*elementType).Size
                                                             : PrimitiveSize(element));
            frame.writeLine = false;
            return frame;
        }
        for (size_t i = 0; i < list.size(); ++i)
            Push(frame, {aItem.name + "[" + std::to_string(i) + "]", list[i], element, true});
        return frame;
    }
    report.Size = 4 * P + report.ArraySize * P;
    for (size_t i = 0; i < list.size(); ++i)
        Push(frame, {aItem.name + "[" + std::to_string(i) + "]", list[i], element, false});
    return frame;
}

void Dump(const std::string& aOutDir, bool aWithDetail, const std::vector<std::string>* aAssemblyOrder) {
    const std::string path = aOutDir + "/heap_dump_" + LocalStamp();
    // Written beside its name and renamed when whole, so that a dump cut short (a full disk)
    // replaces no report.
    const std::string staging = path + ".writing";
    // Written in large pieces: a big heap makes a report of many megabytes.
    std::vector<char> buffer(1 << 20);
    std::ofstream reportWriter;
    reportWriter.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    reportWriter.open(staging, std::ios::binary | std::ios::trunc);
    if (!reportWriter) throw Engine::Error("cannot create the heap dump file " + path);
    ReportLines lines(reportWriter);
    Walker walker(lines, aWithDetail, LastObjects.size() + LastTypes.size());
    std::vector<std::pair<const TypeInfo*, std::string>> errors;

    // Assemblies in order: the listed ones by position, then the others by name.
    std::map<std::string, std::vector<const TypeInfo*>> assemblies;
    for (const TypeInfo* type : Engine::TypeRegistry::All()) {
        std::string assembly = AssemblyOf(*type);
        if (assembly == "System") continue;
        assemblies[std::move(assembly)].push_back(type);
    }
    std::map<std::string, size_t> order;
    if (!aAssemblyOrder)
        order[kGameAssembly] = 0;
    else
        for (size_t i = 0; i < aAssemblyOrder->size(); ++i) order.emplace((*aAssemblyOrder)[i], i);
    std::vector<std::string> names;
    names.reserve(assemblies.size());
    for (const auto& [name, list] : assemblies) names.push_back(name);
    std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        const auto pa = order.find(a), pb = order.find(b);
        if (pa != order.end() && pb != order.end()) return pa->second < pb->second;
        if (pa != order.end() || pb != order.end()) return pa != order.end();
        return a < b;
    });

    std::map<std::string, std::vector<StructOrClass*>> assemblyRoots;
    std::vector<StructOrClass*> componentRoots;
    const auto guarded = [&](const TypeInfo* aType, auto&& aBuild) {
        try {
            aBuild();
        } catch (const std::exception& e) {
            EngineLog::Info("ParseError " + ErrorText(e));
            errors.emplace_back(aType, ErrorText(e));
        }
    };
    for (const auto& name : names) {
        EngineLog::Info("search " + name + " _" + name);
        for (const TypeInfo* type : assemblies[name]) {
            if (type->Kind() == TypeKind::Enum || IsGeneric(*type) || walker.Seen(type)) continue;
            guarded(type, [&] { assemblyRoots[name].push_back(walker.StaticRoot(*type, name)); });
        }
    }
    EngineLog::Info("search engine component");
    for (const auto& sceneObject : Engine::SceneManager::AllSceneObjects())
        for (const auto& component : sceneObject->GetAllComponents()) {
            if (component->IsDestroyed() || walker.Seen(component.get())) continue;
            guarded(&component->GetType(), [&] { componentRoots.push_back(walker.EngineRoot(component)); });
        }
    // The engine keeps no data objects apart from the components' own: the scriptable list stays empty.
    EngineLog::Info("search engine scriptable");
    const std::vector<StructOrClass*> scriptableRoots;
    EngineLog::Info("search generic");
    const auto generics = walker.Types().genericTypes;
    for (const TypeInfo* type : generics) {
        if (walker.Seen(type)) continue;
        const std::string folder = "Generic_" + AssemblyOf(*type);
        guarded(type, [&] { assemblyRoots[folder].push_back(walker.StaticRoot(*type, folder)); });
    }

    const auto sum = [](const std::vector<StructOrClass*>& aRoots) {
        int64_t total = 0;
        for (const StructOrClass* root : aRoots) total += root->Size;
        return total;
    };
    int64_t assemblyTotal = 0;
    for (const auto& [name, roots] : assemblyRoots) assemblyTotal += sum(roots);
    const int64_t componentTotal = sum(componentRoots), scriptableTotal = sum(scriptableRoots);
    reportWriter << "assembly:" << Megabytes(assemblyTotal) << " component:" << Megabytes(componentTotal)
                 << " scriptable:" << Megabytes(scriptableTotal)
                 << " total:" << Megabytes(assemblyTotal + componentTotal + scriptableTotal) << " \n";

    reportWriter << "-------------------------new:\n";
    const bool hadDump = !LastObjects.empty() || !LastTypes.empty();
    if (hadDump) {
        // The old set by identity: the addresses of the live objects, held while they are compared.
        std::vector<const void*> old(LastTypes.begin(), LastTypes.end());
        std::vector<std::shared_ptr<Engine::Object>> alive;
        alive.reserve(LastObjects.size());
        for (const auto& weak : LastObjects)
            if (auto object = weak.lock()) old.push_back(object.get()), alive.push_back(std::move(object));
        std::sort(old.begin(), old.end());
        for (const Entry& entry : walker.Entries())
            if (!entry.key || !std::binary_search(old.begin(), old.end(), entry.key)) lines.Object(*entry.object);
    }

    reportWriter << "-------------------------error:\n";
    for (const auto& [type, error] : errors)
        reportWriter << '[' << (type ? type->FullName() : "") << ", " << error << "]\n";
    reportWriter.close();
    std::error_code error;
    if (reportWriter) std::filesystem::rename(staging, path, error);
    if (!reportWriter || error) {
        // A report cut short is no report: it goes, and the last one stays the last.
        std::filesystem::remove(staging, error);
        throw Engine::Error("cannot write the heap dump file " + path);
    }
    gLastReportPath = path;
    LastObjects.clear();
    LastTypes.clear();
    for (const Entry& entry : walker.Entries()) {
        if (!entry.key) continue;
        if (entry.isType)
            LastTypes.insert(static_cast<const TypeInfo*>(entry.key));
        else
            LastObjects.push_back(
                const_cast<Engine::Object*>(static_cast<const Engine::Object*>(entry.key))->weak_from_this());
    }
    EngineLog::Info(" Int8 1 1");
}

}  // namespace

void HeapDump::Create(const std::string& aOutDir, bool aWithDetail) { Dump(aOutDir, aWithDetail, nullptr); }

void HeapDump::Create(const std::string& aOutDir, bool aWithDetail, const std::vector<std::string>& aAssemblyOrder) {
    Dump(aOutDir, aWithDetail, &aAssemblyOrder);
}

std::string HeapDump::LastReportPath() { return gLastReportPath; }

}  // namespace Quorvalin::Tools
