/*
 * Exercises a dictionary that works as a map in memory and travels through scene data as two
 * parallel arrays, m_keys and m_values. The first tests call OnBeforeSerialize and
 * OnAfterDeserialize by hand; the later ones put three dictionaries (enum to record, nested
 * language rows, wrapped strings) in one component and send it through WriteFields, PrefabFromJson
 * and Instantiate. One rule runs through them: arrays of equal length replace the map and are then
 * dropped, while a missing or unequal array leaves map and arrays as they were. The component
 * tests rely on the engine and the registered type that the fixture provides.
 */
#include "game/ui/serializable_dictionary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/ui/language_dictionary.h"

namespace {

// A button table like the popup's: an enum key and a small record as value.
enum class Kind : int { None = 0, Yes = 1, No = 2, Confirm = 3 };

struct ButtonLook {
    std::string str_name;
    eng::Vec4 color_button{1, 1, 1, 1};
    // The strings given here become the JSON keys, so the lookups of "str_name" below and the
    // handwritten prefab depend on them.
    template <class V>
    void Fields(V& v) {
        v("str_name", str_name);
        v("color_button", color_button);
    }
    // Colours are compared exactly, so the round trip through JSON has to return the very floats
    // that went in.
    friend bool operator==(const ButtonLook& a, const ButtonLook& b) {
        return a.str_name == b.str_name && a.color_button == b.color_button;
    }
};

class ButtonTable : public SerializableDictionary<Kind, ButtonLook> {
  public:
    using SerializableDictionary::SerializableDictionary;
};

// The wrapped form: every value kept in its own Storage object.
struct NameStorage : SerializableDictionary<>::Storage<std::string> {};
// The map holds plain strings; only m_values holds NameStorage objects, each with its string in
// data.
class WrappedNames : public SerializableDictionary<int, std::string, NameStorage> {
  public:
    using SerializableDictionary::SerializableDictionary;
};

// Carries one dictionary of each form, so a single write or clone covers enum keys, nested rows
// and wrapped values.
class TableHolder : public eng::ComponentT<TableHolder> {
    SF_COMPONENT(TableHolder)
  public:
    ButtonTable table;
    LanguageDictionary langs;
    WrappedNames names;
    template <class V>
    void Fields(V& v) {
        v("table", table);
        v("langs", langs);
        v("names", names);
    }
};

class SerializableDictionaryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Prefab JSON names its component only by the string "TableHolder", so the type has to be
        // registered before a prefab is read.
        eng::ComponentTypes::Register<TableHolder>();
        eng::Log::ClearLines();
        // The test's name is part of the path, so tests of this fixture do not share a data
        // folder.
        dataDir_ = std::filesystem::path(::testing::TempDir()) /
                   ("dict_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        engine = std::make_unique<eng::Engine>(eng::EngineDesc{.seed = 1, .dataDir = dataDir_.string()});
    }
    void TearDown() override {
        // The engine goes first, since its data folder is deleted right after.
        engine.reset();
        // With an error code remove_all reports a failed deletion here instead of throwing, and
        // the test's result does not depend on it.
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    std::unique_ptr<eng::Engine> engine;

  private:
    std::filesystem::path dataDir_;
};

const ButtonLook kYes{"예", {0.2f, 0.6f, 0.3f, 1}};
const ButtonLook kNo{"아니오", {0.8f, 0.2f, 0.2f, 1}};

TEST_F(SerializableDictionaryTest, WritingFillsBothArraysInStepAndReadingRestoresThePairs) {
    ButtonTable table;
    table[Kind::Yes] = kYes;
    table[Kind::No] = kNo;
    // Filling the map leaves the arrays unset; they appear only with the write step.
    EXPECT_FALSE(table.m_keys);
    EXPECT_FALSE(table.m_values);

    table.OnBeforeSerialize();
    ASSERT_TRUE(table.m_keys && table.m_values);
    ASSERT_EQ(table.m_keys->size(), 2u);
    ASSERT_EQ(table.m_values->size(), 2u);
    // Each value is looked up through the key at the same index, so the check holds whatever order
    // the pairs were written in.
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ((*table.m_values)[i], table.at((*table.m_keys)[i])) << "index " << i;
    // Two equal keys would pass the loop above with one pair lost; two different ones mean both
    // pairs are there.
    EXPECT_NE((*table.m_keys)[0], (*table.m_keys)[1]);

    // What scene data read back: the arrays alone, on a dictionary holding something else.
    ButtonTable read;
    // This key is in neither array. A read that merged instead of replacing would end with three
    // entries, not two.
    read[Kind::Confirm] = ButtonLook{"확인"};
    read.m_keys = table.m_keys;
    read.m_values = table.m_values;
    read.OnAfterDeserialize();
    EXPECT_EQ(read.size(), 2u);
    EXPECT_EQ(read.at(Kind::Yes), kYes);
    EXPECT_EQ(read.at(Kind::No), kNo);
    EXPECT_FALSE(read.m_keys);
    EXPECT_FALSE(read.m_values);
}

TEST_F(SerializableDictionaryTest, WritingAnEmptyDictionaryGivesEmptyArrays) {
    ButtonTable table;
    table.OnBeforeSerialize();
    ASSERT_TRUE(table.m_keys && table.m_values);
    EXPECT_TRUE(table.m_keys->empty());
    EXPECT_TRUE(table.m_values->empty());
    // Added after the write, so the arrays are still empty. Reading them back removes this entry:
    // present but empty arrays mean an empty dictionary, not "nothing to read".
    table[Kind::Yes] = kYes;
    table.OnAfterDeserialize();
    EXPECT_TRUE(table.empty());
}

// One shape of input. For keys and values, nullopt means the array is absent, which differs from
// an empty vector; expected is looked at only when applied is true.
struct ReadCase {
    const char* name;
    std::optional<std::vector<Kind>> keys;
    std::optional<std::vector<ButtonLook>> values;
    bool applied;  // the map became the arrays' pairs and the arrays went
    std::vector<std::pair<Kind, ButtonLook>> expected;
};

TEST_F(SerializableDictionaryTest, ReadingArraysFollowsTheirShape) {
    // In the repeated key case three entries give two pairs: Yes takes kYes, No takes kNo, then
    // the second Yes overwrites the first with kNo.
    const std::vector<ReadCase> cases = {
        {"keys and values in step",
         std::vector{Kind::Yes, Kind::No},
         std::vector{kYes, kNo},
         true,
         {{Kind::Yes, kYes}, {Kind::No, kNo}}},
        {"a repeated key keeps the later value",
         std::vector{Kind::Yes, Kind::No, Kind::Yes},
         std::vector{kYes, kNo, kNo},
         true,
         {{Kind::Yes, kNo}, {Kind::No, kNo}}},
        {"empty arrays empty the dictionary", std::vector<Kind>{}, std::vector<ButtonLook>{}, true, {}},
        {"more keys than values", std::vector{Kind::Yes, Kind::No}, std::vector{kYes}, false, {}},
        {"more values than keys", std::vector{Kind::Yes}, std::vector{kYes, kNo}, false, {}},
        {"no key array", std::nullopt, std::vector{kYes}, false, {}},
        {"no value array", std::vector{Kind::Yes}, std::nullopt, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonTable table;
        // No case lists this key, so its presence afterwards tells an untouched map from a
        // replaced one.
        table[Kind::Confirm] = ButtonLook{"확인"};
        table.m_keys = c.keys;
        table.m_values = c.values;
        table.OnAfterDeserialize();
        if (c.applied) {
            // Equal sizes plus every expected key found below rule out leftovers such as the
            // Confirm entry.
            EXPECT_EQ(table.size(), c.expected.size());
            for (const auto& [k, v] : c.expected) {
                // Stops here on a missing key, as at() would throw.
                ASSERT_TRUE(table.count(k));
                EXPECT_EQ(table.at(k), v);
            }
            EXPECT_FALSE(table.m_keys);
            EXPECT_FALSE(table.m_values);
        } else {
            // Unchanged, and the arrays stay for a person to look at.
            ASSERT_EQ(table.size(), 1u);
            EXPECT_EQ(table.at(Kind::Confirm).str_name, "확인");
            // These compare optionals, so an array that was absent must still be absent, not
            // turned into an empty one.
            EXPECT_EQ(table.m_keys, c.keys);
            EXPECT_EQ(table.m_values, c.values);
        }
    }
}

TEST_F(SerializableDictionaryTest, WrappedValuesTravelInsideTheirStorageObjects) {
    WrappedNames names;
    names[1] = "하나";
    names[2] = "둘";
    names.OnBeforeSerialize();
    ASSERT_TRUE(names.m_values);
    ASSERT_EQ(names.m_values->size(), 2u);
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ((*names.m_values)[i].data, names.at((*names.m_keys)[i]));

    WrappedNames read;
    read.m_keys = names.m_keys;
    read.m_values = names.m_values;
    read.OnAfterDeserialize();
    EXPECT_EQ(read.size(), 2u);
    EXPECT_EQ(read.at(1), "하나");
    EXPECT_EQ(read.at(2), "둘");
    EXPECT_FALSE(read.m_values);
}

TEST_F(SerializableDictionaryTest, CopyingFromAnotherDictionaryTakesEveryPair) {
    std::unordered_map<std::string, std::string> source{{"Korean", "메뉴"}, {"English", "Menu"}};
    StringStringDictionary row(source);
    EXPECT_EQ(row.size(), 2u);
    EXPECT_EQ(row.at("English"), "Menu");

    row["Japanese"] = "メニュー";
    // The row holds three languages before this call and one after it.
    row.CopyFrom(std::unordered_map<std::string, std::string>{{"Korean", "낙"}});
    EXPECT_EQ(row.size(), 1u) << "CopyFrom clears first";
    EXPECT_EQ(row.at("Korean"), "낙");

    // Copying a dictionary onto itself must not lose it to the clearing step.
    row.CopyFrom(row);
    EXPECT_EQ(row.size(), 1u);
    EXPECT_EQ(row.at("Korean"), "낙");

    LanguageDictionary table;
    table["메뉴"] = row;
    LanguageDictionary copy(table);
    // Changes a nested row of the source after the copy; a shared row would show "changed" in the
    // copy too.
    table["메뉴"]["Korean"] = "changed";
    EXPECT_EQ(copy.at("메뉴").at("Korean"), "낙") << "rows are copied, not shared";
}

TEST_F(SerializableDictionaryTest, SceneDataJsonCarriesParallelArraysAndComesBackAsMaps) {
    auto* holder = eng::GameObject::Create("Holder")->AddComponent<TableHolder>();
    holder->table[Kind::Yes] = kYes;
    holder->table[Kind::No] = kNo;
    holder->langs["메뉴"] = StringStringDictionary({{"Korean", "메뉴"}, {"English", "Menu"}});
    holder->langs["낙"] = StringStringDictionary({{"Korean", "낙"}, {"English", "Out"}});
    holder->names[7] = "일곱";

    // Writing fills the arrays, puts them in the JSON and drops them again, while the maps keep
    // their pairs for the comparisons below.
    eng::Json written = holder->WriteFields();
    // The arrays exist only while scene data is written.
    EXPECT_FALSE(holder->table.m_keys);
    EXPECT_FALSE(holder->langs.m_values);
    const eng::Json& t = written["table"];
    ASSERT_TRUE(t["m_keys"].is_array());
    ASSERT_TRUE(t["m_values"].is_array());
    ASSERT_EQ(t["m_keys"].size(), 2u);
    ASSERT_EQ(t["m_values"].size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // Enum keys are stored as their integers, so Kind::Yes appears as 1.
        auto kind = static_cast<Kind>(t["m_keys"][i].get<int>());
        EXPECT_EQ(t["m_values"][i]["str_name"], holder->table.at(kind).str_name);
    }
    // Rows of the language table are stored the same way, one level down.
    const eng::Json& rows = written["langs"]["m_values"];
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0]["m_keys"].is_array());
    // This dictionary has a single entry, so index 0 is certain to be it.
    EXPECT_EQ(written["names"]["m_values"][0]["data"], "일곱");

    std::string prefab = eng::Json{
        {"name", "Copy"},
        {"components", eng::Json::array({[&] {
             // Works on a copy, adding "type" beside the field entries: a prefab's component keeps
             // both at the same level.
             eng::Json c = written;
             c["type"] = "TableHolder";
             return c;
         }()})}}.dump();
    std::string error;
    eng::GameObject* asset = eng::Resources::PrefabFromJson(prefab, "dictionary test", &error);
    ASSERT_TRUE(asset) << error;
    auto* read = asset->GetComponent<TableHolder>();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->table.size(), 2u);
    EXPECT_EQ(read->table.at(Kind::Yes), kYes);
    EXPECT_EQ(read->table.at(Kind::No), kNo);
    ASSERT_EQ(read->langs.size(), 2u);
    EXPECT_EQ(read->langs.at("메뉴").at("English"), "Menu");
    EXPECT_EQ(read->langs.at("낙").at("Korean"), "낙");
    // The nested rows drop their arrays after reading as well, not just the outer table.
    EXPECT_FALSE(read->langs.at("메뉴").m_keys);
    EXPECT_EQ(read->names.at(7), "일곱");
    EXPECT_FALSE(read->table.m_keys);
    EXPECT_FALSE(read->names.m_values);
}

TEST_F(SerializableDictionaryTest, SceneDataWithMismatchedArraysLeavesTheDefaultsAndKeepsTheArrays) {
    // Keys 1 and 2 are Yes and No, but there is only one value to go with them.
    const char* prefab = R"({"name": "Bad", "components": [{"type": "TableHolder",
        "table": {"m_keys": [1, 2], "m_values": [{"str_name": "예"}]}}]})";
    std::string error;
    eng::GameObject* asset = eng::Resources::PrefabFromJson(prefab, "dictionary test", &error);
    // Unequal arrays do not make the load fail; the asset still arrives, with its table left
    // empty.
    ASSERT_TRUE(asset) << error;
    auto* read = asset->GetComponent<TableHolder>();
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->table.empty());
    ASSERT_TRUE(read->table.m_keys && read->table.m_values);
    EXPECT_EQ(read->table.m_keys->size(), 2u);
    EXPECT_EQ(read->table.m_values->size(), 1u);
}

TEST_F(SerializableDictionaryTest, ACloneCarriesItsOwnCopyOfTheTables) {
    auto* holder = eng::GameObject::Create("Holder")->AddComponent<TableHolder>();
    holder->table[Kind::Yes] = kYes;
    // Naming Map settles what the braces build: a map with one pair.
    holder->langs["메뉴"] = StringStringDictionary(StringStringDictionary::Map{{"English", "Menu"}});
    eng::GameObject* copy = eng::Instantiate(*holder->gameObject());
    auto* cloned = copy->GetComponent<TableHolder>();
    ASSERT_TRUE(cloned);
    EXPECT_EQ(cloned->table.at(Kind::Yes), kYes);
    // Edits the source only after cloning, so a clone that shared its rows would be caught by the
    // next check.
    holder->langs["메뉴"]["English"] = "changed";
    EXPECT_EQ(cloned->langs.at("메뉴").at("English"), "Menu");
}

}  // namespace
