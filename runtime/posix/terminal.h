#pragma once
// The program's standard streams and the terminal they may be.

#include <string>
#include <string_view>

#include "runtime/ports.h"

namespace rt {

class SystemTerminal : public Terminal {
 public:
  SystemTerminal();
  bool input_is_terminal() override;
  bool output_is_terminal() override;
  bool read_line(std::string& line) override;
  bool echoes_input() override;
  void write_out(std::string_view bytes) override;
  void write_err(std::string_view bytes) override;
  bool output_failed(std::string& reason) override;
  bool size(int& cols, int& rows) override;

 private:
  int out_errno_ = 0;  // why standard output failed; 0 while it takes every byte
};

}  // namespace rt
