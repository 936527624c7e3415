// Paths as UTF-8 text and back, the program's start (its arguments as UTF-8,
// its console), and fresh temporary folders. SDL, the messages and the scenario console take UTF-8
// on every platform, while Windows keeps paths (and the command line) in UTF-16: a folder named
// after a user called "Zoë" must survive the round trip.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

[[nodiscard]] std::filesystem::path path_from_utf8(std::string_view text);
[[nodiscard]] std::string utf8(const std::filesystem::path& path);

// The arguments after the program's name, as UTF-8.
[[nodiscard]] std::vector<std::string> program_arguments(int argc, char** argv);

// Windows starts a windowed program (as the game is) with no stdout or stderr,
// even from a command prompt: there they are joined to the prompt's console,
// so that --help, --version and the errors are seen. Elsewhere, and where
// they lead somewhere already (a pipe, a file, Wine's terminal), nothing is done.
void use_parent_console();

// A new, empty folder "<stem>-XXXXXX" under the system's temporary folder,
// made for the caller alone; empty when none could be made.
[[nodiscard]] std::filesystem::path make_temp_folder(std::string_view stem);

}  // namespace engine
