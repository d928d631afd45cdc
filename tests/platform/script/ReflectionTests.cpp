/*
 * Finds types by full name in the registry and works on them through TypeInfo alone: creating an
 * object, setting and getting members as Variants, and following links to bases, interfaces and
 * enclosing types. Values set through reflection are then read from the C++ object itself, so that
 * both views are compared on one instance.
 */
#include <gtest/gtest.h>

#include "base/TypeInfo.h"
#include "fixture/Gadget.h"

namespace Engine::Testing {
namespace {

using Quorvalin::Tests::Gadget;

// Throws with the name when a member is missing, so a misspelt name fails the test with a message
// instead of dereferencing null.
const MemberInfo& Member(const TypeInfo& aType, const char* aName) {
    const MemberInfo* m = aType.FindMember(aName);
    if (!m) throw std::runtime_error(std::string("no member ") + aName);
    return *m;
}

TEST(Reflection, TheRegistryReadsAndWritesMembersByName) {
    const TypeInfo* type = TypeRegistry::Find("Quorvalin.Tests.Gadget");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(TypeOf<Gadget>(), type);
    auto object = type->CreateInstance();
    ASSERT_TRUE(object);
    // Borrowed from object, which must stay alive as long as gadget is used.
    auto* gadget = static_cast<Gadget*>(object.get());
    EXPECT_EQ(&object->GetType(), type);

    EXPECT_TRUE(Member(*type, "size").set(object.get(), Variant(int64_t{12})));
    EXPECT_EQ(gadget->size, 12);
    // The setter reports a value it cannot convert by returning false, without throwing.
    EXPECT_FALSE(Member(*type, "size").set(object.get(), Variant("twelve")));
    // An enum member accepts the enumerator's name as text.
    EXPECT_TRUE(Member(*type, "mode").set(object.get(), Variant("Busy")));
    EXPECT_EQ(gadget->mode, Gadget::Mode::Busy);
    // A map fills a value type by field name; x 3 and y 4 give the length sqrt(9 + 16) = 5 checked
    // next.
    EXPECT_TRUE(Member(*type, "where").set(object.get(), Variant(Variant::Map{{"x", 3.0}, {"y", 4.0}})));
    EXPECT_FLOAT_EQ(gadget->where.Length(), 5.0f);
    EXPECT_TRUE(Member(*type, "Volume").set(object.get(), Variant(0.25)));
    EXPECT_FLOAT_EQ(gadget->Volume(), 0.25f);
    EXPECT_TRUE(Member(*type, "numbers").set(object.get(), Variant(Variant::List{1, 2, 3})));
    EXPECT_EQ(gadget->numbers.size(), 3u);

    // Private fields are listed for reflection, but not for scripts.
    const MemberInfo& secret = Member(*type, "mSecret");
    EXPECT_EQ(secret.access, Access::Private);
    EXPECT_FALSE(secret.scriptVisible);
    // Hidden from scripts only: native code can still read the private field through its getter.
    EXPECT_EQ(secret.get(object.get()).AsInt(), 42);

    // Object references come back as the same objects.
    auto next = std::make_shared<Gadget>("next");
    EXPECT_TRUE(Member(*type, "next").set(object.get(), Variant(std::shared_ptr<Object>(next))));
    // Compares pointers, so an equal copy of the gadget would fail.
    EXPECT_EQ(Member(*type, "next").get(object.get()).AsObject(), next);
}

TEST(Reflection, TypesKnowTheirBasesInterfacesAndNesting) {
    const TypeInfo* gizmo = TypeRegistry::Find("Quorvalin.Tests.Gizmo");
    const TypeInfo* gadget = TypeRegistry::Find("Quorvalin.Tests.Gadget");
    const TypeInfo* greeter = TypeRegistry::Find("Quorvalin.Tests.IGreeter");
    const TypeInfo* mode = TypeRegistry::Find("Quorvalin.Tests.Gadget.Mode");
    ASSERT_TRUE(gizmo && gadget && greeter && mode);
    EXPECT_EQ(gizmo->BaseType(), gadget);
    // IsSubclassOf follows interfaces as well as base classes.
    EXPECT_TRUE(gizmo->IsSubclassOf(*greeter));
    EXPECT_FALSE(gadget->IsSubclassOf(*gizmo));
    EXPECT_EQ(greeter->Kind(), TypeKind::Interface);
    EXPECT_EQ(mode->DeclaringType(), gadget);
    EXPECT_EQ(mode->EnumName(3), "Busy");
    EXPECT_EQ(TypeRegistry::Find("Quorvalin.Tests.Point")->Kind(), TypeKind::Value);
    const TypeInfo* counter = TypeRegistry::Find("Quorvalin.Tests.Counter");
    ASSERT_TRUE(counter && counter->BaseType());
    // A template instantiation is a type of its own in the registry, named with its argument in
    // angle brackets.
    EXPECT_EQ(counter->BaseType()->FullName(), "Quorvalin.Tests.Singleton<Counter>");
    EXPECT_NE(gizmo->FindMember("Greet"), nullptr);
}

}  // namespace
}  // namespace Engine::Testing
