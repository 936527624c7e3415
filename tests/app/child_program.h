// The program built beside the tests, run as a child process with its
// stdout and stderr in files: for the tests that need a real program (its
// exit status, its signals, another program beside it).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

inline std::filesystem::path program() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "rockbore";
}

inline std::string read_whole_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Starts args[0] with the rest as its arguments; `prepare` runs in the child
// just before (a limit, the environment).
inline pid_t start_child(std::vector<std::string> args, const std::filesystem::path& out,
                         const std::filesystem::path& err,
                         const std::function<void()>& prepare = {}) {
  const pid_t child = fork();
  if (child == 0) {
    if (prepare) prepare();
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(o, 1);
    dup2(e, 2);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return child;
}

}  // namespace testing_support
