// Key names: every key has one, it reads back, and the aliases the game and scripts use resolve.
#include "engine/input/key.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace eng {
namespace {

// The loop starts at 1, so value 0 is left out of the rule. Each later value must survive the
// round trip from key to name and back.
TEST(Key, EveryKeyHasADistinctNameThatReadsBack) {
    std::set<std::string> names;
    for (int i = 1; i < kKeyCount; ++i) {
        const Key k = static_cast<Key>(i);
        const std::string_view name = KeyName(k);
        EXPECT_FALSE(name.empty()) << i;
        // insert reports false in second when the set already holds the name, so two keys sharing
        // one name fail here.
        EXPECT_TRUE(names.insert(std::string(name)).second) << "duplicate " << name;
        EXPECT_EQ(KeyFromName(name), k) << name;
    }
}

// Several names may lead to one key: "Back", "ESC" and "escape" all give Key::Escape.
TEST(Key, NamesIgnoreCaseAndAcceptCommonAliases) {
    struct Alias {
        const char* name;
        Key key;
    };
    for (const Alias& a :
         {Alias{"escape", Key::Escape}, Alias{"ESC", Key::Escape}, Alias{"Back", Key::Escape},
          Alias{"space", Key::Space}, Alias{"Enter", Key::Return}, Alias{"return", Key::Return},
          Alias{"UpArrow", Key::Up}, Alias{"left", Key::Left}, Alias{"a", Key::A},
          Alias{"Alpha7", Key::Digit7}, Alias{"7", Key::Digit7}, Alias{"leftctrl", Key::LeftControl},
          Alias{"f12", Key::F12}})
        EXPECT_EQ(KeyFromName(a.name), a.key) << a.name;
    // Apart from case, a name has to match exactly: the trailing space in "Escape " is not
    // trimmed, and F13 lies past the accepted F12.
    for (const char* bad : {"", "None", "Hyper", "Escape ", "F13", "Count"})
        EXPECT_FALSE(KeyFromName(bad).has_value()) << bad;
}

}  // namespace
}  // namespace eng
