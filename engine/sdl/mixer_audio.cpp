#include "engine/sdl/mixer_audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/paths.h"

namespace engine::sdl {
namespace {

int mixer_volume(double unit) {
  return static_cast<int>(std::lround(std::clamp(unit, 0.0, 1.0) * MIX_MAX_VOLUME));
}

#ifdef __EMSCRIPTEN__
// In a browser the mixer runs on the page's main thread, between frames, and
// the device takes whatever rate the page's AudioContext has (48 kHz on most
// phones). Every sound of the game lies below 11 kHz and the music is stored at
// 22.05 kHz, so the context is made at 22.05 kHz: half the samples to mix and
// hand over, the music played without resampling, and the browser brings the
// sound to the speaker's rate on its own audio thread. A buffer of 512 frames
// lasts as long as the desktop's 1024 at 44.1 kHz. Floats are what the page's
// audio takes, so the device needs no conversion either.
constexpr int kWebRate = 22050;

bool open_mixer() {
  // clang-format off
  MAIN_THREAD_EM_ASM({
    var SDL2 = Module['SDL2'] = Module['SDL2'] || {};
    if (SDL2.audioContext || typeof AudioContext === 'undefined') return;
    try {
      SDL2.audioContext = new AudioContext({ sampleRate: $0 });
      autoResumeAudioContext(SDL2.audioContext);
    } catch (e) {
      // A browser that cannot make one at this rate: SDL makes its own.
    }
  }, kWebRate);
  // clang-format on
  return Mix_OpenAudio(kWebRate, AUDIO_F32SYS, 2, 512) == 0;
}
#else
bool open_mixer() { return Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0; }
#endif

}  // namespace

void MixerAudio::ChunkDeleter::operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
void MixerAudio::MusicDeleter::operator()(_Mix_Music* m) const { Mix_FreeMusic(m); }

MixerAudio::MixerAudio(std::span<const SoundInfo> sounds, const std::filesystem::path& assets,
                       double frames_per_second) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !open_mixer()) {
    std::fprintf(stderr, "rockbore: no audio device (%s); playing without sound\n", Mix_GetError());
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    silence_ = std::make_unique<RecordingAudio>(sounds, frames_per_second);
    return;
  }
  opened_ = true;
  Mix_AllocateChannels(kChannels);
  for (const SoundInfo& info : sounds) {
    // UTF-8, which SDL takes on every platform.
    const std::string file = utf8(assets / "sounds" / info.file_name());
    Sound s;
    s.music = info.music;
    if (info.music) {
      s.stream.reset(Mix_LoadMUS(file.c_str()));
      music_ = info.name;
    } else {
      s.chunk.reset(Mix_LoadWAV(file.c_str()));
    }
    if (!s.chunk && !s.stream) {
      std::fprintf(stderr, "rockbore: sound %s not loaded: %s\n", file.c_str(), Mix_GetError());
    }
    sounds_.emplace(std::string(info.name), std::move(s));
  }
}

MixerAudio::~MixerAudio() {
  if (!opened_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  sounds_.clear();  // chunks and music are freed while the device is still open
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const MixerAudio::Sound* MixerAudio::find(std::string_view name) const {
  auto it = sounds_.find(name);
  return it == sounds_.end() ? nullptr : &it->second;
}

MixerAudio::Sound* MixerAudio::find(std::string_view name) {
  auto it = sounds_.find(name);
  return it == sounds_.end() ? nullptr : &it->second;
}

// Both tests are needed: SDL_mixer still reports a channel's last chunk after it has ended, and a
// channel number kept from earlier may since have been given to another sound. A negative channel
// is ruled out first because SDL_mixer takes -1 as all channels.
bool MixerAudio::channel_plays(int channel, const Sound& s) const {
  return channel >= 0 && s.chunk && Mix_Playing(channel) != 0 &&
         Mix_GetChunk(channel) == s.chunk.get();
}

void MixerAudio::play(std::string_view sound, bool loop) {
  if (silence_) {
    silence_->play(sound, loop);
    return;
  }
  Sound* s = find(sound);
  if (s == nullptr) return;
  if (s->music) {
    if (!s->stream) return;
    // A looping music that already plays goes on.
    if (loop && Mix_PlayingMusic() != 0) return;
    Mix_PlayMusic(s->stream.get(), loop ? -1 : 0);
    apply_music_volume();
    return;
  }
  if (!s->chunk) return;
  if (loop && channel_plays(s->loop_channel, *s)) return;
  if (!loop && s->started_this_frame) return;
  s->started_this_frame = !loop;
  const int channel = Mix_PlayChannel(-1, s->chunk.get(), loop ? -1 : 0);
  if (loop) s->loop_channel = channel;
}

void MixerAudio::stop(std::string_view sound) {
  if (silence_) {
    silence_->stop(sound);
    return;
  }
  Sound* s = find(sound);
  if (s == nullptr) return;
  if (s->music) {
    Mix_HaltMusic();
    return;
  }
  for (int ch = 0; ch < kChannels; ++ch) {
    if (channel_plays(ch, *s)) Mix_HaltChannel(ch);
  }
  s->loop_channel = -1;
  s->started_this_frame = false;
}

bool MixerAudio::playing(std::string_view sound) const {
  if (silence_) return silence_->playing(sound);
  const Sound* s = find(sound);
  if (s == nullptr) return false;
  if (s->music) return s->stream && Mix_PlayingMusic() != 0;
  for (int ch = 0; ch < kChannels; ++ch) {
    if (channel_plays(ch, *s)) return true;
  }
  return false;
}

void MixerAudio::set_volume(std::string_view sound, double volume) {
  volumes_.insert_or_assign(std::string(sound), volume);
  if (silence_) {
    silence_->set_volume(sound, volume);
    return;
  }
  Sound* s = find(sound);
  if (s == nullptr) return;
  if (s->music) {
    apply_music_volume();
  } else if (s->chunk) {
    // The chunk's volume counts for every channel playing it, the one just
    // started included.
    Mix_VolumeChunk(s->chunk.get(), mixer_volume(volume));
  }
}

double MixerAudio::volume(std::string_view sound) const {
  auto it = volumes_.find(sound);
  return it == volumes_.end() ? 1.0 : it->second;
}

void MixerAudio::set_master(double volume) {
  master_ = volume;
  if (silence_) {
    silence_->set_master(volume);
    return;
  }
  Mix_MasterVolume(mixer_volume(volume));
  apply_music_volume();
}

void MixerAudio::apply_music_volume() {
  if (music_.empty()) return;
  // A music volume of 0.5 under a master of 0.5 gives 0.25, which is 32 for the mixer.
  Mix_VolumeMusic(mixer_volume(volume(music_) * master_));
}

int MixerAudio::mixer_music_volume() const {
  if (silence_) return -1;
  // Passing -1 asks for the volume without changing it.
  return Mix_VolumeMusic(-1);
}

void MixerAudio::tick() {
  if (silence_) silence_->tick();
  for (auto& [name, s] : sounds_) s.started_this_frame = false;
}

}  // namespace engine::sdl
