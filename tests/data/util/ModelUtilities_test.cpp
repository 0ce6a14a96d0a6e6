/*
 * Covers three helpers that share no state: a property record with its text and JSON forms,
 * operations over lists, and an event that does not keep its callbacks alive. The list tests use
 * plain values as well as pointers, some of them null, to pin what printing, cloning and filtering
 * by type do with each. Small local types make the results visible, one by counting its clones and
 * the others by giving the filter something to tell apart.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/util/GenericPropertyData.h"
#include "data/util/ICollectionExtensions.h"
#include "data/util/WeakDelegateEvent.h"
#include "platform/engine/Debug.h"

using namespace Zintar;

namespace {

// The virtual destructor makes the type polymorphic, which is what allows a Dog to be told from a
// Cat at run time through an Animal pointer.
struct Animal {
    virtual ~Animal() = default;
};
struct Dog : Animal {};
struct Cat : Animal {};

// A plain copy keeps the clones number while Clone() raises it by one, so a 1 in the result proves
// that the element went through Clone() exactly once.
struct Counted {
    int value = 0;
    int clones = 0;
    Counted Clone() const { return Counted{value, clones + 1}; }
};

}  // namespace

TEST(GenericPropertyData, RecordTextAndJson) {
    const GenericPropertyData property("speed", PropertyType::Float, "2.5");
    EXPECT_EQ(property.ToString(), "[GenericPropertyData: Id=speed, Type=Float, Value=2.5]");
    EXPECT_EQ(GenericPropertyData().ToString(), "[GenericPropertyData: Id=, Type=Bool, Value=]");
    GenericPropertyData copy = property.Clone();
    copy.value = "3";
    EXPECT_EQ(property.value, "2.5");

    // An unset value is written as null and not left out, and the type goes out as its number:
    // Template as 4, while 3 reads back as Int.
    const nlohmann::json json = GenericPropertyData("icon", PropertyType::Template, std::nullopt);
    EXPECT_EQ(json, nlohmann::json::parse(R"({"id":"icon","type":4,"value":null})"));
    const auto read = nlohmann::json::parse(R"({"id":"n","type":3,"value":"7"})").get<GenericPropertyData>();
    EXPECT_EQ(read.id, "n");
    EXPECT_EQ(read.type, PropertyType::Int);
    EXPECT_EQ(read.value, "7");
    // Null reads back as unset, matching the write above, and a missing type is no error.
    EXPECT_FALSE(nlohmann::json::parse(R"({"id":"n","value":null})").get<GenericPropertyData>().value.has_value());
}

TEST(ICollectionExtensions, ArrayStringForms) {
    const std::vector<int> none;
    const std::vector<int> two{3, 14};
    EXPECT_EQ(ICollectionExtensions::ArrayString(none), "[]");
    // No list at all prints differently from an empty one. The cast is needed because a bare
    // nullptr gives the template no element type to deduce.
    EXPECT_EQ(ICollectionExtensions::ArrayString(static_cast<const std::vector<int>*>(nullptr)), "null");
    EXPECT_EQ(ICollectionExtensions::ArrayString(two), "[3,14]");
    EXPECT_EQ(ICollectionExtensions::ArrayString(std::vector<double>{0.5}), "[0.5]");
    const std::vector<std::shared_ptr<GenericPropertyData>> properties{
        std::make_shared<GenericPropertyData>("a", PropertyType::Int, "1"), nullptr};
    EXPECT_EQ(ICollectionExtensions::ArrayString(properties),
              "[[GenericPropertyData: Id=a, Type=Int, Value=1],null]");
}

TEST(ICollectionExtensions, CloneCopiesElementsAndSelectOfTypeMakeNewLists) {
    const std::vector<Counted> values{{1, 0}, {2, 0}};
    const auto copies = ICollectionExtensions::Clone(values);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[1].value, 2);
    EXPECT_EQ(copies[1].clones, 1);  // through Clone()

    const std::vector<std::shared_ptr<GenericPropertyData>> shared{
        std::make_shared<GenericPropertyData>("a", PropertyType::Int, "1"), nullptr};
    const auto cloned = ICollectionExtensions::Clone(shared);
    ASSERT_EQ(cloned.size(), 2u);
    // The clone is a new object, not another share of the old one. The null keeps its place, so
    // positions in both lists still match.
    EXPECT_NE(cloned[0], shared[0]);
    EXPECT_EQ(cloned[0]->id, "a");
    EXPECT_EQ(cloned[1], nullptr);

    EXPECT_EQ(ICollectionExtensions::Select(std::vector<int>{1, 2, 3}, [](int v) { return v * 10; }),
              (std::vector<int>{10, 20, 30}));
    const std::vector<std::shared_ptr<Animal>> animals{std::make_shared<Dog>(), std::make_shared<Cat>(),
                                                       std::make_shared<Dog>(), nullptr};
    // Keeps the order and returns the same objects, not clones. The null entry counts as no Dog,
    // so four entries give two.
    const auto dogs = ICollectionExtensions::OfType<Dog>(animals);
    ASSERT_EQ(dogs.size(), 2u);
    EXPECT_EQ(dogs[0].get(), animals[0].get());
    EXPECT_EQ(dogs[1].get(), animals[2].get());
    Dog dog;
    Cat cat;
    const std::vector<Animal*> raw{&cat, &dog};
    EXPECT_EQ(ICollectionExtensions::OfType<Dog>(raw), std::vector<Dog*>{&dog});
}

// The event holds four entries, as first is added twice. Resetting second drops its only owner,
// and one Remove takes out both entries of first, so only third receives the 7.
TEST(WeakDelegateEvent, CallsLiveCallbacksAndForgetsDeadOnes) {
    engine::LogCapture capture;
    WeakDelegateEvent<std::function<void(int)>> event;
    std::vector<std::string> calls;
    auto first = std::make_shared<std::function<void(int)>>([&calls](int v) { calls.push_back("first" + std::to_string(v)); });
    auto second = std::make_shared<std::function<void(int)>>([&calls](int v) { calls.push_back("second" + std::to_string(v)); });
    auto third = std::make_shared<std::function<void(int)>>([&calls](int v) { calls.push_back("third" + std::to_string(v)); });
    event.Add(first);
    event.Add(second);
    event.Add(third);
    event.Add(first);
    second.reset();            // its owner lets go: no longer called
    event.Remove(first);       // every entry of it
    event.Invoke(7);
    EXPECT_EQ(calls, std::vector<std::string>{"third7"});
    // Only the one call made is logged, with nothing for the entry whose owner let go. The line
    // names the callback's type, so it cannot tell which callback ran.
    EXPECT_EQ(capture.Lines(engine::LogChannel::Message),
              std::vector<std::string>{"calling delegate std::function<void (int)>"});
}
