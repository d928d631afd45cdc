/*
 * Reads a skeleton's JSON text into bones, slots, skins and animations that live skeletons can
 * share, and finds them by name. TextureNames runs first, so that a caller can load the textures
 * that Parse expects in its map. Parse reads the sections in dependency order, because each turns
 * names into indexes or copies of things read earlier. All checks go through Reader, whose Fail
 * throws, so a partly built result never reaches the caller.
 */
#include "platform/skeleton/SkeletonData.h"

#include <nlohmann/json.hpp>

#include "base/Error.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/Attachment.h"
#include "platform/skeleton/Skin.h"

namespace Skeleton {
namespace {

using Json = nlohmann::json;

// Reads one skeleton file; every failure throws with the file's name and the place in it.
class Reader {
public:
    Reader(const std::string& aName) : mName(aName) {}

    [[noreturn]] void Fail(const std::string& aWhat) const { throw Engine::Error("skeleton " + mName + ": " + aWhat); }

    Json Root(const std::string& aJson) const {
        // Parsing with exceptions off gives a discarded value on bad syntax, which lets the error
        // carry the skeleton's name like all the others.
        Json root = Json::parse(aJson, nullptr, false);
        if (root.is_discarded()) Fail("not JSON");
        if (!root.is_object() || !root.contains("skeleton")) Fail("no \"skeleton\" version");
        if (root["skeleton"] != 1) Fail("unknown version " + root["skeleton"].dump());
        return root;
    }

    // Returns a reference into aNode, or to a shared empty list when the key is absent, so the
    // node must outlive its use. An absent section is therefore an empty one, while a null or any
    // other non-list value fails.
    const Json& List(const Json& aNode, const char* aKey) const {
        static const Json empty = Json::array();
        auto it = aNode.find(aKey);
        if (it == aNode.end()) return empty;
        if (!it->is_array()) Fail(std::string("\"") + aKey + "\" is not a list");
        return *it;
    }

    std::string Text(const Json& aNode, const char* aKey, const std::string& aWhere, bool aRequired = true) const {
        auto it = aNode.find(aKey);
        // Null counts as absent here, unlike in Number, where it fails. An optional text that is
        // absent comes back empty, which callers take as none.
        if (it == aNode.end() || it->is_null()) {
            if (aRequired) Fail(aWhere + " has no \"" + aKey + "\"");
            return {};
        }
        if (!it->is_string()) Fail(aWhere + ": \"" + aKey + "\" is not text");
        return it->get<std::string>();
    }

    float Number(const Json& aNode, const char* aKey, float aDefault, const std::string& aWhere) const {
        auto it = aNode.find(aKey);
        if (it == aNode.end()) return aDefault;
        if (!it->is_number()) Fail(aWhere + ": \"" + aKey + "\" is not a number");
        return it->get<float>();
    }

    // The count must match exactly: both missing and surplus numbers fail.
    std::vector<float> Numbers(const Json& aNode, size_t aCount, const std::string& aWhere) const {
        if (!aNode.is_array() || aNode.size() != aCount) Fail(aWhere + " needs " + std::to_string(aCount) + " numbers");
        std::vector<float> out;
        for (const auto& v : aNode) {
            if (!v.is_number()) Fail(aWhere + " needs " + std::to_string(aCount) + " numbers");
            out.push_back(v.get<float>());
        }
        return out;
    }

    Engine::Color ColorOf(const Json& aNode, const char* aKey, const std::string& aWhere) const {
        auto it = aNode.find(aKey);
        // Absent means white, which leaves the other colours it is multiplied with unchanged.
        if (it == aNode.end()) return Engine::Color::White();
        auto v = Numbers(*it, 4, aWhere + " \"" + aKey + "\"");
        return {v[0], v[1], v[2], v[3]};
    }

private:
    std::string mName;
};

// Sees only the bones added so far. Parse relies on this to find duplicates and to reject parents
// that come later in the file.
int IndexOf(const std::vector<BoneData>& aBones, const std::string& aName) {
    for (size_t i = 0; i < aBones.size(); ++i)
        if (aBones[i].name == aName) return static_cast<int>(i);
    return -1;
}

int IndexOf(const std::vector<SlotData>& aSlots, const std::string& aName) {
    for (size_t i = 0; i < aSlots.size(); ++i)
        if (aSlots[i].name == aName) return static_cast<int>(i);
    return -1;
}

// Keys are lists of numbers: the time first, then `aValues` values.
Timeline ReadKeys(const Reader& aReader, const Json& aKeys, TimelineKind aKind, int aTarget, size_t aValues,
                  const std::string& aWhere) {
    // For a kind with two values, the key [0.5, 10, 20] becomes time 0.5 and values 10, 20, 0, 0.
    // aValues may be at most 4, the size of the stored array.
    if (!aKeys.is_array()) aReader.Fail(aWhere + " is not a list of keys");
    Timeline timeline;
    timeline.kind = aKind;
    timeline.target = aTarget;
    for (const auto& key : aKeys) {
        auto v = aReader.Numbers(key, aValues + 1, aWhere + " key");
        // Equal times are accepted, so two keys may share one moment; only a step back in time
        // fails.
        if (!timeline.times.empty() && v[0] < timeline.times.back())
            aReader.Fail(aWhere + " keys are not in time order");
        timeline.times.push_back(v[0]);
        std::array<float, 4> values{};
        for (size_t i = 0; i < aValues; ++i) values[i] = v[i + 1];
        timeline.values.push_back(values);
    }
    return timeline;
}

}  // namespace

// Checks the version as Parse does, but reads nothing beyond the texture list, so it needs no
// textures to be loaded.
std::vector<std::string> SkeletonData::TextureNames(const std::string& aJson, const std::string& aName) {
    Reader reader(aName);
    Json root = reader.Root(aJson);
    std::vector<std::string> names;
    for (const auto& texture : reader.List(root, "textures")) {
        if (!texture.is_string()) reader.Fail("a texture name is not text");
        names.push_back(texture.get<std::string>());
    }
    return names;
}

std::shared_ptr<SkeletonData> SkeletonData::Parse(
    const std::string& aJson, const std::string& aName,
    const std::map<std::string, std::shared_ptr<Engine::Texture2D>>& aTextures) {
    Reader reader(aName);
    Json root = reader.Root(aJson);
    auto data = std::make_shared<SkeletonData>();
    data->mName = aName;

    // Every listed texture must be present, even one that no attachment uses.
    for (const auto& name : TextureNames(aJson, aName)) {
        auto it = aTextures.find(name);
        if (it == aTextures.end() || !it->second) reader.Fail("texture " + name + " is missing");
    }

    for (const auto& node : reader.List(root, "bones")) {
        BoneData bone;
        bone.name = reader.Text(node, "name", "a bone");
        const std::string where = "bone " + bone.name;
        if (IndexOf(data->mBones, bone.name) >= 0) reader.Fail(where + " is named twice");
        const std::string parent = reader.Text(node, "parent", where, false);
        if (!parent.empty()) {
            // Parents must stand earlier in the file. That rules out cycles and lets
            // Skeleton::UpdateWorldTransform work in a single pass in list order.
            bone.parent = IndexOf(data->mBones, parent);
            if (bone.parent < 0) reader.Fail(where + ": parent " + parent + " is no earlier bone");
        } else if (!data->mBones.empty()) {
            reader.Fail(where + " has no parent; only the first bone is the root");
        }
        bone.x = reader.Number(node, "x", 0, where);
        bone.y = reader.Number(node, "y", 0, where);
        bone.rotation = reader.Number(node, "rotation", 0, where);
        bone.scaleX = reader.Number(node, "scaleX", 1, where);
        bone.scaleY = reader.Number(node, "scaleY", 1, where);
        data->mBones.push_back(bone);
    }
    // From here on there is a root, and every slot below must name an existing bone.
    if (data->mBones.empty()) reader.Fail("no bones");

    for (const auto& node : reader.List(root, "slots")) {
        SlotData slot;
        slot.name = reader.Text(node, "name", "a slot");
        const std::string where = "slot " + slot.name;
        if (IndexOf(data->mSlots, slot.name) >= 0) reader.Fail(where + " is named twice");
        const std::string bone = reader.Text(node, "bone", where);
        // Stored as an index, which the Skeleton constructor uses on its own bone list without a
        // range check, so a negative value must not get through.
        slot.bone = IndexOf(data->mBones, bone);
        if (slot.bone < 0) reader.Fail(where + ": no bone " + bone);
        slot.color = reader.ColorOf(node, "color", where);
        // The name cannot be checked yet, as skins are read after slots. If no skin supplies it,
        // the slot simply shows nothing in the setup pose.
        slot.attachment = reader.Text(node, "attachment", where, false);
        data->mSlots.push_back(slot);
    }

    for (const auto& node : reader.List(root, "skins")) {
        auto skin = std::make_shared<Skin>(reader.Text(node, "name", "a skin"));
        const std::string where = "skin " + skin->Name();
        if (data->FindSkin(skin->Name())) reader.Fail(where + " is named twice");
        for (const auto& entry : reader.List(node, "attachments")) {
            const std::string name = reader.Text(entry, "name", where + " attachment");
            const std::string at = where + " attachment " + name;
            const std::string slotName = reader.Text(entry, "slot", at);
            // A skin files its attachments under slot index and name, so slots must be complete
            // before skins are read.
            const int slot = IndexOf(data->mSlots, slotName);
            if (slot < 0) reader.Fail(at + ": no slot " + slotName);
            const std::string textureName = reader.Text(entry, "texture", at);
            // Looked up in the caller's map rather than in the file's own texture list.
            auto texture = aTextures.find(textureName);
            if (texture == aTextures.end() || !texture->second)
                reader.Fail(at + ": texture " + textureName + " is missing");
            if (!entry.contains("region")) reader.Fail(at + " has no \"region\"");
            auto r = reader.Numbers(entry["region"], 4, at + " region");
            const auto& tex = *texture->second;
            // An empty region is refused, but one that touches the edge is allowed: in a texture
            // 256 wide, x 192 with width 64 passes and x 193 with width 64 fails.
            if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || r[0] + r[2] > static_cast<float>(tex.Width()) ||
                r[1] + r[3] > static_cast<float>(tex.Height()))
                reader.Fail(at + ": region lies outside texture " + textureName);
            auto attachment = std::make_shared<Attachment>(name, texture->second, Engine::Rect(r[0], r[1], r[2], r[3]));
            attachment->x = reader.Number(entry, "x", 0, at);
            attachment->y = reader.Number(entry, "y", 0, at);
            attachment->rotation = reader.Number(entry, "rotation", 0, at);
            attachment->scaleX = reader.Number(entry, "scaleX", 1, at);
            attachment->scaleY = reader.Number(entry, "scaleY", 1, at);
            // Without a size of its own the rectangle takes 100 texture pixels per world unit, so
            // a region 64 pixels wide is 0.64 units wide before scaling.
            attachment->width = reader.Number(entry, "width", r[2] / 100, at);
            attachment->height = reader.Number(entry, "height", r[3] / 100, at);
            attachment->color = reader.ColorOf(entry, "color", at);
            skin->SetAttachment(slot, name, std::move(attachment));
        }
        // The skin with this name is the fallback in Skeleton::GetAttachment. It must be noted
        // before the next line moves the pointer away.
        if (skin->Name() == "default") data->mDefaultSkin = skin;
        data->mSkins.push_back(std::move(skin));
    }

    // Definitions live only for the length of this call; animations receive copies. A later
    // definition with the same name replaces the earlier one.
    std::map<std::string, SkeletonEvent> events;
    for (const auto& node : reader.List(root, "events")) {
        SkeletonEvent event;
        event.name = reader.Text(node, "name", "an event");
        const std::string where = "event " + event.name;
        event.intValue = static_cast<int>(reader.Number(node, "int", 0, where));
        event.floatValue = reader.Number(node, "float", 0, where);
        event.stringValue = reader.Text(node, "string", where, false);
        events[event.name] = event;
    }

    for (const auto& node : reader.List(root, "animations")) {
        const std::string name = reader.Text(node, "name", "an animation");
        const std::string where = "animation " + name;
        if (data->FindAnimation(name)) reader.Fail(where + " is named twice");
        std::vector<Timeline> timelines;
        for (const auto& entry : reader.List(node, "bones")) {
            const std::string boneName = reader.Text(entry, "bone", where + " bone timeline");
            const int bone = IndexOf(data->mBones, boneName);
            const std::string at = where + " bone " + boneName;
            if (bone < 0) reader.Fail(where + ": no bone " + boneName);
            // Each channel is optional and becomes a timeline of its own, all aimed at the bone by
            // index. Rotation takes one value per key, translation and scale take two.
            if (entry.contains("rotate"))
                timelines.push_back(ReadKeys(reader, entry["rotate"], TimelineKind::Rotate, bone, 1, at + " rotate"));
            if (entry.contains("translate"))
                timelines.push_back(
                    ReadKeys(reader, entry["translate"], TimelineKind::Translate, bone, 2, at + " translate"));
            if (entry.contains("scale"))
                timelines.push_back(ReadKeys(reader, entry["scale"], TimelineKind::Scale, bone, 2, at + " scale"));
        }
        for (const auto& entry : reader.List(node, "slots")) {
            const std::string slotName = reader.Text(entry, "slot", where + " slot timeline");
            const int slot = IndexOf(data->mSlots, slotName);
            const std::string at = where + " slot " + slotName;
            if (slot < 0) reader.Fail(where + ": no slot " + slotName);
            if (entry.contains("color"))
                timelines.push_back(ReadKeys(reader, entry["color"], TimelineKind::Color, slot, 4, at + " color"));
            // Read here rather than by ReadKeys because its keys carry a name instead of numbers.
            if (entry.contains("attachment")) {
                Timeline timeline;
                timeline.kind = TimelineKind::Attachment;
                timeline.target = slot;
                for (const auto& key : reader.List(entry, "attachment")) {
                    if (!key.is_array() || key.size() != 2 || !key[0].is_number() ||
                        !(key[1].is_string() || key[1].is_null()))
                        reader.Fail(at + " attachment key needs a time and a name");
                    const float time = key[0].get<float>();
                    if (!timeline.times.empty() && time < timeline.times.back())
                        reader.Fail(at + " attachment keys are not in time order");
                    timeline.times.push_back(time);
                    // An empty entry keeps values as long as times, so the same index fits times,
                    // values and names.
                    timeline.values.push_back({});
                    // Null becomes the empty name, which Skeleton::SetAttachment takes as showing
                    // nothing.
                    timeline.names.push_back(key[1].is_null() ? std::string() : key[1].get<std::string>());
                }
                timelines.push_back(std::move(timeline));
            }
        }
        std::vector<SkeletonEvent> keyed;
        for (const auto& entry : reader.List(node, "events")) {
            const std::string eventName = reader.Text(entry, "name", where + " event key");
            auto it = events.find(eventName);
            if (it == events.end()) reader.Fail(where + ": no event " + eventName);
            // Each key starts from a copy of the definition and replaces only what it states. If
            // the definition has int 3, a key without an int keeps 3, and a key with int 5 changes
            // it for that key alone.
            SkeletonEvent event = it->second;
            const std::string at = where + " event " + eventName;
            event.time = reader.Number(entry, "time", 0, at);
            event.intValue = static_cast<int>(reader.Number(entry, "int", static_cast<float>(event.intValue), at));
            event.floatValue = reader.Number(entry, "float", event.floatValue, at);
            // Tested first because Text has no default to fall back on: an absent string must keep
            // the definition's value. A string given as null fails here.
            if (entry.contains("string")) event.stringValue = reader.Text(entry, "string", at);
            keyed.push_back(std::move(event));
        }
        data->mAnimations.push_back(std::make_shared<Animation>(name, std::move(timelines), std::move(keyed)));
    }
    return data;
}

// An empty name means no animation and returns null without a search. Parse also calls this on the
// unfinished data to detect repeated names.
std::shared_ptr<Animation> SkeletonData::FindAnimation(const std::string& aName) const {
    if (aName.empty()) return nullptr;
    for (const auto& animation : mAnimations)
        if (animation->Name() == aName) return animation;
    return nullptr;
}

std::shared_ptr<Skin> SkeletonData::FindSkin(const std::string& aName) const {
    if (aName.empty()) return nullptr;
    for (const auto& skin : mSkins)
        if (skin->Name() == aName) return skin;
    return nullptr;
}

// Gives -1 for an unknown name, which Skeleton::FindBone and FindSlot turn into null.
int SkeletonData::FindBoneIndex(const std::string& aName) const { return IndexOf(mBones, aName); }
int SkeletonData::FindSlotIndex(const std::string& aName) const { return IndexOf(mSlots, aName); }

}  // namespace Skeleton
