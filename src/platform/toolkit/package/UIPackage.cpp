/*
 * Reads UI packages from JSON, keeps the registered ones in one list and builds widget trees from
 * their component items. AddPackage reads every item before it registers the package, so a
 * malformed description throws and leaves the list as it was. ComponentBuilder works through a
 * stack of pending child lists, to the end in CreateObject or in slices from the stage's frame
 * step for CreateObjectAsync. Assets go their own way: RequestAsset calls the game's callback, and
 * SetItemAsset puts the answer into the item, its texture or the font cache.
 */
#include "platform/toolkit/package/UIPackage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

#include "base/Error.h"
#include "platform/engine/canvas/Font.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/render/Texture.h"
#include "platform/toolkit/display/Stage.h"
#include "platform/toolkit/package/FontManager.h"
#include "platform/toolkit/package/MovieClipFrame.h"
#include "platform/toolkit/package/NTexture.h"
#include "platform/toolkit/package/PackageItem.h"
#include "platform/toolkit/package/UIObjectFactory.h"
#include "platform/toolkit/widget/Controller.h"
#include "platform/toolkit/widget/GComponent.h"
#include "platform/toolkit/widget/GGraph.h"
#include "platform/toolkit/widget/GImage.h"
#include "platform/toolkit/widget/GLoader.h"
#include "platform/toolkit/widget/GMovieClip.h"
#include "platform/toolkit/widget/GTextField.h"
#include "platform/toolkit/widget/GTextInput.h"
#include "platform/toolkit/widget/GearBase.h"

namespace Toolkit {
namespace {

using Json = nlohmann::json;

// The registered packages in the order they were added; lookups take the first match. The list
// shares ownership, so a package taken off it lives on while a builder or a caller still holds it.
std::vector<std::shared_ptr<UIPackage>>& Packages() {
    static std::vector<std::shared_ptr<UIPackage>> packages;
    return packages;
}

const std::map<std::string, PackageItemType>& ItemTypes() {
    static const std::map<std::string, PackageItemType> types = {
        {"image", PackageItemType::Image},         {"atlas", PackageItemType::Atlas},
        {"movieclip", PackageItemType::MovieClip}, {"component", PackageItemType::Component},
        {"font", PackageItemType::Font},           {"misc", PackageItemType::Misc}};
    return types;
}

// Every kind here must be one that UIObjectFactory::NewObject can make, since CheckChildren lets a
// child through on the strength of this list.
const char* const kChildKinds[] = {"image", "movieclip", "text", "input", "loader", "graph", "component", "button"};

// ---- Reading a description ----

struct Malformed {
    // The fault in words. AddPackage catches it and throws an Engine::Error that puts the
    // package's label in front.
    std::string what;
};

// The deepest nesting of lists and objects that a description may have. The reader and the JSON
// library walk a tree recursively; some kilobytes of brackets would otherwise use up the stack.
constexpr int kMaxNesting = 256;

Json ParseDescription(const std::vector<uint8_t>& aDescription) {
    // The callback runs while the tree is being read, so a description that nests too deep is
    // given up at level 257 and not after it was built whole. Returning true keeps each value.
    return Json::parse(aDescription.begin(), aDescription.end(), [](int aDepth, Json::parse_event_t, Json&) {
        if (aDepth > kMaxNesting)
            throw Malformed{"the description nests deeper than " + std::to_string(kMaxNesting) + " levels"};
        return true;
    });
}

// For keys that must be there: a missing key or a wrong type refuses the package. The result
// refers into `aObject`, which has to outlive it.
const Json& Member(const Json& aObject, const char* aKey, Json::value_t aType, const std::string& aWhere) {
    const auto it = aObject.find(aKey);
    if (it == aObject.end()) throw Malformed{aWhere + " has no \"" + aKey + "\""};
    // JSON keeps whole and fractional numbers as different types, so asking for number_float
    // accepts any number, 3 as well as 3.5.
    const bool ok = it->type() == aType || (aType == Json::value_t::number_float && it->is_number());
    if (!ok) throw Malformed{aWhere + ": \"" + aKey + "\" has the wrong type"};
    return *it;
}

// For optional keys, as are Number, Flag and Pair below: a value of the wrong type counts as not
// given and yields the default, without an error.
std::string Text(const Json& aObject, const char* aKey, const std::string& aDefault = "") {
    const auto it = aObject.find(aKey);
    return it != aObject.end() && it->is_string() ? it->get<std::string>() : aDefault;
}

float Number(const Json& aObject, const char* aKey, float aDefault) {
    const auto it = aObject.find(aKey);
    return it != aObject.end() && it->is_number() ? it->get<float>() : aDefault;
}

/// Whether `aValue` is a count of pixels that an int holds, as item sizes and atlas regions are.
bool Pixels(float aValue) { return std::fabs(aValue) < 2147483648.0f; }

/// `aValue` as a whole number, held inside the range of int: a description may hold any number.
int Whole(double aValue) {
    // std::clamp cannot order a NaN, and converting one to int is undefined, so it becomes 0. The
    // bounds are doubles because a float cannot hold INT_MAX exactly; 3000000000 comes out as
    // 2147483647.
    if (std::isnan(aValue)) return 0;
    return static_cast<int>(std::clamp(aValue, double{INT_MIN}, double{INT_MAX}));
}

bool Flag(const Json& aObject, const char* aKey, bool aDefault) {
    const auto it = aObject.find(aKey);
    return it != aObject.end() && it->is_boolean() ? it->get<bool>() : aDefault;
}

Engine::Vector2 Pair(const Json& aObject, const char* aKey, const Engine::Vector2& aDefault) {
    const auto it = aObject.find(aKey);
    // The size is tested before the two elements are looked at, so a shorter list is never indexed
    // past its end.
    if (it == aObject.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        return aDefault;
    return Engine::Vector2((*it)[0].get<float>(), (*it)[1].get<float>());
}

// Reads "rect" as x, y, width and height. Unlike the optional values it is required, and a number
// beyond the range of int refuses the package, because ReadItem converts the width and height of
// images to int.
Engine::Rect Region(const Json& aObject, const std::string& aWhere) {
    const Json& r = Member(aObject, "rect", Json::value_t::array, aWhere);
    if (r.size() != 4 || !std::all_of(r.begin(), r.end(), [](const Json& v) { return v.is_number(); }))
        throw Malformed{aWhere + ": \"rect\" is not four numbers"};
    const Engine::Rect rect(r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>());
    for (const float v : {rect.x, rect.y, rect.width, rect.height})
        if (!Pixels(v)) throw Malformed{aWhere + ": \"rect\" holds a number out of range"};
    return rect;
}

/// An item's width or height in pixels, 0 when not given.
int Size(const Json& aItem, const char* aKey, const std::string& aWhere) {
    const float v = Number(aItem, aKey, 0);
    if (!Pixels(v)) throw Malformed{aWhere + ": \"" + aKey + "\" is out of range"};
    // The fraction is cut off, so 63.9 gives 63. The range test above has to come first, since
    // converting a float that int cannot hold is undefined.
    return static_cast<int>(v);
}

// "#rrggbb" or "#rrggbbaa".
Engine::Color ParseColor(const std::string& aText, const Engine::Color& aDefault) {
    if ((aText.size() != 7 && aText.size() != 9) || aText[0] != '#') return aDefault;
    // Alpha starts at 1 and keeps that value for the six-digit form, whose loop ends after three
    // pairs.
    float c[4] = {1, 1, 1, 1};
    // A text of 7 characters gives the pairs at 1, 3 and 5, one of 9 also the pair at 7. "#ff8000"
    // becomes 1, 128 / 255 = about 0.5, 0 and alpha 1.
    for (size_t i = 0; i + 1 < aText.size() / 2 + 1 && 1 + i * 2 + 1 < aText.size(); ++i) {
        const std::string pair = aText.substr(1 + i * 2, 2);
        char* end = nullptr;
        const long v = std::strtol(pair.c_str(), &end, 16);
        // Both characters of the pair must have been read as a number; otherwise the whole colour
        // falls back to the default, including the pairs already read.
        if (end != pair.c_str() + 2) return aDefault;
        c[i] = static_cast<float>(v) / 255.0f;
    }
    return Engine::Color(c[0], c[1], c[2], c[3]);
}

Engine::Color ColorOf(const Json& aObject, const char* aKey, const Engine::Color& aDefault) {
    return ParseColor(Text(aObject, aKey), aDefault);
}

// Checks a child list and all lists nested in it when the package is loaded, so that an unknown
// kind is reported then and not when a widget is built. The recursion is bounded by kMaxNesting,
// which ParseDescription has enforced on the same tree.
void CheckChildren(const Json& aChildren, const std::string& aWhere) {
    for (size_t i = 0; i < aChildren.size(); ++i) {
        const Json& child = aChildren[i];
        // The path grows with each level, as in "item 3 child 0 child 2", and so leads to the
        // faulty entry.
        const std::string where = aWhere + " child " + std::to_string(i);
        if (!child.is_object()) throw Malformed{where + " is no object"};
        const std::string kind = Member(child, "type", Json::value_t::string, where).get<std::string>();
        if (std::find(std::begin(kChildKinds), std::end(kChildKinds), kind) == std::end(kChildKinds))
            throw Malformed{where + " has the unknown type \"" + kind + "\""};
        if (const auto it = child.find("children"); it != child.end()) {
            if (!it->is_array()) throw Malformed{where + ": \"children\" is no list"};
            CheckChildren(*it, where);
        }
    }
}

// Turns one entry of "items" into a PackageItem or throws Malformed with the entry's index. What
// is required depends on the type: an image needs its atlas and region, an atlas or font its file,
// and a clip its frames. The owner is not set here; AddPackage does that once all items are read.
std::shared_ptr<PackageItem> ReadItem(const Json& aItem, size_t aIndex) {
    const std::string where = "item " + std::to_string(aIndex);
    if (!aItem.is_object()) throw Malformed{where + " is no object"};
    auto item = std::make_shared<PackageItem>();
    item->id = Member(aItem, "id", Json::value_t::string, where).get<std::string>();
    const std::string kind = Member(aItem, "type", Json::value_t::string, where).get<std::string>();
    const auto type = ItemTypes().find(kind);
    if (type == ItemTypes().end()) throw Malformed{where + " has the unknown type \"" + kind + "\""};
    item->type = type->second;
    item->name = Text(aItem, "name", item->id);
    item->file = Text(aItem, "file");
    item->width = Size(aItem, "width", where);
    item->height = Size(aItem, "height", where);
    switch (item->type) {
        case PackageItemType::Image:
            item->atlas = Member(aItem, "atlas", Json::value_t::string, where).get<std::string>();
            item->region = Region(aItem, where);
            // An image that gives no size takes that of its region, each side by itself: with a
            // width of 100 and no height, a region of 64 by 32 yields 100 by 32.
            if (item->width == 0) item->width = static_cast<int>(item->region.width);
            if (item->height == 0) item->height = static_cast<int>(item->region.height);
            break;
        case PackageItemType::Atlas:
        case PackageItemType::Font:
            // Called for its check alone, which throws when "file" is missing or no text; the
            // value was read above.
            Member(aItem, "file", Json::value_t::string, where);
            break;
        case PackageItemType::MovieClip: {
            item->interval = Number(aItem, "interval", 0.1f);
            const Json& frames = Member(aItem, "frames", Json::value_t::array, where);
            for (size_t f = 0; f < frames.size(); ++f) {
                const std::string at = where + " frame " + std::to_string(f);
                if (!frames[f].is_object()) throw Malformed{at + " is no object"};
                PackageItem::FrameSource source;
                source.atlas = Member(frames[f], "atlas", Json::value_t::string, at).get<std::string>();
                source.region = Region(frames[f], at);
                source.addDelay = Number(frames[f], "addDelay", 0);
                // Only the description of the frame is kept here. PackageItem::GetFrames cuts the
                // textures from it on first use, so the atlas may come later in the list.
                item->FrameSources().push_back(source);
            }
            break;
        }
        case PackageItemType::Component: {
            const auto it = aItem.find("children");
            if (it != aItem.end()) {
                if (!it->is_array()) throw Malformed{where + ": \"children\" is no list"};
                CheckChildren(*it, where);
            }
            // The component is kept as text and parsed again by ComponentBuilder::DescriptionOf,
            // so the package's JSON tree need not outlive AddPackage.
            item->Description(aItem.dump());
            break;
        }
        case PackageItemType::Misc:
            break;
    }
    return item;
}

// Splits a file path into the part before the extension and the extension with its dot:
// "ui/atlas0.png" gives "ui/atlas0" and ".png".
std::string Stem(const std::string& aFile, std::string& aExtension) {
    const auto dot = aFile.rfind('.');
    const auto slash = aFile.rfind('/');
    // A dot that belongs to a folder is no extension: "v1.2/readme" is returned whole, with an
    // empty extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        aExtension.clear();
        return aFile;
    }
    aExtension = aFile.substr(dot);
    return aFile.substr(0, dot);
}

// ---- Building widgets ----

const Json& NoChildren() {
    // Work entries that only carry overrides point to this list. It has to live as long as the
    // program, because they hold a bare pointer to it.
    static const Json none = Json::array();
    return none;
}

// Gives the object its colour and animation gears: one value for each page name, then the
// controller that picks among the pages. The controller is looked up by name in `aOwner`, the
// component whose description the object belongs to, and not in the object itself.
void ApplyGears(GObject& aObject, const Json& aDesc, const GComponent& aOwner) {
    const auto gears = aDesc.find("gears");
    if (gears == aDesc.end() || !gears->is_object()) return;
    const auto color = gears->find("color");
    if (color != gears->end() && color->is_object()) {
        auto gear = aObject.GetGear(GObject::kColorGear);
        if (const auto pages = color->find("pages"); pages != color->end() && pages->is_object())
            for (const auto& [page, value] : pages->items()) {
                GearValue v;
                // A page whose value is no text still gets an entry, with the default colour of
                // GearValue; a text that is no colour does the same.
                v.color = value.is_string() ? ParseColor(value.get<std::string>(), v.color) : v.color;
                gear->SetValue(page, v);
            }
        gear->Controller(aOwner.GetController(Text(*color, "controller")));
    }
    const auto animation = gears->find("animation");
    if (animation != gears->end() && animation->is_object()) {
        auto gear = aObject.GetGear(GObject::kAnimationGear);
        if (const auto pages = animation->find("pages"); pages != animation->end() && pages->is_object())
            for (const auto& [page, value] : pages->items()) {
                // Unlike colour pages, an animation page that is no object is left out. An empty
                // object counts as playing from frame 0.
                if (!value.is_object()) continue;
                GearValue v;
                v.playing = Flag(value, "playing", true);
                v.frame = Whole(Number(value, "frame", 0));
                gear->SetValue(page, v);
            }
        gear->Controller(aOwner.GetController(Text(*animation, "controller")));
    }
}

}  // namespace

/// Builds the widget tree of a component item, a bounded number of widgets at a time.
class ComponentBuilder {
public:
    ComponentBuilder(std::shared_ptr<UIPackage> aPackage, std::shared_ptr<PackageItem> aItem)
        : mPackage(std::move(aPackage)), mItemName(aItem->name) {
        // The root is counted here because MakeFromItem does not count; for children, MakeChild
        // calls Admit first.
        mBuilt = 1;
        // The root exists as soon as the constructor returns, with its children still waiting on
        // the stack.
        mRoot = MakeFromItem(*aItem, "component");
    }

    /// The component; null when it was refused for building more than kMaxWidgets widgets.
    std::shared_ptr<GObject> Root() const { return mRoot; }
    // True at once for a component without children, and also after a refusal, so a caller has to
    // look at Root to tell success from failure.
    bool Done() const { return mWork.empty(); }

    /// Builds up to `aBudget` widgets.
    void Step(int aBudget) {
        // Each pass either makes one child or takes a finished list off the stack, and both cost
        // one of the budget. The last entry is served first, so a child's own descendants are
        // built before its next sibling.
        while (!mWork.empty() && aBudget-- > 0) {
            Work& work = mWork.back();
            if (work.index >= work.children->size()) {
                // A component's own title and icon apply once its children exist.
                if (work.overrides) {
                    // Tested by key, so a description without "text" leaves the title that the
                    // component's own item gave it, while an empty text replaces it.
                    if (work.overrides->contains("text")) work.parent->Text(Text(*work.overrides, "text"));
                    if (work.overrides->contains("icon")) work.parent->Icon(Text(*work.overrides, "icon"));
                }
                mWork.pop_back();
                continue;
            }
            // The index moves on before the child is made: MakeChild may put new lists on top, and
            // this one must resume at the next child.
            const Json& desc = (*work.children)[work.index++];
            // These are copies because MakeChild changes mWork, which can move or destroy the
            // entry that `work` refers to. The copy of the document also keeps `desc` alive when
            // Admit clears the stack.
            auto parent = work.parent;
            auto owner = work.owner;
            auto document = work.hold;
            if (auto child = MakeChild(desc, *owner, document)) parent->AddChild(child);
        }
    }

private:
    // One list of children that is still being built. The entry owns the parent, the owner and the
    // document, so everything its bare JSON pointers lead to lasts as long as it does.
    struct Work {
        std::shared_ptr<GComponent> parent;
        std::shared_ptr<GComponent> owner;  // whose controllers the gears follow
        std::shared_ptr<const Json> hold;   // the document that `children` and `overrides` lie in
        const Json* children;
        size_t index = 0;
        const Json* overrides = nullptr;    // the description that made the component
        const PackageItem* item = nullptr;  // the component item whose children these are
    };

    // Makes the component itself with its size, clipping and controllers, and only queues its
    // children. Both placed components and the root come through here.
    std::shared_ptr<GObject> MakeFromItem(PackageItem& aItem, const std::string& aKind) {
        auto object = UIObjectFactory::NewObject(aKind == "button" ? "button" : "component");
        // The cast relies on the factory returning its own GButton or GComponent for these two
        // kinds, which the host cannot replace.
        auto component = std::static_pointer_cast<GComponent>(object);
        component->SetPackageItem(std::static_pointer_cast<PackageItem>(aItem.shared_from_this()));
        const auto desc = DescriptionOf(aItem);
        component->Name(aItem.name);
        component->SetSize(Number(*desc, "width", 0), Number(*desc, "height", 0));
        component->Clipping(Flag(*desc, "clipping", false));
        // The controllers are added before any child is built, because ApplyGears looks them up by
        // name on the owner when it makes a child.
        if (const auto it = desc->find("controllers"); it != desc->end() && it->is_array())
            for (const Json& c : *it) {
                if (!c.is_object()) continue;
                auto controller = std::make_shared<Controller>();
                controller->name = Text(c, "name");
                if (const auto pages = c.find("pages"); pages != c.end() && pages->is_array())
                    for (const Json& p : *pages)
                        if (p.is_string()) controller->pages.push_back(p.get<std::string>());
                controller->SelectedIndex(Whole(Number(c, "selected", 0)));
                component->AddController(controller);
            }
        // The component is both parent and owner here: its item's children sit in it, and their
        // gears follow its controllers. Without children nothing is queued.
        if (const auto it = desc->find("children"); it != desc->end() && it->is_array() && !it->empty())
            mWork.push_back(Work{component, component, desc, &*it, 0, nullptr, &aItem});
        return object;
    }

    // A component item's description, read once for every place the creation puts it.
    std::shared_ptr<const Json> DescriptionOf(const PackageItem& aItem) {
        // The item's address serves as the key. It stays valid because mPackage keeps the package,
        // and with it the items, alive while the builder exists.
        auto& desc = mDescriptions[&aItem];
        if (!desc) desc = std::make_shared<const Json>(Json::parse(aItem.Description()));
        return desc;
    }

    // Counts one more widget. Past kMaxWidgets the creation is refused: components placed inside
    // each other, two at each level, build twice as many widgets for every level, so a few hundred
    // bytes could otherwise ask for millions.
    bool Admit() {
        // With the root counted as 1, kMaxWidgets itself is still allowed and the next widget is
        // refused.
        if (++mBuilt <= UIPackage::kMaxWidgets) return true;
        Engine::EngineLog::Error("UI package " + mPackage->Name() + ": component \"" + mItemName +
                                 "\" would build more than " + std::to_string(UIPackage::kMaxWidgets) +
                                 " widgets and is not made");
        // The empty stack makes Done true, so neither Step nor the loops around it go on. The root
        // is disposed with whatever was already added to it, and Root then answers null.
        mWork.clear();
        mRoot->Dispose();
        mRoot = nullptr;
        return false;
    }

    // `aDocument` holds `aDesc`.
    std::shared_ptr<GObject> MakeChild(const Json& aDesc, GComponent& aOwner,
                                       const std::shared_ptr<const Json>& aDocument) {
        // Taken before MakeFromItem can push the item's children, so that the overrides can later
        // be put underneath them.
        const size_t base = mWork.size();  // work this call adds goes above here
        const std::string kind = Text(aDesc, "type");
        std::shared_ptr<GObject> object;
        const std::string src = Text(aDesc, "src");
        std::shared_ptr<PackageItem> item;
        if (!src.empty()) {
            // An id wins over a name when both match different items. When neither matches, the
            // widget is still made, just without an item.
            item = mPackage->GetItem(src);
            if (!item) item = mPackage->GetItemByName(src);
            if (!item) Engine::EngineLog::Warning("UI package " + mPackage->Name() + ": no item \"" + src + "\"");
        }
        if ((kind == "component" || kind == "button") && item && item->type == PackageItemType::Component) {
            // A component placed inside itself, at any depth, would never end.
            if (std::any_of(mWork.begin(), mWork.end(), [&](const Work& aWork) { return aWork.item == item.get(); })) {
                // An item with children stays on the stack until all of them are done, so finding
                // it there means the new component would lie within it. The same item used twice
                // side by side is allowed, since the first use has left the stack by then. Only
                // this child is left out; the rest of the tree goes on.
                Engine::EngineLog::Warning("UI package " + mPackage->Name() + ": component \"" + item->name +
                                           "\" contains itself");
                return nullptr;
            }
            if (!Admit()) return nullptr;
            // Pushes the item's child list to mWork, so references to entries taken before this
            // call no longer hold.
            object = MakeFromItem(*item, kind);
        } else {
            if (!Admit()) return nullptr;
            object = UIObjectFactory::NewObject(kind);
            if (!object) return nullptr;
        }
        const std::string name = Text(aDesc, "name");
        if (!name.empty()) object->Name(name);
        object->Id(Text(aDesc, "id"));
        if (auto image = std::dynamic_pointer_cast<GImage>(object)) {
            image->Color(ColorOf(aDesc, "color", Engine::Color(1, 1, 1, 1)));
            // GMovieClip is a kind of GImage and has to be told apart first; it gets frames from
            // the item and not a single texture.
            if (auto clip = std::dynamic_pointer_cast<GMovieClip>(object)) {
                if (item) {
                    clip->SetPackageItem(item);
                    // The placed widget may set its own "interval"; otherwise the item's applies.
                    clip->SetFrames(item->GetFrames(), Number(aDesc, "interval", item->interval));
                }
                clip->Playing(Flag(aDesc, "playing", true));
            } else if (item) {
                image->SetPackageItem(item);
                image->Texture(item->GetTexture());
            }
            // Images and clips start at their item's size. With an item of 64 by 32 and only
            // "height": 50 given, the block further down keeps the 64 and sets 64 by 50.
            if (item && !aDesc.contains("width"))
                object->SetSize(static_cast<float>(item->width), static_cast<float>(item->height));
        } else if (auto text = std::dynamic_pointer_cast<GTextField>(object)) {
            text->FontSize(Whole(Number(aDesc, "fontSize", 14)));
            text->Font(Text(aDesc, "font"));
            text->Color(ColorOf(aDesc, "color", Engine::Color(0, 0, 0, 1)));
            text->Align(Text(aDesc, "align", "left"));
            text->Text(Text(aDesc, "text"));
            if (auto input = std::dynamic_pointer_cast<GTextInput>(object))
                input->MaxLength(Whole(Number(aDesc, "maxLength", 0)));
        } else if (auto loader = std::dynamic_pointer_cast<GLoader>(object)) {
            loader->Color(ColorOf(aDesc, "color", Engine::Color(1, 1, 1, 1)));
            loader->Url(Text(aDesc, "url"));
        } else if (auto graph = std::dynamic_pointer_cast<GGraph>(object)) {
            graph->DrawRect(ColorOf(aDesc, "fill", Engine::Color(1, 1, 1, 0)));
        }
        // The side that is not given keeps the size the object has by now, which is why this
        // follows the sizing by item.
        if (aDesc.contains("width") || aDesc.contains("height"))
            object->SetSize(Number(aDesc, "width", object->Width()), Number(aDesc, "height", object->Height()));
        const Engine::Vector2 pivot = Pair(aDesc, "pivot", Engine::Vector2(0, 0));
        object->SetPivot(pivot.x, pivot.y, Flag(aDesc, "pivotAsAnchor", false));
        object->SetXY(Number(aDesc, "x", 0), Number(aDesc, "y", 0));
        object->Scale(Pair(aDesc, "scale", Engine::Vector2(1, 1)));
        object->Rotation(Number(aDesc, "rotation", 0));
        object->Alpha(Number(aDesc, "alpha", 1));
        object->Visible(Flag(aDesc, "visible", true));
        object->Touchable(Flag(aDesc, "touchable", true));
        auto component = std::dynamic_pointer_cast<GComponent>(object);
        // Needs the children to exist, so it is queued as an entry with an empty child list, which
        // Step finishes by applying "text" and "icon". Inserted at `base`, it lies below the
        // item's children and comes up after them: with 3 entries before the call, it is entry 3
        // and the item's list entry 4.
        if (component && (aDesc.contains("text") || aDesc.contains("icon"))) {
            // Applied when the component's children are built: after those of its item.
            mWork.insert(mWork.begin() + static_cast<std::ptrdiff_t>(base),
                         Work{component, component, aDocument, &NoChildren(), 0, &aDesc});
        } else if (!component) {
            // A text field has already received its text above, together with its font and colour;
            // the other widgets get it here.
            if (aDesc.contains("text") && !std::dynamic_pointer_cast<GTextField>(object))
                object->Text(Text(aDesc, "text"));
            if (aDesc.contains("icon")) object->Icon(Text(aDesc, "icon"));
        }
        if (component) {
            // Children written directly in the description belong to the same document as this
            // widget. They are put into the new component, but their gears follow the controllers
            // of `aOwner`.
            if (auto it = aDesc.find("children"); it != aDesc.end() && it->is_array() && !it->empty())
                mWork.push_back(Work{component, std::static_pointer_cast<GComponent>(aOwner.shared_from_this()),
                                     aDocument, &*it, 0});
        }
        ApplyGears(*object, aDesc, aOwner);
        return object;
    }

    std::shared_ptr<UIPackage> mPackage;
    std::string mItemName;
    std::shared_ptr<GObject> mRoot;
    std::vector<Work> mWork;
    std::map<const PackageItem*, std::shared_ptr<const Json>> mDescriptions;
    int mBuilt = 0;  // widgets made so far, the root included
};

namespace {

// Counted in passes of ComponentBuilder::Step and shared by all jobs, so several creations at once
// do not add to the work of a frame.
constexpr int kWidgetsPerFrame = 40;

// One CreateObjectAsync call that is waiting. A job without a builder stands for a name that is no
// component; its callback gets null.
struct AsyncJob {
    std::unique_ptr<ComponentBuilder> builder;
    CreateObjectCallback callback;
};

std::vector<AsyncJob>& Jobs() {
    static std::vector<AsyncJob> jobs;
    return jobs;
}

std::weak_ptr<Engine::Object> gStepStage;  // the stage that runs the jobs

// Runs the jobs of creations over frames from the stage's frame step.
void StepJobs(float) {
    auto& jobs = Jobs();
    int budget = kWidgetsPerFrame;
    // The index stays at 0, because a job is either erased or ends the loop, so jobs finish in the
    // order they were asked for. Jobs without a builder use no budget, and several of them can be
    // answered in one frame.
    for (size_t i = 0; i < jobs.size() && budget > 0;) {
        auto& job = jobs[i];
        if (job.builder) {
            job.builder->Step(budget);
            // One builder per frame, even when it needed fewer passes than it was given.
            budget = 0;
            if (!job.builder->Done()) break;
        }
        // The job is moved out and erased before its callback runs, because the callback may call
        // CreateObjectAsync, which appends to the same list and could move its entries.
        AsyncJob done = std::move(job);
        jobs.erase(jobs.begin() + static_cast<std::ptrdiff_t>(i));
        done.callback(done.builder ? done.builder->Root() : nullptr);
    }
}

// Adds StepJobs once to each stage. Without the test, every asynchronous creation would add
// another step and the jobs would run several times a frame.
void InstallStep() {
    Stage& stage = Stage::Instance();
    if (gStepStage.lock().get() == &stage) return;
    // Held weakly: it does not keep the stage alive, and once that stage is gone the lock yields
    // null, so the next call installs the step on the new one.
    gStepStage = stage.shared_from_this();
    stage.AddFrameStep(&StepJobs);
}

std::vector<std::string> SplitUrl(const std::string& aUrl) {
    if (aUrl.rfind("ui://", 0) != 0) return {};
    const std::string rest = aUrl.substr(5);
    const auto slash = rest.find('/');
    if (slash == std::string::npos) return {};
    return {rest.substr(0, slash), rest.substr(slash + 1)};
}

// The top-level "name" and "id" that a description gives before its first fault, so that a cut
// or broken file can still be named in its error.
class PackageLabel : public nlohmann::json_sax<Json> {
public:
    std::string name, id;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t& aValue) override {
        // Depth 1 is inside the outermost object, so the "name" of an item deeper down is not
        // taken for the package's. The first text that is not empty stays.
        if (mDepth == 1 && mKey == "name" && name.empty()) name = aValue;
        if (mDepth == 1 && mKey == "id" && id.empty()) id = aValue;
        return Value();
    }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return Close(); }
    bool key(string_t& aKey) override {
        if (mDepth == 1) mKey = aKey;
        return true;
    }
    // Returning false ends the reading without an exception, and the label keeps what it found up
    // to the fault.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    bool Value() {
        // A key belongs to the one value after it. Close comes here as well, so a finished list or
        // object also uses up its key.
        if (mDepth == 1) mKey.clear();
        return true;
    }
    bool Open() {
        ++mDepth;
        return true;
    }
    bool Close() {
        --mDepth;
        return Value();
    }

    int mDepth = 0;
    std::string mKey;
};

// How an error names a package: its name, else its id, else its size.
std::string LabelOf(const std::vector<uint8_t>& aDescription) {
    // Reads the bytes a second time, which happens only when a package is refused. For 120 bytes
    // without either label the error begins "UI package of 120 bytes without a name is malformed".
    PackageLabel label;
    Json::sax_parse(aDescription.begin(), aDescription.end(), &label, nlohmann::json::input_format_t::json, false);
    if (!label.name.empty()) return label.name;
    if (!label.id.empty()) return label.id;
    return "of " + std::to_string(aDescription.size()) + " bytes without a name";
}

}  // namespace

// Registers a package and returns it, or throws Engine::Error when the description is malformed. A
// package already registered under the same id is replaced, but objects that still hold the old
// one keep it.
std::shared_ptr<UIPackage> UIPackage::AddPackage(const std::vector<uint8_t>& aDescription,
                                                 const std::string& aAssetNamePrefix,
                                                 const LoadResourceAsync& aLoadFunc) {
    auto package = std::make_shared<UIPackage>();
    Json desc;
    try {
        desc = ParseDescription(aDescription);
        if (!desc.is_object()) throw Malformed{"the description is no object"};
        package->mId = Member(desc, "id", Json::value_t::string, "the package").get<std::string>();
        package->mName = Text(desc, "name", package->mId);
        const Json& items = Member(desc, "items", Json::value_t::array, "the package");
        for (size_t i = 0; i < items.size(); ++i) package->mItems.push_back(ReadItem(items[i], i));
    } catch (const Json::exception& e) {
        throw Engine::Error("UI package " + LabelOf(aDescription) + " is malformed: " + e.what());
    } catch (const Malformed& e) {
        throw Engine::Error("UI package " + LabelOf(aDescription) + " is malformed: " + e.what);
    }
    package->mPrefix = aAssetNamePrefix;
    package->mLoadFunc = aLoadFunc;
    // Items refer to their package weakly, so the two do not keep each other alive. An item that
    // outlives its package finds no owner and can no longer look up an atlas.
    for (auto& item : package->mItems) item->Owner(package);
    // Comes after everything that can refuse the description, so a broken update leaves the
    // earlier package in place. It also takes out a package whose name equals this id.
    RemovePackage(package->mId);
    Packages().push_back(package);
    // Fonts are asked for right away, since text finds them by name in FontManager and never
    // through the item. Atlases wait for PackageItem::GetTexture. The package is already on the
    // list, so a callback that runs at once can look it up.
    for (auto& item : package->mItems)
        if (item->type == PackageItemType::Font) package->RequestAsset(*item, "Font");
    return package;
}

std::shared_ptr<UIPackage> UIPackage::GetById(const std::string& aId) {
    for (const auto& p : Packages())
        if (p->mId == aId) return p;
    return nullptr;
}

std::shared_ptr<UIPackage> UIPackage::GetByName(const std::string& aName) {
    for (const auto& p : Packages())
        if (p->mName == aName) return p;
    return nullptr;
}

// One text is compared with both id and name, so a single call can take out several packages.
// Nothing happens when none matches.
void UIPackage::RemovePackage(const std::string& aIdOrName) {
    auto& packages = Packages();
    packages.erase(std::remove_if(packages.begin(), packages.end(),
                                  [&](const auto& p) { return p->mId == aIdOrName || p->mName == aIdOrName; }),
                   packages.end());
}

void UIPackage::RemoveAllPackages() { Packages().clear(); }

// Returns a copy of the list, so a caller may add or remove packages while going through it.
std::vector<std::shared_ptr<UIPackage>> UIPackage::GetPackages() { return Packages(); }

std::shared_ptr<PackageItem> UIPackage::GetItemByURL(const std::string& aUrl) {
    const auto parts = SplitUrl(aUrl);
    if (parts.empty()) return nullptr;
    // Tries the id before the name, for the package as for the item, whereas the static
    // CreateObject tries a package's name first.
    auto package = GetById(parts[0]);
    if (!package) package = GetByName(parts[0]);
    if (!package) return nullptr;
    auto item = package->GetItem(parts[1]);
    return item ? item : package->GetItemByName(parts[1]);
}

std::shared_ptr<GObject> UIPackage::CreateObject(const std::string& aPackageName, const std::string& aResName) {
    auto package = GetByName(aPackageName);
    if (!package) package = GetById(aPackageName);
    return package ? package->CreateObject(aResName) : nullptr;
}

std::shared_ptr<PackageItem> UIPackage::GetItem(const std::string& aId) const {
    for (const auto& item : mItems)
        if (item->id == aId) return item;
    return nullptr;
}

std::shared_ptr<PackageItem> UIPackage::GetItemByName(const std::string& aName) const {
    for (const auto& item : mItems)
        if (item->name == aName) return item;
    return nullptr;
}

// Builds the whole tree before it returns. The result is null when no item has that name, when the
// first one that has it is no component, or when the tree exceeds kMaxWidgets; that limit is also
// what bounds the loop. The package must be held by a shared_ptr, as AddPackage makes it.
std::shared_ptr<GObject> UIPackage::CreateObject(const std::string& aResName) {
    const auto item = GetItemByName(aResName);
    if (!item || item->type != PackageItemType::Component) return nullptr;
    ComponentBuilder builder(std::static_pointer_cast<UIPackage>(shared_from_this()), item);
    while (!builder.Done()) builder.Step(1 << 20);
    return builder.Root();
}

// Makes the root at once and leaves the children to the frame step. The callback is only queued
// here, so it comes from a later step of the stage even when there is nothing to build. The
// builder holds the package, so removing it meanwhile does not stop the creation.
void UIPackage::CreateObjectAsync(const std::string& aResName, const CreateObjectCallback& aCallback) {
    InstallStep();
    const auto item = GetItemByName(aResName);
    AsyncJob job;
    job.callback = aCallback;
    if (item && item->type == PackageItemType::Component)
        job.builder = std::make_unique<ComponentBuilder>(std::static_pointer_cast<UIPackage>(shared_from_this()), item);
    Jobs().push_back(std::move(job));
}

void UIPackage::RequestAsset(PackageItem& aItem, const std::string& aType) {
    // While a request is open, further ones for the same item are dropped; SetItemAsset opens the
    // way again.
    if (aItem.loading) return;
    if (!mLoadFunc) {
        Engine::EngineLog::Warning("UI package " + mName + ": no resource callback for " + aItem.file);
        return;
    }
    // Set before the call, because the callback may answer at once through SetItemAsset; set
    // afterwards, the flag would stay on and block later requests.
    aItem.loading = true;
    std::string extension;
    const std::string stem = Stem(aItem.file, extension);
    // With the prefix "ui/main_" and the file "atlas0.png", the callback gets "ui/main_atlas0" and
    // ".png".
    mLoadFunc(mPrefix + stem, extension, aType, std::static_pointer_cast<PackageItem>(aItem.shared_from_this()));
}

// Takes the game's answer and sorts it by its actual type, not by the item's. A null asset matches
// neither texture nor font: it ends the loading state and is stored as a null asset.
void UIPackage::SetItemAsset(PackageItem& aItem, const std::shared_ptr<Engine::Object>& aAsset) {
    aItem.loading = false;
    if (auto texture = std::dynamic_pointer_cast<Engine::Texture>(aAsset)) {
        auto root = aItem.Texture();
        if (!root) {
            // Without a texture object on the item the answer makes one of its own, and a later
            // GetTexture returns it without asking the game.
            root = std::make_shared<NTexture>(texture);
            aItem.Texture(root);
        } else {
            // The existing object is filled and not replaced, because images and frames already
            // cut from the atlas refer to it and would otherwise never see the picture.
            root->Root()->NativeTexture(texture);
            // A size given in the description stays; only an atlas without a width takes over the
            // size of the loaded texture.
            if (root->Width() == 0)
                root->Region(
                    Engine::Rect(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())));
        }
        return;
    }
    if (auto font = std::dynamic_pointer_cast<Engine::Font>(aAsset)) {
        // Registered under the item's name, not its id, and shared by all packages: a font of the
        // same name from another package is replaced.
        FontManager::RegisterFont(font, aItem.name);
        return;
    }
    aItem.Asset(aAsset);
}

}  // namespace Toolkit
