#include <iterator>

#include "engine/platform/http_client.h"

namespace eng {

HttpRequestId FakeHttpClient::Get(const HttpRequest& request, HttpCallback done) {
    requestedUrls.push_back(request.url);
    HttpResponse r;
    if (auto it = responses.find(request.url); it != responses.end()) {
        r = it->second;
    } else {
        r.status = 404;
        r.error = "HTTP 404";
    }
    const HttpRequestId id = next_++;
    queue_.push_back({id, std::move(r), std::move(done), delayPolls});
    return id;
}

int FakeHttpClient::Poll() {
    int ran = 0;
    // Callbacks may start new requests; those wait for the next Poll.
    const size_t n = queue_.size();
    std::deque<Queued> keep;
    for (size_t i = 0; i < n; ++i) {
        Queued q = std::move(queue_.front());
        queue_.pop_front();
        if (q.pollsLeft > 0) {
            --q.pollsLeft;
            keep.push_back(std::move(q));
            continue;
        }
        if (q.done) q.done(q.response);
        ++ran;
    }
    // Still waiting: back in front of anything queued by the callbacks, in their order.
    queue_.insert(queue_.begin(), std::make_move_iterator(keep.begin()), std::make_move_iterator(keep.end()));
    return ran;
}

}  // namespace eng
