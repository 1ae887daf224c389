// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/networks/NetworkModel.h"

namespace hushline {
namespace {

// Exercises the model that holds the built-in networks' states and the user's own networks in
// fixed-size arrays. Each test starts from a freshly initialised model, changes it through the
// add, remove, rename and status calls, and then reads the public arrays directly. Together they
// fix the capacity, the order of entries after a removal, the way names are matched and the
// cutting of long values.
std::unique_ptr<NetworkModel> FreshModel() {
    auto model = std::make_unique<NetworkModel>();
    model->InitCatalogue();
    return model;
}

TEST(NetworkModel, InitCatalogueClearsEverything) {
    auto model = FreshModel();
    // A built-in status, the password and a custom entry are all set first, so the second
    // InitCatalogue has something to clear.
    model->builtinStatus[3] = 1;
    model->loginPassword[0] = 'x';
    model->AddCustom("A", "a.b", 1);
    model->InitCatalogue();
    EXPECT_EQ(model->builtinCount, 30u);
    EXPECT_EQ(model->customCount, 0u);
    EXPECT_STREQ(model->loginPassword, "");
    EXPECT_STREQ(model->builtinNames[0], "Facebook");
    EXPECT_STREQ(model->builtinNames[29], "Sina Weibo");
    // Goes over all slots, not just those in use, so no old status is left behind the last
    // network.
    for (int i = 0; i < NetworkModel::kBuiltinSlots; ++i) EXPECT_EQ(model->builtinStatus[i], 0) << i;
}

TEST(NetworkModel, AddRefusesTheHundredAndFirst) {
    auto model = FreshModel();
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(model->AddCustom(("N" + std::to_string(i)).c_str(), "a.b", 0));
    EXPECT_FALSE(model->AddCustom("Extra", "c.d", 1));
    EXPECT_EQ(model->customCount, 100u);
    // The last accepted name is still in the last slot, so the refused one did not overwrite it.
    EXPECT_STREQ(model->customNames[99], "N99");
}

TEST(NetworkModel, RemoveMovesTheLastEntryIntoTheHole) {
    auto model = FreshModel();
    model->AddCustom("A", "a.a", 0);
    model->AddCustom("B", "b.b", 1);
    model->AddCustom("C", "c.c", 1);
    // With A, B, C stored, removing the first copies C into slot 0 and leaves B in slot 1. Name,
    // site list and status have to move together, and an index kept from before a removal may mean
    // another entry afterwards.
    EXPECT_TRUE(model->RemoveCustom("a"));
    ASSERT_EQ(model->customCount, 2u);
    EXPECT_STREQ(model->customNames[0], "C");
    EXPECT_STREQ(model->customSiteLists[0], "c.c");
    EXPECT_EQ(model->customStatus[0], 1);
    EXPECT_STREQ(model->customNames[1], "B");
    EXPECT_TRUE(model->RemoveCustom("B"));
    EXPECT_EQ(model->customCount, 1u);
    EXPECT_FALSE(model->RemoveCustom("Missing"));
}

TEST(NetworkModel, LookupsIgnoreCaseAndTakeTheFirstMatch) {
    auto model = FreshModel();
    model->AddCustom("Alpha", "a.b", 0);
    model->AddCustom("ALPHA", "c.d", 0);
    EXPECT_TRUE(model->SetCustomStatus("aLpHa", 1));
    EXPECT_EQ(model->customStatus[0], 1);
    EXPECT_EQ(model->customStatus[1], 0);
    // The new name and site list come first, the name to look for last. The status is not an
    // argument and stays as it was.
    EXPECT_TRUE(model->RenameCustom("Beta", "e.f", "alpha"));
    EXPECT_STREQ(model->customNames[0], "Beta");
    EXPECT_STREQ(model->customSiteLists[0], "e.f");
    EXPECT_EQ(model->customStatus[0], 1);
    // Absent names change nothing and still succeed.
    EXPECT_TRUE(model->SetCustomStatus("Nobody", 1));
    EXPECT_TRUE(model->RenameCustom("X", "x.y", "Nobody"));
    EXPECT_STREQ(model->customNames[1], "ALPHA");
    EXPECT_EQ(model->customStatus[1], 0);
}

// Names that differ only in letter case can both be stored (a letter-case rename, a file
// written elsewhere): a name given exactly finds its own entry, any other spelling the first
// that matches ignoring case.
TEST(NetworkModel, AnExactNameFindsItsOwnEntryBeforeOneThatDiffersInLetterCase) {
    struct Case {
        const char* name;
        int found;
    };
    // "FOO" must give 1 although "Foo" in slot 0 already matches ignoring case, so the exact
    // comparison has to cover all entries before the loose one counts.
    const Case cases[] = {{"Foo", 0}, {"FOO", 1}, {"foo", 0}, {"fOO", 0}, {"Fo", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = FreshModel();
        model->AddCustom("Foo", "foo.example", 0);
        model->AddCustom("FOO", "upper.example", 0);
        model->AddCustom("Bar", "bar.example", 0);
        EXPECT_EQ(model->FindCustom(c.name), c.found);
        // Nothing was found, so there is no slot to check and -1 must not be used as an index.
        if (c.found < 0) continue;
        // The two spellings sit in slots 0 and 1, so 1 - found is the one not meant.
        const auto other = static_cast<std::size_t>(1 - c.found);

        EXPECT_TRUE(model->SetCustomStatus(c.name, 1));
        EXPECT_EQ(model->customStatus[c.found], 1);
        EXPECT_EQ(model->customStatus[other], 0);

        // A copy, because the array is changed by the calls that follow.
        const std::string before = model->customNames[other];
        EXPECT_TRUE(model->RenameCustom("Renamed", "new.example", c.name));
        EXPECT_STREQ(model->customNames[c.found], "Renamed");
        EXPECT_STREQ(model->customNames[other], before.c_str());

        // Bar, the last entry, moves into the freed slot, so the other spelling keeps its index
        // whichever one was removed.
        EXPECT_TRUE(model->RemoveCustom("Renamed"));
        EXPECT_EQ(model->customCount, 2u);
        EXPECT_EQ(model->FindCustom(before.c_str()), static_cast<int>(other)) << "the other one stays";
    }
}

TEST(NetworkModel, OverlongValuesAreCutAtACharacterBoundary) {
    auto model = FreshModel();
    // 98 ASCII bytes then a two-byte character: the character does not fit the 99 bytes.
    std::string name(98, 'n');
    // The name is now 100 bytes long. A plain cut at 99 would keep the first byte of the character
    // without its second, so 98 is the right length.
    name += "\xC3\xA9";
    model->AddCustom(name.c_str(), std::string(1200, 'a').c_str(), 0);
    EXPECT_EQ(std::strlen(model->customNames[0]), 98u);
    // The site list is plain ASCII, so its 1200 bytes are cut at the limit itself.
    EXPECT_EQ(std::strlen(model->customSiteLists[0]), 999u);
}

}  // namespace
}  // namespace hushline
