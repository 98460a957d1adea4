// video-poster VIDEO.mp4 [OUT.png]: the video's frame at 1 s (past a fade-in) as a PNG (default: beside
// it, as NAME.poster.png: a plain NAME.png would stand in for the video when resources are looked up
// by name). The browser's video player shows it where the browser cannot play the video.
#include <cstdio>
#include <string>

#include "engine/platform/video_player.h"
#include "engine/render/image.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: video-poster VIDEO.mp4 [OUT.png]\n");
        return 2;
    }
    const std::string in = argv[1];
    const size_t dot = in.find_last_of('.');
    const std::string out =
        argc == 3 ? argv[2] : (dot == std::string::npos ? in : in.substr(0, dot)) + ".poster.png";
    eng::VideoPlayer player;
    if (!player.Open(in) || player.FrameRgba() == nullptr) {
        std::fprintf(stderr, "video-poster: %s: %s\n", in.c_str(), player.Error().c_str());
        return 1;
    }
    player.Play();
    for (int i = 0; i < 30; ++i) player.Update(1.0 / 30.0);
    eng::Image img(player.Width(), player.Height());
    img.pixels.assign(player.FrameRgba(), player.FrameRgba() + img.pixels.size());
    if (!eng::SavePng(img, out)) {
        std::fprintf(stderr, "video-poster: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("video-poster: %s (%dx%d)\n", out.c_str(), img.width, img.height);
    return 0;
}
