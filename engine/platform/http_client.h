#pragma once
// HTTP GET of text off the main thread. A request runs on a worker; its completion is delivered on
// the main thread when the frame loop calls Poll. Failures are reported in the response, never thrown.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct HttpRequest {
    std::string url;
    double timeoutSeconds = 10.0;  ///< whole request, connection included; > 0
};

struct HttpResponse {
    bool ok = false;    ///< transport succeeded and the status is 2xx
    int status = 0;     ///< HTTP status; 0 when no response arrived
    std::string body;   ///< text as received
    std::string error;  ///< why not ok (time-out, refused, HTTP 404, ...); empty when ok
};

using HttpCallback = std::function<void(const HttpResponse&)>;
using HttpRequestId = uint64_t;

class HttpClient {
  public:
    virtual ~HttpClient() = default;
    /// Starts a GET; returns at once. The callback runs inside a later Poll, on the caller's thread.
    virtual HttpRequestId Get(const HttpRequest& request, HttpCallback done) = 0;
    /// Delivers finished requests' callbacks; returns how many ran. Never blocks.
    virtual int Poll() = 0;
    /// Requests started and not yet delivered.
    [[nodiscard]] virtual int Pending() const = 0;
};

/// libcurl on one worker thread (requests run one after another, in order), started by the first Get.
class CurlHttpClient final : public HttpClient {
  public:
    CurlHttpClient();
    /// Aborts what is in flight (its callbacks never run) and joins the worker.
    ~CurlHttpClient() override;
    HttpRequestId Get(const HttpRequest& request, HttpCallback done) override;
    int Poll() override;
    int Pending() const override;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

/// This platform's client: CurlHttpClient on the desktop, the browser's fetch() on the web.
[[nodiscard]] std::unique_ptr<HttpClient> CreateHttpClient();

/// A test twin: answers from a table of canned responses by URL (others get a 404), delivered on the
/// next Poll after the request, or only after `delayPolls` further polls.
class FakeHttpClient final : public HttpClient {
  public:
    HttpRequestId Get(const HttpRequest& request, HttpCallback done) override;
    int Poll() override;
    int Pending() const override { return static_cast<int>(queue_.size()); }

    std::map<std::string, HttpResponse> responses;
    int delayPolls = 0;
    std::vector<std::string> requestedUrls;

  private:
    struct Queued {
        HttpRequestId id;
        HttpResponse response;
        HttpCallback done;
        int pollsLeft;
    };
    std::deque<Queued> queue_;
    HttpRequestId next_ = 1;
};

}  // namespace eng
