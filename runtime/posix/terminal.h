#pragma once
// The program's standard streams and the terminal they may be.

#include <optional>
#include <string>
#include <string_view>

#include "runtime/ports.h"
#include "runtime/utf16.h"

namespace rt {

class SystemTerminal : public Terminal {
 public:
  SystemTerminal();
  bool input_is_terminal() override;
  bool output_is_terminal() override;
  bool read_line(std::string& line) override;
  bool input_is_utf16() override { return utf16_.has_value(); }
  bool echoes_input() override;
  void write_out(std::string_view bytes) override;
  void write_err(std::string_view bytes) override;
  bool output_failed(std::string& reason) override;
  bool size(int& cols, int& rows) override;

 private:
  bool first_line_ = true;
  std::optional<Utf16Lines> utf16_;  // the input's lines when it began with a UTF-16 mark
  int out_errno_ = 0;  // why standard output failed; 0 while it takes every byte
};

}  // namespace rt
