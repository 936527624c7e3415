/*
 * Moves a folder lock's token from one object to another, leaving a single owner to release it.
 */
#include "engine/folder_lock.h"

#include <utility>

namespace engine {

FolderLock::FolderLock(FolderLock&& other) noexcept
    : state_(other.state_), why_(std::move(other.why_)), token_(other.token_) {
  other.state_ = State::unsupported;
  // Without this, both destructors would release the same token.
  other.token_ = -1;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    // Must precede the copy, which overwrites the token release() needs.
    release();
    state_ = other.state_;
    why_ = std::move(other.why_);
    token_ = other.token_;
    other.state_ = State::unsupported;
    other.token_ = -1;
  }
  return *this;
}

FolderLock::~FolderLock() { release(); }

}  // namespace engine
