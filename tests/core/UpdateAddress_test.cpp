#include "core/UpdateAddress.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(UpdateAddress, VendorServerOverHttpsUnlessALoopbackOverride) {
    const UpdateAddresses vendor = UpdateAddressesFor(nullptr);
    EXPECT_EQ(vendor.versionFile, L"https://quorvex.example.com/software/brinmoor/version.txt");
    EXPECT_EQ(vendor.setup, L"https://quorvex.example.com/download/Brinmoor-setup.exe");
    EXPECT_EQ(vendor.productPage, L"https://quorvex.example.com/software/brinmoor.html");

    EXPECT_EQ(UpdateAddressesFor(L"http://127.0.0.1:8123").setup, L"http://127.0.0.1:8123/download/Brinmoor-setup.exe");

    const struct {
        const wchar_t* base;
        bool taken;
    } cases[] = {
        {L"http://127.0.0.1:8123", true},
        {L"http://localhost:80", true},
        {L"https://127.0.0.1", true},
        {L"", false},
        {L"127.0.0.1:8123", false},
        {L"ftp://127.0.0.1:21", false},
        {L"http://127.0.0.1.evil.example:80", false},
        {L"http://localhost@evil.example", false},
        {L"http://127.0.0.1:8123/other", false},
        {L"http://127.0.0.1:", false},
        {L"http://127.0.0.1:1234567", false},
        {L"http://example.com", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "override \"" << std::string(c.base, c.base + wcslen(c.base)) << "\"");
        // Both outcomes append the same path, so only the prefix decides the case.
        EXPECT_EQ(UpdateAddressesFor(c.base).versionFile,
                  (c.taken ? std::wstring(c.base) : L"https://quorvex.example.com") + L"/software/brinmoor/version.txt");
    }
}

}  // namespace
}  // namespace qv
