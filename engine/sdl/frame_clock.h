// The fixed simulation step. The world advances at the scene's speed (frames
// per second) whatever the display's refresh rate: real time is gathered in
// an accumulator and paid out in whole frames. After a stall (a slow frame,
// the window being dragged) at most kMaxCatchUp frames are run at once and
// the rest of the backlog is dropped, so the game slows down instead of
// racing through seconds of play in one burst.
#pragma once

namespace engine::sdl {

class FrameClock {
 public:
  static constexpr int kMaxCatchUp = 5;

  // Adds `seconds` of real time and returns how many frames are due now.
  [[nodiscard]] int advance(double seconds, double frames_per_second);
  // Forgets the backlog (after a pause, so no frames are made up for it).
  void reset() { backlog_ = 0; }
  // Real time not yet paid out, in seconds.
  [[nodiscard]] double backlog() const { return backlog_; }

 private:
  double backlog_ = 0;
};

}  // namespace engine::sdl
