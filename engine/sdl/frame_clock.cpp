#include "engine/sdl/frame_clock.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

int FrameClock::advance(double seconds, double frames_per_second) {
  if (!(frames_per_second > 0)) return 0;
  if (seconds > 0 && std::isfinite(seconds)) backlog_ += seconds;
  const double step = 1 / frames_per_second;
  // A hair of tolerance: 1/60 s measured as 0.0166666 must still be a frame.
  const double eps = step * 1e-6;
  int due = static_cast<int>(std::floor((backlog_ + eps) / step));
  if (due > kMaxCatchUp) {
    backlog_ = 0;
    return kMaxCatchUp;
  }
  backlog_ = std::max(0.0, backlog_ - due * step);
  return due;
}

}  // namespace engine::sdl
