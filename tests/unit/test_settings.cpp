// What the program remembers lives under the names it has always used: a
// store or a key renamed would make every school PC forget the class typed,
// the editor's layout and the teacher's folders at the next update.
#include "settings.h"

#include <gtest/gtest.h>

#include <QSet>

namespace s = fd::platform::settings;

TEST(Settings, EveryStoreAndKeyKeepsTheNameEarlierVersionsWrote)
{
    EXPECT_EQ(s::organisation(), "fraction-drill");
    const std::vector<std::pair<s::Store, QString>> stores{
        {s::Store::Pupil, "pupil"}, {s::Store::Editor, "editor"}, {s::Store::Results, "fraction-drill"}};
    QSet<QString> seen;
    for (const auto& [store, name] : stores) {
        EXPECT_EQ(s::application(store), name);
        seen.insert(s::application(store));
    }
    EXPECT_EQ(seen.size(), 3) << "each store its own file";

    const std::vector<std::pair<QString, QString>> keys{
        {s::key::PupilClass, "class"},
        {s::key::EditorGeometry, "window/geometry"},
        {s::key::EditorLastFolder, "lastFolder"},
        {s::key::editorSplitter(1), "window/splitter1"},
        {s::key::ResultsFolder, "results/folder"},
        {s::key::ResultsGeometry, "results/geometry"},
        {s::key::ResultsSplit, "results/split"},
        {s::key::ResultsLastSaveFolder, "results/lastSaveFolder"},
    };
    for (const auto& [key, spelled] : keys)
        EXPECT_EQ(key, spelled);
}
