// The design-time fetch command against a small HTTP server of the test's own on 127.0.0.1.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/game_host.h"
#include "game/game.h"
#include "localization_fixture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Every wait of the server is bounded, so a broken client can never hang the suite.
constexpr int kServerWaitMs = 15000;

class Socket {
  public:
    explicit Socket(int fd = -1) : fd_(fd) {}
    Socket(Socket&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    Socket& operator=(Socket&& o) noexcept {
        std::swap(fd_, o.fd_);
        return *this;
    }
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const { return fd_; }

  private:
    int fd_;
};

/// A socket bound to 127.0.0.1 on a port the system picks; its port.
std::pair<Socket, int> BindLoopback() {
    Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (s.fd() < 0 || ::bind(s.fd(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        return {Socket(), 0};
    socklen_t len = sizeof addr;
    ::getsockname(s.fd(), reinterpret_cast<sockaddr*>(&addr), &len);
    return {std::move(s), ntohs(addr.sin_port)};
}

bool WaitReadable(int fd, int stopFd, int ms) {
    pollfd p[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
    return ::poll(p, 2, ms) > 0 && (p[0].revents & (POLLIN | POLLHUP | POLLERR)) && !(p[1].revents & POLLIN);
}

/// One-connection HTTP server: answers with a status and body, or holds the connection without a word
/// until the client gives up.
class LoopbackServer {
  public:
    enum class Mode { Answer, Hold };

    LoopbackServer(Mode mode, int status, std::string body)
        : mode_(mode), status_(status), body_(std::move(body)) {
        auto [s, port] = BindLoopback();
        listen_ = std::move(s);
        port_ = port;
        int pipeFds[2];
        if (listen_.fd() < 0 || ::listen(listen_.fd(), 4) != 0 || ::pipe2(pipeFds, O_CLOEXEC) != 0) {
            port_ = 0;
            return;
        }
        stopRead_ = Socket(pipeFds[0]);
        stopWrite_ = Socket(pipeFds[1]);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        if (stopWrite_.fd() >= 0) {
            char c = 1;
            [[maybe_unused]] ssize_t n = ::write(stopWrite_.fd(), &c, 1);
        }
        if (thread_.joinable()) thread_.join();
    }
    int port() const { return port_; }
    std::string request() const {
        std::lock_guard lock(mutex_);
        return request_;
    }

  private:
    void Serve() {
        if (!WaitReadable(listen_.fd(), stopRead_.fd(), kServerWaitMs)) return;
        Socket client(::accept4(listen_.fd(), nullptr, nullptr, SOCK_CLOEXEC));
        if (client.fd() < 0) return;
        std::string got;
        char buf[4096];
        while (got.find("\r\n\r\n") == std::string::npos && got.size() < 65536) {
            if (!WaitReadable(client.fd(), stopRead_.fd(), kServerWaitMs)) return;
            ssize_t n = ::recv(client.fd(), buf, sizeof buf, 0);
            if (n <= 0) return;
            got.append(buf, static_cast<size_t>(n));
        }
        {
            std::lock_guard lock(mutex_);
            request_ = got;
        }
        if (mode_ == Mode::Hold) {
            // Say nothing; the client's time-out closes the connection.
            while (WaitReadable(client.fd(), stopRead_.fd(), kServerWaitMs))
                if (::recv(client.fd(), buf, sizeof buf, 0) <= 0) return;
            return;
        }
        std::ostringstream out;
        out << "HTTP/1.1 " << status_ << (status_ == 200 ? " OK" : " Not Found") << "\r\n"
            << "Content-Type: text/tab-separated-values; charset=utf-8\r\n"
            << "Content-Length: " << body_.size() << "\r\n"
            << "Connection: close\r\n\r\n"
            << body_;
        std::string text = out.str();
        size_t off = 0;
        while (off < text.size()) {
            ssize_t n = ::send(client.fd(), text.data() + off, text.size() - off, MSG_NOSIGNAL);
            if (n <= 0) return;
            off += static_cast<size_t>(n);
        }
        ::shutdown(client.fd(), SHUT_WR);
        // Let the client read to the end before the socket goes.
        while (WaitReadable(client.fd(), stopRead_.fd(), kServerWaitMs))
            if (::recv(client.fd(), buf, sizeof buf, 0) <= 0) return;
    }

    Mode mode_;
    int status_;
    std::string body_;
    Socket listen_, stopRead_, stopWrite_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::string request_;
};

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

/// Runs the command with these arguments (no shell), its output captured.
RunResult RunCommand(const std::string& program, const std::vector<std::string>& args) {
    RunResult r;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return r;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::dup2(pipeFds[1], 2);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    char buf[4096];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0) r.output.append(buf, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// As the spreadsheet exports it: every key the game looks up, a final line feed.
const std::string kGoodTable = FullExport();
// What the command stores: the same without the final line feed, as the game reads its copy.
const std::string kGoodStored = kGoodTable.substr(0, kGoodTable.size() - 1);
const std::string kStored = "Key\tKorean\tEnglish\n이전\t이전\tBefore";

class FetchLocalizationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tool = (fs::path(STONEFLICK_BINARY).parent_path() / "fetch-localization").string();
        ASSERT_TRUE(fs::exists(tool)) << "the command was not built: " << tool;
        dir = fs::path(::testing::TempDir()) /
              ("fetch_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        stored = dir / "localization.tsv";
        std::ofstream(stored, std::ios::binary) << kStored;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    /// Files in the folder of the stored table (nothing but the table may stay behind).
    std::vector<std::string> FolderContents() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        return names;
    }
    static std::string Url(int port, const std::string& path = "/sheet/export.tsv") {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    std::string tool;
    fs::path dir, stored;
};

TEST_F(FetchLocalizationTest, AGoodTableReplacesTheStoredOne) {
    LoopbackServer server(LoopbackServer::Mode::Answer, 200, kGoodTable);
    ASSERT_NE(server.port(), 0);
    RunResult r = RunCommand(
        tool, {"--out", stored.string(), "--timeout", "10", Url(server.port(), "/sheet/export.tsv?gid=0")});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(ReadAll(stored), kGoodStored);
    EXPECT_EQ(FolderContents(), std::vector<std::string>{"localization.tsv"});
    EXPECT_EQ(server.request().rfind("GET /sheet/export.tsv?gid=0 HTTP/1.1\r\n", 0), 0u) << server.request();
    EXPECT_NE(r.output.find(std::to_string(GameKeyCount()) + " keys"), std::string::npos) << r.output;

    // Without its final line feed the export is as good.
    LoopbackServer again(LoopbackServer::Mode::Answer, 200, kGoodStored);
    ASSERT_NE(again.port(), 0);
    r = RunCommand(tool, {"--out", stored.string(), "--timeout", "10", Url(again.port())});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(ReadAll(stored), kGoodStored);
}

TEST_F(FetchLocalizationTest, AnythingButAWholeTableLeavesTheStoredOneUntouched) {
    struct Case {
        const char* name;
        LoopbackServer::Mode mode;
        int status;
        std::string body;
        int exitCode;
        std::string said;
    };
    std::string withoutMenu = kGoodTable;
    withoutMenu.erase(withoutMenu.find("메뉴\t"),
                      withoutMenu.find('\n', withoutMenu.find("메뉴\t")) + 1 - withoutMenu.find("메뉴\t"));
    std::string utf16 = "\xFE\xFF";
    for (char ch : std::string("Key\tKorean\tEnglish\n")) utf16 += std::string(1, '\0') + ch;
    const std::vector<Case> cases = {
        {"damaged table", LoopbackServer::Mode::Answer, 200, kGoodTable + "메뉴x\t메뉴\nX\tY\tZ", 5,
         "has fewer cells than the header (2 of 3)"},
        {"two final line feeds", LoopbackServer::Mode::Answer, 200, kGoodTable + "\n", 5, "is empty"},
        {"repeated key", LoopbackServer::Mode::Answer, 200, kGoodTable + "메뉴\t메뉴\tMenu", 5,
         "the key '메뉴' is already in the table"},
        {"error answer of two rows", LoopbackServer::Mode::Answer, 200,
         "Key\tKorean\tEnglish\nerror\t오류\tQuota exceeded", 5,
         "of the keys the game looks up: '" + std::string(GameKeys()[0]) + "'"},
        {"a key missing", LoopbackServer::Mode::Answer, 200, withoutMenu, 5,
         "it lacks 1 of the keys the game looks up: '메뉴'"},
        {"no language column", LoopbackServer::Mode::Answer, 200, "Key\n메뉴\n낙", 5,
         "its header names neither Korean nor English"},
        {"other columns", LoopbackServer::Mode::Answer, 200, "Key\tEnglish\tKorean\n메뉴\tMenu\t메뉴", 5,
         "the header is 'Key', 'English', 'Korean', not 'Key', 'Korean', 'English'"},
        {"no entries", LoopbackServer::Mode::Answer, 200, "Key\tKorean\tEnglish\n", 5,
         "the table has a header but no entries"},
        {"empty", LoopbackServer::Mode::Answer, 200, "", 5, "the table is empty"},
        {"byte-swapped", LoopbackServer::Mode::Answer, 200, utf16, 5, "a NUL byte at byte 3"},
        {"not UTF-8", LoopbackServer::Mode::Answer, 200, kGoodTable + "\xB8\xDE\xB4\xBA\t\xB8\xDE\tMenu", 5,
         "the table is not valid UTF-8 text"},
        {"not found", LoopbackServer::Mode::Answer, 404, "<html>no such sheet</html>", 4,
         "answered HTTP status 404"},
        {"slow server", LoopbackServer::Mode::Hold, 0, "", 3, "imed out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server(c.mode, c.status, c.body);
        ASSERT_NE(server.port(), 0);
        RunResult r = RunCommand(tool, {"--out", stored.string(), "--timeout", "1", Url(server.port())});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("the stored table is unchanged"), std::string::npos) << r.output;
        EXPECT_EQ(ReadAll(stored), kStored);
        EXPECT_EQ(FolderContents(), std::vector<std::string>{"localization.tsv"});
    }
}

// The stored table's place holds a link or a pipe: nothing is written through it or put in its place.
TEST_F(FetchLocalizationTest, AStoredTableThatIsNotARegularFileIsNeverReplaced) {
    const fs::path target = dir / "elsewhere.tsv", link = dir / "link.tsv", fifo = dir / "fifo.tsv";
    std::ofstream(target, std::ios::binary) << kStored;
    fs::create_symlink(target, link);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    for (const auto& [out, kind] : {std::pair{link, "a symbolic link"}, std::pair{fifo, "a named pipe"}}) {
        SCOPED_TRACE(kind);
        LoopbackServer server(LoopbackServer::Mode::Answer, 200, kGoodTable);
        ASSERT_NE(server.port(), 0);
        RunResult r = RunCommand(tool, {"--out", out.string(), "--timeout", "10", Url(server.port())});
        EXPECT_EQ(r.exitCode, 6) << r.output;
        EXPECT_NE(r.output.find("cannot write " + out.string() + ": it is " + kind + ", not a regular file"),
                  std::string::npos)
            << r.output;
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_EQ(ReadAll(target), kStored);
    EXPECT_EQ(FolderContents().size(), 4u) << "no temporary file stays behind";
}

TEST_F(FetchLocalizationTest, ARefusedConnectionLeavesTheStoredTableUntouched) {
    // Bound but not listening: a connection to it is refused, and no other program can take the port.
    auto [socket, port] = BindLoopback();
    ASSERT_NE(port, 0);
    RunResult r = RunCommand(tool, {"--out", stored.string(), "--timeout", "5", Url(port)});
    EXPECT_EQ(r.exitCode, 3) << r.output;
    EXPECT_NE(r.output.find("fetching http://127.0.0.1:" + std::to_string(port) + "/sheet/export.tsv failed"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(ReadAll(stored), kStored);
}

TEST_F(FetchLocalizationTest, OnlyWebAddressesAndKnownOptionsAreTaken) {
    const std::vector<std::vector<std::string>> refused = {
        {"--out", stored.string(), "file:///etc/hostname"},
        {"--out", stored.string(), "ftp://127.0.0.1/table.tsv"},
        {"--out", stored.string(), "--timeout", "0", "http://127.0.0.1:1/x"},
        {"--out", stored.string(), "--timeout", "soon", "http://127.0.0.1:1/x"},
        {"--out", stored.string(), "--verbose", "http://127.0.0.1:1/x"},
        {"--out", stored.string(), "http://127.0.0.1:1/a", "http://127.0.0.1:1/b"},
        {"--out"},
    };
    for (const auto& args : refused) {
        SCOPED_TRACE(args.back());
        RunResult r = RunCommand(tool, args);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find("usage: fetch-localization"), std::string::npos) << r.output;
        EXPECT_EQ(ReadAll(stored), kStored);
    }
}

TEST_F(FetchLocalizationTest, AddressesInMessagesLoseTheirAccessKeys) {
    LoopbackServer server(LoopbackServer::Mode::Answer, 404, "");
    ASSERT_NE(server.port(), 0);
    std::string url =
        "http://reader:pa55@127.0.0.1:" + std::to_string(server.port()) + "/d/export?key=SECRET123";
    RunResult r = RunCommand(tool, {"--out", stored.string(), "--timeout", "5", url});
    EXPECT_EQ(r.exitCode, 4) << r.output;
    EXPECT_NE(server.request().find("key=SECRET123"), std::string::npos)
        << "the request still uses the whole address";
    EXPECT_EQ(r.output.find("SECRET123"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("pa55"), std::string::npos) << r.output;
}

}  // namespace

namespace {

/// The game as the desktop binary runs it: the host with its platform HTTP client, the service scene.
struct DesktopGame {
    sftest::TempDir data;
    stoneflick::GameHost host{stoneflick::HostDesc{.seed = 1,
                                                   .dataDir = data.str(),
                                                   .resourceDir = STONEFLICK_SOURCE_DIR "/resources",
                                                   .lang = "English",
                                                   .network = false}};
    Container::Localization::LocalizationManager* Start() {
        host.Start("Container");
        host.engine().RunUntil([] { return Container::Localization::LocalizationManager::Instance(); }, 5,
                               1.0f / 60);
        return Container::Localization::LocalizationManager::Instance();
    }
    /// Runs frames (the fetch polls the client once a frame) until `done` or 15 s of real time.
    bool RunUntil(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!done() && std::chrono::steady_clock::now() < until) {
            host.engine().RunFrame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
};

}  // namespace

// The design-time command in the running game: the desktop host hands localization its HTTP client, the
// fetched table replaces the one in use only when it is whole, and a failed fetch keeps the table.
TEST(GameFetch, TheDesktopGameFetchesTheTableThroughItsHttpClient) {
    game::ResetProcessState();
    const bool muted = eng::Log::SetMuted(true);
    DesktopGame game;
    auto* m = game.Start();
    ASSERT_NE(m, nullptr);
    const std::string before = m->GetText("메뉴");
    ASSERT_NE(before, "메뉴") << "the shipped table is in use";

    {
        LoopbackServer bad(LoopbackServer::Mode::Answer, 200,
                           "Key\tKorean\tEnglish\nerror\t오류\tQuota exceeded");
        ASSERT_NE(bad.port(), 0);
        m->langURL = "http://127.0.0.1:" + std::to_string(bad.port()) + "/export.tsv";
        eng::Log::ClearLines();
        m->GetLocalizationText();
        EXPECT_TRUE(game.RunUntil([] { return eng::Log::Contains("the table in use stays"); }));
        EXPECT_TRUE(eng::Log::Contains("of the keys the game looks up"));
        EXPECT_EQ(m->GetText("메뉴"), before);
    }
    {
        LoopbackServer good(LoopbackServer::Mode::Answer, 200, FullExport("새 키\t새 키\tNew key\n"));
        ASSERT_NE(good.port(), 0);
        m->langURL = "http://127.0.0.1:" + std::to_string(good.port()) + "/export.tsv";
        m->GetLocalizationText();
        EXPECT_TRUE(game.RunUntil([m] { return m->GetText("새 키") == "New key"; }))
            << (eng::Log::Lines().empty() ? "" : eng::Log::Lines().back().text);
        EXPECT_EQ(m->GetText("메뉴"), "EN 메뉴");
    }
    eng::Log::SetMuted(muted);
}
