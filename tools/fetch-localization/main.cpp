// fetch-localization [--out FILE] [--timeout SECONDS] [URL]
// Downloads the localization sheet's tab-separated export (default: the configured langURL) and, only
// when the game accepts it whole (header Key / Korean / English, valid UTF-8, every line read, every key
// the game looks up present; one final line feed is fine), replaces the stored table atomically. Any
// failure leaves the stored table as it was and exits non-zero with the reason.
#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/settings.h"
#include "game/game_texts.h"
#include "game/services/localization_check.h"
#include "game/services/localization_config.h"
#include "game/services/localization_platform.h"

namespace {

namespace Loc = Container::Localization;

// Exit codes, so that a script can tell the failures apart.
constexpr int kOk = 0;
constexpr int kUsage = 2;
constexpr int kTransfer = 3;
constexpr int kStatus = 4;
constexpr int kTable = 5;
constexpr int kWrite = 6;

// A spreadsheet export is a few kilobytes; anything far larger is not the table.
constexpr curl_off_t kMaxBody = 16 * 1024 * 1024;

struct Options {
    std::string url = Loc::kDefaultLangURL;
    std::string out = FETCH_LOCALIZATION_DEFAULT_OUT;
    long timeoutSeconds = 30;
};

void Usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: fetch-localization [--out FILE] [--timeout SECONDS] [URL]\n"
                 "%s: fetches the localization table and stores it when the whole table parses.\n"
                 "  URL              address of the table export (default: %s)\n"
                 "  --out FILE       the stored table to replace (default: %s)\n"
                 "  --timeout S      give up after S seconds (default 30)\n",
                 Loc::kFetchCommandLabel, Loc::kDefaultLangURL, FETCH_LOCALIZATION_DEFAULT_OUT);
}

int Fail(int code, const std::string& why) {
    std::fprintf(stderr, "fetch-localization: %s; the stored table is unchanged\n", why.c_str());
    return code;
}

bool ParseArgs(int argc, char** argv, Options& o, std::string& why) {
    bool haveUrl = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" || a == "--timeout") {
            if (i + 1 >= argc) {
                why = a + " needs a value";
                return false;
            }
            std::string v = argv[++i];
            if (a == "--out") {
                o.out = v;
            } else {
                char* end = nullptr;
                long s = std::strtol(v.c_str(), &end, 10);
                if (v.empty() || *end != '\0' || s < 1 || s > 3600) {
                    why = "--timeout needs a number of seconds from 1 to 3600";
                    return false;
                }
                o.timeoutSeconds = s;
            }
        } else if (!a.empty() && a[0] == '-') {
            why = "unknown option '" + a + "'";
            return false;
        } else if (haveUrl) {
            why = "only one URL can be given";
            return false;
        } else {
            o.url = a;
            haveUrl = true;
        }
    }
    // Only web addresses: the address must never make the transfer read a local file or speak
    // another protocol.
    if (o.url.rfind("http://", 0) != 0 && o.url.rfind("https://", 0) != 0) {
        why = "the address must start with http:// or https://";
        return false;
    }
    return true;
}

struct Body {
    std::string text;
    bool tooLarge = false;
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    size_t n = size * count;
    if (body->text.size() + n > static_cast<size_t>(kMaxBody)) {
        body->tooLarge = true;
        return 0;  // aborts the transfer
    }
    body->text.append(data, n);
    return n;
}

struct Response {
    bool ok = false;
    long status = 0;
    std::string body;
    std::string error;
};

Response Get(const Options& o) {
    Response r;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "the HTTP client could not start";
        return r;
    }
    Body body;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, o.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Published sheet exports answer through a redirect.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, o.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, o.timeoutSeconds < 10 ? o.timeoutSeconds : 10L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, kMaxBody);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "stoneflick-fetch-localization");
    CURLcode rc = curl_easy_perform(curl);
    if (rc == CURLE_OK) {
        r.ok = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
        r.body = std::move(body.text);
    } else if (body.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        r.error = "the answer is larger than " + std::to_string(kMaxBody / (1024 * 1024)) + " MiB";
    } else {
        r.error = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(rc));
    }
    curl_easy_cleanup(curl);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
            Usage(stdout);
            return kOk;
        }
    }
    Options o;
    std::string why;
    if (!ParseArgs(argc, argv, o, why)) {
        std::fprintf(stderr, "fetch-localization: %s\n", why.c_str());
        Usage(stderr);
        return kUsage;
    }
    const std::string shownUrl = Loc::UrlForLog(o.url);

    curl_global_init(CURL_GLOBAL_DEFAULT);
    Response r = Get(o);
    curl_global_cleanup();
    if (!r.ok) return Fail(kTransfer, "fetching " + shownUrl + " failed: " + r.error);
    if (r.status != 200) return Fail(kStatus, shownUrl + " answered HTTP status " + std::to_string(r.status));

    // Only a whole table that the game can use replaces the stored one: an error page, a sheet of
    // another layout or an export missing keys is refused with what is wrong.
    LanguageDictionary table;
    if (!Loc::AcceptFetchedTable(r.body, game::kTextKeyLists, table, &why))
        return Fail(kTable, "the export is not taken: " + why);

    // Stored without the final line feed, the way the game reads its copy (an empty last line would be
    // a short line to it).
    std::string stored = r.body;
    if (!stored.empty() && stored.back() == '\n') stored.pop_back();
    if (!eng::WriteFileAtomic(o.out, stored, &why)) return Fail(kWrite, "cannot write " + o.out + ": " + why);
    std::printf("fetch-localization: %zu keys, %zu columns from %s written to %s\n", table.size(),
                table.begin()->second.size(), shownUrl.c_str(), o.out.c_str());
    return kOk;
}
