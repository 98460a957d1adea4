// FFmpeg backend of VideoPlayer: libavformat demuxes, libavcodec decodes, libswscale turns frames RGBA.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <vector>

#include "engine/platform/platform_log.h"
#include "engine/platform/video_player.h"

namespace eng {

using platform_detail::Level;
using platform_detail::Log;

// Pulls packets from a file, decodes them on the caller's thread and keeps one RGBA picture,
// chosen by a clock that the caller advances. Open builds a Decoder in a local pointer and hands
// it to dec_ once set up, then decodes the first frame. Update compares its clock with shownPts
// and calls Next until the picture is current; Next fills rgba through Convert. Stop and looping
// both go through Rewind, which must be followed by Next before there is a picture again.
struct VideoPlayer::Decoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* sws = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    double timeBase = 0;
    double frameDuration = 1.0 / 30.0;
    double duration = 0;
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    double shownPts = -1;  // time of the frame in rgba
    bool eof = false;

    // Each of these calls accepts null, so a Decoder abandoned halfway through Open is released
    // the same way as a full one.
    ~Decoder() {
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    // Decodes the next frame into rgba; false at the end of the stream or on an error.
    bool Next() {
        for (;;) {
            const int got = avcodec_receive_frame(codec, frame);
            if (got == 0) {
                Convert();
                return true;
            }
            if (got == AVERROR_EOF) {
                eof = true;
                return false;
            }
            // EAGAIN means the codec needs more input; other errors end the call without setting
            // eof.
            if (got != AVERROR(EAGAIN)) return false;
            const int read = av_read_frame(format, packet);
            if (read < 0) {
                // A null packet switches the codec to draining: later receives return its delayed
                // frames, then AVERROR_EOF. Read errors take this path too.
                avcodec_send_packet(codec, nullptr);  // drain what the decoder still holds
                continue;
            }
            if (packet->stream_index == stream) avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
        }
    }

    void Convert() {
        // The scaler is reused until the frame's size or format changes. Output stays width x
        // height, so a mid-stream size change cannot overrun rgba.
        sws =
            sws_getCachedContext(sws, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                 width, height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        uint8_t* dst[4] = {rgba.data(), nullptr, nullptr, nullptr};
        int dstStride[4] = {width * 4, 0, 0, 0};
        if (sws != nullptr) sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, dstStride);
        const int64_t ts =
            frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
        // Timestamps count in timeBase units: 45000 at 1/90000 is 0.5 s. A frame without one is
        // placed one frameDuration after its predecessor.
        shownPts = ts != AV_NOPTS_VALUE ? ts * timeBase : shownPts + frameDuration;
        av_frame_unref(frame);
    }

    void Rewind() {
        av_seek_frame(format, stream, 0, AVSEEK_FLAG_BACKWARD);
        // A drained codec accepts no packets until flushed, and frames from before the seek must
        // not surface after it.
        avcodec_flush_buffers(codec);
        eof = false;
        shownPts = -1;
    }
};

// Defined here because unique_ptr needs the complete Decoder to destroy it.
VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

bool VideoPlayer::Open(const std::string& path) {
    Close();
    auto d = std::make_unique<Decoder>();
    if (avformat_open_input(&d->format, path.c_str(), nullptr, nullptr) < 0)
        return Fail(path + ": cannot open");
    if (avformat_find_stream_info(d->format, nullptr) < 0) return Fail(path + ": no stream information");
    const AVCodec* codec = nullptr;
    d->stream = av_find_best_stream(d->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (d->stream < 0 || codec == nullptr) return Fail(path + ": no decodable video stream");
    AVStream* st = d->format->streams[d->stream];
    d->codec = avcodec_alloc_context3(codec);
    if (d->codec == nullptr || avcodec_parameters_to_context(d->codec, st->codecpar) < 0 ||
        avcodec_open2(d->codec, codec, nullptr) < 0) {
        return Fail(path + ": cannot start the decoder");
    }
    d->timeBase = av_q2d(st->time_base);
    const AVRational rate = av_guess_frame_rate(d->format, st, nullptr);
    // The inverse of the rate is seconds per frame: 25/1 gives 0.04. Without a usable rate, 1/30
    // stays.
    if (rate.num > 0 && rate.den > 0) d->frameDuration = av_q2d(av_inv_q(rate));
    if (st->duration != AV_NOPTS_VALUE) {
        d->duration = st->duration * d->timeBase;
    } else if (d->format->duration != AV_NOPTS_VALUE) {
        d->duration = d->format->duration / static_cast<double>(AV_TIME_BASE);
    }
    d->width = d->codec->width;
    d->height = d->codec->height;
    if (d->width <= 0 || d->height <= 0) return Fail(path + ": video has no size");
    // The cast comes first so the product is computed in size_t, not int.
    d->rgba.assign(static_cast<size_t>(d->width) * d->height * 4, 0);
    d->packet = av_packet_alloc();
    d->frame = av_frame_alloc();
    dec_ = std::move(d);
    if (!dec_->Next()) return Fail(path + ": no frame could be decoded");
    state_ = State::Ready;
    error_.clear();
    time_ = 0;
    // Close leaves the count alone, so a newly opened file also shows as a change.
    ++version_;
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
    // Playing again after the end starts over.
    if (dec_->eof && !loop_) Stop();
    playing_ = true;
}

void VideoPlayer::Pause() { playing_ = false; }

void VideoPlayer::Stop() {
    playing_ = false;
    time_ = 0;
    if (state_ != State::Ready) return;
    dec_->Rewind();
    if (dec_->Next()) ++version_;
}

bool VideoPlayer::Update(double dt) {
    if (!playing_ || state_ != State::Ready || dt <= 0) return false;
    time_ += dt;
    bool changed = false;
    // Frames due by now: show the latest, skipping late ones (but never more than a few per call).
    for (int guard = 0; guard < 8 && dec_->shownPts + dec_->frameDuration <= time_ + 1e-9; ++guard) {
        if (dec_->Next()) {
            changed = true;
            continue;
        }
        if (!loop_) {
            playing_ = false;  // stays on the last frame
            break;
        }
        const double length = dec_->shownPts + dec_->frameDuration;
        dec_->Rewind();
        // Carries the overshoot into the next round: length 10 and time 10.02 continue at 0.02.
        time_ = length > 0 ? std::fmod(time_, length) : 0.0;
        if (dec_->Next()) changed = true;
    }
    // Rises once per call, however many frames were skipped.
    if (changed) ++version_;
    return changed;
}

int VideoPlayer::Width() const { return dec_ ? dec_->width : 0; }
int VideoPlayer::Height() const { return dec_ ? dec_->height : 0; }
double VideoPlayer::Duration() const { return dec_ ? dec_->duration : 0.0; }
// The pointer aims into rgba: later decodes overwrite the pixels, and Close frees them.
const uint8_t* VideoPlayer::FrameRgba() const {
    return dec_ && dec_->shownPts >= 0 ? dec_->rgba.data() : nullptr;
}

}  // namespace eng
