#pragma once
// The line editor of the terminal file picker: libedit (BSD licence) on
// standard input and output.

#include <memory>
#include <string_view>

#include "runtime/ports.h"

namespace rt {

// Emacs keys, Tab through the completer, a lone Esc cancels, PgDn and PgUp
// end the line.
class LibeditEditor : public LineEditor {
 public:
  LibeditEditor();
  ~LibeditEditor() override;
  LibeditEditor(const LibeditEditor&) = delete;
  LibeditEditor& operator=(const LibeditEditor&) = delete;
  Edited edit(std::string_view prompt, std::string_view initial, const Completer& complete) override;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace rt
