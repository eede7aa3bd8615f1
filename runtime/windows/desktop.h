#pragma once
// The desktop's own dialogs on Windows: the common Open and Save As dialogs,
// and the system-modal error box.

#include <string>
#include <string_view>

#include "runtime/ports.h"

namespace rt {

class CommonDialogs : public DesktopDialogs {
 public:
  // `failed` away from an interactive desktop (a service, say) or when the
  // dialog could not be shown.
  DesktopAnswer choose(const DialogRequest& request, const std::string& folder) override;
  // A fault's box over every window, captioned with the console window's
  // title, for an operator at the desktop with nothing redirected: with a
  // stream redirected the text alone tells it, and no box waits for a click
  // that a script cannot give.
  void error_box(std::string_view title, std::string_view what) override;
};

}  // namespace rt
