#include "app/RemoteControl.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

namespace {

std::wstring UserSid()
{
    HANDLE token = nullptr;
    EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    char buffer[256];
    DWORD size = 0;
    EXPECT_TRUE(GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size));
    CloseHandle(token);
    wchar_t* text = nullptr;
    EXPECT_TRUE(ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text));
    std::wstring sid(text);
    LocalFree(text);
    return sid;
}

} // namespace

// The running program's pipe is the user's alone: named for the user, and its access list lets
// the user alone open it.
TEST(RemoteControlAccess, ThePipeIsTheUsersAlone)
{
    QTemporaryDir folder;
    const std::unique_ptr<TRemoteControl> listener =
        TRemoteControl::Listen(folder.path().toStdString(), [](const QString&) {});
    ASSERT_NE(listener, nullptr);

    // Named for the user and the folder: another user's programs, or another folder's, look for
    // another pipe.
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(folder.path().toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    const std::wstring pipe = L"OrvaneWallpaperChanger." + UserSid() + L"." + hash.toStdWString();

    const HANDLE client = CreateFileW((L"\\\\.\\pipe\\" + pipe).c_str(), GENERIC_READ | READ_CONTROL, 0,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(client, INVALID_HANDLE_VALUE) << "no pipe named for the user and the folder";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(GetSecurityInfo(client, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr,
                              nullptr, &descriptor),
              static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(client);
    wchar_t* text = nullptr;
    ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorW(
        descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr));
    // Protected from inherited entries; all access for the user (generic or mapped to the pipe's
    // own rights), and nobody else named.
    const std::wstring dacl(text);
    EXPECT_TRUE(dacl == L"D:P(A;;GA;;;" + UserSid() + L")" || dacl == L"D:P(A;;FA;;;" + UserSid() + L")")
        << std::string(dacl.begin(), dacl.end());
    LocalFree(text);
    LocalFree(descriptor);
}
