// What the program remembers between starts, each store and each key spelled
// once. The stores keep the names the program has always used, so that what a
// school PC remembers (the class typed, the editor's layout, the teacher's
// folders) survives an update.
#pragma once

#include <QSettings>
#include <QString>

namespace fd::platform::settings {

enum class Store {
    Pupil,   // the pupil's name dialog: the class typed on this PC
    Editor,  // the lesson editor: its window and the last folder
    Results, // the teacher's results window: its folder, window and save folder
};

// The store, in the system's own place for this user (the registry on Windows).
QSettings open(Store store);
// Its organisation and application names, as QSettings takes them.
QString organisation();
QString application(Store store);

namespace key {
inline constexpr char PupilClass[] = "class";

inline constexpr char EditorGeometry[] = "window/geometry";
inline constexpr char EditorLastFolder[] = "lastFolder";
// The editor's splitter number `n`, from 0.
QString editorSplitter(int n);

inline constexpr char ResultsFolder[] = "results/folder";
inline constexpr char ResultsGeometry[] = "results/geometry";
inline constexpr char ResultsSplit[] = "results/split";
inline constexpr char ResultsLastSaveFolder[] = "results/lastSaveFolder";
} // namespace key

} // namespace fd::platform::settings
