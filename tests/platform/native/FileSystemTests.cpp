#include <gtest/gtest.h>
#include <sys/resource.h>

#include <functional>

#include "NativeTestSupport.h"
#include "platform/native/NativeApi.h"

using namespace NativeTesting;

namespace {

constexpr const char* kName = "Bundle/a.bundle";

/// One enciphered bundle in every place the file system reads: disk, a package folder, a package zip
/// (stored or deflated) and an asset pack.
class FileSystemTest : public testing::Test {
protected:
    void SetUp() override {
        plain = Pattern(70000);
        coded = plain;
        BasicEncrypt(coded.data(), int32_t(coded.size()), 0);
        WriteFile(temp / "disk/a.bundle", coded);
        WriteFile(temp / ("package/" + std::string(kName)), coded);
        WriteFile(temp / "outside.txt", {1, 2, 3});
        MakeZip(temp / "stored.zip", {{"assets/" + std::string(kName), coded}}, true);
        MakeZip(temp / "deflated.zip", {{"assets/" + std::string(kName), coded}}, false);
        MakeZip(temp / "pack.zip", {{"respack/" + std::string(kName), coded}}, false);
    }
    void TearDown() override { CleanFileSystem(); }

    /// Reads the handle in the given (start, count) ranges through seeks and compares with the plain text.
    void ExpectRanges(int32_t aHandle, const std::string& aWhat) {
        ASSERT_GT(aHandle, 0) << aWhat;
        EXPECT_EQ(FileSizeLocalFile(aHandle), int32_t(plain.size())) << aWhat;
        const std::pair<int32_t, int32_t> ranges[] = {{0, 100}, {60000, 5000}, {17, 40000}, {5, 3}, {69990, 10}};
        for (auto [start, count] : ranges) {
            std::vector<uint8_t> buffer(size_t(count) + 8, 0xee);
            ASSERT_EQ(SeekLocalFile(aHandle, start, 0), start) << aWhat;
            ASSERT_EQ(ReadLocalFile(aHandle, buffer.data(), 8, count), count) << aWhat << " at " << start;
            EXPECT_TRUE(std::equal(buffer.begin() + 8, buffer.end(), plain.begin() + start))
                << aWhat << " at " << start;
            EXPECT_EQ(buffer[7], 0xee) << "nothing is written before the offset";
            EXPECT_EQ(PositionLocalFile(aHandle), start + count);
        }
        uint8_t tail[16];
        EXPECT_EQ(SeekLocalFile(aHandle, -4, 2), int32_t(plain.size()) - 4);
        EXPECT_EQ(ReadLocalFile(aHandle, tail, 0, 16), 4) << "a read stops at the end";
        EXPECT_EQ(ReadLocalFile(aHandle, tail, 0, 16), 0);
    }

    TempFolder temp;
    std::vector<uint8_t> plain, coded;
};

}  // namespace

TEST_F(FileSystemTest, EncipheredFilesReadInRangesFromEveryPlace) {
    struct Case {
        const char* what;
        std::function<void(const TempFolder&)> setUp;
        std::string path;
        int32_t inApk, inObb;
    };
    const Case cases[] = {
        {"disk", [](const TempFolder&) {}, temp / "disk/a.bundle", 0, 0},
        {"package folder", [](const TempFolder& t) { SetAAssetMgr((void*)(t / "package").c_str()); }, kName, 1, 0},
        {"stored package zip", [](const TempFolder& t) { SetAAssetMgr((void*)(t / "stored.zip").c_str()); }, kName, 1,
         0},
        {"deflated package zip", [](const TempFolder& t) { SetAAssetMgr((void*)(t / "deflated.zip").c_str()); }, kName,
         1, 0},
        {"asset pack", [](const TempFolder& t) { ASSERT_EQ(SetObbPath((t / "pack.zip").c_str(), "respack"), 0); },
         kName, 1, 1},
    };
    for (const Case& c : cases) {
        CleanFileSystem();
        c.setUp(temp);
        const int32_t handle = OpenLocalFile(c.path.c_str(), 0, 1, c.inApk, c.inObb);
        ExpectRanges(handle, c.what);
        EXPECT_EQ(GetOpenedFileNum(), 1);
        EXPECT_EQ(CloseLocalFile(handle), 0);
        EXPECT_EQ(GetOpenedFileNum(), 0);
        EXPECT_LT(ReadLocalFile(handle, coded.data(), 0, 1), 0) << "a closed handle reads nothing";

        std::vector<uint8_t> whole(plain.size());
        EXPECT_EQ(ReadFileContent(c.path.c_str(), 1, c.inApk, c.inObb, whole.data(), 0, int32_t(whole.size())),
                  int32_t(plain.size()))
            << c.what;
        EXPECT_EQ(whole, plain) << c.what;
    }
}

TEST_F(FileSystemTest, PackagedPathsCannotLeaveTheirRoot) {
    for (const char* root : {"package", "stored.zip"}) {
        SetAAssetMgr((void*)(temp / root).c_str());
        EXPECT_GT(OpenLocalFile("Bundle/./x/../a.bundle", 0, 0, 1, 0), 0) << root;
        for (const char* path : {"../outside.txt", "Bundle/../../outside.txt", "/etc/hostname", "", ".."}) {
            EXPECT_EQ(OpenLocalFile(path, 0, 0, 1, 0), -1) << root << ": " << path;
            uint8_t byte = 0;
            EXPECT_EQ(ReadFileContent(path, 0, 1, 0, &byte, 0, 1), -1) << root << ": " << path;
        }
        EXPECT_EQ(OpenLocalFile("Bundle/missing", 0, 0, 1, 0), -1);
        EXPECT_EQ(GetFileSystemLastError(), ENOENT);
    }
}

TEST_F(FileSystemTest, RefusedDescriptorsAreGivenBackAndEveryHandleStaysUsable) {
    constexpr int kFiles = 64;
    for (int i = 0; i < kFiles; ++i) WriteFile(temp / ("many/" + std::to_string(i)), Pattern(1000, uint32_t(i)));
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = 48;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);

    std::vector<int32_t> handles;
    int refusedAt = -1;
    for (int i = 0; i < kFiles && refusedAt < 0; ++i) {
        int32_t handle = OpenLocalFile((temp / ("many/" + std::to_string(i))).c_str(), 0, 0, 0, 0);
        if (handle > 0) {
            handles.push_back(handle);
        } else {
            refusedAt = i;
        }
    }
    ASSERT_GE(refusedAt, 0) << "the limit was never reached";
    EXPECT_EQ(GetFileSystemLastError(), 24);
    FreeAllLocalFileHandler();
    EXPECT_EQ(GetOpeningFileNum(), 0);
    for (int i = refusedAt; i < kFiles; ++i) {
        int32_t handle = OpenLocalFile((temp / ("many/" + std::to_string(i))).c_str(), 0, 0, 0, 0);
        ASSERT_GT(handle, 0) << "file " << i << " after giving back";
        handles.push_back(handle);
    }
    // More handles than descriptors: each read reopens its file, giving back others when it must.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < kFiles; ++i) {
            std::vector<uint8_t> buffer(1000);
            ASSERT_EQ(SeekLocalFile(handles[size_t(i)], 0, 0), 0);
            ASSERT_EQ(ReadLocalFile(handles[size_t(i)], buffer.data(), 0, 1000), 1000) << "file " << i;
            EXPECT_EQ(buffer, Pattern(1000, uint32_t(i))) << "file " << i;
        }
    }
    EXPECT_EQ(GetOpenedFileNum(), kFiles);
    CloseAllLocalFile();
    CloseAllLocalFile();
    EXPECT_EQ(GetOpenedFileNum(), 0);
    setrlimit(RLIMIT_NOFILE, &saved);
}
