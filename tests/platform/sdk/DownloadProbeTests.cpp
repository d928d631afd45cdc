// The SDK's downloader and prober against real servers on loopback: CDNs that are dead, cut
// transfers short or serve wrong bytes; a process killed in mid-download; UDP echoes that come
// back, get lost or never come.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <optional>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "TempFolder.h"
#include "platform/sdk/LoopbackServers.h"
#include "platform/sdk/SdkEntries.h"

namespace Quorvalin::Testing {
namespace {

namespace fs = std::filesystem;

// Neighbouring bytes differ by 31 modulo 251, so with seed 1 the bytes run 1, 32, 63 and so on,
// repeating after 251. Two seeds that differ modulo 251 give texts of equal length that differ at
// every index, which is how the wrong file is told from the right one.
std::string Payload(size_t aSize, char aSeed) {
    std::string bytes(aSize, '\0');
    for (size_t i = 0; i < aSize; ++i) bytes[i] = static_cast<char>((i * 31 + static_cast<size_t>(aSeed)) % 251);
    return bytes;
}

// Gives lowercase hex, high half of each byte first: the byte 0x4f becomes "4f".
std::string Md5(const std::string& aBytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(aBytes.data(), aBytes.size(), digest, &size, EVP_md5(), nullptr);
    static const char* kHex = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < size; ++i) text += {kHex[digest[i] >> 4], kHex[digest[i] & 15]};
    return text;
}

// A file that can't be opened reads as an empty string, so comparing the result with kFile also
// fails when the file is missing.
std::string Read(const fs::path& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

const std::string kFile = Payload(200000, 1);

/// The CDN kinds of the tests.
void Good(httplib::Server& aServer, std::vector<std::string>* aRanges = nullptr, std::mutex* aLock = nullptr) {
    // The handler runs on the server's threads and copies only the two pointers. The vector and
    // mutex must therefore outlive the server, and a caller that passes aRanges must pass aLock
    // too.
    aServer.Get(R"(/(.*))", [=](const httplib::Request& aRequest, httplib::Response& aResponse) {
        if (aRanges) {
            std::lock_guard guard(*aLock);
            // A request without a Range header is noted as an empty string, which lets a test tell
            // a fresh start from a resumed transfer.
            aRanges->push_back(aRequest.get_header_value("Range"));
        }
        // httplib cuts the content to the requested range itself, so this one route serves both
        // whole and resumed downloads.
        aResponse.set_content(kFile, "application/octet-stream");
    });
}
void Cutting(httplib::Server& aServer) {
    aServer.Get(R"(/(.*))", [](const httplib::Request&, httplib::Response& aResponse) {
        // The response promises all 200000 bytes but the provider ends after 100000, so the client
        // sees a transfer that broke off, not a short file.
        aResponse.set_content_provider(kFile.size(), "application/octet-stream",
                                       [](size_t aOffset, size_t, httplib::DataSink& aSink) {
                                           // The check also keeps the subtraction below from
                                           // wrapping: a resumed request that starts at or past
                                           // the middle gets no bytes at all.
                                           if (aOffset >= kFile.size() / 2) return false;  // drops the connection
                                           aSink.write(kFile.data() + aOffset, kFile.size() / 2 - aOffset);
                                           return true;
                                       });
    });
}
void Wrong(httplib::Server& aServer) {
    aServer.Get(R"(/(.*))", [](const httplib::Request&, httplib::Response& aResponse) {
        // The size is right and every byte is wrong, so only the checksum can expose this CDN.
        aResponse.set_content(Payload(kFile.size(), 7), "application/octet-stream");
    });
}
// With no route registered, httplib answers each request with 404.
void Missing(httplib::Server&) {}
// Needed because default arguments are not part of a function's type: Good takes three parameters
// and can't be stored as a one-argument Routes pointer.
void Right(httplib::Server& aServer) { Good(aServer); }

// One call of the completion callback, with its texts copied. Code 6 is a report about a failed
// attempt; other codes end the request.
struct Completion {
    std::string uri;
    int code;
    std::string line;
};

/// Collects completions from the downloader's threads.
struct Completions {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Completion> all;

    // A plain static function, since the library takes a C callback; aSelf is the Completions that
    // Request passed as user data. It must stay alive until the downloader has made its last call.
    static void Note(void* aSelf, const char* aUri, int aCode, const char* aLine) {
        auto* self = static_cast<Completions*>(aSelf);
        std::lock_guard guard(self->lock);
        self->all.push_back({aUri, aCode, aLine});
        self->changed.notify_all();
    }
    // Waits until at least aCount requests have ended and returns every end so far in order of
    // arrival. Nothing is consumed: after three ends, waiting for one more means Finals(4). On a
    // timeout the test is marked failed and the shorter list is returned.
    std::vector<Completion> Finals(size_t aCount) {
        std::unique_lock guard(lock);
        // A bound on a hang, not a measure: the transfers here take milliseconds.
        EXPECT_TRUE(changed.wait_for(guard, std::chrono::seconds(60), [&] { return Count() >= aCount; }));
        std::vector<Completion> finals;
        for (const auto& c : all)
            if (c.code != 6) finals.push_back(c);
        return finals;
    }
    // The caller must hold the lock. Count can't take it itself, because the wait in Finals and
    // the body of Reports call it with the mutex already held.
    size_t Count() const {
        size_t n = 0;
        for (const auto& c : all) n += c.code != 6;
        return n;
    }
    size_t Reports() {
        std::lock_guard guard(lock);
        return all.size() - Count();
    }
};

// Drives the library through its C entries, looked up by name. Nothing here unloads the library,
// so its state carries over from one test to the next within the process.
class SdkDownloads : public testing::Test {
protected:
    void SetUp() override {
        mTemp.emplace("sdk-downloads-");
        mFolder = mTemp->Path();
        mLibrary = OpenLibrary();
        ASSERT_NE(mLibrary, nullptr) << dlerror();
    }
    /// The library that sits beside the test program.
    static void* OpenLibrary() {
        // Starting from the program's own path makes the lookup independent of the working
        // directory. RTLD_NOW makes an unresolved symbol fail here and not in the middle of a
        // test.
        const auto beside = fs::read_symlink("/proc/self/exe").parent_path() / "libduz_azo.so";
        return dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    void TearDown() override { mTemp.reset(); }

    template <class Fn>
    Fn Entry(const char* aName) {
        return reinterpret_cast<Fn>(dlsym(mLibrary, aName));
    }
// The header's declaration is used only for its type, so the call is checked against the signature
// while the address still comes from dlsym and the program needs no link to the library.
#define ENTRY(name) Entry<decltype(&::name)>(#name)

    /// A downloader over `aCdns`, most preferred first.
    void* Make(const std::vector<std::string>& aCdns) {
        void* dl = ENTRY(make_simple_dl)();
        // Weights fall by one per CDN, so three of them get 100, 99 and 98, and the list's order
        // becomes the order of preference.
        int weight = 100;
        for (const auto& cdn : aCdns) EXPECT_EQ(ENTRY(dl_add_cdn_prefix)(dl, cdn.c_str(), weight--, 1, 1), 0);
        return dl;
    }
    int Request(void* aDl, const std::string& aName, const std::string& aChecksum, uint32_t aPrio = 0,
                uint32_t aRetries = 0) {
        // Returns the library's own code: 0 for an accepted request, 2 when the path is already
        // pending. Completions of all downloaders of a test land in the same mDone.
        return ENTRY(dl_exec_request)(aDl, ("/files/" + aName).c_str(), Tmp(aName).c_str(), Final(aName).c_str(),
                                      &mDone, &Completions::Note, aChecksum.c_str(), aPrio, aRetries);
    }
    std::string Tmp(const std::string& aName) const { return (mFolder / "temp" / aName).string(); }
    std::string Final(const std::string& aName) const { return (mFolder / "res" / aName).string(); }

    fs::path mFolder;
    std::optional<Engine::Testing::TempFolder> mTemp;  // holds mFolder
    void* mLibrary = nullptr;
    Completions mDone;
};

TEST_F(SdkDownloads, EachFileEndsRightOrIsReportedFailed) {
    using Routes = void (*)(httplib::Server&);
    // A null entry in cdns stands for a port where nobody listens. The name also serves as the
    // file name, so the cases don't meet each other's files.
    struct Case {
        const char* name;
        std::vector<Routes> cdns;  // most preferred first
        int code;
    };
    // In the first case the cut transfer leaves half a file and the next CDN serves wrong bytes,
    // yet the file must still end equal to kFile. In the second the code is 3, from the wrong
    // bytes, and not the 2 of a dead CDN alone.
    const std::vector<Case> cases = {
        {"dead, cutting, wrong, then good", {nullptr, &Cutting, &Wrong, &Right}, 0},
        {"dead and wrong only", {nullptr, &Wrong}, 3},
        {"dead only", {nullptr}, 2},
        {"missing everywhere", {&Missing, &Missing}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Held by pointer because a LoopbackHttp can't be moved: its thread works on the object's
        // own address.
        std::vector<std::unique_ptr<LoopbackHttp>> servers;
        std::vector<std::string> urls;
        for (Routes routes : c.cdns) {
            if (!routes) {
                urls.push_back("http://127.0.0.1:" + std::to_string(DeadPort()));
                continue;
            }
            servers.push_back(std::make_unique<LoopbackHttp>(routes));
            urls.push_back(servers.back()->Url());
        }
        // Finals and Reports count everything collected so far, so the previous case's completions
        // would satisfy the wait at once.
        mDone.all.clear();
        void* dl = Make(urls);
        ASSERT_EQ(ENTRY(dl_start)(dl), 0);
        ASSERT_EQ(Request(dl, c.name, Md5(kFile)), 0);
        const auto finals = mDone.Finals(1);
        ASSERT_EQ(finals.size(), 1u);
        EXPECT_EQ(finals[0].code, c.code) << finals[0].line;
        // The last attempt is told by the final completion and not by a report: four CDNs give
        // three reports, a single one gives none.
        EXPECT_EQ(mDone.Reports(), c.cdns.size() - 1) << "one report line per failed attempt";
        if (c.code == 0)
            EXPECT_TRUE(Read(Final(c.name)) == kFile);
        else
            EXPECT_FALSE(fs::exists(Final(c.name)));
        EXPECT_NE(finals[0].line.find("|_|uri=/files/"), std::string::npos);
        ENTRY(dl_destroy)(dl);
    }
}

TEST_F(SdkDownloads, AnAttemptResumesFromTheBytesOfTheLastOne) {
    std::mutex lock;
    std::vector<std::string> ranges;
    LoopbackHttp cutting(Cutting);
    // The mutex and the vector are declared before the server, so they are destroyed after it and
    // its handler never sees them gone.
    LoopbackHttp good([&](httplib::Server& aServer) { Good(aServer, &ranges, &lock); });
    void* dl = Make({cutting.Url(), good.Url()});
    ASSERT_EQ(ENTRY(dl_start)(dl), 0);
    ASSERT_EQ(Request(dl, "resumed.bin", ""), 0);
    ASSERT_EQ(mDone.Finals(1)[0].code, 0);
    EXPECT_TRUE(Read(Final("resumed.bin")) == kFile);
    EXPECT_FALSE(fs::exists(Tmp("resumed.bin"))) << "moved into place";
    std::lock_guard guard(lock);
    // The cutting CDN has the higher weight and delivers 100000 bytes, so the good one must get
    // exactly one request, for "bytes=100000-".
    EXPECT_EQ(ranges, std::vector<std::string>{"bytes=" + std::to_string(kFile.size() / 2) + "-"});
    ENTRY(dl_destroy)(dl);
}

TEST_F(SdkDownloads, HigherPrioritiesStartFirstAndOnePathHasOneWriter) {
    std::mutex lock;
    std::vector<std::string> order;
    LoopbackHttp server([&](httplib::Server& aServer) {
        aServer.Get(R"(/files/(.*))", [&](const httplib::Request& aRequest, httplib::Response& aResponse) {
            std::lock_guard guard(lock);
            order.push_back(aRequest.matches[1]);
            aResponse.set_content(kFile, "application/octet-stream");
        });
    });
    void* dl = Make({server.Url()});
    void* other = Make({server.Url()});
    // With a single connection the transfers run one after another, so the order in which the
    // server sees them is the order in which they were started.
    ENTRY(dl_set_max_connections)(dl, 1);
    ENTRY(dl_set_downloading)(dl, 0);  // paused: the requests wait
    ASSERT_EQ(ENTRY(dl_start)(dl), 0);
    ASSERT_EQ(Request(dl, "low", "", 1), 0);
    ASSERT_EQ(Request(dl, "high", "", 5), 0);
    ASSERT_EQ(Request(dl, "middle", "", 3), 0);
    // Raises "low" from 1 to 4, so the priorities are high 5, low 4, middle 3. Without this change
    // "middle" would come before "low".
    EXPECT_EQ(ENTRY(dl_mod_request_prio)(dl, "/files/low", 4), 0);
    EXPECT_EQ(Request(dl, "high", "", 9), 2) << "the path is pending";
    EXPECT_EQ(Request(other, "high", "", 9), 2) << "also for another downloader";
    ENTRY(dl_set_downloading)(dl, 1);
    const auto finals = mDone.Finals(3);
    for (const auto& f : finals) EXPECT_EQ(f.code, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"high", "low", "middle"}));
    ASSERT_EQ(ENTRY(dl_start)(other), 0);
    EXPECT_EQ(Request(other, "high", "", 9), 0) << "a path that ended may be requested again";
    // Both downloaders report to mDone, so the new request's end is the fourth one and the last in
    // the list.
    EXPECT_EQ(mDone.Finals(4).back().code, 0);
    ENTRY(dl_destroy)(dl);
    ENTRY(dl_destroy)(other);
}

TEST_F(SdkDownloads, DestroyEndsPendingRequestsWithoutWaitingForTheTransfer) {
    std::mutex lock;
    std::condition_variable released;
    bool release = false;
    LoopbackHttp slow([&](httplib::Server& aServer) {
        aServer.Get(R"(/(.*))", [&](const httplib::Request&, httplib::Response& aResponse) {
            aResponse.set_content_provider(kFile.size(), "application/octet-stream",
                                           [&](size_t aOffset, size_t, httplib::DataSink& aSink) {
                                               // The first call sends 1000 bytes; the next one, at
                                               // offset 1000, blocks until the test sets release.
                                               // That must happen before the server is destroyed,
                                               // as its destructor joins the serving thread.
                                               if (aOffset == 0) return aSink.write(kFile.data(), 1000);
                                               std::unique_lock guard(lock);
                                               released.wait(guard, [&] { return release; });
                                               return false;
                                           });
        });
    });
    void* dl = Make({slow.Url()});
    ENTRY(dl_set_max_connections)(dl, 1);
    ASSERT_EQ(ENTRY(dl_start)(dl), 0);
    ASSERT_EQ(Request(dl, "under-way", ""), 0);
    // The only connection is taken by "under-way", so this request is still queued when the
    // downloader is destroyed.
    ASSERT_EQ(Request(dl, "waiting", ""), 0);
    while (!fs::exists(Tmp("under-way")) || fs::file_size(Tmp("under-way")) < 1000) std::this_thread::yield();
    ENTRY(dl_destroy)(dl);  // returns while the server still holds the transfer open
    {
        std::lock_guard guard(lock);
        EXPECT_FALSE(release);
        release = true;
    }
    released.notify_all();
    const auto finals = mDone.Finals(2);
    ASSERT_EQ(finals.size(), 2u);
    // Code 7 goes to both requests, the one in transfer and the one that never started.
    for (const auto& f : finals) EXPECT_EQ(f.code, 7);
    EXPECT_FALSE(fs::exists(Final("under-way")));
    EXPECT_EQ(fs::file_size(Tmp("under-way")), 1000u) << "kept for resuming";
}

// The child process of the test below: downloads until it is killed.
class DownloadingChild : public SdkDownloads {
public:
    // Runs without SetUp: the folder and the CDN come from the parent's environment variables, so
    // that the parent can watch the files. Waiting in Finals keeps the process alive for the kill;
    // returning at all makes the parent's WIFSIGNALED check fail.
    int Run() {
        mFolder = std::getenv("QV_CHILD_FOLDER");
        mLibrary = OpenLibrary();
        if (!mLibrary) return 1;
        void* dl = Make({std::getenv("QV_CHILD_CDN")});
        if (ENTRY(dl_start)(dl) != 0 || Request(dl, "killed.bin", Md5(kFile)) != 0) return 1;
        mDone.Finals(1);
        return 2;  // the download ended before the kill
    }

private:
    // Test declares this pure virtual, so the class couldn't be instantiated without it.
    void TestBody() override {}
};
// The variable exists for its initializer, which registers the child during static initialization.
// The name must match the --child argument in the test below.
[[maybe_unused]] const bool kDownloadingChild =
    Engine::Testing::RegisterChild("download-until-killed", [] { return DownloadingChild().Run(); });

TEST_F(SdkDownloads, KillingTheProcessLeavesNoPartialFileUnderTheFinalName) {
    std::atomic<bool> stop{false};
    LoopbackHttp trickle([&](httplib::Server& aServer) {
        aServer.Get(R"(/(.*))", [&](const httplib::Request&, httplib::Response& aResponse) {
            aResponse.set_content_provider(
                kFile.size(), "application/octet-stream", [&](size_t aOffset, size_t, httplib::DataSink& aSink) {
                    if (stop) return false;
                    // 1000 bytes per 5 ms spread the file over 200 writes, at least a second, so
                    // the kill after 5000 bytes lands well before the end.
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    return aSink.write(kFile.data() + aOffset, std::min<size_t>(1000, kFile.size() - aOffset));
                });
        });
    });
    const pid_t child = fork();
    if (child == 0) {
        setenv("QV_CHILD_CDN", trickle.Url().c_str(), 1);
        setenv("QV_CHILD_FOLDER", mFolder.c_str(), 1);
        // Only the forking thread exists in the child, so the program is started afresh. If that
        // fails, _exit leaves without running the parent's exit handlers.
        execl("/proc/self/exe", "child", "--child=download-until-killed", nullptr);
        _exit(127);
    }
    ASSERT_GT(child, 0);
    // While the file doesn't exist, file_size returns the largest value, which is not below 5000;
    // the check of error keeps the loop going in that case.
    std::error_code error;
    while (fs::file_size(Tmp("killed.bin"), error) < 5000 || error) std::this_thread::yield();
    // SIGKILL can't be caught, so the library gets no chance to tidy up.
    kill(child, SIGKILL);
    int status = 0;
    // Besides the status, this ensures that the child is gone before its files are examined.
    waitpid(child, &status, 0);
    stop = true;
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_FALSE(fs::exists(Final("killed.bin")));
    EXPECT_LT(fs::file_size(Tmp("killed.bin")), kFile.size());

    // The next run resumes what the killed one left, and the file ends right.
    std::mutex lock;
    std::vector<std::string> ranges;
    LoopbackHttp good([&](httplib::Server& aServer) { Good(aServer, &ranges, &lock); });
    void* dl = Make({good.Url()});
    ASSERT_EQ(ENTRY(dl_start)(dl), 0);
    ASSERT_EQ(Request(dl, "killed.bin", Md5(kFile)), 0);
    EXPECT_EQ(mDone.Finals(1)[0].code, 0);
    EXPECT_TRUE(Read(Final("killed.bin")) == kFile);
    std::lock_guard guard(lock);
    ASSERT_EQ(ranges.size(), 1u);
    // The offset depends on the moment of the kill, so only the presence of a range is checked.
    // The checksum covers the old and new bytes together.
    EXPECT_NE(ranges[0], "") << "resumed";
    ENTRY(dl_destroy)(dl);
}

TEST_F(SdkDownloads, TheProberMeasuresLossAndRoundTrip) {
    UdpEcho all;
    // Answers datagrams 0, 2, 4, 6 and 8 of the ten, hence 5 received and a loss of 50.
    UdpEcho half([](int n) { return n % 2 == 0; });
    const int silent = DeadPort();
    void* ping = ENTRY(make_simple_ping)();
    ASSERT_EQ(ENTRY(dl_add_target)(ping, "127.0.0.1", all.Port()), 1);
    // Reports are looked up by host alone, so the second target on this machine needs another
    // name.
    ASSERT_EQ(ENTRY(dl_add_target)(ping, "localhost", half.Port()), 1);
    EXPECT_EQ(ENTRY(dl_add_target)(ping, "no-such-host.invalid", 1), 0);
    EXPECT_EQ(ENTRY(dl_get_report)(ping, "127.0.0.1"), nullptr) << "before the first cycle";
    // The result is the number of answers over all targets: 10 from the first and 5 from the
    // second.
    EXPECT_EQ(ENTRY(dl_ping)(ping, 10, 5), 15);
    auto report = [&](const char* aHost) {
        char* text = ENTRY(dl_get_report)(ping, aHost);
        std::string copy = text ? text : "(null)";
        ENTRY(freeStr)(text);
        return copy;
    };
    EXPECT_NE(report("127.0.0.1").find("|_|sent=10|_|received=10|_|loss=0|_|rtt_min="), std::string::npos);
    EXPECT_NE(report("localhost").find("|_|received=5|_|loss=50|_|"), std::string::npos);

    void* lost = ENTRY(make_simple_ping)();
    ASSERT_EQ(ENTRY(dl_add_target)(lost, "127.0.0.1", silent), 1);
    // A cycle without any answer returns 0, unlike the -1 of a refused or interrupted one; the
    // report then gives -1.0 as its round trip.
    EXPECT_EQ(ENTRY(dl_ping)(lost, 3, 5), 0);
    char* text = ENTRY(dl_get_report)(lost, "127.0.0.1");
    EXPECT_NE(std::string(text).find("|_|received=0|_|loss=100|_|rtt_min=-1.0"), std::string::npos);
    ENTRY(freeStr)(text);
}

TEST_F(SdkDownloads, DestroyingThePlatformCutsAProbeShort) {
    UdpEcho none([](int) { return false; });
    void* ping = ENTRY(make_simple_ping)();
    ASSERT_EQ(ENTRY(dl_add_target)(ping, "127.0.0.1", none.Port()), 1);
    // Starts at a value that dl_ping isn't expected to return here, so the -1 below must come from
    // the call.
    std::atomic<int> result{1};
    std::thread cycle([&] { result = ENTRY(dl_ping)(ping, 1000, 1000); });  // would take 1000 s
    while (none.Received() == 0) std::this_thread::yield();
    // The loop above has seen a probe arrive, so the cycle is certainly under way when the
    // platform is destroyed.
    ENTRY(destroyPlatform)();
    cycle.join();
    EXPECT_EQ(result, -1);
    EXPECT_EQ(ENTRY(dl_ping)(ping, 1, 1), -1) << "refused until the platform is in use again";
    // Puts the platform back in use, since the library stays loaded and later tests in this
    // process would be refused otherwise.
    ENTRY(make_simple_ping)();
}

}  // namespace
}  // namespace Quorvalin::Testing
