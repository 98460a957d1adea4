/*
 * Builds clips of keyframes and reads values back from them. Key and Event return the clip so
 * calls can be chained, and Key keeps each track sorted by time, which Sample's binary search and
 * Duration's use of the last key rely on.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

namespace eng {

Vec4 AnimationTrack::Sample(float t) const {
    if (keys.empty()) return Vec4(0);
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The first key later than t; the end checks above guarantee it has a predecessor. Linear keys
    // 0 at 1 s and 2 at 3 s give 1 at 2 s.
    const auto it =
        std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    const float span = b.time - a.time;
    const float e = span > 0 ? Evaluate(a.ease, (t - a.time) / span) : 1.0f;
    return a.value + (b.value - a.value) * e;
}

float AnimationClip::Duration() const {
    if (length > 0) return length;
    float d = 0;
    for (const auto& tr : tracks)
        if (!tr.keys.empty()) d = std::max(d, tr.keys.back().time);
    for (const auto& e : events) d = std::max(d, e.time);
    return d;
}

AnimationClip& AnimationClip::Key(const std::string& property, float time, Vec4 value, Ease ease) {
    auto tr = std::find_if(tracks.begin(), tracks.end(),
                           [&](const AnimationTrack& t) { return t.property == property; });
    if (tr == tracks.end()) {
        tracks.push_back({property, {}});
        tr = tracks.end() - 1;
    }
    // A key with an equal time goes after the existing one, so the value jumps there.
    const auto at = std::upper_bound(tr->keys.begin(), tr->keys.end(), time,
                                     [](float x, const Keyframe& k) { return x < k.time; });
    tr->keys.insert(at, {time, value, ease});
    return *this;
}

AnimationClip& AnimationClip::Event(float time, const std::string& n) {
    events.push_back({time, n});
    return *this;
}

}  // namespace eng
