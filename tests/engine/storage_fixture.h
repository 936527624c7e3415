// A fresh folder per test for the INI store's tests, and the byte-level reads
// and writes they check the disk with.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <ios>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/storage.h"

namespace engine_test {

namespace fs = std::filesystem;
using engine::IniFile;
using engine::IniStore;

inline std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_bytes(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder per test, removed afterwards.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "rockbore-storage-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir_ = templ;
    store_ = std::make_unique<IniStore>(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  IniStore& store() { return *store_; }
  fs::path path(std::string_view name) const { return dir_ / std::string(name); }

  // Writes a file by hand, as an editor or a crash would leave it, and drops
  // what the store had parsed of it.
  void put_file(std::string_view name, std::string_view bytes) {
    write_bytes(path(name), bytes);
    store().forget();
  }

  fs::path dir_;
  std::unique_ptr<IniStore> store_;
};

}  // namespace engine_test
