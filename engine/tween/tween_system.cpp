/*
 * Owns the tweens of one engine and moves them forward once per frame. OnAfterRoutines feeds the
 * clock's deltas to Advance, which runs Step on each live, unpaused tween; Step handles the delay,
 * the start value, the loops and the callbacks. Ending a tween marks it dead at once, and Sweep
 * frees it. Callbacks may create or kill tweens during a pass, so freeing waits until the pass is
 * over.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/engine_core.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace eng {

TweenSystem::TweenSystem() { order = 0; }
TweenSystem::~TweenSystem() = default;

TweenSystem* TweenSystem::Find() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSubsystem<TweenSystem>() : nullptr;
}

TweenSystem& InstallTweens(Engine& engine) {
    if (auto* s = engine.GetSubsystem<TweenSystem>()) return *s;
    return engine.AddSubsystem<TweenSystem>();
}

Handle<Tween> TweenSystem::Create(const TweenDesc& desc, std::function<void()> begin,
                                  std::function<void(float)> apply, HandleId target) {
    auto tween = std::make_unique<Tween>();
    tween->desc_ = desc;
    tween->begin_ = std::move(begin);
    tween->apply_ = std::move(apply);
    tween->target_ = target;
    Handle<Tween> h(tween.get());
    tween->delayLeft_ = std::max(0.0f, tween->desc_.delay);
    // 0 and anything below -1 become a single loop; -1 stays endless.
    if (tween->desc_.loops == 0 || tween->desc_.loops < -1) tween->desc_.loops = 1;
    tweens_.push_back(std::move(tween));
    return h;
}

void TweenSystem::OnAfterRoutines() {
    const Clock& c = Engine::Current().clock();
    Advance(c.deltaTime, c.unscaledDeltaTime);
}

void TweenSystem::Advance(float scaledDt, float unscaledDt) {
    advancing_ = true;
    // Tweens made by callbacks during this pass start with the next frame.
    const size_t n = tweens_.size();
    // Indexing survives a push_back from a callback, which may reallocate the vector; the Tween
    // objects themselves stay where they are.
    for (size_t i = 0; i < n; ++i) {
        Tween* t = tweens_[i].get();
        if (t->dead_) continue;
        if (t->paused_) {
            // A paused tween still ends when its target goes.
            if (!t->target_.IsNull() && ResolveHandle(t->target_) == nullptr) Bury(*t);
            continue;
        }
        Step(*t, t->desc_.unscaledTime ? unscaledDt : scaledDt);
    }
    advancing_ = false;
    Sweep();
}

void TweenSystem::Step(Tween& t, float dt) {
    if (!t.target_.IsNull() && ResolveHandle(t.target_) == nullptr) {
        Bury(t);  // the target is gone: end without callbacks
        return;
    }
    if (t.delayLeft_ > 0) {
        t.delayLeft_ -= dt;
        if (t.delayLeft_ > 0) return;
        // With 0.1 s of delay left and a 0.25 s frame, delayLeft_ becomes -0.15 and the first loop
        // gets 0.15 s.
        dt = -t.delayLeft_;  // the part of the frame after the delay counts
        t.delayLeft_ = 0;
    }
    if (!t.started_) {
        t.started_ = true;
        if (t.begin_) t.begin_();
        if (t.dead_) return;
    }
    const TweenDesc& d = t.desc_;
    // Loops count from 0, so Yoyo runs the odd ones backwards and a two-loop Yoyo tween ends on
    // its start value.
    const auto forwardIn = [&](int loop) { return d.loopType != LoopType::Yoyo || loop % 2 == 0; };
    if (d.duration <= 0) {
        // Nothing to ease: every loop ends at once.
        t.loopsDone_ = d.loops < 0 ? t.loopsDone_ + 1 : d.loops;
        t.apply_(Evaluate(d.ease, forwardIn(t.loopsDone_ - 1) ? 1.0f : 0.0f));
        if (t.dead_) return;
        if (d.onUpdate) d.onUpdate();
        if (d.loops >= 0 && !t.dead_) Finish(t, true);
        return;
    }
    t.time_ += dt;
    if (t.time_ >= d.duration) {
        // A long frame can finish several loops: duration 0.5, time 0.4 and dt 0.8 give 1.2, so
        // two loops are counted, 0.2 s stays and p is 0.4. The value is applied once, not per
        // loop.
        const int whole = static_cast<int>(std::floor(t.time_ / d.duration));
        if (d.loops >= 0 && t.loopsDone_ + whole >= d.loops) {
            t.loopsDone_ = d.loops;
            t.time_ = d.duration;
            t.apply_(Evaluate(d.ease, forwardIn(d.loops - 1) ? 1.0f : 0.0f));
            if (t.dead_) return;
            if (d.onUpdate) d.onUpdate();
            if (!t.dead_) Finish(t, true);
            return;
        }
        t.loopsDone_ += whole;
        t.time_ -= static_cast<float>(whole) * d.duration;
    }
    const float p = t.time_ / d.duration;
    t.apply_(Evaluate(d.ease, forwardIn(t.loopsDone_) ? p : 1.0f - p));
    if (t.dead_) return;
    if (d.onUpdate) d.onUpdate();
}

void TweenSystem::Finish(Tween& t, bool callComplete) {
    // Copied first, because outside a pass Bury frees the tween along with its desc_.
    auto cb = callComplete ? t.desc_.onComplete : nullptr;
    Bury(t);
    // After the tween is gone, so a callback that starts a new tween on the same value is not undone.
    if (cb) cb();
}

void TweenSystem::Bury(Tween& t) {
    if (t.dead_) return;
    t.dead_ = true;
    // The handle reads absent from now on, even before the object is freed.
    EngineCore::MarkDying(Engine::Current(), t.id());
    // Outside a pass this frees t, so a caller must not touch it afterwards.
    if (!advancing_) Sweep();
}

void TweenSystem::Sweep() {
    if (advancing_) return;
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->dead_; }),
                  tweens_.end());
}

bool TweenSystem::Kill(Tween& t, bool complete) {
    if (t.dead_) return false;
    if (complete) {
        // An unstarted tween still has to read its start value, since a Yoyo tween with an even
        // loop count ends there.
        if (!t.started_) {
            t.started_ = true;
            if (t.begin_) t.begin_();
        }
        if (!t.target_.IsNull() && ResolveHandle(t.target_) == nullptr) {
            Bury(t);
            return true;
        }
        const TweenDesc& d = t.desc_;
        // An endless tween has no last loop, so it jumps to the end of its first.
        const int last = d.loops < 0 ? 0 : d.loops - 1;
        const bool forward = d.loopType != LoopType::Yoyo || last % 2 == 0;
        if (!t.dead_) t.apply_(Evaluate(d.ease, forward ? 1.0f : 0.0f));
        if (!t.dead_) Finish(t, true);
        return true;
    }
    Bury(t);
    return true;
}

int TweenSystem::KillTarget(HandleId target, bool complete) {
    // Tweens without a target hold a null id, so a null argument would otherwise match them.
    if (target.IsNull()) return 0;
    // Handles are gathered first because Kill can free tweens and run onComplete, and both can
    // change tweens_; a tween ended meanwhile reads absent and is not counted.
    std::vector<Handle<Tween>> hit;
    for (auto& t : tweens_)
        if (!t->dead_ && t->target_ == target) hit.emplace_back(t.get());
    int n = 0;
    for (auto& h : hit)
        if (Tween* t = h.Get()) n += Kill(*t, complete) ? 1 : 0;
    return n;
}

int TweenSystem::KillAll() {
    int n = 0;
    for (auto& t : tweens_)
        if (!t->dead_) {
            // Marked here rather than through Bury, whose Sweep could erase from tweens_ inside
            // this loop.
            t->dead_ = true;
            EngineCore::MarkDying(Engine::Current(), t->id());
            ++n;
        }
    Sweep();
    return n;
}

int TweenSystem::ActiveCount() const {
    return static_cast<int>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->dead_; }));
}

int TweenSystem::CountTarget(HandleId target) const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                          [&](const auto& t) { return !t->dead_ && t->target_ == target; }));
}

}  // namespace eng
