// Reading a scenario script: lines into tokens, tokens into names, values and
// commands. Nothing here touches the game; the vocabulary says which kinds,
// fields, scenes, sounds and sprites exist.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/console/script.h"

namespace console {

// One token of a line. Tokens are split on spaces and tabs; a double-quoted
// part belongs to the token it stands in and may hold spaces (`drawn("+1 Coal")`
// is one token). Inside quotes, \" is a quote and \\ a backslash.
struct Token {
  std::string raw;      // as written, quotes included
  std::string text;     // quotes taken out and escapes resolved
  bool quoted = false;  // the whole token is one quoted text
};

struct TokenizeResult {
  std::vector<Token> tokens;
  std::string error;  // empty when the line is well formed
};

// `#` outside quotes starts a comment that runs to the end of the line.
[[nodiscard]] TokenizeResult tokenize(std::string_view line);

struct ParseOptions {
  // Where `ini copy` paths are relative to; empty: the current folder.
  std::filesystem::path base_dir;
};

// Parses the whole script. Every line with a fault gets a diagnostic; a script
// with diagnostics must not run.
[[nodiscard]] Script parse_script(std::string_view text, const Vocabulary& vocabulary,
                                  const ParseOptions& options = {});

// Why a value cannot be given to a name by `set` (a text to a number field, an
// unknown kind to newDestroyedType), or an empty text when it can.
[[nodiscard]] std::string value_fault(const Name& name, const Value& value);

}  // namespace console
