#include "platform/FileStamp.h"

#include <QDir>

#include <windows.h>

TFileStamp FileStampOf(const QString& path)
{
    if (path.isEmpty())
        return {};
    // The volume's serial number and the file's index play the part of device and inode: a
    // replacement by rename changes them. Opened for no access, sharing everything, so that
    // no program that has the file open is disturbed.
    const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(file, &information) && GetFileType(file) == FILE_TYPE_DISK &&
                       !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(file);
    if (!known)
        return {};
    const auto join = [](DWORD high, DWORD low) { return (std::uint64_t(high) << 32) | low; };
    // The write time counts 100 ns ticks.
    return {true, information.dwVolumeSerialNumber, join(information.nFileIndexHigh, information.nFileIndexLow),
            static_cast<std::int64_t>(join(information.nFileSizeHigh, information.nFileSizeLow)),
            static_cast<std::int64_t>(join(information.ftLastWriteTime.dwHighDateTime,
                                           information.ftLastWriteTime.dwLowDateTime)) * 100};
}
