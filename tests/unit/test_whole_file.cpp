// A file written whole or not at all (platform/whole_file.h), as the editor's
// save, the round's delivery and the exports use it: on a small disk the test
// mounts (filled, made read-only), in a folder closed to this user, missing, or
// with a folder in the file's place. Whatever fails, the old file is as it
// was, no temporary file is left, and the reason is plain Russian.
#include "file_contents.h"
#include "small_disk.h"
#include "whole_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <string>

namespace {

using fd::platform::WholeFile;
using fd::platform::WriteProblem;
using fd::platform::writeWholeFile;
using fd::test::bytesOf;
using fd::test::entries;
using fd::test::SmallDisk;
using testing::HasSubstr;

// The folder written to, and the file in it; the disk mounted under it where a case needs one.
struct Place {
    QString top;
    QString folder;
    QString path;
    SmallDisk* disk;
};

struct Case {
    const char* name;
    WholeFile mode;
    bool onSmallDisk;
    std::optional<QByteArray> old; // the file there before
    // Breaks the place; nothing where it writes as ever, else why the case cannot be tried here.
    std::function<std::optional<std::string>(const Place&)> breakIt;
    WriteProblem problem;
    const char* why; // a part of the reason
};

const QByteArray Old = "старое содержимое\n";
// Smaller than QFileDevice's buffer, so that a buffered write would fail only when flushed.
const QByteArray Fresh(2000, 'n');

std::optional<std::string> asIs(const Place&) { return std::nullopt; }

std::optional<std::string> fill(const Place& p)
{
    return p.disk->fill() ? std::nullopt : std::optional<std::string>("the small disk could not be filled");
}

std::optional<std::string> readOnly(const Place& p)
{
    return p.disk->remount("ro") ? std::nullopt : std::optional<std::string>("the small disk stayed writable");
}

std::optional<std::string> closeFolder(const Place& p)
{
    QFile::setPermissions(p.folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFileInfo(p.folder).isWritable()) // root: a folder's rights do not bind it
        return "a folder's rights do not bind this user (root)";
    return std::nullopt;
}

std::optional<std::string> removeFolder(const Place& p)
{
    return QDir(p.folder).removeRecursively() ? std::nullopt : std::optional<std::string>("the folder stayed");
}

std::optional<std::string> folderInPlace(const Place& p)
{
    return QDir().mkdir(p.path) ? std::nullopt : std::optional<std::string>("no folder could be made");
}

const Case kCases[] = {
    {"NewFile", WholeFile::Replace, false, std::nullopt, asIs, WriteProblem::None, ""},
    {"NewFileCreateOnly", WholeFile::CreateOnly, false, std::nullopt, asIs, WriteProblem::None, ""},
    {"ReplacedFile", WholeFile::Replace, false, Old, asIs, WriteProblem::None, ""},
    {"KeptFileCreateOnly", WholeFile::CreateOnly, false, Old, asIs, WriteProblem::Taken, "уже есть"},
    {"FullDisk", WholeFile::Replace, true, Old, fill, WriteProblem::NoRoom, "не хватило места"},
    {"FullDiskNewFile", WholeFile::Replace, true, std::nullopt, fill, WriteProblem::NoRoom, "не хватило места"},
    {"FullDiskCreateOnly", WholeFile::CreateOnly, true, std::nullopt, fill, WriteProblem::NoRoom, "не хватило места"},
    {"ReadOnlyDisk", WholeFile::Replace, true, Old, readOnly, WriteProblem::ReadOnly, "только для чтения"},
    {"ReadOnlyDiskCreateOnly", WholeFile::CreateOnly, true, std::nullopt, readOnly, WriteProblem::ReadOnly,
     "только для чтения"},
    {"ClosedFolder", WholeFile::Replace, false, Old, closeFolder, WriteProblem::NoRights, "нет прав"},
    {"ClosedFolderCreateOnly", WholeFile::CreateOnly, false, std::nullopt, closeFolder, WriteProblem::NoRights,
     "нет прав"},
    {"MissingFolder", WholeFile::Replace, false, std::nullopt, removeFolder, WriteProblem::NoFolder, "папки нет"},
    {"MissingFolderCreateOnly", WholeFile::CreateOnly, false, std::nullopt, removeFolder, WriteProblem::NoFolder,
     "папки нет"},
    {"FolderInItsPlace", WholeFile::Replace, false, std::nullopt, folderInPlace, WriteProblem::IsFolder,
     "уже есть папка"},
    {"FolderInItsPlaceCreateOnly", WholeFile::CreateOnly, false, std::nullopt, folderInPlace, WriteProblem::IsFolder,
     "уже есть папка"},
};

class WholeFileWrite : public testing::TestWithParam<Case> {};

TEST_P(WholeFileWrite, LeavesTheNewFileOrTheOldOneAndNothingElse)
{
    const Case& c = GetParam();
    QTemporaryDir top;
    std::optional<SmallDisk> disk;
    if (c.onSmallDisk) {
        disk.emplace(top.path());
        if (!disk->mounted)
            GTEST_SKIP() << "this machine does not let the test mount a tmpfs (it needs root); not tested";
    }
    const Place place{top.path(), top.filePath(QStringLiteral("папка")),
                      top.filePath(QStringLiteral("папка/итоги 5 Б.csv")), disk ? &*disk : nullptr};
    ASSERT_TRUE(QDir().mkpath(place.folder));
    if (c.old) {
        ASSERT_TRUE(writeWholeFile(place.path, *c.old).ok());
    }
    if (const auto cannot = c.breakIt(place))
        GTEST_SKIP() << *cannot << "; not tested";
    const QStringList before = entries(place.folder);
    const QStringList beforeTop = entries(place.top);

    const fd::platform::WriteResult r = writeWholeFile(place.path, Fresh, c.mode);
    // Opened again for the checks and the temporary folder's removal.
    QFile::setPermissions(place.folder, QFile::permissions(place.folder) | QFileDevice::WriteOwner);

    EXPECT_EQ(r.problem, c.problem) << r.why.toStdString();
    EXPECT_EQ(r.ok(), c.problem == WriteProblem::None);
    if (r.ok()) {
        EXPECT_TRUE(r.why.isEmpty()) << r.why.toStdString();
        EXPECT_EQ(bytesOf(place.path), Fresh);
        EXPECT_EQ(entries(place.folder), QStringList{QFileInfo(place.path).fileName()});
        return;
    }
    EXPECT_THAT(r.why.toStdString(), HasSubstr(c.why));
    EXPECT_EQ(entries(place.top), beforeTop) << "nothing made beside the folder";
    if (QFileInfo::exists(place.folder)) {
        EXPECT_EQ(entries(place.folder), before) << "a temporary file was left behind";
    }
    if (c.old) {
        EXPECT_EQ(bytesOf(place.path), *c.old);
    } else {
        EXPECT_FALSE(QFileInfo(place.path).isFile()) << "a file was left where there was none";
    }
}

INSTANTIATE_TEST_SUITE_P(Places, WholeFileWrite, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A link is written through: the file it names changes, the link stays a link.
TEST(WholeFileWrite, ReplacesTheFileALinkNamesAndKeepsItsRights)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("урок.toml"));
    const QString link = dir.filePath(QStringLiteral("ссылка.toml"));
    ASSERT_TRUE(writeWholeFile(file, Old).ok());
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QFileDevice::Permissions rights = QFile::permissions(file);
    ASSERT_TRUE(QFile::link(file, link));
    ASSERT_TRUE(writeWholeFile(link, Fresh).ok());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(bytesOf(file), Fresh);
    EXPECT_EQ(QFile::permissions(file), rights);
    // Created only, a link of the name counts as a file there, even one that names nothing.
    const QString dangling = dir.filePath(QStringLiteral("пусто.json"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("нет.json")), dangling));
    EXPECT_EQ(writeWholeFile(dangling, Fresh, WholeFile::CreateOnly).problem, WriteProblem::Taken);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("нет.json"))));
}

} // namespace
