// Video playback on a clip this test encodes: red frames, then blue ones.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/video_player.h"

namespace {

// Frame i is due at i / kFps seconds, so the colour changes at 0.5 s. Both sides are even, which
// lets the half-size colour planes come out as exactly 32 by 24.
constexpr int kW = 64, kH = 48, kFps = 10, kFrames = 10;  // 1 s: 5 red frames, 5 blue

// Writes the clip with whichever of a few common encoders this FFmpeg has; false when none.
bool WriteClip(const std::string& path) {
    const AVCodec* codec = nullptr;
    for (AVCodecID id : {AV_CODEC_ID_MPEG4, AV_CODEC_ID_MJPEG, AV_CODEC_ID_FFV1}) {
        if ((codec = avcodec_find_encoder(id)) != nullptr) break;
    }
    if (codec == nullptr) return false;
    AVFormatContext* oc = nullptr;
    avformat_alloc_output_context2(&oc, nullptr, "matroska", path.c_str());
    if (oc == nullptr) return false;
    AVStream* st = avformat_new_stream(oc, nullptr);
    AVCodecContext* c = avcodec_alloc_context3(codec);
    c->width = kW;
    c->height = kH;
    // One tick is one frame, so frame i can simply carry i as its timestamp.
    c->time_base = {1, kFps};
    c->framerate = {kFps, 1};
    // Asks for every frame to be a key frame, so that no frame depends on an earlier one.
    c->gop_size = 1;
    // MJPEG works with full-range YUV, which has its own pixel format here.
    c->pix_fmt = codec->id == AV_CODEC_ID_MJPEG ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
    c->bit_rate = 2000000;
    // Some containers keep the codec's setup data in the file header and not in the packets. The
    // encoder has to know this before it is opened.
    if (oc->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    bool ok = avcodec_open2(c, codec, nullptr) >= 0 && avcodec_parameters_from_context(st->codecpar, c) >= 0;
    // This is only a request. Writing the header may change the stream's time base, which is why
    // drain rescales each packet's timestamps.
    st->time_base = c->time_base;
    ok = ok && avio_open(&oc->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
         avformat_write_header(oc, nullptr) >= 0;
    AVFrame* f = av_frame_alloc();
    f->format = c->pix_fmt;
    f->width = kW;
    f->height = kH;
    av_frame_get_buffer(f, 0);
    AVPacket* pkt = av_packet_alloc();
    // A frame sent to the encoder may give no packet yet, or several, so this takes whatever is
    // ready and stops when the encoder has nothing more.
    auto drain = [&] {
        while (avcodec_receive_packet(c, pkt) == 0) {
            av_packet_rescale_ts(pkt, c->time_base, st->time_base);
            pkt->stream_index = st->index;
            av_interleaved_write_frame(oc, pkt);
        }
    };
    // Runs one turn past the last frame: at i = 10 a null frame tells the encoder that the input
    // is over, and drain collects the packets it was still holding.
    for (int i = 0; ok && i <= kFrames; ++i) {
        if (i == kFrames) {
            avcodec_send_frame(c, nullptr);
            drain();
            break;
        }
        // The encoder may still refer to the previous frame's buffer, so this makes sure that the
        // frame has one of its own before it is painted over.
        av_frame_make_writable(f);
        const bool red = i < kFrames / 2;
        // YUV of pure red / pure blue (BT.601, limited range).
        const int y = red ? 81 : 41, u = red ? 90 : 240, v = red ? 240 : 110;
        // Rows are filled one by one because linesize can be larger than the width.
        for (int r = 0; r < kH; ++r)
            std::fill_n(f->data[0] + r * f->linesize[0], kW, static_cast<uint8_t>(y));
        for (int r = 0; r < kH / 2; ++r) {
            std::fill_n(f->data[1] + r * f->linesize[1], kW / 2, static_cast<uint8_t>(u));
            std::fill_n(f->data[2] + r * f->linesize[2], kW / 2, static_cast<uint8_t>(v));
        }
        f->pts = i;
        avcodec_send_frame(c, f);
        drain();
    }
    // The trailer may only follow a header that was written, so it is skipped after a failed
    // setup. The cleanup below runs either way.
    if (ok) av_write_trailer(oc);
    av_packet_free(&pkt);
    av_frame_free(&f);
    avcodec_free_context(&c);
    avio_closep(&oc->pb);
    avformat_free_context(oc);
    return ok;
}

class Video : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "sf_video_XXXXXX").string();
        // mkdtemp replaces the X's inside the string itself, so tmpl holds the real directory name
        // only after this call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        clip_ = (dir_ / "clip.mkv").string();
        ASSERT_TRUE(WriteClip(clip_)) << "no video encoder in this FFmpeg";
        muted_ = eng::Log::SetMuted(true);
    }
    void TearDown() override {
        eng::Log::SetMuted(muted_);
        std::filesystem::remove_all(dir_);
    }
    // Centre pixel of the current frame: 'r', 'b' or '?'.
    static char Colour(const eng::VideoPlayer& p) {
        const uint8_t* px = p.FrameRgba();
        // '0' means that there is no frame at all, which keeps it apart from a frame of an
        // unexpected colour.
        if (px == nullptr) return '0';
        // Four bytes per pixel, row by row: for 64 by 48 the centre is pixel 24 * 64 + 32 = 1568,
        // at byte 6272.
        px += ((p.Height() / 2) * p.Width() + p.Width() / 2) * 4;
        // The limits are loose because colours do not come back exact after YUV conversion and
        // lossy coding.
        if (px[0] > 180 && px[2] < 80) return 'r';
        if (px[2] > 180 && px[0] < 80) return 'b';
        return '?';
    }
    std::filesystem::path dir_;
    std::string clip_;
    bool muted_ = false;
};

TEST_F(Video, OpensShowingTheFirstFrame) {
    eng::VideoPlayer p;
    ASSERT_TRUE(p.Open(clip_)) << p.Error();
    EXPECT_EQ(p.GetState(), eng::VideoPlayer::State::Ready);
    EXPECT_EQ(p.Width(), kW);
    EXPECT_EQ(p.Height(), kH);
    EXPECT_EQ(Colour(p), 'r');
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_FALSE(p.Update(0.5));  // not playing: nothing moves
    EXPECT_EQ(Colour(p), 'r');
}

TEST_F(Video, PlaysPausesStopsAndEndsOnTheLastFrame) {
    eng::VideoPlayer p;
    ASSERT_TRUE(p.Open(clip_));
    p.Play();
    // Read after Play and before any Update, so a higher number later means that a new frame was
    // shown.
    const uint64_t v0 = p.FrameVersion();
    for (int i = 0; i < 6; ++i) p.Update(0.1);  // 0.6 s: in the blue half
    EXPECT_GT(p.FrameVersion(), v0);
    EXPECT_EQ(Colour(p), 'b');
    p.Pause();
    EXPECT_FALSE(p.IsPlaying());
    // The first frame must be back as soon as Stop returns, with no Update in between.
    p.Stop();
    EXPECT_EQ(Colour(p), 'r');  // rewound
    EXPECT_EQ(p.Time(), 0.0);
    p.Play();
    // 3 s of updates on a 1 s clip: the surplus must neither restart it nor clear the last
    // picture.
    for (int i = 0; i < 30; ++i) p.Update(0.1);
    EXPECT_FALSE(p.IsPlaying());  // not looping: it stopped at the end
    EXPECT_EQ(Colour(p), 'b');
}

TEST_F(Video, LoopingComesBackToTheStart) {
    eng::VideoPlayer p;
    ASSERT_TRUE(p.Open(clip_));
    p.SetLoop(true);
    p.Play();
    // 1.2 s less the clip's 1 s leaves 0.2 s, well before the change to blue at 0.5 s.
    for (int i = 0; i < 12; ++i) p.Update(0.1);  // 1.2 s: past the end, back in the red half
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_EQ(Colour(p), 'r');
}

TEST_F(Video, MissingOrBadFilesFailWithoutCrashing) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the player opens the file.
    std::ofstream(dir_ / "bad.mkv") << "definitely not a video";
    for (const std::string& path : {(dir_ / "none.mkv").string(), (dir_ / "bad.mkv").string()}) {
        eng::VideoPlayer p;
        EXPECT_FALSE(p.Open(path));
        EXPECT_EQ(p.GetState(), eng::VideoPlayer::State::Failed);
        EXPECT_FALSE(p.Error().empty());
        // Play after a failed Open must do nothing, leaving the player stopped and without a
        // frame.
        p.Play();
        EXPECT_FALSE(p.IsPlaying());
        EXPECT_FALSE(p.Update(0.1));
        EXPECT_EQ(p.FrameRgba(), nullptr);
    }
    EXPECT_GE(eng::Log::Count("platform.video.open"), 2);
}

}  // namespace
