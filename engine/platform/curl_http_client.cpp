// libcurl backend of HttpClient: one worker thread, a request queue in, a completion queue out.
#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/platform/http_client.h"
#include "engine/platform/platform_log.h"

namespace eng {

using platform_detail::Level;
using platform_detail::Log;

// Shared by the calling thread and the worker. A request goes from jobs through Fetch on the
// worker to finished, where Poll collects it. The mutex guards both queues and the counters;
// stopping is atomic because Progress reads it in mid-transfer without the lock.
struct CurlHttpClient::State {
    struct Job {
        HttpRequestId id;
        HttpRequest request;
        HttpCallback done;
    };
    struct Done {
        HttpRequestId id;
        HttpResponse response;
        HttpCallback done;
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    std::deque<Done> finished;
    std::atomic<bool> stopping{false};
    // Counts a request from Get until Poll collects it: after three Gets, with one finished and
    // one running, it is still 3, and a Poll then leaves 2.
    int pending = 0;  // guarded by mutex
    HttpRequestId next = 1;
    std::thread worker;

    void Run();
    HttpResponse Fetch(const HttpRequest& req);
};

namespace {

// libcurl may deliver a body in several pieces, not null-terminated, so each is appended by its
// length. Returning a count other than the one received would make libcurl fail the transfer.
size_t Append(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // Non-zero aborts the transfer: shutting down must not wait for a slow server.
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

std::once_flag gCurlInit;

}  // namespace

HttpResponse CurlHttpClient::State::Fetch(const HttpRequest& req) {
    HttpResponse r;
    CURL* c = curl_easy_init();
    if (c == nullptr) {
        r.error = "curl_easy_init failed";
        return r;
    }
    char errbuf[CURL_ERROR_SIZE] = {0};
    // 2.5 seconds gives 2500 ms; zero or a negative value falls back to 10 seconds, 10000 ms.
    const long timeoutMs = static_cast<long>((req.timeoutSeconds > 0 ? req.timeoutSeconds : 10.0) * 1000.0);
    curl_easy_setopt(c, CURLOPT_URL, req.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // threads and signals do not mix
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &r.body);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &stopping);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    const CURLcode rc = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(c);
    r.status = static_cast<int>(status);
    // The curl result is tested before the status, because a transfer cut off halfway through its
    // body can already hold status 200. When no response arrived, the status stays 0.
    if (rc != CURLE_OK) {
        r.error = errbuf[0] != '\0' ? errbuf : curl_easy_strerror(rc);
        if (rc == CURLE_OPERATION_TIMEDOUT) r.error = "timed out: " + r.error;
    } else if (status < 200 || status >= 300) {
        r.error = "HTTP " + std::to_string(status);
    } else {
        r.ok = true;
    }
    return r;
}

void CurlHttpClient::State::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [&] { return stopping.load() || !jobs.empty(); });
            // Stopping wins over waiting jobs: what is still queued at shutdown is dropped and its
            // callbacks are not called.
            if (stopping.load()) return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        // Runs without the lock, so Get, Poll and Pending need not wait for a transfer.
        HttpResponse r = Fetch(job.request);
        if (!r.ok && !stopping.load()) Log(Level::Warning, "http.failed", job.request.url + ": " + r.error);
        std::lock_guard<std::mutex> lock(mutex);
        finished.push_back({job.id, std::move(r), std::move(job.done)});
    }
}

CurlHttpClient::CurlHttpClient() : state_(std::make_unique<State>()) {}

CurlHttpClient::~CurlHttpClient() {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        // Set under the mutex so the change cannot fall between the worker's test of the condition
        // and its going to sleep; the worker would then miss the wake-up and join would hang.
        state_->stopping = true;
    }
    state_->wake.notify_all();
    if (state_->worker.joinable()) state_->worker.join();
}

HttpRequestId CurlHttpClient::Get(const HttpRequest& request, HttpCallback done) {
    // The worker starts with the first request: a game that never fetches runs no extra thread.
    if (!state_->worker.joinable()) {
        std::call_once(gCurlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        state_->worker = std::thread([s = state_.get()] { s->Run(); });
    }
    std::lock_guard<std::mutex> lock(state_->mutex);
    const HttpRequestId id = state_->next++;
    state_->jobs.push_back({id, request, std::move(done)});
    ++state_->pending;
    state_->wake.notify_one();
    return id;
}

int CurlHttpClient::Poll() {
    std::deque<State::Done> ready;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        ready.swap(state_->finished);
        // The whole batch leaves the count before its first callback runs, so Pending asked from a
        // callback no longer includes the callbacks still to come.
        state_->pending -= static_cast<int>(ready.size());
    }
    // Outside the lock: a callback may start the next request.
    for (auto& d : ready) {
        if (d.done) d.done(d.response);
    }
    return static_cast<int>(ready.size());
}

int CurlHttpClient::Pending() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->pending;
}

std::unique_ptr<HttpClient> CreateHttpClient() { return std::make_unique<CurlHttpClient>(); }

}  // namespace eng
