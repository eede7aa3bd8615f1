#include "runtime/dialogs.h"

#include <algorithm>
#include <filesystem>

#include "runtime/runtime.h"
#include "runtime/visible_text.h"

namespace rt {

namespace {

bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// A path joined and tidied by its text alone ("a/../b" is "b"), as a shell's
// cd does: a folder reached through a link goes back up the way it came.
std::string join(const std::string& folder, const std::string& name) {
  std::filesystem::path p(name);
  if (!p.is_absolute()) p = std::filesystem::path(folder) / p;
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

bool all_digits(const std::string& s) {
  return !s.empty() && s.size() <= 9 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The end of the longest common start of two names, not inside a character.
size_t common_prefix(std::string_view a, std::string_view b) {
  size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  while (n > 0 && n < a.size() && (static_cast<unsigned char>(a[n]) & 0xC0) == 0x80) --n;
  return n;
}

std::string pad_to(std::string text, int cols) {
  int used = text_columns(text);
  if (used < cols) text += std::string(static_cast<size_t>(cols - used), ' ');
  return text;
}

}  // namespace

std::string trim_answer(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return std::string(s);
}

std::vector<FilterChoice> starting_filters(const DialogRequest& request, size_t& current) {
  std::vector<FilterChoice> choices = request.filters;
  if (choices.empty()) choices.push_back({"*", {"*"}});
  current = 0;
  if (!is_pattern(request.initial)) return choices;
  for (size_t i = 0; i < choices.size(); ++i)
    for (const std::string& p : choices[i].patterns)
      if (same_letters(p, request.initial)) {
        current = i;
        return choices;
      }
  choices.insert(choices.begin(), {request.initial, {request.initial}});
  return choices;
}

std::vector<std::string> zenity_arguments(const DialogRequest& request, const std::string& folder,
                                          bool confirm_overwrite) {
  std::vector<std::string> args = {"zenity", "--file-selection", "--title=" + request.title};
  if (request.save) {
    args.push_back("--save");
    if (confirm_overwrite) args.push_back("--confirm-overwrite");
  }
  // A name ending in '/' opens that folder; a save dialog's offered name is
  // put in its name field.
  std::string start = folder.empty() || folder.back() != '/' ? folder + "/" : folder;
  if (request.save && !request.initial.empty() && !is_pattern(request.initial)) start = join(folder, request.initial);
  args.push_back("--filename=" + start);
  size_t current = 0;
  std::vector<FilterChoice> choices = starting_filters(request, current);
  // The chooser starts with the first filter it is given.
  std::rotate(choices.begin(), choices.begin() + static_cast<long>(current), choices.begin() + static_cast<long>(current) + 1);
  for (const FilterChoice& choice : choices) {
    std::string globs;
    for (const std::string& p : choice.patterns) globs += (globs.empty() ? "" : " ") + desktop_glob(p);
    args.push_back("--file-filter=" + choice.label + " | " + globs);
  }
  return args;
}

DesktopAnswer desktop_dialog(Processes& processes, Charset* charset, const DialogRequest& request,
                             const std::string& folder) {
  bool confirm = request.save;
  for (;;) {
    std::vector<std::string> args = zenity_arguments(request, folder, confirm);
    for (std::string& arg : args) arg = to_terminal(charset, arg);
    ProcessResult result;
    if (!processes.run(args, result)) return {DesktopAnswer::failed, ""};
    // zenity 4 no longer knows --confirm-overwrite (its chooser always asks)
    // and refuses it with status 255.
    if (result.status == 255 && confirm) {
      confirm = false;
      continue;
    }
    if (result.status == 0) {
      std::string name = result.out;
      if (!name.empty() && name.back() == '\n') name.pop_back();
      if (name.empty()) return {DesktopAnswer::cancelled, ""};
      return {DesktopAnswer::chosen, from_terminal(charset, name)};
    }
    // Status 1 is the operator's cancel, unless GTK could not reach the
    // display at all, which ends zenity with the same status.
    if (result.status == 1 && result.err.find("open display") == std::string::npos)
      return {DesktopAnswer::cancelled, ""};
    return {DesktopAnswer::failed, ""};
  }
}

int FilePicker::input_row() const { return std::max(0, display_.rows() - 2); }
int FilePicker::list_rows() const { return std::max(0, display_.rows() - 8); }

void FilePicker::read_folder() {
  entries_.clear();
  std::vector<FolderEntry> found;
  std::string error;
  disk_.list(folder_, found, error);
  std::vector<Entry> folders, files;
  for (const FolderEntry& e : found) {
    if (e.name.empty() || e.name[0] == '.') continue;  // hidden, as in other file choosers
    if (e.folder) {
      folders.push_back({e.name, true});
    } else if (choice_matches(choices_[current_], e.name)) {
      files.push_back({e.name, false});
    }
  }
  auto by_name = [](const Entry& a, const Entry& b) { return a.name < b.name; };
  std::sort(folders.begin(), folders.end(), by_name);
  std::sort(files.begin(), files.end(), by_name);
  if (folder_ != "/") entries_.push_back({"..", true});
  entries_.insert(entries_.end(), folders.begin(), folders.end());
  entries_.insert(entries_.end(), files.begin(), files.end());
}

bool FilePicker::move_to(const std::string& path) {
  std::vector<FolderEntry> probe;
  std::string error;
  if (!disk_.list(path, probe, error)) {
    message_ = "フォルダ「" + path + "」を開けません (" + error + ")";
    return false;
  }
  folder_ = path;
  return true;
}

void FilePicker::draw_row(int row, const std::string& text, bool reverse) {
  if (row < 0 || row >= display_.rows()) return;
  // Names in a folder come from outside: an escape sequence in one is shown,
  // not sent to the terminal.
  std::string shown = clip_columns(visible_text(text), display_.cols());
  if (reverse) {
    display_.send(cursor_to(row, 0) + "\x1b[7m" + pad_to(shown, display_.cols()) + "\x1b[0m");
  } else {
    display_.send(cursor_to(row, 0) + shown + (text_columns(shown) < display_.cols() ? "\x1b[K" : ""));
  }
}

void FilePicker::draw_list(const std::string* prefix) {
  std::vector<size_t> shown;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (!prefix || entries_[i].name.compare(0, prefix->size(), *prefix) == 0) shown.push_back(i);
  int digits = static_cast<int>(std::to_string(entries_.size()).size());
  std::vector<std::string> cells;
  int width = 1;
  for (size_t i : shown) {
    std::string number = std::to_string(i + 1);
    // Measured as it will be shown, escapes and all, so the columns line up.
    std::string cell = std::string(static_cast<size_t>(digits) - number.size(), ' ') + number + ") " +
                       visible_text(entries_[i].name) + (entries_[i].folder ? "/" : "");
    width = std::max(width, text_columns(cell) + 2);
    cells.push_back(cell);
  }
  int rows = list_rows();
  int cols = std::max(1, (display_.cols() + 2) / width);
  int per_column = std::max(1, static_cast<int>((cells.size() + static_cast<size_t>(cols) - 1) / static_cast<size_t>(cols)));
  size_t room = static_cast<size_t>(std::min(per_column, rows)) * static_cast<size_t>(cols);
  if (per_column > rows) {
    per_column = rows;
    if (room > 0 && cells.size() > room) {
      size_t more = cells.size() - (room - 1);
      cells.resize(room - 1);
      cells.push_back("... ほか " + std::to_string(more) + " 件");
    }
  }
  for (int r = 0; r < rows; ++r) {
    std::string line;
    for (int c = 0; c < cols; ++c) {
      size_t i = static_cast<size_t>(c) * static_cast<size_t>(per_column) + static_cast<size_t>(r);
      if (i >= cells.size() || r >= per_column) break;
      line = pad_to(line, c * width) + cells[i];
    }
    draw_row(list_top() + r, line);
  }
}

void FilePicker::draw_all() {
  display_.measure();
  draw_row(0, "【" + request_.title + "】", true);
  draw_row(1, "フォルダ: " + folder_);
  std::string filters = "フィルタ:";
  for (size_t i = 0; i < choices_.size(); ++i) filters += std::string(i == current_ ? " (*) " : " ( ) ") + choices_[i].label;
  draw_row(2, filters);
  draw_row(3, "");
  draw_list(nullptr);
  int last = display_.rows() - 1;
  for (int r = list_top() + list_rows(); r <= last; ++r) draw_row(r, "");
  draw_row(display_.rows() - 4, message_);
  draw_row(display_.rows() - 3, "番号・名前・パス: 選ぶ  Tab: 補完  *.csv など: フィルタ切替  Esc/空行: 取消");
}

std::string FilePicker::ask(const std::string& prompt, const std::string& offer, const Completer& complete) {
  display_.send(cursor_to(input_row(), 0) + "\x1b[K");
  Edited typed = editor_.edit(to_terminal(charset_, visible_text(prompt)), to_terminal(charset_, offer), complete);
  if (typed.outcome == Edited::ended) throw Fault("入力が終わったため、ファイル名を読めません");
  if (typed.outcome == Edited::cancel) return "";
  return trim_answer(from_terminal(charset_, typed.text));
}

Completion FilePicker::complete(std::string_view before_cursor) {
  std::string typed = from_terminal(charset_, before_cursor);
  size_t slash = typed.rfind('/');
  std::string dir_part = slash == std::string::npos ? "" : typed.substr(0, slash + 1);
  std::string prefix = typed.substr(dir_part.size());
  std::string folder = dir_part.empty() ? folder_ : join(folder_, dir_part);
  std::vector<FolderEntry> found;
  std::string error;
  disk_.list(folder, found, error);
  std::vector<const FolderEntry*> matches;
  for (const FolderEntry& e : found) {
    if (e.name.compare(0, prefix.size(), prefix) != 0) continue;
    if (!e.name.empty() && e.name[0] == '.' && (prefix.empty() || prefix[0] != '.')) continue;
    if (e.folder || choice_matches(choices_[current_], e.name)) matches.push_back(&e);
  }
  if (matches.empty()) return {"", true};
  size_t common = matches[0]->name.size();
  for (const FolderEntry* e : matches) common = std::min(common, common_prefix(matches[0]->name, e->name));
  std::string insert = matches[0]->name.substr(prefix.size(), common - prefix.size());
  if (matches.size() == 1) {
    if (matches[0]->folder) insert += "/";
    return {to_terminal(charset_, insert), false};
  }
  // Several names fit: the list shows just those (when they are in the folder
  // shown), with the numbers they have there.
  if (dir_part.empty()) {
    std::string start = prefix + insert;
    display_.send("\x1b" "7");
    draw_list(&start);
    display_.send("\x1b" "8");
  }
  return {to_terminal(charset_, insert), insert.empty()};
}

bool FilePicker::confirm_replace(const std::string& name) {
  std::string answer = ask("「" + name + "」はすでにあります。置き換えますか (y/n): ", "",
                           [](std::string_view) { return Completion{"", true}; });
  return answer == "y" || answer == "Y";
}

std::string FilePicker::result_name(const std::string& typed) const {
  if (!typed.empty() && typed[0] == '/') return typed;
  return folder_ == start_ ? typed : join(folder_, typed);
}

std::string FilePicker::run(const DialogRequest& request) {
  request_ = request;
  choices_ = starting_filters(request, current_);
  start_ = disk_.current_folder();
  folder_ = start_;
  message_.clear();
  const std::string offered = request.save && !is_pattern(request.initial) ? request.initial : "";
  std::string offer = offered;
  const std::string prompt = request.save ? "保存するファイル: " : "開くファイル: ";
  Completer completer = [this](std::string_view before) { return complete(before); };
  for (;;) {
    read_folder();
    draw_all();
    message_.clear();
    std::string typed = ask(prompt, offer, completer);
    offer = offered;
    if (typed.empty()) return kCancel;

    std::string name = typed;
    if (all_digits(typed)) {
      size_t number = std::stoul(typed);
      if (number < 1 || number > entries_.size()) {
        message_ = "番号 " + typed + " は一覧にありません";
        continue;
      }
      name = entries_[number - 1].name;
    } else if (is_pattern(typed) && typed.find('/') == std::string::npos) {
      // A pattern typed as a name becomes the filter.
      DialogRequest with_pattern = request;
      with_pattern.initial = typed;
      choices_ = starting_filters(with_pattern, current_);
      continue;
    }

    std::string path = join(folder_, name);
    PathKind kind = disk_.kind(path);
    if (kind == PathKind::folder) {
      move_to(path);
      continue;
    }
    if (!request.save) {
      if (kind == PathKind::none) {
        message_ = "「" + name + "」が見つかりません";
        offer = typed;
        continue;
      }
      return result_name(name);
    }
    std::string parent = join(path, "..");
    if (disk_.kind(parent) != PathKind::folder) {
      message_ = "フォルダ「" + parent + "」がありません";
      offer = typed;
      continue;
    }
    if (kind == PathKind::file && !confirm_replace(name)) {
      offer = typed;
      continue;
    }
    return result_name(name);
  }
}

}  // namespace rt
