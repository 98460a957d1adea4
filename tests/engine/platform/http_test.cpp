// HTTP GET against a tiny server on the loopback interface (port chosen by the kernel).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/http_client.h"

namespace {

// Answers GET /ok with 200 "hello", /missing with 404, and /slow never (until it is stopped).
class LoopbackServer {
  public:
    // Port 0 lets the kernel pick a free port, and getsockname reads back which one it was. The
    // thread starts last because Serve uses the listening socket. A client may connect before the
    // first accept, since the connection waits in the listen queue.
    LoopbackServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        listen(fd_, 8);
        socklen_t len = sizeof(a);
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    // The order matters: stop_ is set first, then shutdown wakes the thread blocked in accept so
    // that join can return. The held connections are closed only after the join, when the server
    // thread can no longer add to held_.
    ~LoopbackServer() {
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
        for (int c : held_) close(c);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    // Handles one connection at a time on the server thread. Each request is read with a single
    // recv and matched by its first line; whatever matches neither path gets the 404, including an
    // empty read.
    void Serve() {
        while (!stop_) {
            const int c = accept(fd_, nullptr, nullptr);
            // accept fails once the destructor has shut the socket down, and this return is how
            // the thread ends.
            if (c < 0) return;
            char buf[2048];
            const ssize_t n = recv(c, buf, sizeof(buf) - 1, 0);
            const std::string req(buf, n > 0 ? static_cast<size_t>(n) : 0);
            std::string reply;
            // rfind with position 0 tests for a prefix. The space after the path makes the match
            // exact, so "/okay" would not count as "/ok".
            if (req.rfind("GET /ok ", 0) == 0) {
                reply = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello";
            } else if (req.rfind("GET /slow ", 0) == 0) {
                // The socket is kept open because closing it would end the request at once, and
                // the client would never reach its timeout.
                held_.push_back(c);  // never answered
                continue;
            } else {
                reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            }
            send(c, reply.data(), reply.size(), 0);
            close(c);
        }
    }
    int fd_ = -1;
    int port_ = 0;
    // Written by the destructor and read by the server thread, hence atomic.
    std::atomic<bool> stop_{false};
    std::vector<int> held_;
    std::thread thread_;
};

// Polls like a frame loop until `done` or a generous bound; the bound only stops a broken test.
bool PollUntil(eng::HttpClient& c, const bool& done) {
    // 2000 rounds of 5 ms give about 10 s, which is longer than the 5 s timeouts used below. done
    // is a reference because the callback changes it during Poll; a copy would never be seen to
    // change.
    for (int i = 0; i < 2000 && !done; ++i) {
        c.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done;
}

// Each test gets its own server and port. The log is muted because failed requests are expected
// here, and the previous setting is restored afterwards.
class Http : public ::testing::Test {
  protected:
    void SetUp() override { muted_ = eng::Log::SetMuted(true); }
    void TearDown() override { eng::Log::SetMuted(muted_); }
    LoopbackServer server_;
    bool muted_ = false;
};

TEST_F(Http, BodyArrivesOnlyThroughPollOnTheCallingThread) {
    eng::CurlHttpClient client;
    bool done = false;
    eng::HttpResponse got;
    std::thread::id where;
    client.Get({.url = server_.Url("/ok")}, [&](const eng::HttpResponse& r) {
        got = r;
        done = true;
        where = std::this_thread::get_id();
    });
    EXPECT_EQ(client.Pending(), 1);
    // Gives the request time to finish in the background, so that done can only still be false
    // because nobody has called Poll.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(done);  // finished on the worker, but not delivered before Poll
    ASSERT_TRUE(PollUntil(client, done));
    EXPECT_EQ(where, std::this_thread::get_id());
    EXPECT_TRUE(got.ok);
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, "hello");
    EXPECT_TRUE(got.error.empty());
    EXPECT_EQ(client.Pending(), 0);
}

TEST_F(Http, FailuresAreReportedNotThrown) {
    eng::CurlHttpClient client;
    // A status of 0 means that no HTTP answer came at all. The 404 case does carry its status, yet
    // it still counts as a failure with ok false and an error text.
    struct Case {
        std::string url;
        double timeout;
        int status;
        std::string errorHas;
    };
    const std::vector<Case> cases = {
        {server_.Url("/missing"), 5.0, 404, "HTTP 404"},
        {server_.Url("/slow"), 0.3, 0, "timed out"},
        {"http://127.0.0.1:1/", 5.0, 0, ""},  // nothing listens on port 1: refused
        {"ftp://127.0.0.1/x", 5.0, 0, ""},    // only http(s) is allowed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        bool done = false;
        eng::HttpResponse got;
        client.Get({.url = c.url, .timeoutSeconds = c.timeout}, [&](const eng::HttpResponse& r) {
            got = r;
            done = true;
        });
        ASSERT_TRUE(PollUntil(client, done));
        EXPECT_FALSE(got.ok);
        EXPECT_EQ(got.status, c.status);
        EXPECT_FALSE(got.error.empty());
        EXPECT_NE(got.error.find(c.errorHas), std::string::npos) << got.error;
    }
    EXPECT_TRUE(eng::Log::Contains("platform.http.failed"));
}

TEST_F(Http, DestroyingTheClientAbandonsWhatIsInFlight) {
    // Declared outside the client's scope, so the flag is still there to be checked after the
    // client has been destroyed.
    bool called = false;
    {
        eng::CurlHttpClient client;
        client.Get({.url = server_.Url("/slow"), .timeoutSeconds = 30},
                   [&](const eng::HttpResponse&) { called = true; });
        // Leaves time for the request to reach the server, so the client is destroyed with a
        // transfer really under way.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }  // must return without waiting 30 s
    EXPECT_FALSE(called);
}

TEST(FakeHttp, CannedAnswersOnTheNextPoll) {
    eng::FakeHttpClient f;
    f.responses["https://a.invalid/t"] = {.ok = true, .status = 200, .body = "x\ty"};
    // With a delay of 1, the first Poll delivers nothing and leaves both requests pending; the
    // second delivers both, in the order they were made.
    f.delayPolls = 1;
    std::vector<eng::HttpResponse> got;
    f.Get({.url = "https://a.invalid/t"}, [&](const eng::HttpResponse& r) { got.push_back(r); });
    // This address has no canned response, so the fake answers it with a 404 instead of leaving it
    // pending.
    f.Get({.url = "https://a.invalid/other"}, [&](const eng::HttpResponse& r) { got.push_back(r); });
    EXPECT_EQ(f.Poll(), 0);
    EXPECT_EQ(f.Pending(), 2);
    EXPECT_EQ(f.Poll(), 2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].body, "x\ty");
    EXPECT_EQ(got[1].status, 404);
    EXPECT_EQ(f.requestedUrls.size(), 2u);
}

}  // namespace
