// The pupils' shortcut on Windows: a Shell link to this very program with the
// lesson as its argument, made by the shell's own IShellLinkW.
#include "pupil_shortcut.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <windows.h>

namespace fd::editor {
namespace {

template <class T>
struct Com {
    T* p = nullptr;
    ~Com()
    {
        if (p)
            p->Release();
    }
};

const wchar_t* wide(const QString& s) { return reinterpret_cast<const wchar_t*>(s.utf16()); }

QString failed(HRESULT hr)
{
    return QStringLiteral("Ярлык не удалось создать (ошибка Windows 0x%1). Сохраните его в другое место.")
        .arg(quint32(hr), 8, 16, QLatin1Char('0'));
}

} // namespace

QString pupilShortcutSuffix() { return QStringLiteral(".lnk"); }

SaveResult writePupilShortcut(const QString& shortcutPath, const QString& lessonPath)
{
    const QString lesson = QDir::toNativeSeparators(QFileInfo(lessonPath).absoluteFilePath());
    const QString program = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    const QString target = QDir::toNativeSeparators(QFileInfo(shortcutPath).absoluteFilePath());
    const QFileInfo folder(QFileInfo(target).absolutePath());
    if (!folder.isDir())
        return {false, QStringLiteral("Папки «%1» больше нет: может быть, флешку вынули или папку удалили. "
                                      "Сохраните ярлык в другое место.")
                           .arg(QDir::toNativeSeparators(folder.absoluteFilePath()))};

    // The GUI thread already has COM (Qt starts OLE there); elsewhere it is started here.
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    struct Uninit {
        bool on;
        ~Uninit()
        {
            if (on)
                CoUninitialize();
        }
    } uninit{SUCCEEDED(init)};

    Com<IShellLinkW> link;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(&link.p));
    if (FAILED(hr))
        return {false, failed(hr)};
    const QString arguments = QLatin1Char('"') + lesson + QLatin1Char('"'); // a Windows path holds no quote
    const QString topic = pupilShortcutName(lessonPath);
    link.p->SetPath(wide(program));
    link.p->SetArguments(wide(arguments));
    link.p->SetWorkingDirectory(wide(QDir::toNativeSeparators(QFileInfo(lesson).absolutePath())));
    link.p->SetIconLocation(wide(program), 0);
    link.p->SetDescription(wide(topic.left(MAX_PATH - 1)));

    Com<IPersistFile> file;
    hr = link.p->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.p));
    if (FAILED(hr))
        return {false, failed(hr)};
    // Saved beside the target under another name, then moved over it, so an
    // old shortcut stays whole if the save fails.
    const QString temporary = target + QStringLiteral(".tmp");
    hr = file.p->Save(wide(temporary), TRUE);
    if (FAILED(hr)) {
        DeleteFileW(wide(temporary));
        if (hr == HRESULT_FROM_WIN32(ERROR_DISK_FULL) || hr == STG_E_MEDIUMFULL)
            return {false, QStringLiteral("На диске не хватило места. Освободите место или сохраните ярлык в "
                                          "другое место.")};
        if (hr == E_ACCESSDENIED || hr == STG_E_ACCESSDENIED || hr == HRESULT_FROM_WIN32(ERROR_WRITE_PROTECT))
            return {false, QStringLiteral("Нет прав на запись в эту папку. Сохраните ярлык в другое место.")};
        return {false, failed(hr)};
    }
    if (!MoveFileExW(wide(temporary), wide(target), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DeleteFileW(wide(temporary));
        return {false, failed(HRESULT_FROM_WIN32(error))};
    }
    return {true, {}};
}

} // namespace fd::editor
