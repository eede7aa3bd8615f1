#pragma once
// The two ports through which the runtime reaches the machine: the files it
// reads and writes, and the terminal it talks through. Tests put in-memory
// versions in their place.

#include <string>
#include <string_view>

namespace rt {

class Disk {
 public:
  virtual ~Disk() = default;
  // The whole file, or false with the reason in `error`.
  virtual bool read(const std::string& name, std::string& contents, std::string& error) = 0;
  // Replaces the file with `contents` as one whole: an earlier file of that
  // name stays as it was unless the new one is complete.
  virtual bool write(const std::string& name, std::string_view contents, std::string& error) = 0;
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Standard input is a keyboard rather than a file or pipe.
  virtual bool input_is_terminal() = 0;
  // Standard output can draw a screen with escape sequences.
  virtual bool output_is_terminal() = 0;
  // One line of input without its line end; false once input has ended.
  virtual bool read_line(std::string& line) = 0;
  virtual void write_out(std::string_view bytes) = 0;
  virtual void write_err(std::string_view bytes) = 0;
};

// The machine's own files and standard streams.
class SystemDisk : public Disk {
 public:
  bool read(const std::string& name, std::string& contents, std::string& error) override;
  bool write(const std::string& name, std::string_view contents, std::string& error) override;
};

class SystemTerminal : public Terminal {
 public:
  bool input_is_terminal() override;
  bool output_is_terminal() override;
  bool read_line(std::string& line) override;
  void write_out(std::string_view bytes) override;
  void write_err(std::string_view bytes) override;
};

}  // namespace rt
