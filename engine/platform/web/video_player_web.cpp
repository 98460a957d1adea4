// Browser backend of VideoPlayer: the page's own <video> element decodes the file (from the packaged
// resources, through a blob URL); Update copies its current picture into the RGBA frame whenever the
// element shows a new one. Where the browser cannot play the file, the player shows the clip's poster
// (the same path with .poster.png, made by tools/video-poster) as its frame and stays Ready: the lobby's
// panel shows a still, not an error.
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "engine/platform/platform_log.h"
#include "engine/platform/video_player.h"

namespace eng {

using platform_detail::Level;
using platform_detail::Log;

namespace {

// clang-format off
EM_JS(int, sf_video_open, (const uint8_t* data, int size, const uint8_t* poster, int posterSize, int loop), {
    const videos = (Module.sfVideos = Module.sfVideos || {next : 1});
    const id = videos.next++;
    const rec = {ready : false, failed : false, frameTime : -1, poster : null, drawn : -1};
    const blob = new Blob([HEAPU8.slice(data, data + size)], {
        type:
            'video/mp4'
    });
    const v = document.createElement('video');
    v.muted = true;
    v.playsInline = true;
    v.loop = !!loop;
    v.preload = 'auto';
    v.setAttribute('playsinline', '');
    v.addEventListener(
        'loadeddata', function() { rec.ready = true; });
    v.addEventListener('error', function() { rec.failed = true; });
    // A test can stand for a browser that plays no H.264.
    if (window.sfFailVideo) rec.failed = true;
    else v.src = URL.createObjectURL(blob);
    rec.video = v;
    if (posterSize > 0) {
        const img = new Image();
        img.onload = function() { rec.poster = img; };
        img.src = URL.createObjectURL(new Blob([HEAPU8.slice(poster, poster + posterSize)], {
            type:
                'image/png'
        }));
    }
    rec.canvas = document.createElement('canvas');
    videos[id] = rec;
    return id;
});
// clang-format on

// clang-format off
EM_JS(void, sf_video_close, (int id), {
    const rec = Module.sfVideos && Module.sfVideos[id];
    if (!rec) return;
    rec.video.pause();
    URL.revokeObjectURL(rec.video.src);
    rec.video.removeAttribute('src');
    delete Module.sfVideos[id];
});
// clang-format on

// clang-format off
EM_JS(void, sf_video_command, (int id, int what, int loop), {
    const rec = Module.sfVideos && Module.sfVideos[id];
    if (!rec || rec.failed) return;
    const v = rec.video;
    v.loop = !!loop;
    if (what == 1) {
        if (v.ended) v.currentTime = 0;
        v.play().catch(function() { rec.blocked = true; });
    } else if (what == 2) {
        v.pause();
    } else {
        v.pause();
        v.currentTime = 0;
    }
});
// clang-format on

// 1 when a new picture (or the poster) was copied into `dst` (w*h*4 bytes), else 0.
// clang-format off
EM_JS(int, sf_video_grab, (int id, uint8_t* dst, int w, int h), {
    const rec = Module.sfVideos && Module.sfVideos[id];
    if (!rec) return 0;
    let source = null;
    let stamp = 0;
    if (!rec.failed && rec.ready && rec.video.readyState >= 2) {
        source = rec.video;
        stamp = rec.video.currentTime;
    } else if (rec.failed && rec.poster) {
        source = rec.poster;
        stamp = -2;
    }
    if (!source || stamp === rec.drawn) return 0;
    const c = rec.canvas;
    if (c.width !== w || c.height !== h) {
        c.width = w;
        c.height = h;
    }
    const g = c.getContext('2d', {willReadFrequently : true});
    g.drawImage(source, 0, 0, w, h);
    HEAPU8.set(g.getImageData(0, 0, w, h).data, dst);
    rec.drawn = stamp;
    return 1;
});
// clang-format on

// clang-format off
EM_JS(double, sf_video_info, (int id, int what), {
    const rec = Module.sfVideos && Module.sfVideos[id];
    if (!rec) return 0;
    const v = rec.video;
    switch (what) {
        case 0: return v.currentTime || 0;
        case 1: return isFinite(v.duration) ? v.duration : 0;
        case 2: return v.videoWidth || 0;
        case 3: return v.videoHeight || 0;
        case 4: return rec.failed ? 1 : 0;
        case 5: return v.ended ? 1 : 0;
        default: return 0;
    }
});
// clang-format on

uint32_t Be32(const std::string& b, size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 8) | static_cast<uint8_t>(b[at + 3]);
}

// The picture size from the first video track header ("tkhd": width and height, 16.16 fixed point, end
// the box), so the frame buffer has its size before the browser has decoded anything.
bool Mp4Size(const std::string& bytes, int* w, int* h) {
    for (size_t at = bytes.find("tkhd"); at != std::string::npos; at = bytes.find("tkhd", at + 4)) {
        if (at < 4) continue;
        const size_t box = at - 4, size = Be32(bytes, box);
        if (size < 92 || box + size > bytes.size()) continue;
        const int tw = static_cast<int>(Be32(bytes, box + size - 8) >> 16);
        const int th = static_cast<int>(Be32(bytes, box + size - 4) >> 16);
        if (tw > 0 && th > 0 && tw <= 8192 && th <= 8192) {
            *w = tw;
            *h = th;
            return true;
        }
    }
    return false;
}

std::string ReadAll(const std::string& path) {
    std::string out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[65536];
        size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        std::fclose(f);
    }
    return out;
}

}  // namespace

struct VideoPlayer::Decoder {
    int id = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool hasFrame = false;
    ~Decoder() {
        if (id > 0) sf_video_close(id);
    }
};

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

bool VideoPlayer::Open(const std::string& path) {
    Close();
    const std::string bytes = ReadAll(path);
    if (bytes.empty()) return Fail(path + ": cannot open");
    auto d = std::make_unique<Decoder>();
    if (!Mp4Size(bytes, &d->width, &d->height)) return Fail(path + ": no video track");
    const size_t dot = path.find_last_of('.');
    const std::string poster =
        ReadAll((dot == std::string::npos ? path : path.substr(0, dot)) + ".poster.png");
    d->rgba.assign(static_cast<size_t>(d->width) * d->height * 4, 0);
    d->id = sf_video_open(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()),
                          reinterpret_cast<const uint8_t*>(poster.data()), static_cast<int>(poster.size()),
                          loop_ ? 1 : 0);
    dec_ = std::move(d);
    state_ = State::Ready;
    error_.clear();
    time_ = 0;
    return true;
}

void VideoPlayer::Close() {
    dec_.reset();
    state_ = State::Empty;
    playing_ = false;
    time_ = 0;
}

void VideoPlayer::Play() {
    if (state_ != State::Ready) {
        Log(Level::Warning, "video.play", "Play without an open video");
        return;
    }
    sf_video_command(dec_->id, 1, loop_ ? 1 : 0);
    playing_ = true;
}

void VideoPlayer::Pause() {
    playing_ = false;
    if (dec_) sf_video_command(dec_->id, 2, loop_ ? 1 : 0);
}

void VideoPlayer::Stop() {
    playing_ = false;
    time_ = 0;
    if (state_ != State::Ready) return;
    sf_video_command(dec_->id, 3, loop_ ? 1 : 0);
}

bool VideoPlayer::Update(double) {
    if (state_ != State::Ready) return false;
    // The element keeps its own clock; the first picture (or the poster) shows even while stopped.
    if (!playing_ && dec_->hasFrame) return false;
    time_ = sf_video_info(dec_->id, 0);
    if (playing_ && !loop_ && sf_video_info(dec_->id, 5) != 0) playing_ = false;  // stays on the last frame
    if (!sf_video_grab(dec_->id, dec_->rgba.data(), dec_->width, dec_->height)) return false;
    dec_->hasFrame = true;
    ++version_;
    return true;
}

int VideoPlayer::Width() const { return dec_ ? dec_->width : 0; }
int VideoPlayer::Height() const { return dec_ ? dec_->height : 0; }
double VideoPlayer::Duration() const { return dec_ ? sf_video_info(dec_->id, 1) : 0.0; }
const uint8_t* VideoPlayer::FrameRgba() const { return dec_ && dec_->hasFrame ? dec_->rgba.data() : nullptr; }

}  // namespace eng
