/*
 * Runs the file helpers against real files in temporary folders, from integrity checks and moves
 * to whole-file reads and writes, packaged reads, listings, gzip and LZMA installs. Failures
 * arrive in different forms, and the tests keep them apart: an optional message that is empty on
 * success, a false or missing result, an exception, or a log line caught by LogCapture. The size
 * limit and the packaged reader reach beyond a single call, so the tests that set them also undo
 * them. The LZMA fixture prepares a download and an installed file, on which unpacking, checking
 * and moving are tested as one operation.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <filesystem>
#include <thread>

#include "CoreTestSupport.h"
#include "FileSizeLimit.h"
#include "host/core/Native.h"
#include "host/core/files/FileUtils.h"

namespace Quorvalin::Framework {
namespace {

using Tests::LogCapture;
using Tests::TempDir;

// MD5 of "hello\n".
constexpr const char* kHelloMd5 = "b1946ac92492d2347c6235b4d2611184";

TEST(FileUtils, IntegrityCheckTellsWhatDiffers) {
    TempDir dir;
    std::string path = dir.Write("f.txt", "hello\n");
    struct Case {
        int64_t size;
        std::string hash;
        std::optional<std::string> result;
    };
    // A size of 0 or below skips the size comparison, so 0 and -1 pass for this 6-byte file.
    // Messages give the expected value first and the actual one second. 5000000000 needs 64 bits;
    // cut to 32 it would be reported as 705032704. Hashes are compared with case, and an empty
    // hash counts as a mismatch, which leaves two spaces in the message.
    const Case cases[] = {
        {6, kHelloMd5, std::nullopt},
        {0, kHelloMd5, std::nullopt},
        {-1, kHelloMd5, std::nullopt},
        {100, kHelloMd5, path + " size mismatch 100 6"},
        {5000000000, kHelloMd5, path + " size mismatch 5000000000 6"},
        {6, "B1946AC92492D2347C6235B4D2611184", path + " hash mismatch B1946AC92492D2347C6235B4D2611184 " + kHelloMd5},
        {0, "", path + " hash mismatch  " + kHelloMd5},
    };
    for (const Case& c : cases) EXPECT_EQ(FileUtils::CheckFileIntegrity(path, c.size, c.hash), c.result) << c.size;
    auto missing = FileUtils::CheckFileIntegrity(dir / "none", 0, kHelloMd5);
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->starts_with("CheckFileIntegrity:")) << *missing;
    EXPECT_NE(missing->find("none"), std::string::npos) << *missing;
}

TEST(FileUtils, MoveOverwriteReplacesTheTargetOrLeavesItAlone) {
    TempDir dir;
    std::string target = dir.Write("target", "old");
    // No value means success; a failure returns its message.
    EXPECT_EQ(FileUtils::MoveOverwrite(dir.Write("new", "fresh"), target), std::nullopt);
    EXPECT_EQ(TempDir::Read(target), "fresh");
    EXPECT_FALSE(std::filesystem::exists(dir / "new"));
    EXPECT_EQ(FileUtils::MoveOverwrite(dir.Write("other", "x"), dir / "absent"), std::nullopt) << "onto no target";
    EXPECT_EQ(TempDir::Read(dir / "absent"), "x");

    // Moves that fail keep the target as it was.
    auto failed = FileUtils::MoveOverwrite(dir / "no-such-source", target);
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->starts_with("MoveOverwrite:")) << *failed;
    EXPECT_EQ(TempDir::Read(target), "fresh");
    std::filesystem::create_directories(dir / "folder/inner");
    EXPECT_TRUE(FileUtils::MoveOverwrite(dir / "folder", target)) << "a directory cannot replace a file";
    EXPECT_EQ(TempDir::Read(target), "fresh");
}

TEST(FileUtils, ReadsAndWritesWholeFiles) {
    TempDir dir;
    LogCapture log;
    EXPECT_EQ(FileUtils::LoadFile(dir / "missing", false), std::nullopt);
    EXPECT_EQ(FileUtils::LoadBytes(dir / "missing", false), std::nullopt);
    // This variant has no way to say "missing": it returns an empty buffer.
    EXPECT_EQ(FileUtils::LoadBytesTs(dir / "missing", false).Length(), 0u);
    EXPECT_TRUE(log.Lines().empty()) << "a missing disk file is not an error";
    EXPECT_EQ(FileUtils::LoadFile(dir.Write("bom", "\xEF\xBB\xBFk=v"), false), "k=v");
    // The explicit length keeps the zero bytes, at which a plain C string would end. After the FF
    // FE mark, the bytes 2D 4E form the unit 0x4E2D, which becomes E4 B8 AD in UTF-8.
    EXPECT_EQ(FileUtils::LoadFile(dir.Write("le", std::string("\xFF\xFEk\0=\0\x2D\x4E", 8)), false), "k=\xE4\xB8\xAD");
    EXPECT_EQ(FileUtils::LoadFile(dir.Write("be", std::string("\xFE\xFF\0k", 4)), false), "k");

    EXPECT_TRUE(FileUtils::WriteBytes(dir / "bytes", Engine::ScriptBuffer(std::vector<uint8_t>{0, 1, 255})));
    EXPECT_EQ(FileUtils::LoadBytes(dir / "bytes", false), (std::vector<uint8_t>{0, 1, 255}));
    // Neither writer creates missing parent folders. WriteBytes reports that with false, while
    // Write below throws.
    EXPECT_FALSE(FileUtils::WriteBytes(dir / "no/such/dir/f", Engine::ScriptBuffer()));
    FileUtils::Write(dir / "text", "\xE4\xB8\xAD");
    EXPECT_EQ(TempDir::Read(dir / "text"), "\xE4\xB8\xAD");
    EXPECT_THROW(FileUtils::Write(dir / "no/such/dir/f", "x"), std::exception);

    EXPECT_TRUE(FileUtils::IsFileExist(dir / "text", false));
    EXPECT_FALSE(FileUtils::IsFileExist(dir / "missing", false));
    EXPECT_EQ(FileUtils::LoadFileByPath(dir / "missing"), std::nullopt);
    // Unlike LoadFile above, this call logs a missing file. The count is taken before the folder
    // reads, so their logging cannot affect it.
    EXPECT_EQ(log.Count("LoadFileByPath:"), 1);
    // A folder is no file: it reads as nothing instead of as a size it cannot give.
    std::filesystem::create_directories(dir / "folder");
    EXPECT_EQ(FileUtils::LoadFileByPath(dir / "folder"), std::nullopt);
    EXPECT_EQ(FileUtils::LoadBytes(dir / "folder", false), std::nullopt);
}

// A write that fails half-way, here at a file-size limit as on a full disk, keeps the old file.
TEST(FileUtils, AWholeFileWriteThatFailsLeavesTheOldFile) {
    TempDir dir;
    const std::string bytes = dir.Write("bytes", "old bytes");
    const std::string text = dir.Write("text", "old text");
    std::filesystem::create_symlink(text, dir / "link");
    // Twice the limit set below, so a write can begin and then fail part-way.
    const std::vector<uint8_t> large(8192, 'x');
    Engine::Testing::FileSizeLimit full(4096);  // writes past 4 KiB fail, as on a full disk
    const bool wrote = FileUtils::WriteBytes(bytes, Engine::ScriptBuffer(large));
    bool threw = false;
    try {
        FileUtils::Write(dir / "link", std::string(large.begin(), large.end()));
    } catch (const std::exception& aError) {
        // The system's text for exceeding a file size shows that the limit caused the exception,
        // not some other failure such as opening the link.
        threw = std::string(aError.what()).find("File too large") != std::string::npos;
    }
    // Read now, because the small write below replaces this content.
    const std::string textAfterFailure = TempDir::Read(text);
    const bool wroteSmall =
        FileUtils::WriteBytes(dir / "link", Engine::ScriptBuffer(std::vector<uint8_t>{'n', 'e', 'w'}));
    // Results are gathered in variables while the limit holds. The expectations come after it is
    // lifted, so their own reads and output do not depend on it.
    full.Lift();
    EXPECT_FALSE(wrote);
    EXPECT_TRUE(threw);
    EXPECT_EQ(TempDir::Read(bytes), "old bytes");
    EXPECT_EQ(textAfterFailure, "old text");
    // No partial file may stay behind. For the write through the link, the check looks beside the
    // file the link names.
    EXPECT_FALSE(std::filesystem::exists(bytes + ".writing"));
    EXPECT_FALSE(std::filesystem::exists(text + ".writing"));
    // Through a link the file it names is written, and the link stays.
    EXPECT_TRUE(wroteSmall);
    EXPECT_EQ(TempDir::Read(text), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
}

TEST(FileUtils, PackagedReadsGoThroughTheInstalledReader) {
    TempDir dir;
    LogCapture log;
    std::string path = dir.Write("packaged.txt", "inside");
    EXPECT_EQ(FileUtils::LoadFile(path, true), "inside") << "the default reader sees a package folder";
    // A reader returns the bytes, or no value with the reason in aError. That reason ends up in
    // the log line counted below.
    FileUtils::SetPackagedReader(
        [](const std::string& aPath, std::string& aError) -> std::optional<std::vector<uint8_t>> {
            if (aPath == "zip:a") return std::vector<uint8_t>{'z'};
            aError = "not in the package";
            return std::nullopt;
        });
    EXPECT_EQ(FileUtils::LoadFile("zip:a", true), "z");
    EXPECT_TRUE(FileUtils::IsFileExist("zip:a", true));
    EXPECT_FALSE(FileUtils::IsFileExist("zip:b", true));
    EXPECT_EQ(FileUtils::LoadFile("zip:b", true), std::nullopt);
    EXPECT_EQ(FileUtils::LoadBytes("zip:b", true), std::nullopt);
    // The installed reader would outlast this test, and its lambda knows no path but "zip:a".
    FileUtils::SetPackagedReader(nullptr);
    // Three calls failed on "zip:b", but IsFileExist adds no such line; the two come from LoadFile
    // and LoadBytes.
    EXPECT_EQ(log.Count("File zip:b load failed: not in the package"), 2) << "one Warn, one Fatal";
}

TEST(FileUtils, DirectoriesAndListings) {
    TempDir dir;
    LogCapture log;
    FileUtils::CreateDirectory(dir / "a/b/c");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
    // EnsureDir takes the path of a file and creates the folders above it, not the last part.
    FileUtils::EnsureDir(dir / "d/e/file.txt");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "d/e"));
    EXPECT_FALSE(std::filesystem::exists(dir / "d/e/file.txt"));
    // A plain file where a folder is needed makes creation fail. CreateDirectory tells this
    // through the log and does not throw.
    dir.Write("blocker", "");
    FileUtils::CreateDirectory(dir / "blocker/x");
    EXPECT_EQ(log.Count("failed to CreateDirectory dir at path " + (dir / "blocker/x") + ":"), 1);

    dir.Write("a/one", "1");
    dir.Write("a/two", "22");
    dir.Write("a/b/deep", "333");
    auto files = FileUtils::GetFileInfos(dir / "a");
    ASSERT_EQ(files.size(), 2u) << "only the files directly in the folder";
    // Directory listings come in no fixed order, so sort before using an index; "two" then follows
    // "one".
    std::sort(files.begin(), files.end(), [](auto& l, auto& r) { return l.Name < r.Name; });
    EXPECT_EQ(files[1].Name, "two");
    EXPECT_EQ(files[1].FullName, dir / "a/two");
    EXPECT_EQ(files[1].Length, 2);
    EXPECT_GT(files[1].LastWriteTime, 1'600'000'000'000);
    EXPECT_TRUE(FileUtils::GetFileInfos(dir / "nowhere").empty());

    FileUtils::DeleteFile(dir / "a/one");
    FileUtils::DeleteFile(dir / "a/one");  // a missing file is no error
    EXPECT_FALSE(std::filesystem::exists(dir / "a/one"));
    FileUtils::DeleteDir(dir / "a");
    // The second call checks that deleting a folder that is already gone is no error.
    FileUtils::DeleteDir(dir / "a");
    EXPECT_FALSE(std::filesystem::exists(dir / "a"));
}

TEST(FileUtils, GzipRoundTripsScriptBuffers) {
    std::vector<uint8_t> data;
    // Both % and / bind tighter than ^. For i = 255 this is 4 ^ 36 = 32; the cast keeps the low 8
    // bits of larger results.
    for (int i = 0; i < 100000; ++i) data.push_back(static_cast<uint8_t>(i % 251 ^ i / 7));
    for (const auto& bytes : {data, std::vector<uint8_t>{}}) {
        Engine::ScriptBuffer packed = FileUtils::CompressBytes(Engine::ScriptBuffer(bytes));
        // A gzip header takes at least 10 bytes and the trailer 8, so even empty input packs to 18
        // or more.
        ASSERT_GE(packed.Length(), 18u);
        EXPECT_EQ(packed.Bytes()[0], 0x1F);
        EXPECT_EQ(packed.Bytes()[1], 0x8B);
        EXPECT_EQ(FileUtils::DecompressBytes(packed).Bytes(), bytes);
    }
    Engine::ScriptBuffer packed = FileUtils::CompressBytes(Engine::ScriptBuffer(data));
    // The first half still has a valid header but ends before the trailer. Unpacking must throw
    // instead of returning the part it could read.
    std::vector<uint8_t> cut(packed.Bytes().begin(), packed.Bytes().begin() + packed.Length() / 2);
    EXPECT_THROW(FileUtils::DecompressBytes(Engine::ScriptBuffer(cut)), std::exception);
    EXPECT_THROW(FileUtils::DecompressBytes(Engine::ScriptBuffer(std::vector<uint8_t>{'n', 'o'})), std::exception);
}

}  // namespace
}  // namespace Quorvalin::Framework

namespace Quorvalin::Framework {
namespace {

// Each test starts with a compressed download and an installed file whose content, "old", differs
// from the original, so a replaced target can be told from a kept one.
class LzmaInstall : public testing::Test {
protected:
    void SetUp() override {
        mOriginal = mDir.Write("original", std::string(5000, 'q') + "tail");
        // Zero means success. A failed assertion in SetUp keeps the test body from running on a
        // missing download.
        ASSERT_EQ(Native::LzmaCompressFileDefault(mOriginal, mDir / "download.lzma"), 0);
        mTarget = mDir.Write("installed", "old");
    }
    // Gets the digest out of the mismatch message: size 0 skips the size check, the empty hash
    // never matches, and the digest is the text after the last space. The file must exist and be
    // readable, or that last word belongs to another error.
    std::string Md5Of(const std::string& aPath) {
        auto text = FileUtils::CheckFileIntegrity(aPath, 0, "");
        return text->substr(text->rfind(' ') + 1);
    }

    Tests::TempDir mDir;
    std::string mOriginal;
    std::string mTarget;
};

TEST_F(LzmaInstall, UnpacksChecksAndMovesIntoPlace) {
    // The last argument asks for the source to be deleted. Unpacked data goes to a ".uncompress"
    // file beside the target, which must be gone afterwards.
    EXPECT_EQ(FileUtils::DecompressFile(mDir / "download.lzma", mTarget, Md5Of(mOriginal), true), std::nullopt);
    EXPECT_EQ(Tests::TempDir::Read(mTarget), Tests::TempDir::Read(mOriginal));
    EXPECT_FALSE(std::filesystem::exists(mDir / "download.lzma"));
    EXPECT_FALSE(std::filesystem::exists(mTarget + ".uncompress"));
}

TEST_F(LzmaInstall, AFailedCheckOrUnpackKeepsTheInstalledFile) {
    // Unpacking works here and the hash check fails, so the target must not have been touched yet.
    // With false as the last argument the download stays.
    auto mismatch = FileUtils::DecompressFile(mDir / "download.lzma", mTarget, std::string(32, '0'), false);
    ASSERT_TRUE(mismatch);
    EXPECT_NE(mismatch->find(" hash mismatch "), std::string::npos) << *mismatch;
    EXPECT_FALSE(std::filesystem::exists(mTarget + ".uncompress"));
    EXPECT_TRUE(std::filesystem::exists(mDir / "download.lzma"));
    EXPECT_EQ(Tests::TempDir::Read(mTarget), "old");

    std::string garbage = mDir.Write("garbage.lzma", "not lzma at all");
    // This one fails earlier, in the unpacking itself. The return code after "With Ret:" is left
    // open by the check below.
    auto failed = FileUtils::DecompressFile(garbage, mTarget, "", true);
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->starts_with("LzmaUncompressFile " + garbage + " With Ret:")) << *failed;
    EXPECT_FALSE(std::filesystem::exists(garbage)) << "the source goes whatever happens";
    EXPECT_EQ(Tests::TempDir::Read(mTarget), "old");
}

TEST_F(LzmaInstall, TheTaskRunsTheInstallOnAWorker) {
    // An empty hash lets the install go through unchecked, although CheckFileIntegrity treats it
    // as a mismatch.
    auto task = FileUtils::DecompressFileAsync(mDir / "download.lzma", mTarget, "", false);
    // The wait is bounded, so a task that never finishes fails the assertion below instead of
    // hanging the run.
    for (int i = 0; i < 100000000 && !task.IsDone(); ++i) std::this_thread::yield();
    ASSERT_TRUE(task.IsDone());
    ASSERT_FALSE(task.IsFaulted());
    EXPECT_EQ(task.Result(), std::nullopt);
    EXPECT_EQ(Tests::TempDir::Read(mTarget), Tests::TempDir::Read(mOriginal));
}

}  // namespace
}  // namespace Quorvalin::Framework
