// Browser backend of HttpClient: the page's fetch(), with an abort after the request's time-out. The
// answer waits in the page until Poll hands it over, on the frame loop as on the desktop.
#include <emscripten.h>

#include <cstdlib>
#include <deque>
#include <map>

#include "engine/platform/http_client.h"

namespace eng {
namespace {

// clang-format off
EM_JS(void, sf_http_get, (int id, const char* url, double timeoutSeconds), {
    const done = (Module.sfHttpDone = Module.sfHttpDone || []);
    if (typeof fetch !== 'function') {
        done.push({id : id, status : 0, body : '', error : 'this runtime has no fetch()'});
        return;
    }
    const abort = new AbortController();
    const timer = setTimeout(function() { abort.abort(); }, timeoutSeconds * 1000);
    fetch(UTF8ToString(url), {signal : abort.signal}).then(function(r) {
        return r.text().then(function(body) {
            done.push({id : id, status : r.status, body : body, error : r.ok ? '' : 'HTTP ' + r.status});
        });
    }).catch(function(e) {
        done.push({id : id, status : 0, body : '', error : abort.signal.aborted ? 'timed out' : String(e && e.message || e)});
    }).finally(function() { clearTimeout(timer); });
});

// The oldest finished request as "id\nstatus\nerror\nbody", or null when none finished.
EM_JS(char*, sf_http_next, (), {
    const done = Module.sfHttpDone;
    if (!done || !done.length) return 0;
    const r = done.shift();
    const nl = String.fromCharCode(10);  // (a backslash would not survive the macro)
    return stringToNewUTF8(r.id + nl + r.status + nl + r.error.split(nl).join(' ') + nl + r.body);
});
// clang-format on

class FetchHttpClient final : public HttpClient {
  public:
    ~FetchHttpClient() override = default;  // answers still in the page are dropped with their ids

    HttpRequestId Get(const HttpRequest& request, HttpCallback done) override {
        const HttpRequestId id = next_++;
        pending_[id] = std::move(done);
        sf_http_get(static_cast<int>(id), request.url.c_str(), request.timeoutSeconds);
        return id;
    }

    int Poll() override {
        int ran = 0;
        while (char* raw = sf_http_next()) {
            const std::string text = raw;
            std::free(raw);
            const size_t a = text.find('\n'), b = text.find('\n', a + 1), c = text.find('\n', b + 1);
            if (a == std::string::npos || b == std::string::npos || c == std::string::npos) continue;
            const HttpRequestId id = std::strtoull(text.substr(0, a).c_str(), nullptr, 10);
            auto it = pending_.find(id);
            if (it == pending_.end()) continue;
            HttpResponse r;
            r.status = std::atoi(text.substr(a + 1, b - a - 1).c_str());
            r.error = text.substr(b + 1, c - b - 1);
            r.body = text.substr(c + 1);
            r.ok = r.error.empty() && r.status >= 200 && r.status < 300;
            HttpCallback cb = std::move(it->second);
            pending_.erase(it);
            if (cb) cb(r);
            ++ran;
        }
        return ran;
    }

    int Pending() const override { return static_cast<int>(pending_.size()); }

  private:
    std::map<HttpRequestId, HttpCallback> pending_;
    HttpRequestId next_ = 1;
};

}  // namespace

std::unique_ptr<HttpClient> CreateHttpClient() { return std::make_unique<FetchHttpClient>(); }

}  // namespace eng
